// diagnose: never crashes; a text is diagnosed exactly when parse_hgvs rejects it, with the
// same error code; the offset where the grammar stopped lies within the input; what was
// expected there and any hint are stated in words.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brindle/brindle.hpp"
#include "brindle/diagnose.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    const auto parsed = brindle::parse_hgvs(text);
    const auto diagnosis = brindle::diagnose(text);
    fuzz::require(parsed.has_value() != diagnosis.has_value(), "diagnosed exactly when the text fails", text);
    if (!diagnosis) return 0;
    fuzz::require(diagnosis->offset <= text.size(), "the offset lies outside the input", text);
    fuzz::require(diagnosis->error_code == parsed.error().code, "the diagnosis names another error", text);
    for (const std::string_view expected : diagnosis->expected) {
        fuzz::require(!expected.empty(), "an empty expectation", text);
    }
    if (diagnosis->hint) {
        fuzz::require(!diagnosis->hint->code.empty() && !diagnosis->hint->message.empty(), "a hint without words",
                      text);
    }
    return 0;
}
