// parse: parse_hgvs returns a value for every byte string, never crashes, and gives the same
// outcome with white space around the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brindle/brindle.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    const auto result = brindle::parse_hgvs(text);
    const auto padded = brindle::parse_hgvs(" \t" + std::string(text) + "\u3000");
    fuzz::require(result.has_value() == padded.has_value(), "white space changed the outcome", text);
    if (result) {
        fuzz::require(result.value() == padded.value(), "white space changed the tree", text);
        (void)brindle::dump(result.value());
    } else {
        fuzz::require(result.error().input == brindle::trim_unicode_whitespace(text),
                      "the error does not hold the trimmed input", text);
        fuzz::require(result.error().code == padded.error().code, "white space changed the error code", text);
        (void)brindle::dump(result.error());
    }
    return 0;
}
