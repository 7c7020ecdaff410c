/*
 * Runs the repair passes in turn over one Rewriter when parse_hgvs rejects the input, and returns
 * the rewritten text only if it then parses.
 */
#include "brindle/repair.hpp"

#include <string>
#include <utility>

#include "brindle/parser.hpp"
#include "repair/forms.hpp"
#include "repair/rewriter.hpp"

namespace brindle {

std::string_view text_of(RepairStatus status) noexcept {
    switch (status) {
    case RepairStatus::Unchanged: return "unchanged";
    case RepairStatus::Repaired: return "repaired";
    case RepairStatus::Unrepairable: return "unrepairable";
    }
    return "unrepairable";
}

Repair repair(std::string_view input) {
    if (parse_hgvs(input)) return Repair{RepairStatus::Unchanged, std::string(input), {}, {}};

    const std::string_view trimmed = trim_unicode_whitespace(input);
    // The trimmed view points into input, so this difference is its offset: 2 after two leading
    // spaces.
    const std::size_t begin = static_cast<std::size_t>(trimmed.data() - input.data());
    repair_detail::Rewriter rewriter(input, begin, begin + trimmed.size());
    for (auto pass : {repair_detail::repair_white_space, repair_detail::repair_nucleotide_edits,
                      repair_detail::repair_protein_codes}) {
        pass(rewriter);
        // Applies the queued rewrites now, so the next pass reads, and takes its offsets from, the
        // updated text.
        rewriter.commit();
    }

    // Moves the refusals out of the rewriter, so the check below reads them from here.
    Repair unrepairable{RepairStatus::Unrepairable, std::string(input), {}, rewriter.take_refusals()};
    if (!unrepairable.refusals.empty() || rewriter.changes().empty()) return unrepairable;
    // Puts the trimmed outer white space back unchanged.
    std::string text(input.substr(0, begin));
    text += rewriter.text();
    text += input.substr(begin + trimmed.size());
    if (!parse_hgvs(text)) return unrepairable;
    return Repair{RepairStatus::Repaired, std::move(text), rewriter.take_changes(), {}};
}

}  // namespace brindle
