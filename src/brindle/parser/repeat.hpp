#pragma once

// Repeat blocks and copy counts: CAG[23], CAG[12]CAA[1], [(18_22)], N[?], [14].

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "brindle/model/repeat.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// A run of letters that is not a lone N or n.
Result<std::string> known_repeat_unit(std::string_view in);
// The same unit as a slice of the input, for callers that copy it only once a whole
// construct has been read.
Result<std::string_view> known_repeat_unit_text(std::string_view in);

// "[" count "]"
Result<RepeatQuantity> known_repeat_copy(std::string_view in);
// "[?]"
Result<RepeatQuantity> unknown_repeat_copy(std::string_view in);
// "[(" bound "_" bound ")]", a bound being a count or "?", not both "?"
Result<RepeatQuantity> uncertain_repeat_copy(std::string_view in);

// A known unit and a copy count.
Result<RepeatEdit> known_repeat_edit(std::string_view in);
// "N" or "n" and a copy count.
Result<RepeatEdit> unknown_repeat_edit(std::string_view in);

// One or more known blocks, or a bare uncertain or known count.
Result<ListBuilder<RepeatEdit>> repeat_edits(std::string_view in);

// A check for guarded: the text may begin a repeat block or a copy count, that is, a "["
// follows its leading letters (if any). Every copy count begins with "[", and a unit is a
// run of letters read to its end, so a repeat edit or item fails on any other text.
constexpr auto may_begin_repeat = [](std::string_view in) noexcept {
    std::size_t n = 0;
    while (n < in.size() && ((in[n] >= 'A' && in[n] <= 'Z') || (in[n] >= 'a' && in[n] <= 'z'))) ++n;
    return n < in.size() && in[n] == '[';
};

}  // namespace brindle::parser
