#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "parser/lexical.hpp"
#include "parser/location.hpp"
#include "parser/nucleotide.hpp"
#include "parser/repeat.hpp"
#include "parser/variant_header.hpp"

// The items of an insertion or a deletion-insertion: literal letters, repeat blocks, and
// stretches copied from this or another reference. In a file of their own: beside the edit
// kinds, the size of these rules made the compiler stop inlining the edit kinds' literals.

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

// A check for guarded: the item may name a reference. Its accession is the run of letters,
// digits, "_" and "." that the item begins with, and ":" or "(" (a second accession) follows
// that run, or the item fails there.
constexpr auto may_name_reference = [](std::string_view in) noexcept {
    std::size_t n = 0;
    while (n < in.size() && (is_ascii_letter(in[n]) || is_ascii_digit(in[n]) || in[n] == '_' || in[n] == '.')) ++n;
    return n != 0 && n < in.size() && (in[n] == ':' || in[n] == '(');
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

// The commonest items, a lone literal (insA), read straight: a run of letters followed by none
// of the bytes that would make it part of another item, "[" (a repeat block), a digit, ":",
// "(", "_" or "." (a reference and its stretch); a letter begins no coordinate. There the
// guards of sequence_item refuse its first three alternatives, and its last reads this run.
constexpr auto lone_literal = [](std::string_view in) -> Result<CompactVector<NucleotideSequenceItem>> {
    std::size_t n = 0;
    while (n < in.size() && is_ascii_letter(in[n])) ++n;
    if (n == 0) return failure;
    if (n < in.size()) {
        const char next = in[n];
        if (is_ascii_digit(next) || next == '[' || next == ':' || next == '(' || next == '_' || next == '.')
            return failure;
    }
    return success_built(in.substr(n), [&] {
        return CompactVector<NucleotideSequenceItem>::of_one_built(
            [&] { return NucleotideSequenceItem(LiteralSequence{in.substr(0, n)}); });
    });
};

// "[" item (";" item)* "]", or a single item, which is kept alone (insA, the commonest), with no
// vector to make and free. Built once here: made on every call, the rule cost more than
// reading an item.
constexpr auto sequence_items = shortcut(
    lone_literal,
    choice(map(delimited(tag("["), separated_list1_in_place(sequence_item, ";", '[', ']'), tag("]")),
               [](ListBuilder<NucleotideSequenceItem>&& items) {
                   return CompactVector<NucleotideSequenceItem>(std::move(items));
               }),
           map(sequence_item, [](NucleotideSequenceItem&& item) {
               return CompactVector<NucleotideSequenceItem>::of_one(std::move(item));
           })));

}  // namespace

Result<CompactVector<NucleotideSequenceItem>> nucleotide_sequence_items(std::string_view in) {
    return sequence_items(in);
}

Result<NucleotideSequenceItem> nucleotide_sequence_item(std::string_view in) { return sequence_item(in); }

}  // namespace brindle::parser
