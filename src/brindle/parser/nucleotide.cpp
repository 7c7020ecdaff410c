#include "parser/nucleotide.hpp"

#include <utility>
#include <vector>

#include "parser/lexical.hpp"
#include "parser/location.hpp"
#include "parser/repeat.hpp"

namespace brindle::parser {

namespace {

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

Result<CompactVector<NucleotideEdit>> nucleotide_variants_on_allele(std::string_view in) {
    return map(delimited(tag("["), separated_list1(nucleotide_edit, tag(";")), tag("]")),
               [](ListBuilder<NucleotideEdit>&& edits) { return CompactVector<NucleotideEdit>(std::move(edits)); })(in);
}

}  // namespace brindle::parser
