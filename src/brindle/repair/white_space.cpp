#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "parser/lexical.hpp"
#include "repair/forms.hpp"

namespace brindle::repair_detail {

namespace {

// The length of the white-space character at the start of `text`, or 0: ASCII blanks and the
// UTF-8 encodings of the Unicode White_Space characters above U+007F.
std::size_t white_space_at(std::string_view text) noexcept {
    if (text.empty()) return 0;
    const char c = text.front();
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    static constexpr std::array<std::string_view, 19> wide = {
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
        "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
        "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};
    for (std::string_view w : wide)
        if (text.starts_with(w)) return w.size();
    return 0;
}

constexpr auto is_letter = parser::is_ascii_letter;
constexpr auto is_digit = parser::is_ascii_digit;

// The letters that end text[0, end).
std::string_view letters_before(std::string_view text, std::size_t end) noexcept {
    std::size_t begin = end;
    while (begin > 0 && is_letter(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

bool is_edit_keyword(std::string_view word) noexcept {
    return word == "del" || word == "dup" || word == "inv" || word == "ins" || word == "delins";
}

}  // namespace

void repair_white_space(Rewriter& rewriter) {
    const std::string_view text = rewriter.text();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = white_space_at(text.substr(i));
        if (n == 0) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (std::size_t more = white_space_at(text.substr(i + n))) n += more;
        i += n;
        // Joining two runs of letters or of digits could make one token of two (A>G C would
        // read as A>GC), so such a blank stays, unless the letters before it are an edit
        // keyword (del A).
        if (begin == 0 || i == text.size()) continue;
        const char left = text[begin - 1];
        const char right = text[i];
        if (is_digit(left) && is_digit(right)) continue;
        if (is_letter(left) && is_letter(right) && !is_edit_keyword(letters_before(text, begin))) continue;
        rewriter.replace(begin, i, "", "white_space.removed",
                         "white space is not part of an HGVS description and is removed");
    }
}

}  // namespace brindle::repair_detail
