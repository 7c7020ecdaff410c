#include "parser/genomic.hpp"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "parser/alleles.hpp"
#include "parser/nucleotide.hpp"

namespace brindle::parser {

namespace {

using EditAllele = Allele<NucleotideEdit>;
using Edits = std::vector<NucleotideEdit>;

EditAllele allele_of(std::vector<NucleotideEdit> edits, AlleleStateCertainty certainty) {
    return EditAllele{std::move(edits), certainty};
}

// An allele of the one edit that a rule reads.
auto as_allele(AlleleStateCertainty certainty) {
    return [certainty](NucleotideEdit&& edit) { return single_outcome_allele(std::move(edit), certainty); };
}

GenomicOutcome to_genomic(NucleotideEdit edit) { return GenomicOutcome{std::move(edit)}; }

VariantDescription genomic_allele(AlleleVariant<NucleotideEdit> variant) {
    return VariantDescription{
        VariantDescription::GenomicAllele{AlleleForm<GenomicOutcome>(std::move(variant).map_t(to_genomic))}};
}

// [A;...];[B;...] optionally followed by (;)X(;)Y..., else [A;...] alone. The lone allele is
// the first part of the pair, so it is read once: when no ";" and second allele follow, the
// pair fails and the lone allele would be read again with the same result and rest.
Result<VariantDescription> allele_pair_or_one_allele(std::string_view in) {
    auto unphased = opt(preceded(tag("(;)"), separated_list1(nucleotide_edit, tag("(;)"))));
    auto second_and_unphased = preceded(tag(";"), seq(nucleotide_variants_on_allele, unphased));
    return map(seq(nucleotide_variants_on_allele, opt(second_and_unphased)),
               [](Edits&& first, std::optional<std::tuple<Edits, std::optional<Edits>>>&& rest) {
                   if (!rest)
                       return genomic_allele(AlleleVariant<NucleotideEdit>{
                           allele_of(std::move(first), AlleleStateCertainty::Certain), std::nullopt, std::nullopt, {}});
                   auto& [second, unphased_edits] = *rest;
                   return genomic_allele(AlleleVariant<NucleotideEdit>{
                       allele_of(std::move(first), AlleleStateCertainty::Certain),
                       allele_of(std::move(second), AlleleStateCertainty::Certain), AllelePhase::Trans,
                       std::move(unphased_edits).value_or(Edits{})});
               })(in);
}

// X(;)Y or X(;)(Y), the parenthesised form making the second allele uncertain; else X alone.
// X is the first part of the pair, so it is read once: when no "(;)" and second edit follow,
// the pair fails and X alone would be read again with the same result and rest.
Result<VariantDescription> uncertain_pair_or_one_edit(std::string_view in) {
    const auto certain = as_allele(AlleleStateCertainty::Certain);
    const auto uncertain = as_allele(AlleleStateCertainty::Uncertain);
    auto second = choice(map(delimited(tag("("), nucleotide_edit, tag(")")), uncertain), map(nucleotide_edit, certain));
    return map(seq(nucleotide_edit, opt(preceded(tag("(;)"), second))),
               [](NucleotideEdit&& x, std::optional<EditAllele>&& y) {
                   if (!y) return VariantDescription{VariantDescription::Genomic{to_genomic(std::move(x))}};
                   return genomic_allele(AlleleVariant<NucleotideEdit>{
                       single_outcome_allele(std::move(x), AlleleStateCertainty::Certain), std::move(*y),
                       AllelePhase::Uncertain, {}});
               })(in);
}

}  // namespace

Result<VariantDescription> genomic_description(std::string_view in) {
    // The allele forms begin with "[" and an edit never does, so trying the two allele forms
    // together before the two edit forms decides exactly as trying pair, uncertain pair, lone
    // allele, lone edit in turn.
    return preceded(tag("g."), choice(allele_pair_or_one_allele, uncertain_pair_or_one_edit))(in);
}

}  // namespace brindle::parser
