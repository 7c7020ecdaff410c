#pragma once

// Nucleotide edits (a location and what happens there) and inserted sequences, shared by the
// genomic, coding DNA and RNA descriptions.

#include <string_view>
#include <utility>
#include <vector>

#include "brindle/model/nucleotide.hpp"
#include "parser/rules.hpp"

namespace brindle::parser {

// location edit-kind, with nothing in between.
Result<NucleotideEdit> nucleotide_edit(std::string_view in);

// An outcome holding the one edit that a location and an edit kind make, as map's function
// over seq(nucleotide_location, nucleotide_edit_kind): the edit is built right in the outcome
// (Alternative of the variant Outcome, or Outcome itself) instead of being moved there.
template <class Outcome, class Alternative = Outcome>
inline constexpr auto edit_into = [](Location<NucleotideCoordinate>&& location, NucleotideEditKind&& kind) {
    return holding<Outcome, Alternative>(
        [&] { return Alternative{NucleotideEdit{std::move(location), std::move(kind)}}; });
};

// "=", "delins" items, "del", "dup", "ins" items, "inv", repeat blocks, or letters ">" letters.
Result<NucleotideEditKind> nucleotide_edit_kind(std::string_view in);

// "[" item (";" item)* "]", or a single item.
Result<CompactVector<NucleotideSequenceItem>> nucleotide_sequence_items(std::string_view in);

// A repeat block (known unit, then N), a stretch copied from another reference, a stretch of
// the same reference, or literal letters.
Result<NucleotideSequenceItem> nucleotide_sequence_item(std::string_view in);

// "[" edit (";" edit)* "]": the edits of one allele.
Result<CompactVector<NucleotideEdit>> nucleotide_variants_on_allele(std::string_view in);

}  // namespace brindle::parser
