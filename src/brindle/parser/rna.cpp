#include "parser/rna.hpp"

#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "parser/alleles.hpp"
#include "parser/location.hpp"
#include "parser/nucleotide.hpp"
#include "parser/repeat.hpp"

namespace brindle::parser {

namespace {

using Outcomes = std::vector<RnaOutcome>;
using RnaAlleleVariant = AlleleVariant<RnaOutcome>;

RnaOutcome as_outcome(RnaProduced&& produced) { return RnaOutcome(std::move(produced)); }

auto produced_with(OutcomeCertainty certainty) {
    return [certainty](NucleotideEdit&& edit) { return RnaProduced{std::move(edit), certainty}; };
}

Result<RnaOutcome> produced_outcome(std::string_view in) { return map(produced_rna_outcome, as_outcome)(in); }

// An allele of the one outcome that a rule reads.
auto as_allele(AlleleStateCertainty certainty) {
    return [certainty](RnaProduced&& outcome) { return single_outcome_allele(RnaOutcome(std::move(outcome)), certainty); };
}

VariantDescription rna_allele(AlleleForm<RnaOutcome> form) {
    return VariantDescription{VariantDescription::RnaAllele{std::move(form)}};
}

// [X,Y,...]: several products of one allele, each optionally predicted.
Result<VariantDescription> derived_allele(std::string_view in) {
    return map(delimited(tag("["), at_least(2, separated_list1(produced_outcome, tag(","))), tag("]")),
               [](Outcomes&& products) {
                   return rna_allele(
                       DerivedAlleleForm<RnaOutcome>{DerivedAllele<RnaOutcome>::from_outcomes(std::move(products))});
               })(in);
}

// [A;...];[B;...] optionally followed by (;)X(;)Y..., else [A;...] alone. The lone allele is
// the first part of the pair, so it is read once: when no ";" and second allele follow, the
// pair fails and the lone allele would be read again with the same result and rest.
Result<VariantDescription> alleles_in_trans_or_one_allele(std::string_view in) {
    auto unphased = opt(preceded(tag("(;)"), separated_list1(rna_outcome, tag("(;)"))));
    auto second_and_unphased = preceded(tag(";"), seq(rna_allele_component, unphased));
    return map(seq(rna_allele_component, opt(second_and_unphased)),
               [](Allele<RnaOutcome>&& first, std::optional<std::tuple<Allele<RnaOutcome>, std::optional<Outcomes>>>&& rest) {
                   if (!rest) return rna_allele(RnaAlleleVariant{std::move(first), std::nullopt, std::nullopt, {}});
                   auto& [second, unphased_outcomes] = *rest;
                   return rna_allele(RnaAlleleVariant{std::move(first), std::move(second), AllelePhase::Trans,
                                                      std::move(unphased_outcomes).value_or(Outcomes{})});
               })(in);
}

// X(;)Y or X(;)(Y). On the left the parentheses predict the outcome; on the right they make
// the second allele uncertain and leave its outcome certain.
Result<VariantDescription> outcomes_of_uncertain_phase(std::string_view in) {
    const auto certain = as_allele(AlleleStateCertainty::Certain);
    const auto uncertain = as_allele(AlleleStateCertainty::Uncertain);
    auto second = choice(
        map(map(delimited(tag("("), nucleotide_edit, tag(")")), produced_with(OutcomeCertainty::Certain)), uncertain),
        map(produced_rna_outcome, certain));
    return map(seq(map(produced_rna_outcome, certain), tag("(;)"), second),
               [](Allele<RnaOutcome>&& x, std::string_view, Allele<RnaOutcome>&& y) {
                   return rna_allele(RnaAlleleVariant{std::move(x), std::move(y), AllelePhase::Uncertain, {}});
               })(in);
}

Result<VariantDescription> one_outcome(std::string_view in) {
    return map(rna_outcome,
               [](RnaOutcome&& outcome) { return VariantDescription{VariantDescription::Rna{std::move(outcome)}}; })(in);
}

// The copy count of one allele in the two-allele repeat form; [?] has no place there.
Result<RepeatQuantity> allele_repeat_count(std::string_view in) {
    return choice(uncertain_repeat_copy, known_repeat_copy)(in);
}

// A named repeat unit needs a single position written without parentheses.
bool unit_fits_location(const Location<NucleotideCoordinate>& location, const std::optional<std::string_view>& unit) {
    if (!unit) return true;
    const auto* known = std::get_if<KnownLocation<NucleotideCoordinate>>(&location);
    return known && !known->interval.end;
}

RnaOutcome repeat_outcome(Location<NucleotideCoordinate> location, const std::optional<std::string_view>& unit,
                          RepeatQuantity count) {
    const auto certainty = std::holds_alternative<UncertainQuantity>(count) ? OutcomeCertainty::Predicted
                                                                            : OutcomeCertainty::Certain;
    std::optional<RepeatUnit> repeat_unit;
    if (unit) repeat_unit = KnownRepeatUnit{std::string(*unit)};
    std::vector<RepeatEdit> blocks;
    blocks.push_back(RepeatEdit{std::move(repeat_unit), std::move(count)});
    return RnaProduced{NucleotideEdit{std::move(location), NucleotideRepeat{std::move(blocks)}}, certainty};
}

}  // namespace

Result<RnaOutcome> special_rna_outcome(std::string_view in) {
    // Built once: the prepared outcomes would otherwise be copied into the rule on every call.
    static const auto rule = choice(constant(tag("?"), RnaOutcome(RnaUnknown{})),
                                    constant(tag("(?)"), RnaOutcome(RnaIndeterminate{})),
                                    constant(tag("0?"), RnaOutcome(RnaNotProduced{OutcomeCertainty::Predicted})),
                                    constant(tag("0"), RnaOutcome(RnaNotProduced{OutcomeCertainty::Certain})),
                                    constant(tag("="), RnaOutcome(RnaNoChange{OutcomeCertainty::Certain})),
                                    constant(tag("(=)"), RnaOutcome(RnaNoChange{OutcomeCertainty::Predicted})),
                                    constant(choice(tag("spl?"), tag("spl")), RnaOutcome(RnaUncertainSplicing{})));
    return rule(in);
}

Result<RnaProduced> produced_rna_outcome(std::string_view in) {
    return choice(map(delimited(tag("("), nucleotide_edit, tag(")")), produced_with(OutcomeCertainty::Predicted)),
                  map(nucleotide_edit, produced_with(OutcomeCertainty::Certain)))(in);
}

Result<RnaOutcome> rna_outcome(std::string_view in) { return choice(special_rna_outcome, produced_outcome)(in); }

Result<Allele<RnaOutcome>> rna_allele_component(std::string_view in) {
    auto special = map(special_rna_outcome, [](RnaOutcome&& outcome) {
        Outcomes outcomes;
        outcomes.push_back(std::move(outcome));
        return outcomes;
    });
    auto predicted_edits = map(delimited(tag("("), separated_list1(nucleotide_edit, tag(";")), tag(")")),
                               [](std::vector<NucleotideEdit>&& edits) {
                                   Outcomes outcomes;
                                   outcomes.reserve(edits.size());
                                   for (NucleotideEdit& edit : edits)
                                       outcomes.push_back(RnaProduced{std::move(edit), OutcomeCertainty::Predicted});
                                   return outcomes;
                               });
    auto produced = separated_list1(produced_outcome, tag(";"));
    return map(delimited(tag("["), choice(special, predicted_edits, produced), tag("]")), [](Outcomes&& outcomes) {
        return Allele<RnaOutcome>{std::move(outcomes), AlleleStateCertainty::Certain};
    })(in);
}

Result<VariantDescription> rna_repeat_on_two_alleles(std::string_view in) {
    auto written = seq(nucleotide_location, opt(known_repeat_unit_text), allele_repeat_count, tag(";"),
                       allele_repeat_count);
    auto checked = verify(written, [](const Location<NucleotideCoordinate>& location,
                                      const std::optional<std::string_view>& unit, const auto&...) {
        return unit_fits_location(location, unit);
    });
    return map(checked, [](Location<NucleotideCoordinate>&& location, std::optional<std::string_view> unit,
                           RepeatQuantity&& first_count, std::string_view, RepeatQuantity&& second_count) {
        RnaOutcome first = repeat_outcome(location, unit, std::move(first_count));
        RnaOutcome second = repeat_outcome(std::move(location), unit, std::move(second_count));
        return rna_allele(RnaAlleleVariant{single_outcome_allele(std::move(first), AlleleStateCertainty::Certain),
                                           single_outcome_allele(std::move(second), AlleleStateCertainty::Certain),
                                           AllelePhase::Trans, {}});
    })(in);
}

Result<VariantDescription> rna_description(std::string_view in) {
    // The allele pair and the lone allele are tried together where the pair stood: the only
    // form between them, the uncertain phase, begins with an outcome and never with "[", so it
    // fails wherever an allele can be read.
    return preceded(tag("r."), choice(derived_allele, rna_repeat_on_two_alleles, alleles_in_trans_or_one_allele,
                                      outcomes_of_uncertain_phase, one_outcome))(in);
}

}  // namespace brindle::parser
