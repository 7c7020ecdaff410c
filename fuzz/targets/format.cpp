// format: the canonical text of any variant that parses reads back as an equal tree, and
// the canonical text of that tree is the same text again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brindle/brindle.hpp"
#include "brindle/format.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    const auto parsed = brindle::parse_hgvs(text);
    if (!parsed) return 0;
    const std::string canonical = brindle::format(parsed.value());
    const auto reparsed = brindle::parse_hgvs(canonical);
    fuzz::require(reparsed.has_value(), "the canonical text does not parse", text);
    fuzz::require(brindle::dump(reparsed.value()) == brindle::dump(parsed.value()),
                  "the canonical text reads as a different tree", text);
    fuzz::require(reparsed.value() == parsed.value(), "the trees compare unequal", text);
    fuzz::require(brindle::format(reparsed.value()) == canonical, "the canonical text is not stable", text);
    return 0;
}
