// libFuzzer target: parse_hgvs must return a value for every byte string, never crash, and
// give the same outcome with white space around the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "brindle/brindle.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = brindle::parse_hgvs(text);
    const auto padded = brindle::parse_hgvs(" \t" + std::string(text) + "\u3000");
    if (result.has_value() != padded.has_value()) std::abort();
    if (result) {
        if (!(result.value() == padded.value())) std::abort();
        (void)brindle::dump(result.value());
    } else if (result.error().input != brindle::trim_unicode_whitespace(text)) {
        std::abort();
    }
    return 0;
}
