#pragma once

// The allele forms that the description grammars share, each written once over the outcome
// type T of a grammar (GenomicOutcome, CodingDnaOutcome, RnaOutcome, ProteinOutcome). An
// outcome rule yields T; an allele rule yields Allele<T>.

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "brindle/model/allele.hpp"
#include "brindle/model/variant.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// ---- values -----------------------------------------------------------------------------

// The description alternatives that hold one outcome of type T, or an allele form over T.
template <class OneOutcome, class AlleleForms>
struct DescriptionAlternatives {
    using One = OneOutcome;
    using Alleles = AlleleForms;
};
template <class T>
struct DescriptionOf;
template <>
struct DescriptionOf<GenomicOutcome>
    : DescriptionAlternatives<VariantDescription::Genomic, VariantDescription::GenomicAllele> {};
template <>
struct DescriptionOf<CodingDnaOutcome>
    : DescriptionAlternatives<VariantDescription::CodingDna, VariantDescription::CodingDnaAllele> {};
template <>
struct DescriptionOf<RnaOutcome> : DescriptionAlternatives<VariantDescription::Rna, VariantDescription::RnaAllele> {};
template <>
struct DescriptionOf<ProteinOutcome>
    : DescriptionAlternatives<VariantDescription::Protein, VariantDescription::ProteinAllele> {};

// A description of one outcome.
template <class T>
VariantDescription one_outcome_description(T&& outcome) {
    using One = typename DescriptionOf<T>::One;
    return holding<VariantDescription, One>([&] { return One{std::move(outcome)}; });
}

// A description of the one outcome that `build` returns, built in place.
template <class T>
VariantDescription one_outcome_description_built(const FunctionRef<T()>& build) {
    using One = typename DescriptionOf<T>::One;
    return holding<VariantDescription, One>([&] { return One{build()}; });
}

// A description of an allele form (an allele variant, a derived or an alternative form).
template <class T, class Form>
VariantDescription allele_description(Form&& form) {
    using Alleles = typename DescriptionOf<T>::Alleles;
    return holding<VariantDescription, Alleles>([&] { return Alleles{AlleleForm<T>(std::move(form))}; });
}

// An allele of the one outcome that a rule read.
template <class T>
Allele<T> single_outcome_allele(T&& outcome, AlleleStateCertainty certainty) {
    return Allele<T>{CompactVector<T>::of_one(std::move(outcome)), certainty};
}

// An allele of the one outcome that `make()` returns, built right where the allele keeps it.
template <class Make>
auto single_outcome_allele_built(const Make& make, AlleleStateCertainty certainty) {
    using T = std::decay_t<std::invoke_result_t<const Make&>>;
    return Allele<T>{CompactVector<T>::of_one_built(make), certainty};
}

// Makes an allele of the given certainty from the one outcome that a rule reads.
template <class T>
constexpr auto as_allele(AlleleStateCertainty certainty) {
    return [certainty](T&& outcome) { return single_outcome_allele(std::move(outcome), certainty); };
}

template <class T>
AlleleVariant<T> lone_allele(Allele<T>&& allele) {
    return AlleleVariant<T>{std::move(allele), std::nullopt, std::nullopt, {}};
}

template <class T>
AlleleVariant<T> alleles_in_trans(Allele<T>&& first, Allele<T>&& second, ListBuilder<T>&& unphased = {}) {
    return AlleleVariant<T>{std::move(first), std::move(second), AllelePhase::Trans, std::move(unphased)};
}

template <class T>
AlleleVariant<T> alleles_of_uncertain_phase(Allele<T>&& first, Allele<T>&& second) {
    return AlleleVariant<T>{std::move(first), std::move(second), AllelePhase::Uncertain, {}};
}

// The outcome type of an allele rule.
template <class AlleleRule>
using outcome_of = typename decltype(std::declval<value_of<AlleleRule>>().outcomes)::value_type;

// ---- shapes -----------------------------------------------------------------------------

// "[" outcomes "]" as one certain allele; `outcomes` reads the list between the brackets.
template <class OutcomesRule>
constexpr auto bracketed_allele(OutcomesRule outcomes) {
    using T = typename value_of<OutcomesRule>::value_type;
    return map(delimited(tag("["), outcomes, tag("]")),
               [](ListBuilder<T>&& read) { return Allele<T>{std::move(read), AlleleStateCertainty::Certain}; });
}

// [A;...];[B;...], else [A;...] alone, as an allele description. The lone allele is the
// first part of the pair, so it is read once: when no ";" and second allele follow, the pair
// fails and the lone allele would be read again with the same result and rest.
template <class AlleleRule>
constexpr auto alleles_in_trans_or_one_allele(AlleleRule allele) {
    using T = outcome_of<AlleleRule>;
    return map(seq(allele, opt(preceded(tag(";"), allele))), [](Allele<T>&& first, std::optional<Allele<T>>&& second) {
        if (!second) return allele_description<T>(lone_allele(std::move(first)));
        return allele_description<T>(alleles_in_trans(std::move(first), std::move(*second)));
    });
}

// What may follow the first allele of [A;...];[B;...](;)X(;)Y: ";", the second allele and the
// outcomes of unknown phase after it, if any; nothing where they are not there.
template <class AlleleRule, class OutcomeRule>
constexpr auto second_allele_then_unphased(AlleleRule allele, OutcomeRule unphased_outcome) {
    auto unphased = opt(preceded(tag("(;)"), separated_list1(unphased_outcome, tag("(;)"))));
    return opt(preceded(tag(";"), seq(allele, unphased)));
}

// The description of a first allele and what second_allele_then_unphased read after it.
template <class T>
VariantDescription alleles_then_unphased_description(
    Allele<T>&& first, std::optional<std::tuple<Allele<T>, std::optional<ListBuilder<T>>>>&& rest) {
    if (!rest) return allele_description<T>(lone_allele(std::move(first)));
    auto& [second, unphased_outcomes] = *rest;
    return allele_description<T>(
        alleles_in_trans(std::move(first), std::move(second), std::move(unphased_outcomes).value_or(ListBuilder<T>{})));
}

// The same, the pair optionally followed by outcomes of unknown phase: [A;...];[B;...](;)X(;)Y.
template <class AlleleRule, class OutcomeRule>
constexpr auto alleles_in_trans_then_unphased_or_one_allele(AlleleRule allele, OutcomeRule unphased_outcome) {
    using T = outcome_of<AlleleRule>;
    return map(seq(allele, second_allele_then_unphased(allele, unphased_outcome)), [](auto&& first, auto&& rest) {
        return alleles_then_unphased_description<T>(std::move(first), std::move(rest));
    });
}

// The second allele of X(;)Y or X(;)(Y): the parentheses make the allele uncertain and
// leave its outcome as read.
template <class T, class OutcomeRule>
constexpr auto second_allele_of_uncertain_phase(OutcomeRule outcome) {
    return choice(map(delimited(tag("("), outcome, tag(")")), as_allele<T>(AlleleStateCertainty::Uncertain)),
                  map(outcome, as_allele<T>(AlleleStateCertainty::Certain)));
}

// X(;)Y, else X alone as the whole description. X is the first part of the pair, so it is
// read once: when no "(;)" and second allele follow, the pair fails and X alone would be read
// again with the same result and rest. A lone X is built right in the description.
template <class OutcomeRule, class SecondRule>
constexpr auto uncertain_phase_or_one_outcome(OutcomeRule outcome, SecondRule second) {
    using T = value_of<OutcomeRule>;
    return map_first_unbuilt(outcome, opt(preceded(tag("(;)"), second)),
                             [](const FunctionRef<T()>& x, std::optional<Allele<T>>&& y) {
                                 if (!y) return one_outcome_description_built(x);
                                 return allele_description<T>(alleles_of_uncertain_phase(
                                     single_outcome_allele(x(), AlleleStateCertainty::Certain), std::move(*y)));
                             });
}

// The products of a derived allele, between its brackets.
template <class OutcomeRule>
constexpr auto derived_products(OutcomeRule outcome) {
    return two_or_more_in_place(outcome, ",", '[', ']');
}

template <class T>
VariantDescription derived_allele_description(std::vector<T>&& products) {
    return allele_description<T>(DerivedAlleleForm<T>{DerivedAllele<T>::from_outcomes(std::move(products))});
}

// [X,Y,...]: several products of one allele, at least two. The products are built straight
// into their list, which reads the same texts in the same order as two_or_more.
template <class OutcomeRule>
constexpr auto derived_allele(OutcomeRule outcome) {
    using T = value_of<OutcomeRule>;
    return map(delimited(tag("["), derived_products(outcome), tag("]")),
               [](std::vector<T>&& products) { return derived_allele_description<T>(std::move(products)); });
}

}  // namespace brindle::parser
