#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "brindle/model/box.hpp"
#include "brindle/model/compact_string.hpp"
#include "brindle/model/compact_vector.hpp"
#include "brindle/model/location.hpp"
#include "brindle/model/reference.hpp"
#include "brindle/model/repeat.hpp"
#include "brindle/model/unaligned_int32.hpp"

namespace brindle {

// What a nucleotide position is counted from.
enum class NucleotideAnchor : std::uint8_t { Absolute, RelativeCdsStart, RelativeCdsEnd };

// One nucleotide position: 123, -45, *67, 123+4, -45-6, or "?". Its numbers need no alignment,
// so a coordinate takes 10 bytes and an interval of two 21.
struct NucleotideCoordinate {
    struct Known {
        NucleotideAnchor anchor = NucleotideAnchor::Absolute;
        // The value with the sign the anchor implies: -45 is stored as -45, *67 as 67.
        UnalignedInt32 position = 0;
        // The intronic offset; 0 when none was written.
        UnalignedInt32 offset = 0;
        bool operator==(const Known&) const = default;
    };
    struct Unknown {
        bool operator==(const Unknown&) const = default;
    };

    std::variant<Known, Unknown> value;

    bool operator==(const NucleotideCoordinate&) const = default;
};

// ACGT
struct LiteralSequence {
    CompactString sequence;
    bool operator==(const LiteralSequence&) const = default;
};

// 100_200, 100_200inv, NC_000001.11:g.100_200. `reference` and `coordinate_system` are
// both present (copied from another reference) or both absent (the same reference). The
// reference is rarely written, so it is boxed and the stretch fits in an item (33 bytes).
struct CopiedSequence {
    std::optional<Box<ReferenceSpec>> reference;
    std::optional<CoordinateSystem> coordinate_system;
    Interval<NucleotideCoordinate> location;
    bool inverted = false;

    bool operator==(const CopiedSequence&) const = default;
};

// One piece of an inserted sequence; a repeat item is its repeat block. The larger and rarer
// repeat blocks are boxed; a copied stretch is kept in place, so an item takes 34 bytes.
using NucleotideSequenceItem = std::variant<LiteralSequence, Box<RepeatEdit>, CopiedSequence>;

struct NucleotideNoChange {
    bool operator==(const NucleotideNoChange&) const = default;
};
struct NucleotideSubstitution {
    CompactString reference;
    CompactString alternate;
    bool operator==(const NucleotideSubstitution&) const = default;
};
struct NucleotideDeletion {
    bool operator==(const NucleotideDeletion&) const = default;
};
struct NucleotideDuplication {
    bool operator==(const NucleotideDuplication&) const = default;
};
struct NucleotideRepeat {
    CompactVector<RepeatEdit> blocks;  // at least one
    bool operator==(const NucleotideRepeat&) const = default;
};
struct NucleotideInsertion {
    CompactVector<NucleotideSequenceItem> items;  // at least one
    bool operator==(const NucleotideInsertion&) const = default;
};
struct NucleotideInversion {
    bool operator==(const NucleotideInversion&) const = default;
};
struct NucleotideDeletionInsertion {
    CompactVector<NucleotideSequenceItem> items;  // at least one
    bool operator==(const NucleotideDeletionInsertion&) const = default;
};

using NucleotideEditKind =
    std::variant<NucleotideNoChange, NucleotideSubstitution, NucleotideDeletion, NucleotideDuplication,
                 NucleotideRepeat, NucleotideInsertion, NucleotideInversion, NucleotideDeletionInsertion>;

// One change to a nucleotide sequence: where, and what. Nothing in it needs alignment, so an
// edit takes 51 bytes (a 22-byte location, a 29-byte kind) and the outcome of every nucleotide
// kind at most 53: a long allele of short edits stays within 20 bytes per byte of its text.
struct NucleotideEdit {
    Location<NucleotideCoordinate> location;
    NucleotideEditKind kind;

    bool operator==(const NucleotideEdit&) const = default;
};

}  // namespace brindle
