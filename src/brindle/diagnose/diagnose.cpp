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
    if (text.starts_with("g.") || text.starts_with("c.") || text.starts_with("r."))
        return Hint{"reference.missing",
                    "a nucleotide description needs its reference sequence and a colon first, such as "
                    "NM_004006.2:" + std::string(text)};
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
                            "p.Met1? is not supported; p.? says the effect on the protein is unknown and p.0 or "
                            "p.(Met1_?) variants say more"};
    }
    if (text.find(" (p.") != std::string_view::npos || text.find("(p.") != std::string_view::npos)
        return Hint{"several_descriptions",
                    "a protein consequence follows the description; give each description on its own"};
    for (std::string_view prefix : {"c.", "g.", "r."}) {
        if (auto description = description_after(text, prefix)) {
            if (!description->starts_with('[') && description->find(';') != std::string_view::npos)
                return Hint{"alleles.unbracketed",
                            "several changes on one allele are written in brackets, such as c.[76A>C;83G>C]"};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Diagnosis> diagnose(std::string_view input) {
    const ParseResult result = parse_hgvs(input);
    if (result) return std::nullopt;
    const std::string_view text = trim_unicode_whitespace(input);
    const auto leading = static_cast<std::size_t>(text.data() - input.data());
    diagnose_detail::FurthestFailure furthest = diagnose_detail::furthest_failure(text);
    Diagnosis diagnosis{leading + furthest.offset, std::move(furthest.expected), result.error().code, std::nullopt};
    for (auto hint_for : {repair_hint, prefix_hint, legacy_hint}) {
        diagnosis.hint = hint_for(text);
        if (diagnosis.hint) break;
    }
    return diagnosis;
}

}  // namespace brindle
