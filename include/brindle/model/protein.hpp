#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "brindle/model/box.hpp"
#include "brindle/model/compact_vector.hpp"
#include "brindle/model/copied_alone.hpp"
#include "brindle/model/location.hpp"
#include "brindle/model/repeat.hpp"
#include "brindle/model/residue_code.hpp"
#include "brindle/model/unaligned_int32.hpp"

namespace brindle {

// Residue codes in text order, behind one pointer.
using ResidueCodes = CompactVector<ResidueCode>;

// One residue position: Arg12, R12, *110 (residue "Ter"). It needs no alignment, and is copied
// member by member (CopiedAlone).
struct ProteinCoordinate {
    ResidueCode residue;
    CopiedAlone<UnalignedInt32> ordinal = 0;

    bool operator==(const ProteinCoordinate&) const = default;
};

// The new residue of a substitution or frameshift: one code, or alternatives Cys^Ser.
struct ResidueChange {
    struct Residue {
        ResidueCode code;
        bool operator==(const Residue&) const = default;
    };
    struct Alternatives {
        ResidueCodes codes;  // at least two
        bool operator==(const Alternatives&) const = default;
    };

    std::variant<Residue, Alternatives> value;

    bool operator==(const ResidueChange&) const = default;
};

enum class ProteinExtensionTerminal : std::uint8_t { N, C };

// How the new stop of a frameshift was written: nothing, Ter?/*?, or Ter/* and a number.
enum class ProteinFrameshiftStop : std::uint8_t {
    OmittedProteinFrameshiftStop,
    UnknownProteinFrameshiftStop,
    KnownProteinFrameshiftStop,
};

// GlnSerLys
struct KnownProteinInsertion {
    ResidueCodes residues;  // at least one
    bool operator==(const KnownProteinInsertion&) const = default;
};
// Xaa (count 1) or Xaa[23]
struct UnknownProteinInsertion {
    UnalignedUInt64 count = 1;
    bool operator==(const UnknownProteinInsertion&) const = default;
};
// Ter5
struct TerminatingProteinInsertion {
    UnalignedUInt64 count = 0;
    bool operator==(const TerminatingProteinInsertion&) const = default;
};

using ProteinInsertionSequence =
    std::variant<KnownProteinInsertion, UnknownProteinInsertion, TerminatingProteinInsertion>;

struct ProteinSubstitution {
    ResidueChange to;
    bool operator==(const ProteinSubstitution&) const = default;
};
struct ProteinDeletion {
    bool operator==(const ProteinDeletion&) const = default;
};
struct ProteinDuplication {
    bool operator==(const ProteinDuplication&) const = default;
};
// The repeated residues are those of the location, so the block has no unit. Boxed: rare, and
// larger than the other kinds.
struct ProteinRepeat {
    Box<RepeatEdit> repeat;
    bool operator==(const ProteinRepeat&) const = default;
};
// Met1ext-5 (N, no `to`, offset -5); Ter110GlnextTer17 (C, "Gln", 17); Ter110Glnext*? (C, "Gln", none).
struct ProteinExtension {
    ProteinExtensionTerminal terminal = ProteinExtensionTerminal::N;
    std::optional<ResidueCode> to;
    std::optional<UnalignedInt32> offset;
    bool operator==(const ProteinExtension&) const = default;
};
// fs; ProfsTer23; Profs*?; (Pro^Ser)fsTer5. `stop_ordinal` is present exactly for a known stop.
struct ProteinFrameshift {
    std::optional<ResidueChange> to;
    ProteinFrameshiftStop stop = ProteinFrameshiftStop::OmittedProteinFrameshiftStop;
    std::optional<UnalignedUInt64> stop_ordinal;
    bool operator==(const ProteinFrameshift&) const = default;
};
struct ProteinInsertion {
    ProteinInsertionSequence inserted;
    bool operator==(const ProteinInsertion&) const = default;
};
struct ProteinDeletionInsertion {
    ResidueCodes residues;  // at least one
    bool operator==(const ProteinDeletionInsertion&) const = default;
};

using ProteinEditKind =
    std::variant<ProteinSubstitution, ProteinDeletion, ProteinDuplication, ProteinRepeat, ProteinExtension,
                 ProteinFrameshift, ProteinInsertion, ProteinDeletionInsertion>;

struct ProteinEdit {
    Location<ProteinCoordinate> location;
    ProteinEditKind kind;

    bool operator==(const ProteinEdit&) const = default;
};

// One edit, or alternative edits joined by "^".
struct ProteinEditForm {
    struct Single {
        ProteinEdit edit;
        bool operator==(const Single&) const = default;
    };
    struct Alternatives {
        CompactVector<ProteinEdit> edits;  // at least two
        bool operator==(const Alternatives&) const = default;
    };

    std::variant<Single, Alternatives> value;

    bool operator==(const ProteinEditForm&) const = default;
};

}  // namespace brindle
