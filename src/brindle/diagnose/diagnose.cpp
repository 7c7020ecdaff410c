#include "brindle/diagnose.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "brindle/parser.hpp"
#include "brindle/repair.hpp"
#include "diagnose/furthest_failure.hpp"

namespace brindle {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The description after the coordinate-system prefix `prefix` (such as "n."), when the text
// has one right at its start or right after the first ":".
std::optional<std::string_view> description_after(std::string_view text, std::string_view prefix) {
    const std::size_t colon = text.find(':');
    const std::string_view head = colon == std::string_view::npos ? text : text.substr(colon + 1);
    if (head.starts_with(prefix)) return head.substr(prefix.size());
    return std::nullopt;
}

bool has_prefix(std::string_view text, std::string_view prefix) { return description_after(text, prefix).has_value(); }

std::optional<Hint> repair_hint(std::string_view text) {
    const Repair repaired = repair(text);
    if (repaired.status == RepairStatus::Repaired)
        return Hint{"repairable", "an older form that brindle.repair rewrites as " + repaired.text};
    if (!repaired.refusals.empty()) return Hint{"repair.refused", repaired.refusals.front().message};
    return std::nullopt;
}

// A nucleotide description without its reference. The example puts a reference of the right
// kind before the text itself when that parses, else before a description of the same kind.
std::optional<Hint> missing_reference_hint(std::string_view text) {
    struct Example {
        std::string_view prefix;
        std::string_view reference;
        std::string_view description;
    };
    static constexpr std::array<Example, 3> examples = {{
        {"c.", "NM_004006.2:", "c.4375C>T"},
        {"r.", "NM_004006.2:", "r.4375c>u"},
        {"g.", "NC_000023.11:", "g.32389644G>A"},
    }};
    for (const auto& example : examples) {
        if (!text.starts_with(example.prefix)) continue;
        std::string referenced = std::string(example.reference) + std::string(text);
        if (!parse_hgvs(referenced)) referenced = std::string(example.reference) + std::string(example.description);
        return Hint{"reference.missing",
                    "a nucleotide description needs its reference sequence and a colon first, such as " + referenced};
    }
    return std::nullopt;
}

std::optional<Hint> prefix_hint(std::string_view text) {
    struct Unsupported {
        std::string_view prefix;
        std::string_view code;
        std::string_view message;
    };
    static constexpr std::array<Unsupported, 3> unsupported = {{
        {"n.", "unsupported.noncoding_dna", "non-coding DNA descriptions (n.) are not supported"},
        {"m.", "unsupported.mitochondrial_dna", "mitochondrial DNA descriptions (m.) are not supported"},
        {"o.", "unsupported.circular_dna", "circular DNA descriptions (o.) are not supported"},
    }};
    for (const auto& form : unsupported)
        if (has_prefix(text, form.prefix)) return Hint{form.code, std::string(form.message)};
    for (std::string_view upper : {"G.", "C.", "R.", "P.", "N.", "M."})
        if (has_prefix(text, upper))
            return Hint{"prefix.upper_case", "the coordinate-system prefix is written in lower case: " +
                                                 std::string(1, static_cast<char>(upper.front() - 'A' + 'a')) + "."};
    if (auto hint = missing_reference_hint(text)) return hint;
    return std::nullopt;
}

// Changes on one allele joined by ";" without the brackets ("c.76A>C;83G>C"): only when the
// bracketed text parses, or repair makes it strict, since a ";" is also found inside an
// insertion's item list ("ins[A;]") and other texts that brackets would not mend.
std::optional<Hint> unbracketed_allele_hint(std::string_view text) {
    for (std::string_view prefix : {"c.", "g.", "r."}) {
        const auto description = description_after(text, prefix);
        if (!description || description->starts_with('[') || description->find(';') == std::string_view::npos)
            continue;
        const auto start = static_cast<std::size_t>(description->data() - text.data());
        const std::string bracketed = std::string(text.substr(0, start)) + "[" + std::string(*description) + "]";
        std::string message = "several changes on one allele are written in brackets, as in " + bracketed;
        if (!parse_hgvs(bracketed)) {
            const Repair repaired = repair(bracketed);
            if (repaired.status != RepairStatus::Repaired) return std::nullopt;
            message += ", which brindle.repair rewrites as " + repaired.text;
        }
        return Hint{"alleles.unbracketed", std::move(message)};
    }
    return std::nullopt;
}

std::optional<Hint> legacy_hint(std::string_view text) {
    for (std::size_t at = text.find("IVS"); at != std::string_view::npos; at = text.find("IVS", at + 1))
        if (at + 3 < text.size() && is_digit(text[at + 3]))
            return Hint{"legacy.ivs_intron",
                        "IVS intron names are an older form; HGVS counts intronic positions from the nearest exon "
                        "in c. numbering, such as c.88+1G>A, which needs the exon structure to convert"};
    if (auto protein = description_after(text, "p.")) {
        for (std::string_view start_lost : {"Met1?", "(Met1?)", "M1?", "(M1?)"})
            if (*protein == start_lost)
                return Hint{"unsupported.start_codon_unknown",
                            "p.Met1? is not supported; write p.? when the effect on the protein is unknown, or "
                            "p.0? when no protein is expected to be made"};
    }
    if (text.find(" (p.") != std::string_view::npos || text.find("(p.") != std::string_view::npos)
        return Hint{"several_descriptions",
                    "a protein consequence follows the description; give each description on its own"};
    if (auto hint = unbracketed_allele_hint(text)) return hint;
    return std::nullopt;
}

// A substitution written with an arrow or a slash ("c.4375C->T", "c.4375C/T"), when ">" in
// its place makes the text parse.
std::optional<Hint> substitution_symbol_hint(std::string_view text) {
    for (std::string_view symbol : {"->", "\u2192", "/"}) {
        const std::size_t at = text.find(symbol);
        if (at == std::string_view::npos) continue;
        const std::string replaced =
            std::string(text.substr(0, at)) + ">" + std::string(text.substr(at + symbol.size()));
        if (parse_hgvs(replaced))
            return Hint{"substitution.symbol", "a substitution is written with \">\", as in " + replaced};
    }
    return std::nullopt;
}

// The hints for a text whose characters are as they should be.
std::optional<Hint> plain_text_hint(std::string_view text) {
    for (auto hint_for : {repair_hint, prefix_hint, legacy_hint, substitution_symbol_hint})
        if (auto hint = hint_for(text)) return hint;
    return std::nullopt;
}

// Text taken from a web page or an XML file with its characters still escaped ("c.4375C&gt;T").
// Only the entities that can stand for a character of a description are decoded.
std::optional<Hint> html_entity_hint(std::string_view text) {
    struct Entity {
        std::string_view name;
        char character;
    };
    static constexpr std::array<Entity, 6> entities = {{
        {"&gt;", '>'}, {"&lt;", '<'}, {"&amp;", '&'}, {"&#62;", '>'}, {"&#x3e;", '>'}, {"&#x3E;", '>'},
    }};
    const auto entity_at = [](std::string_view rest) -> const Entity* {
        for (const auto& entity : entities)
            if (rest.starts_with(entity.name)) return &entity;
        return nullptr;
    };
    std::string decoded;
    std::string_view first;  // the first entity found, named in the message
    for (std::size_t at = 0; at < text.size();) {
        const Entity* entity = text[at] == '&' ? entity_at(text.substr(at)) : nullptr;
        if (entity == nullptr) {
            decoded += text[at++];
            continue;
        }
        if (first.empty()) first = entity->name;
        decoded += entity->character;
        at += entity->name.size();
    }
    if (first.empty()) return std::nullopt;
    std::string message = "the text holds the HTML entity " + std::string(first) + "; decode HTML entities first";
    if (parse_hgvs(decoded)) {
        message += ", which gives " + decoded;
    } else if (auto then = plain_text_hint(decoded)) {
        message += ", which gives " + decoded + "; then: " + then->message;
    }
    return Hint{"text.html_entity", std::move(message)};
}

}  // namespace

std::optional<Diagnosis> diagnose(std::string_view input) {
    const ParseResult result = parse_hgvs(input);
    if (result) return std::nullopt;
    const std::string_view text = trim_unicode_whitespace(input);
    const auto leading = static_cast<std::size_t>(text.data() - input.data());
    diagnose_detail::FurthestFailure furthest = diagnose_detail::furthest_failure(text);
    Diagnosis diagnosis{leading + furthest.offset, std::move(furthest.expected), result.error().code, std::nullopt};
    diagnosis.hint = html_entity_hint(text);
    if (!diagnosis.hint) diagnosis.hint = plain_text_hint(text);
    return diagnosis;
}

}  // namespace brindle
