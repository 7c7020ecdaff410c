#pragma once

// The classes the binding looks up on brindle.models and brindle.errors, by name. Each name
// is an interned str made on first use and kept for the life of the process; the lookup
// itself happens anew for every node, so a class replaced on the module takes effect at once.

#include <cstdint>

#include "interned.hpp"
#include "py_ref.hpp"

namespace brindle::py {

#define BRINDLE_PY_CLASS_NAMES(X)                                                                              \
    /* brindle.models */                                                                                       \
    X(HgvsVariant) X(ReferenceSpec) X(Accession) X(CoordinateSystem) X(OutcomeCertainty) X(AlleleStateCertainty) \
    X(AllelePhase) X(NucleotideAnchor) X(NucleotideCoordinate) X(ProteinCoordinate) X(PossibleRange)          \
    X(KnownLocation) X(UncertainLocation) X(NucleotideNoChange) X(NucleotideSubstitution) X(NucleotideDeletion) \
    X(NucleotideDuplication) X(NucleotideRepeat) X(NucleotideInsertion) X(NucleotideInversion)                 \
    X(NucleotideDeletionInsertion) X(LiteralSequence) X(CopiedSequence) X(Repeat) X(KnownRepeatUnit)           \
    X(UnknownRepeatUnit) X(KnownQuantity) X(UncertainQuantity) X(UnknownQuantity) X(ProteinSubstitution)       \
    X(ProteinDeletion) X(ProteinDuplication) X(ProteinRepeat) X(ProteinExtension) X(ProteinExtensionTerminal)  \
    X(ProteinFrameshift) X(OmittedProteinFrameshiftStop) X(UnknownProteinFrameshiftStop)                       \
    X(KnownProteinFrameshiftStop) X(KnownProteinInsertion) X(UnknownProteinInsertion)                          \
    X(TerminatingProteinInsertion) X(ProteinDeletionInsertion) X(ProteinUnknown) X(ProteinNotProduced)         \
    X(ProteinNoChange) X(ProteinProduced) X(ProteinProducedAlternatives) X(AlleleVariant) X(DerivedAlleleForm) \
    X(AlternativeAlleleForm) X(Allele) X(CodingDnaUnknown) X(RnaProduced) X(RnaNoChange) X(RnaNotProduced)     \
    X(RnaUncertainSplicing) X(RnaUnknown) X(RnaIndeterminate)                                                  \
    /* brindle.errors */                                                                                       \
    X(BrindleError) X(ParseHgvsErrorKind)

enum class ClassName : std::uint8_t {
#define BRINDLE_PY_ENUMERATOR(name) name,
    BRINDLE_PY_CLASS_NAMES(BRINDLE_PY_ENUMERATOR)
#undef BRINDLE_PY_ENUMERATOR
};

// The class of that name on `module` (a new reference), or the AttributeError of the lookup.
PyResult get_class(const PyRef& module, ClassName name);

}  // namespace brindle::py
