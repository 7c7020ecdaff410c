#include "parser/cdna.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "parser/nucleotide.hpp"

namespace brindle::parser {

namespace {

using Outcomes = std::vector<CodingDnaOutcome>;
using CodingDnaAlleleVariant = AlleleVariant<CodingDnaOutcome>;

Allele<CodingDnaOutcome> single_outcome_allele(CodingDnaOutcome outcome, AlleleStateCertainty certainty) {
    Outcomes outcomes;
    outcomes.push_back(std::move(outcome));
    return Allele<CodingDnaOutcome>{std::move(outcomes), certainty};
}

// An allele of the one outcome that a rule reads.
auto as_allele(AlleleStateCertainty certainty) {
    return [certainty](CodingDnaOutcome outcome) { return single_outcome_allele(std::move(outcome), certainty); };
}

VariantDescription cdna_allele(CodingDnaAlleleVariant variant) {
    return VariantDescription{VariantDescription::CodingDnaAllele{AlleleForm<CodingDnaOutcome>(std::move(variant))}};
}

// [A;...];[B;...]
Result<VariantDescription> alleles_in_trans(std::string_view in) {
    return map(seq(cdna_allele_component, tag(";"), cdna_allele_component),
               [](Allele<CodingDnaOutcome> first, std::string_view, Allele<CodingDnaOutcome> second) {
                   return cdna_allele(
                       CodingDnaAlleleVariant{std::move(first), std::move(second), AllelePhase::Trans, {}});
               })(in);
}

// X(;)Y or X(;)(Y); the parenthesised form makes the second allele uncertain.
Result<VariantDescription> outcomes_of_uncertain_phase(std::string_view in) {
    auto second = choice(map(delimited(tag("("), cdna_outcome, tag(")")), as_allele(AlleleStateCertainty::Uncertain)),
                         map(cdna_outcome, as_allele(AlleleStateCertainty::Certain)));
    return map(seq(map(cdna_outcome, as_allele(AlleleStateCertainty::Certain)), tag("(;)"), second),
               [](Allele<CodingDnaOutcome> x, std::string_view, Allele<CodingDnaOutcome> y) {
                   return cdna_allele(CodingDnaAlleleVariant{std::move(x), std::move(y), AllelePhase::Uncertain, {}});
               })(in);
}

// [A;...]
Result<VariantDescription> one_allele(std::string_view in) {
    return map(cdna_allele_component, [](Allele<CodingDnaOutcome> allele) {
        return cdna_allele(CodingDnaAlleleVariant{std::move(allele), std::nullopt, std::nullopt, {}});
    })(in);
}

Result<VariantDescription> one_outcome(std::string_view in) {
    return map(cdna_outcome, [](CodingDnaOutcome outcome) {
        return VariantDescription{VariantDescription::CodingDna{std::move(outcome)}};
    })(in);
}

}  // namespace

Result<CodingDnaOutcome> cdna_outcome(std::string_view in) {
    return choice(constant(tag("?"), CodingDnaOutcome(CodingDnaUnknown{})),
                  map(nucleotide_edit,
                      [](NucleotideEdit edit) { return CodingDnaOutcome(CodingDnaEdit{std::move(edit)}); }))(in);
}

Result<Allele<CodingDnaOutcome>> cdna_allele_component(std::string_view in) {
    // "[?" commits to the lone unknown outcome: [?;76A>C] is not an allele.
    auto lone_unknown = map(tag("?"), [](std::string_view) { return Outcomes{CodingDnaUnknown{}}; });
    auto outcomes = choice(lone_unknown, separated_list1(cdna_outcome, tag(";")));
    return map(delimited(tag("["), outcomes, tag("]")), [](Outcomes read) {
        return Allele<CodingDnaOutcome>{std::move(read), AlleleStateCertainty::Certain};
    })(in);
}

Result<VariantDescription> cdna_description(std::string_view in) {
    return preceded(tag("c."), choice(alleles_in_trans, outcomes_of_uncertain_phase, one_allele, one_outcome))(in);
}

}  // namespace brindle::parser
