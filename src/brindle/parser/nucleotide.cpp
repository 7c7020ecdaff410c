#include "parser/nucleotide.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "parser/lexical.hpp"
#include "parser/location.hpp"
#include "parser/repeat.hpp"
#include "parser/variant_header.hpp"

namespace brindle::parser {

namespace {

// A copied stretch is a plain interval taken as written (no parentheses, no check on unknown
// ends), inverted when "inv" follows it; built right in the item.
NucleotideSequenceItem copied_stretch(std::optional<ReferenceSpec> reference,
                                      std::optional<CoordinateSystem> coordinate_system,
                                      Interval<NucleotideCoordinate>&& location, std::optional<std::string_view> inv) {
    return holding<NucleotideSequenceItem, CopiedSequence>([&] {
        return CopiedSequence{std::move(reference), coordinate_system, std::move(location), inv.has_value()};
    });
}

// A check for guarded: the item may name a reference. An accession is a run of letters,
// digits, "_" and ".", and ":" or "(" follows it; so the run of letters and digits that the
// item begins with (if any) must end at one of those four bytes, or the item fails there.
constexpr auto may_name_reference = [](std::string_view in) noexcept {
    std::size_t n = 0;
    while (n < in.size() && (is_ascii_letter(in[n]) || is_ascii_digit(in[n]))) ++n;
    return n < in.size() && (in[n] == ':' || in[n] == '(' || in[n] == '_' || in[n] == '.');
};

// A check for guarded: a coordinate begins with "-", "*", a digit or "?".
constexpr auto may_begin_coordinate = [](char c) noexcept {
    return c == '-' || c == '*' || c == '?' || is_ascii_digit(c);
};

// Each alternative after the first is tried only where its first bytes allow it, so an item
// like "1" or "A" is not first read as an accession waiting for its ":".
constexpr auto sequence_item = choice(
    // A repeat block has a "[" after its unit's letters.
    guarded(may_begin_repeat, choice(map(known_repeat_edit, into<NucleotideSequenceItem>),
                                     map(unknown_repeat_edit, into<NucleotideSequenceItem>))),
    // The reference is read as slices: the item is built only once the whole stretch is read.
    guarded(may_name_reference,
            map(seq(terminated(reference_text, tag(":")), terminated(coordinate_system, tag(".")), nucleotide_interval,
                    opt(tag("inv"))),
                [](const ReferenceText& reference, CoordinateSystem system, Interval<NucleotideCoordinate>&& location,
                   std::optional<std::string_view> inv) {
                    return copied_stretch(to_reference_spec(reference), system, std::move(location), inv);
                })),
    guarded(first_satisfies(may_begin_coordinate),
            map(seq(nucleotide_interval, opt(tag("inv"))),
                [](Interval<NucleotideCoordinate>&& location, std::optional<std::string_view> inv) {
                    return copied_stretch(std::nullopt, std::nullopt, std::move(location), inv);
                })),
    map(letters, [](std::string_view run) { return NucleotideSequenceItem(LiteralSequence{run}); }));

// The edit kind a word names, built where the value is kept (a prepared kind would be copied
// on every match).
template <class Kind>
constexpr auto kind_word(std::string_view word) {
    return map(tag(word), [](std::string_view) { return NucleotideEditKind(std::in_place_type<Kind>); });
}

}  // namespace

Result<NucleotideEdit> nucleotide_edit(std::string_view in) {
    return map(seq(nucleotide_location, nucleotide_edit_kind), into<NucleotideEdit>)(in);
}

Result<NucleotideEditKind> nucleotide_edit_kind(std::string_view in) {
    static constexpr auto rule = choice(
        kind_word<NucleotideNoChange>("="),
        // The words are tried only after their first letter.
        guarded(first_is('d'), choice(map(preceded(tag("delins"), nucleotide_sequence_items),
                                          into<NucleotideEditKind, NucleotideDeletionInsertion>),
                                      kind_word<NucleotideDeletion>("del"), kind_word<NucleotideDuplication>("dup"))),
        guarded(first_is('i'), choice(map(preceded(tag("ins"), nucleotide_sequence_items),
                                          into<NucleotideEditKind, NucleotideInsertion>),
                                      kind_word<NucleotideInversion>("inv"))),
        // Repeat blocks and bare counts have a "[" after the unit's letters, if any.
        guarded(may_begin_repeat, map(repeat_edits, into<NucleotideEditKind, NucleotideRepeat>)),
        map(seq(letters, tag(">"), letters),
            [](std::string_view reference, std::string_view, std::string_view alternative) {
                return holding<NucleotideEditKind, NucleotideSubstitution>(
                    [&] { return NucleotideSubstitution{reference, alternative}; });
            }));
    return rule(in);
}

Result<CompactVector<NucleotideSequenceItem>> nucleotide_sequence_items(std::string_view in) {
    using Items = CompactVector<NucleotideSequenceItem>;
    // A single item, the commonest (insA), is kept alone, with no vector to make and free. The
    // rule is built once: made on every call, it cost more than reading an item.
    static constexpr auto rule =
        choice(map(delimited(tag("["), separated_list1_in_place(sequence_item, ";", '[', ']'), tag("]")),
                   [](std::vector<NucleotideSequenceItem>&& items) { return Items(std::move(items)); }),
               map(sequence_item, [](NucleotideSequenceItem&& item) { return Items::of_one(std::move(item)); }));
    return rule(in);
}

Result<NucleotideSequenceItem> nucleotide_sequence_item(std::string_view in) { return sequence_item(in); }

Result<std::vector<NucleotideEdit>> nucleotide_variants_on_allele(std::string_view in) {
    return delimited(tag("["), separated_list1(nucleotide_edit, tag(";")), tag("]"))(in);
}

}  // namespace brindle::parser
