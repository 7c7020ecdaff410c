#include "parser/nucleotide.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "parser/alleles.hpp"
#include "parser/core.hpp"
#include "parser/location.hpp"
#include "parser/parser.hpp"
#include "parser/repeat.hpp"

namespace brindle::parser {

namespace {

using EditAllele = Allele<NucleotideEdit>;
using Edits = std::vector<NucleotideEdit>;

// A copied stretch is a plain interval taken as written (no parentheses, no check on unknown
// ends), inverted when "inv" follows it.
NucleotideSequenceItem copied_stretch(std::optional<ReferenceSpec> reference,
                                      std::optional<CoordinateSystem> coordinate_system,
                                      Interval<NucleotideCoordinate> location, std::optional<std::string_view> inv) {
    return CopiedSequence{std::move(reference), coordinate_system, std::move(location), inv.has_value()};
}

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

Result<NucleotideEdit> nucleotide_edit(std::string_view in) {
    return map(seq(nucleotide_location, nucleotide_edit_kind),
               [](Location<NucleotideCoordinate>&& location, NucleotideEditKind&& kind) {
                   return NucleotideEdit{std::move(location), std::move(kind)};
               })(in);
}

Result<NucleotideEditKind> nucleotide_edit_kind(std::string_view in) {
    using Items = std::vector<NucleotideSequenceItem>;
    // Built once: the prepared kinds would otherwise be copied into the rule on every call.
    static const auto rule = choice(
        constant(tag("="), NucleotideEditKind(NucleotideNoChange{})),
        map(preceded(tag("delins"), nucleotide_sequence_items),
            [](Items&& items) { return NucleotideEditKind(NucleotideDeletionInsertion{std::move(items)}); }),
        constant(tag("del"), NucleotideEditKind(NucleotideDeletion{})),
        constant(tag("dup"), NucleotideEditKind(NucleotideDuplication{})),
        map(preceded(tag("ins"), nucleotide_sequence_items),
            [](Items&& items) { return NucleotideEditKind(NucleotideInsertion{std::move(items)}); }),
        constant(tag("inv"), NucleotideEditKind(NucleotideInversion{})),
        map(repeat_edits,
            [](std::vector<RepeatEdit>&& blocks) { return NucleotideEditKind(NucleotideRepeat{std::move(blocks)}); }),
        map(seq(letters, tag(">"), letters),
            [](std::string_view reference, std::string_view, std::string_view alternate) {
                return NucleotideEditKind(NucleotideSubstitution{std::string(reference), std::string(alternate)});
            }));
    return rule(in);
}

Result<std::vector<NucleotideSequenceItem>> nucleotide_sequence_items(std::string_view in) {
    return choice(delimited(tag("["), separated_list1(nucleotide_sequence_item, tag(";")), tag("]")),
                  map(nucleotide_sequence_item, [](NucleotideSequenceItem&& item) {
                      std::vector<NucleotideSequenceItem> items;
                      items.push_back(std::move(item));
                      return items;
                  }))(in);
}

Result<NucleotideSequenceItem> nucleotide_sequence_item(std::string_view in) {
    auto as_item = [](RepeatEdit&& block) { return NucleotideSequenceItem(std::move(block)); };
    return choice(
        map(known_repeat_edit, as_item), map(unknown_repeat_edit, as_item),
        // The reference is read as slices: most items tried here are literals that only look
        // like an accession until no ":" follows.
        map(seq(terminated(reference_text, tag(":")), terminated(coordinate_system, tag(".")), nucleotide_interval,
                opt(tag("inv"))),
            [](const ReferenceText& reference, CoordinateSystem system, Interval<NucleotideCoordinate>&& location,
               std::optional<std::string_view> inv) {
                return copied_stretch(to_reference_spec(reference), system, std::move(location), inv);
            }),
        map(seq(nucleotide_interval, opt(tag("inv"))),
            [](Interval<NucleotideCoordinate>&& location, std::optional<std::string_view> inv) {
                return copied_stretch(std::nullopt, std::nullopt, std::move(location), inv);
            }),
        map(letters, [](std::string_view run) { return NucleotideSequenceItem(LiteralSequence{std::string(run)}); }))(
        in);
}

Result<std::vector<NucleotideEdit>> nucleotide_variants_on_allele(std::string_view in) {
    return delimited(tag("["), separated_list1(nucleotide_edit, tag(";")), tag("]"))(in);
}

Result<VariantDescription> genomic_description(std::string_view in) {
    // The allele forms begin with "[" and an edit never does, so trying the two allele forms
    // together before the two edit forms decides exactly as trying pair, uncertain pair, lone
    // allele, lone edit in turn.
    return preceded(tag("g."), choice(allele_pair_or_one_allele, uncertain_pair_or_one_edit))(in);
}

}  // namespace brindle::parser
