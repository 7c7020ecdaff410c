#include "parser/cdna.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "parser/alleles.hpp"
#include "parser/nucleotide.hpp"

namespace brindle::parser {

namespace {

using Outcomes = std::vector<CodingDnaOutcome>;
using CodingDnaAlleleVariant = AlleleVariant<CodingDnaOutcome>;

// An allele of the one outcome that a rule reads.
auto as_allele(AlleleStateCertainty certainty) {
    return [certainty](CodingDnaOutcome&& outcome) { return single_outcome_allele(std::move(outcome), certainty); };
}

VariantDescription cdna_allele(CodingDnaAlleleVariant variant) {
    return VariantDescription{VariantDescription::CodingDnaAllele{AlleleForm<CodingDnaOutcome>(std::move(variant))}};
}

// [A;...];[B;...], else [A;...] alone. The lone allele is the first part of the pair, so it
// is read once: when no ";" and second allele follow, the pair fails and the lone allele
// would be read again with the same result and rest.
Result<VariantDescription> alleles_in_trans_or_one_allele(std::string_view in) {
    return map(seq(cdna_allele_component, opt(preceded(tag(";"), cdna_allele_component))),
               [](Allele<CodingDnaOutcome>&& first, std::optional<Allele<CodingDnaOutcome>>&& second) {
                   if (!second) return cdna_allele(CodingDnaAlleleVariant{std::move(first), std::nullopt, std::nullopt, {}});
                   return cdna_allele(
                       CodingDnaAlleleVariant{std::move(first), std::move(second), AllelePhase::Trans, {}});
               })(in);
}

// X(;)Y or X(;)(Y), the parenthesised form making the second allele uncertain; else X alone.
// X is the first part of the pair, so it is read once: when no "(;)" and second outcome
// follow, the pair fails and X alone would be read again with the same result and rest.
Result<VariantDescription> outcomes_of_uncertain_phase_or_one_outcome(std::string_view in) {
    auto second = choice(map(delimited(tag("("), cdna_outcome, tag(")")), as_allele(AlleleStateCertainty::Uncertain)),
                         map(cdna_outcome, as_allele(AlleleStateCertainty::Certain)));
    return map(seq(cdna_outcome, opt(preceded(tag("(;)"), second))),
               [](CodingDnaOutcome&& x, std::optional<Allele<CodingDnaOutcome>>&& y) {
                   if (!y) return VariantDescription{VariantDescription::CodingDna{std::move(x)}};
                   return cdna_allele(CodingDnaAlleleVariant{
                       single_outcome_allele(std::move(x), AlleleStateCertainty::Certain), std::move(y),
                       AllelePhase::Uncertain, {}});
               })(in);
}

}  // namespace

Result<CodingDnaOutcome> cdna_outcome(std::string_view in) {
    // Built once: the prepared outcome would otherwise be copied into the rule on every call.
    static const auto rule = choice(
        constant(tag("?"), CodingDnaOutcome(CodingDnaUnknown{})),
        map(nucleotide_edit, [](NucleotideEdit&& edit) { return CodingDnaOutcome(CodingDnaEdit{std::move(edit)}); }));
    return rule(in);
}

Result<Allele<CodingDnaOutcome>> cdna_allele_component(std::string_view in) {
    // "[?" commits to the lone unknown outcome: [?;76A>C] is not an allele.
    auto lone_unknown = map(tag("?"), [](std::string_view) { return Outcomes{CodingDnaUnknown{}}; });
    auto outcomes = choice(lone_unknown, separated_list1(cdna_outcome, tag(";")));
    return map(delimited(tag("["), outcomes, tag("]")), [](Outcomes&& read) {
        return Allele<CodingDnaOutcome>{std::move(read), AlleleStateCertainty::Certain};
    })(in);
}

Result<VariantDescription> cdna_description(std::string_view in) {
    // The allele forms begin with "[" and an outcome never does, so trying the two allele
    // forms together before the two outcome forms decides exactly as trying alleles in trans,
    // uncertain phase, lone allele, lone outcome in turn.
    return preceded(tag("c."),
                    choice(alleles_in_trans_or_one_allele, outcomes_of_uncertain_phase_or_one_outcome))(in);
}

}  // namespace brindle::parser
