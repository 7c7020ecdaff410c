// Trimming Unicode white space off both ends of UTF-8 text, as parse_hgvs does before reading.

#include <cstddef>
#include <optional>
#include <string_view>

#include "brindle/parser.hpp"

namespace brindle {

namespace {

constexpr bool is_unicode_white_space(char32_t c) noexcept {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Decodes the well-formed UTF-8 sequence that starts `text`; nullopt when it is not one.
struct Decoded {
    char32_t code_point;
    std::size_t length;
};
std::optional<Decoded> decode_utf8(std::string_view text) noexcept {
    if (text.empty()) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) return Decoded{lead, 1};
    if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07, minimum = 0x10000;
    else return std::nullopt;
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return Decoded{value, length};
}

// The length of the white-space character that ends `text`, or 0.
std::size_t trailing_white_space(std::string_view text) noexcept {
    // A UTF-8 sequence is at most four bytes: try each possible start of the last one.
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
        auto decoded = decode_utf8(text.substr(text.size() - length));
        if (decoded && decoded->length == length) return is_unicode_white_space(decoded->code_point) ? length : 0;
    }
    return 0;
}

}  // namespace

std::string_view trim_unicode_whitespace(std::string_view input) noexcept {
    // Almost every text begins and ends with a printable ASCII byte: nothing to trim.
    const auto printable_ascii = [](char c) { return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x80; };
    if (!input.empty() && printable_ascii(input.front()) && printable_ascii(input.back())) return input;
    for (;;) {
        auto decoded = decode_utf8(input);
        if (!decoded || !is_unicode_white_space(decoded->code_point)) break;
        input.remove_prefix(decoded->length);
    }
    while (std::size_t length = trailing_white_space(input)) input.remove_suffix(length);
    return input;
}

}  // namespace brindle
