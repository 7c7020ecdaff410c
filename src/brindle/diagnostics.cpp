#include "diagnostics.hpp"

#include <array>
#include <string>

#include "brindle/error.hpp"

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
    if (!contains(input, "|")) return std::nullopt;
    // The first prefix of this list that is present decides, not the leftmost in the text.
    for (std::string_view prefix : {"g.", "o.", "m.", "c.", "n.", "r.", "p."}) {
        auto description = coordinate_description_fragment(input, prefix);
        if (!description) continue;
        auto bar = description->find('|');
        if (bar == std::string_view::npos) return std::nullopt;
        return description->substr(bar);
    }
    return std::nullopt;
}

namespace {

struct UnsupportedSyntaxRule {
    std::string_view code;
    std::string_view message;
    std::optional<std::string_view> (*detector)(std::string_view);
};

constexpr std::array<UnsupportedSyntaxRule, 4> unsupported_syntax_rules{{
    {"unsupported.rna_adjoined_transcript", "RNA adjoined transcript syntax is not supported yet",
     rna_adjoined_transcript_fragment},
    {"unsupported.rna_splicing_outcome", "RNA splicing outcome containers are not supported yet",
     rna_splicing_outcome_fragment},
    {"unsupported.telomeric_position", "telomeric positions such as pter and qter are not supported yet",
     telomeric_position_fragment},
    {"unsupported.epigenetic_edit", "epigenetic edit syntax is not supported yet", epigenetic_edit_fragment},
}};

constexpr std::string_view invalid_syntax_code = "invalid.syntax";

// Each unsupported form needs one of these bytes: "::" and "):r." a ":", "pter" and "qter" a
// "t", an epigenetic edit a "|". A text without any of them is invalid syntax. A short text is
// read in one loop; in a longer one each byte is looked for on its own (memchr reads many bytes
// per step, where the loop, or find_first_of, costs several instructions per byte), ":" first,
// as most texts have one early.
bool may_be_unsupported(std::string_view input) {
    constexpr std::size_t short_text = 32;
    if (input.size() < short_text) {
        for (char c : input)
            if (c == ':' || c == 't' || c == '|') return true;
        return false;
    }
    return input.find(':') != std::string_view::npos || input.find('t') != std::string_view::npos ||
           input.find('|') != std::string_view::npos;
}

}  // namespace

}  // namespace diagnostics

ParseHgvsError classify_parse_failure(std::string_view input) {
    if (diagnostics::may_be_unsupported(input)) {
        for (const auto& rule : diagnostics::unsupported_syntax_rules) {
            if (auto fragment = rule.detector(input))
                return ParseHgvsError(ParseHgvsErrorKind::UnsupportedSyntax, rule.code, rule.message, input,
                                      std::string(*fragment));
        }
    }
    return ParseHgvsError(ParseHgvsErrorKind::InvalidSyntax, diagnostics::invalid_syntax_code,
                          "failed to parse HGVS variant", input, std::nullopt);
}

std::string_view parse_failure_code(std::string_view input) {
    if (!diagnostics::may_be_unsupported(input)) return diagnostics::invalid_syntax_code;
    for (const auto& rule : diagnostics::unsupported_syntax_rules)
        if (rule.detector(input)) return rule.code;
    return diagnostics::invalid_syntax_code;
}

}  // namespace brindle
