/*
 * Holds the tree for one parsed description, as plain values compared member by member. An edit
 * sits in an outcome, the outcome or an allele form over such outcomes sits in a
 * VariantDescription, and HgvsVariant adds the reference and the coordinate system. ParseResult
 * carries the finished HgvsVariant to the caller. A reader picks the alternative at each level,
 * since every kind of description has its own set of outcomes.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "brindle/model/allele.hpp"
#include "brindle/model/location.hpp"
#include "brindle/model/nucleotide.hpp"
#include "brindle/model/protein.hpp"
#include "brindle/model/reference.hpp"

namespace brindle {

// Whether an outcome was observed or only predicted (written in parentheses).
enum class OutcomeCertainty : std::uint8_t { Certain, Predicted };

// A genomic description states exactly one edit.
struct GenomicOutcome {
    NucleotideEdit edit;

    bool operator==(const GenomicOutcome&) const = default;
};

// Coding DNA: an edit, or "?".
struct CodingDnaEdit {
    NucleotideEdit edit;
    bool operator==(const CodingDnaEdit&) const = default;
};
// Has no members, so any two values are equal; inside CodingDnaOutcome the alternative held is all
// that tells "?" from an edit.
struct CodingDnaUnknown {
    bool operator==(const CodingDnaUnknown&) const = default;
};
using CodingDnaOutcome = std::variant<CodingDnaEdit, CodingDnaUnknown>;

// RNA: an edit (observed or predicted), or one of the special statements.
struct RnaProduced {
    NucleotideEdit edit;
    // Takes part in equality: the same edit observed and predicted gives two unequal values.
    OutcomeCertainty certainty = OutcomeCertainty::Certain;
    bool operator==(const RnaProduced&) const = default;
};
struct RnaNoChange {
    OutcomeCertainty certainty = OutcomeCertainty::Certain;
    bool operator==(const RnaNoChange&) const = default;
};
struct RnaNotProduced {
    OutcomeCertainty certainty = OutcomeCertainty::Certain;
    bool operator==(const RnaNotProduced&) const = default;
};
struct RnaUncertainSplicing {
    bool operator==(const RnaUncertainSplicing&) const = default;
};
struct RnaUnknown {
    bool operator==(const RnaUnknown&) const = default;
};
struct RnaIndeterminate {
    bool operator==(const RnaIndeterminate&) const = default;
};
using RnaOutcome =
    std::variant<RnaProduced, RnaNoChange, RnaNotProduced, RnaUncertainSplicing, RnaUnknown, RnaIndeterminate>;

// Protein: consequence unknown, no protein, no change, or a produced protein.
struct ProteinUnknown {
    bool operator==(const ProteinUnknown&) const = default;
};
struct ProteinNotProduced {
    OutcomeCertainty certainty = OutcomeCertainty::Certain;
    bool operator==(const ProteinNotProduced&) const = default;
};
struct ProteinNoChange {
    // Absent when the statement names no position; an absent location never equals a present one.
    std::optional<Location<ProteinCoordinate>> location;
    OutcomeCertainty certainty = OutcomeCertainty::Certain;
    bool operator==(const ProteinNoChange&) const = default;
};
struct ProteinProduced {
    ProteinEditForm edit;
    OutcomeCertainty certainty = OutcomeCertainty::Certain;
    bool operator==(const ProteinProduced&) const = default;
};
using ProteinOutcome = std::variant<ProteinUnknown, ProteinNotProduced, ProteinNoChange, ProteinProduced>;

// What a variant describes: one outcome, or an allele form over the outcomes of its kind.
struct VariantDescription {
    struct Genomic {
        GenomicOutcome outcome;
        bool operator==(const Genomic&) const = default;
    };
    struct Rna {
        RnaOutcome outcome;
        bool operator==(const Rna&) const = default;
    };
    struct CodingDna {
        CodingDnaOutcome outcome;
        bool operator==(const CodingDna&) const = default;
    };
    struct Protein {
        ProteinOutcome outcome;
        bool operator==(const Protein&) const = default;
    };
    // The allele forms hold outcomes directly, not the single-outcome wrappers above, so code that
    // handles both must unwrap each separately.
    struct GenomicAllele {
        AlleleForm<GenomicOutcome> form;
        bool operator==(const GenomicAllele&) const = default;
    };
    struct CodingDnaAllele {
        AlleleForm<CodingDnaOutcome> form;
        bool operator==(const CodingDnaAllele&) const = default;
    };
    struct RnaAllele {
        AlleleForm<RnaOutcome> form;
        bool operator==(const RnaAllele&) const = default;
    };
    struct ProteinAllele {
        AlleleForm<ProteinOutcome> form;
        bool operator==(const ProteinAllele&) const = default;
    };

    // The order differs from CoordinateSystem, so index() must not be cast to it: a single coding
    // DNA outcome has index 2 here, while CoordinateSystem::CodingDna is 1.
    std::variant<Genomic, Rna, CodingDna, Protein, GenomicAllele, CodingDnaAllele, RnaAllele, ProteinAllele> value;

    bool operator==(const VariantDescription&) const = default;
};

// One parsed variant. The coordinate system always matches the description's kind.
struct HgvsVariant {
    // Absent when the text gives none, as in a protein description that starts at "p.".
    std::optional<ReferenceSpec> reference;
    // Repeats what the alternative in `description` implies, and nothing in this struct ties the
    // two: code that replaces one must set the other. A coding DNA allele such as c.[76A>C;83G>C]
    // needs CodingDna here and CodingDnaAllele there.
    CoordinateSystem coordinate_system = CoordinateSystem::Genomic;
    VariantDescription description;

    bool operator==(const HgvsVariant&) const = default;
};

}  // namespace brindle
