#pragma once

// The families of older forms that repair rewrites. Each pass queues its rewrites on the
// Rewriter; the driver commits between passes, so a pass sees the text its predecessors left.

#include <cstddef>
#include <optional>
#include <string_view>

#include "repair/rewriter.hpp"

namespace brindle::repair_detail {

// Blanks inside a description: "c.123 A>G", "NM_004006.2: c.4375C>T".
void repair_white_space(Rewriter& text);

// Stated sequences and lengths after del/dup/inv, delXinsY, a reference sequence before "=".
void repair_nucleotide_edits(Rewriter& text);

// Amino-acid codes in the wrong case, X or Stop for Ter.
void repair_protein_codes(Rewriter& text);

// Where the description after the coordinate-system prefix "kind." starts, when the text's
// description is of that kind (after the reference and ":", or at the start for protein).
std::optional<std::size_t> description_start(std::string_view text, char kind);

}  // namespace brindle::repair_detail
