#include "parser/genomic.hpp"

#include <utility>
#include <vector>

#include "parser/alleles.hpp"
#include "parser/location.hpp"
#include "parser/nucleotide.hpp"

namespace brindle::parser {

namespace {

// The edit is read as its two parts, so that it is built right in the outcome.
constexpr auto genomic_outcome_rule = map(seq(nucleotide_location, nucleotide_edit_kind), edit_into<GenomicOutcome>);

Result<GenomicOutcome> genomic_outcome(std::string_view in) { return genomic_outcome_rule(in); }

// "[" edit (";" edit)* "]" as one certain allele, each edit built straight into its list.
Result<Allele<GenomicOutcome>> genomic_allele(std::string_view in) {
    static constexpr auto rule = bracketed_allele(separated_list1_in_place(genomic_outcome_rule, ";", '[', ']'));
    return rule(in);
}

// The allele forms begin with "[" and an edit never does, so trying the two allele forms
// together before the two edit forms decides exactly as trying pair, uncertain pair, lone
// allele, lone edit in turn. An allele begins with "[". Kept once, not built on every call.
constexpr auto genomic_description_rule = preceded(
    tag("g."),
    choice(guarded(first_is('['), alleles_in_trans_then_unphased_or_one_allele(genomic_allele, genomic_outcome)),
           uncertain_phase_or_one_outcome(genomic_outcome_rule,
                                          second_allele_of_uncertain_phase<GenomicOutcome>(genomic_outcome))));

}  // namespace

Result<VariantDescription> genomic_description(std::string_view in) { return genomic_description_rule(in); }

std::optional<bool> genomic_description_then(std::string_view in, DescriptionKeep keep) {
    return match_then(genomic_description_rule, in, keep);
}

}  // namespace brindle::parser
