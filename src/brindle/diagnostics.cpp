#include "diagnostics.hpp"

#include <array>
#include <string>

#include "brindle/error.hpp"
#include "byte_block.hpp"

namespace brindle {

namespace diagnostics {

namespace {

bool contains(std::string_view text, std::string_view pattern) { return text.find(pattern) != std::string_view::npos; }

}  // namespace

std::optional<std::string_view> coordinate_description_fragment(std::string_view input, std::string_view prefix) {
    if (input.starts_with(prefix)) return input.substr(prefix.size());
    // The first ":" + prefix is the first prefix behind a ":".
    for (auto at = input.find(prefix, 1); at != std::string_view::npos; at = input.find(prefix, at + 1))
        if (input[at - 1] == ':') return input.substr(at + prefix.size());
    return std::nullopt;
}

std::optional<std::string_view> rna_adjoined_transcript_fragment(std::string_view input) {
    // The description is a suffix of the input, so "::" anywhere in the input is enough.
    if (contains(input, "::") && coordinate_description_fragment(input, "r.")) return "::";
    return std::nullopt;
}

std::optional<std::string_view> rna_splicing_outcome_fragment(std::string_view input) {
    // Where "):r." occurs, an "r." description always exists.
    if (!contains(input, "):r.")) return std::nullopt;
    auto description = coordinate_description_fragment(input, "r.");
    if (!description || description->empty() || !contains(*description, ",")) return std::nullopt;
    if (description->front() == '[') return "r.[...]";
    if (description->front() == '(') return "r.(...)";
    return std::nullopt;
}

std::optional<std::string_view> telomeric_position_fragment(std::string_view input) {
    if (contains(input, "pter")) return "pter";
    if (contains(input, "qter")) return "qter";
    return std::nullopt;
}

std::optional<std::string_view> epigenetic_edit_fragment(std::string_view input) {
    // Every description is a suffix of the input: without a "|" in the input there is none in it.
    if (input.find('|') == std::string_view::npos) return std::nullopt;
    // The first prefix of this list that is present decides, not the leftmost in the text. Each
    // one's description is where coordinate_description_fragment finds it (at the start, else
    // behind the first ":" + prefix), all found in one pass over the dots.
    constexpr std::string_view letters = "gomcnrp";
    std::array<std::size_t, letters.size()> begins{};  // where each description begins; 0 where none
    for (std::size_t dot = input.find('.', 1); dot != std::string_view::npos; dot = input.find('.', dot + 1)) {
        const std::size_t letter = letters.find(input[dot - 1]);
        if (letter == std::string_view::npos || begins[letter] != 0) continue;
        if (dot == 1 || input[dot - 2] == ':') begins[letter] = dot + 1;
    }
    for (const std::size_t begin : begins) {
        if (begin == 0) continue;
        const std::string_view description = input.substr(begin);
        const auto bar = description.find('|');
        if (bar == std::string_view::npos) return std::nullopt;
        return description.substr(bar);
    }
    return std::nullopt;
}

namespace {

// The pairs of bytes the unsupported forms need, one bit each (see unsupported_marks).
enum Mark : unsigned { double_colon = 1, paren_colon = 2, colon_r = 4, t_e = 8, bar = 16 };

struct UnsupportedSyntaxRule {
    std::string_view code;
    std::string_view message;
    std::optional<std::string_view> (*detector)(std::string_view);
    unsigned needs;  // the marks without which the detector finds nothing
};

constexpr std::array<UnsupportedSyntaxRule, 4> unsupported_syntax_rules{{
    {"unsupported.rna_adjoined_transcript", "RNA adjoined transcript syntax is not supported yet",
     rna_adjoined_transcript_fragment, double_colon | colon_r},
    {"unsupported.rna_splicing_outcome", "RNA splicing outcome containers are not supported yet",
     rna_splicing_outcome_fragment, paren_colon | colon_r},
    {"unsupported.telomeric_position", "telomeric positions such as pter and qter are not supported yet",
     telomeric_position_fragment, t_e},
    {"unsupported.epigenetic_edit", "epigenetic edit syntax is not supported yet", epigenetic_edit_fragment, bar},
}};

constexpr std::string_view invalid_syntax_code = "invalid.syntax";

// Which pairs of bytes the input holds: "::" and an "r." description (":r", or an "r" that
// begins the text) for an adjoined transcript, "):" and the description for a splicing outcome
// ("):r."), "te" for "pter" and "qter", and "|" for an epigenetic edit. Each form is looked
// for only where the input holds all of its marks: most failing texts have a reference, and
// so a ":", but no form's marks, and protein texts hold many "t" and ")" but few of these pairs.
unsigned marks_in(std::string_view input) {
    unsigned marks = input.starts_with('r') ? unsigned{colon_r} : 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        const char next = i + 1 < input.size() ? input[i + 1] : '\0';
        if (c == '|') marks |= bar;
        else if (c == 't' && next == 'e') marks |= t_e;
        else if (c == ':' && next == ':') marks |= double_colon;
        else if (c == ':' && next == 'r') marks |= colon_r;
        else if (c == ')' && next == ':') marks |= paren_colon;
    }
    return marks;
}

// Whether an "r." description can be there: an "r" at the start or after a ":" (few texts
// hold more than two ":").
bool has_colon_r(std::string_view input) {
    if (input.starts_with('r')) return true;
    for (auto colon = input.find(':'); colon != std::string_view::npos; colon = input.find(':', colon + 1))
        if (input.substr(colon + 1).starts_with('r')) return true;
    return false;
}

// marks_in, sixteen bytes at a time where SSE2 is there and the text is no shorter: a pair is
// there where its second byte's bit meets the first's shifted by one, carried across blocks.
// The blocks before the first that holds a "t", "|", "::" or "):" are passed by looking for
// those alone, and ":r" is looked for only where "::" or "):" is there: many failing texts
// have neither, and a ":" of their reference.
unsigned unsupported_marks(std::string_view input) {
#ifdef __SSE2__
    constexpr std::size_t block = byte_block_size;
    if (input.size() < block) return marks_in(input);
    const __m128i colons = _mm_set1_epi8(':'), parens = _mm_set1_epi8(')'), ts = _mm_set1_epi8('t'),
                  es = _mm_set1_epi8('e'), bars = _mm_set1_epi8('|');
    const auto bits = [](__m128i bytes, __m128i of) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, of)));
    };
    std::size_t i = 0;
    unsigned opener_before = 0;  // whether the block before ended with a ":" or ")"
    for (;; i += block) {
        if (i >= input.size()) return 0;
        const __m128i bytes = byte_block_at(input, i);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, ts), _mm_cmpeq_epi8(bytes, bars))) != 0) break;
        const unsigned colon = bits(bytes, colons), openers = colon | bits(bytes, parens);
        if ((colon & ((openers << 1) | opener_before)) != 0) break;  // "::" or "):"
        opener_before = openers >> (block - 1);
    }
    unsigned marks = 0;
    // The last byte of the block before: no "t" where this is the first block scanned.
    unsigned colon_before = i > 0 && input[i - 1] == ':', paren_before = i > 0 && input[i - 1] == ')', t_before = 0;
    for (; i < input.size(); i += block) {
        const __m128i bytes = byte_block_at(input, i);
        const unsigned colon = bits(bytes, colons), paren = bits(bytes, parens), t = bits(bytes, ts);
        if (bits(bytes, bars) != 0) marks |= bar;
        if ((colon & ((colon << 1) | colon_before)) != 0) marks |= double_colon;
        if ((colon & ((paren << 1) | paren_before)) != 0) marks |= paren_colon;
        if ((bits(bytes, es) & ((t << 1) | t_before)) != 0) marks |= t_e;
        colon_before = colon >> (block - 1);
        paren_before = paren >> (block - 1);
        t_before = t >> (block - 1);
    }
    if ((marks & (double_colon | paren_colon)) != 0 && has_colon_r(input)) marks |= colon_r;
    return marks;
#else
    return marks_in(input);
#endif
}

// The first unsupported form the input holds, and where: the rule and the fragment it found.
struct UnsupportedForm {
    const UnsupportedSyntaxRule* rule = nullptr;
    std::string_view fragment;
};

UnsupportedForm unsupported_form(std::string_view input) {
    const unsigned marks = unsupported_marks(input);
    if (marks == 0) return {};
    for (const auto& rule : unsupported_syntax_rules) {
        if ((marks & rule.needs) != rule.needs) continue;
        if (auto fragment = rule.detector(input)) return {&rule, *fragment};
    }
    return {};
}

}  // namespace

}  // namespace diagnostics

ParseHgvsError classify_parse_failure(std::string_view input) {
    if (const auto form = diagnostics::unsupported_form(input); form.rule != nullptr)
        return ParseHgvsError(ParseHgvsErrorKind::UnsupportedSyntax, form.rule->code, form.rule->message, input,
                              std::string(form.fragment));
    return ParseHgvsError(ParseHgvsErrorKind::InvalidSyntax, diagnostics::invalid_syntax_code,
                          "failed to parse HGVS variant", input, std::nullopt);
}

std::string_view parse_failure_code(std::string_view input) {
    if (const auto form = diagnostics::unsupported_form(input); form.rule != nullptr) return form.rule->code;
    return diagnostics::invalid_syntax_code;
}

}  // namespace brindle
