#include "parser/cdna.hpp"

#include <string_view>
#include <vector>

#include "parser/alleles.hpp"
#include "parser/location.hpp"
#include "parser/nucleotide.hpp"

namespace brindle::parser {

namespace {

// The edit is read as its two parts, so that it is built right in the outcome.
constexpr auto cdna_outcome_rule =
    choice(map(tag("?"), [](std::string_view) { return CodingDnaOutcome(CodingDnaUnknown{}); }),
           map(seq(nucleotide_location, nucleotide_edit_kind), edit_into<CodingDnaOutcome, CodingDnaEdit>));

}  // namespace

Result<CodingDnaOutcome> cdna_outcome(std::string_view in) { return cdna_outcome_rule(in); }

Result<Allele<CodingDnaOutcome>> cdna_allele_component(std::string_view in) {
    // "[?" commits to the lone unknown outcome: [?;76A>C] is not an allele.
    auto lone_unknown =
        map(tag("?"), [](std::string_view) { return ListBuilder<CodingDnaOutcome>{CodingDnaUnknown{}}; });
    return bracketed_allele(choice(lone_unknown, separated_list1_in_place(cdna_outcome_rule, ";", '[', ']')))(in);
}

namespace {

// The allele forms begin with "[" and an outcome never does, so trying the two allele forms
// together before the two outcome forms decides exactly as trying alleles in trans, uncertain
// phase, lone allele, lone outcome in turn. An allele begins with "[". Kept once, not built
// on every call.
constexpr auto cdna_description_rule = preceded(
    tag("c."), choice(guarded(first_is('['), alleles_in_trans_or_one_allele(cdna_allele_component)),
                      uncertain_phase_or_one_outcome(
                          cdna_outcome_rule, second_allele_of_uncertain_phase<CodingDnaOutcome>(cdna_outcome))));

}  // namespace

Result<VariantDescription> cdna_description(std::string_view in) { return cdna_description_rule(in); }

std::optional<bool> cdna_description_then(std::string_view in, DescriptionKeep keep) {
    return match_then(cdna_description_rule, in, keep);
}

}  // namespace brindle::parser
