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

// The marks of has_unsupported_marks below, one bit each.
enum Mark : unsigned { double_colon = 1, paren_colon = 2, letter_t = 4, bar = 8 };

struct UnsupportedSyntaxRule {
    std::string_view code;
    std::string_view message;
    std::optional<std::string_view> (*detector)(std::string_view);
    unsigned needs;  // the mark without which the detector finds nothing
};

constexpr std::array<UnsupportedSyntaxRule, 4> unsupported_syntax_rules{{
    {"unsupported.rna_adjoined_transcript", "RNA adjoined transcript syntax is not supported yet",
     rna_adjoined_transcript_fragment, double_colon},
    {"unsupported.rna_splicing_outcome", "RNA splicing outcome containers are not supported yet",
     rna_splicing_outcome_fragment, paren_colon},
    {"unsupported.telomeric_position", "telomeric positions such as pter and qter are not supported yet",
     telomeric_position_fragment, letter_t},
    {"unsupported.epigenetic_edit", "epigenetic edit syntax is not supported yet", epigenetic_edit_fragment, bar},
}};

constexpr std::string_view invalid_syntax_code = "invalid.syntax";

// Each unsupported form needs one of these: "::", "):" (for "):r."), a "t" (for "pter" and
// "qter") or a "|" (an epigenetic edit). A text with none of them is invalid syntax, so the
// forms are looked for only in the others: most failing texts have a reference, and so a ":",
// but none of these.
bool has_unsupported_marks(std::string_view input) {
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (c == 't' || c == '|') return true;
        if ((c == ':' || c == ')') && i + 1 < input.size() && input[i + 1] == ':') return true;
    }
    return false;
}

// Where the marks of has_unsupported_marks can first be: the start of the block of sixteen
// bytes that holds the first of them (SSE2, for a text no shorter than a block), else 0; npos
// where there are none.
std::size_t first_marked_block(std::string_view input) {
#ifdef __SSE2__
    constexpr std::size_t block = byte_block_size;
    if (input.size() < block) return has_unsupported_marks(input) ? 0 : std::string_view::npos;
    const __m128i colons = _mm_set1_epi8(':'), parens = _mm_set1_epi8(')'), ts = _mm_set1_epi8('t'),
                  bars = _mm_set1_epi8('|');
    unsigned before_colon = 0;  // whether the block before ended with a ":" or ")"
    for (std::size_t i = 0; i < input.size(); i += block) {
        const __m128i bytes = byte_block_at(input, i);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, ts), _mm_cmpeq_epi8(bytes, bars))) != 0) return i;
        const auto colon_bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, colons)));
        const auto openers = colon_bits | static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, parens)));
        if ((colon_bits & ((openers << 1) | before_colon)) != 0) return i;  // "::" or "):"
        before_colon = openers >> (block - 1);
    }
    return std::string_view::npos;
#else
    return has_unsupported_marks(input) ? 0 : std::string_view::npos;
#endif
}

// Which of the marks the input has: each form is looked for only where its mark is.
unsigned marks_in(std::string_view input) {
    unsigned marks = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (c == 't') marks |= letter_t;
        else if (c == '|') marks |= bar;
        else if ((c == ':' || c == ')') && i + 1 < input.size() && input[i + 1] == ':')
            marks |= c == ':' ? double_colon : paren_colon;
    }
    return marks;
}

// marks_in, sixteen bytes at a time where SSE2 is there and the text is no shorter, from the
// block at `from` (see first_marked_block: the bytes before it hold no mark).
unsigned unsupported_marks(std::string_view input, std::size_t from) {
#ifdef __SSE2__
    constexpr std::size_t block = byte_block_size;
    if (input.size() < block) return marks_in(input);
    const __m128i colons = _mm_set1_epi8(':'), parens = _mm_set1_epi8(')'), ts = _mm_set1_epi8('t'),
                  bars = _mm_set1_epi8('|');
    unsigned marks = 0;
    // Whether the byte before the block is a ":" or ")", for "::" and "):" across the blocks.
    unsigned colon_before = from > 0 && input[from - 1] == ':';
    unsigned paren_before = from > 0 && input[from - 1] == ')';
    for (std::size_t i = from; i < input.size(); i += block) {
        const __m128i bytes = byte_block_at(input, i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ts)) != 0) marks |= letter_t;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, bars)) != 0) marks |= bar;
        const auto colon_bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, colons)));
        const auto paren_bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, parens)));
        if ((colon_bits & ((colon_bits << 1) | colon_before)) != 0) marks |= double_colon;
        if ((colon_bits & ((paren_bits << 1) | paren_before)) != 0) marks |= paren_colon;
        colon_before = colon_bits >> (block - 1);
        paren_before = paren_bits >> (block - 1);
    }
    return marks;
#else
    (void)from;
    return marks_in(input);
#endif
}

// The first unsupported form the input holds, and where: the rule and the fragment it found.
struct UnsupportedForm {
    const UnsupportedSyntaxRule* rule = nullptr;
    std::string_view fragment;
};

UnsupportedForm unsupported_form(std::string_view input) {
    const std::size_t marked = first_marked_block(input);
    if (marked == std::string_view::npos) return {};
    const unsigned marks = unsupported_marks(input, marked);
    for (const auto& rule : unsupported_syntax_rules) {
        if ((marks & rule.needs) == 0) continue;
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
