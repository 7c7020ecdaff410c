"""The Python form of a parsed HGVS variant.

``parse_hgvs`` builds these objects by calling each class with positional arguments, one
call per node of the parsed tree. Every instance is immutable, compares and hashes by class
and value, pickles, and has a readable repr. Lists arrive as tuples and absent values as
None; enumeration members compare equal to their text (``CoordinateSystem.CODING_DNA == "c"``).
"""

from __future__ import annotations

from typing import NamedTuple, TypeAlias

from brindle._values import Marker, TextEnum, value_record

__all__ = [
    "CoordinateSystem",
    "NucleotideAnchor",
    "OutcomeCertainty",
    "AlleleStateCertainty",
    "AllelePhase",
    "ProteinExtensionTerminal",
    "HgvsVariant",
    "ReferenceSpec",
    "Accession",
    "NucleotideCoordinate",
    "ProteinCoordinate",
    "KnownLocation",
    "PossibleRange",
    "UncertainLocation",
    "NucleotideNoChange",
    "NucleotideSubstitution",
    "NucleotideDeletion",
    "NucleotideDuplication",
    "NucleotideRepeat",
    "NucleotideInsertion",
    "NucleotideInversion",
    "NucleotideDeletionInsertion",
    "LiteralSequence",
    "CopiedSequence",
    "Repeat",
    "KnownRepeatUnit",
    "UnknownRepeatUnit",
    "KnownQuantity",
    "UncertainQuantity",
    "UnknownQuantity",
    "CodingDnaUnknown",
    "RnaProduced",
    "RnaNoChange",
    "RnaNotProduced",
    "RnaUncertainSplicing",
    "RnaUnknown",
    "RnaIndeterminate",
    "ProteinUnknown",
    "ProteinNotProduced",
    "ProteinNoChange",
    "ProteinProduced",
    "ProteinProducedAlternatives",
    "ProteinSubstitution",
    "ProteinDeletion",
    "ProteinDuplication",
    "ProteinRepeat",
    "ProteinExtension",
    "ProteinFrameshift",
    "OmittedProteinFrameshiftStop",
    "UnknownProteinFrameshiftStop",
    "KnownProteinFrameshiftStop",
    "KnownProteinInsertion",
    "UnknownProteinInsertion",
    "TerminatingProteinInsertion",
    "ProteinDeletionInsertion",
    "Allele",
    "AlleleVariant",
    "DerivedAlleleForm",
    "AlternativeAlleleForm",
]


# ---- enumerations --------------------------------------------------------------------------


class CoordinateSystem(TextEnum):
    """The kind of description, named by its HGVS prefix letter."""

    GENOMIC = "g"
    CODING_DNA = "c"
    RNA = "r"
    PROTEIN = "p"


class NucleotideAnchor(TextEnum):
    """What a nucleotide position is counted from."""

    ABSOLUTE = "absolute"
    RELATIVE_CDS_START = "relative_cds_start"
    RELATIVE_CDS_END = "relative_cds_end"


class OutcomeCertainty(TextEnum):
    """Whether an outcome was observed or only predicted (written in parentheses)."""

    CERTAIN = "certain"
    PREDICTED = "predicted"


class AlleleStateCertainty(TextEnum):
    """Whether an allele as written is certain."""

    CERTAIN = "certain"
    UNCERTAIN = "uncertain"


class AllelePhase(TextEnum):
    """How the second allele relates to the first."""

    TRANS = "trans"
    UNCERTAIN = "uncertain"


class ProteinExtensionTerminal(TextEnum):
    """Which end of the protein an extension lengthens."""

    N = "N"
    C = "C"


# ---- envelope, reference and positions -----------------------------------------------------


class Accession(NamedTuple):
    """An accession exactly as written, and the version after its last "." when numeric."""

    raw: str
    version: int | None


class ReferenceSpec(NamedTuple):
    """A reference accession, optionally followed by a second one in parentheses."""

    primary: Accession
    secondary: Accession | None


class NucleotideCoordinate(NamedTuple):
    """One nucleotide position; all three fields are None for the unknown position "?"."""

    anchor: NucleotideAnchor | None
    position: int | None
    offset: int | None


class ProteinCoordinate(NamedTuple):
    """One residue position, such as Arg12 (residue "Arg", ordinal 12)."""

    residue: str
    ordinal: int


Coordinate: TypeAlias = "NucleotideCoordinate | ProteinCoordinate"


class KnownLocation(NamedTuple):
    """A single position (``end`` None) or a range start_end."""

    start: Coordinate
    end: Coordinate | None


class PossibleRange(NamedTuple):
    """One parenthesised range of an uncertain location."""

    start: Coordinate
    end: Coordinate | None


class UncertainLocation(NamedTuple):
    """A location given by possible ranges, (123_456)_(789_1000)."""

    start: PossibleRange
    end: PossibleRange | None


Location: TypeAlias = "KnownLocation | UncertainLocation"


# ---- repeats and inserted sequences ----------------------------------------------------------


class KnownRepeatUnit(NamedTuple):
    """The repeated sequence, such as CAG."""

    sequence: str


class UnknownRepeatUnit(Marker):
    """A repeated sequence written as N."""

    __slots__ = ()


class KnownQuantity(NamedTuple):
    """A repeat count, [12]."""

    count: int  # type: ignore[assignment]  # the field shadows tuple.count on purpose


class UncertainQuantity(NamedTuple):
    """A repeat count range, [(10_12)]; a "?" bound is None."""

    min: int | None
    max: int | None


class UnknownQuantity(Marker):
    """An unknown repeat count, [?]."""

    __slots__ = ()


class Repeat(NamedTuple):
    """One repeat block; without a unit the repeated sequence is the one at the location."""

    unit: KnownRepeatUnit | UnknownRepeatUnit | None
    quantity: KnownQuantity | UncertainQuantity | UnknownQuantity


class LiteralSequence(NamedTuple):
    """Inserted letters, such as ACGT."""

    sequence: str


class CopiedSequence(NamedTuple):
    """An inserted stretch copied from this or another reference, possibly inverted."""

    reference: ReferenceSpec | None
    coordinate_system: CoordinateSystem | None
    location: KnownLocation
    inverted: bool


SequenceItem: TypeAlias = "LiteralSequence | CopiedSequence | Repeat"


# ---- nucleotide edits ------------------------------------------------------------------------


class NucleotideNoChange(NamedTuple):
    """The sequence at the location is unchanged, 123=."""

    location: Location


class NucleotideSubstitution(NamedTuple):
    """Reference letters replaced by alternate letters, 123A>G."""

    location: Location
    reference: str
    alternate: str


class NucleotideDeletion(NamedTuple):
    location: Location


class NucleotideDuplication(NamedTuple):
    location: Location


class NucleotideRepeat(NamedTuple):
    """Repeat blocks at a location, CAG[12] or [14]."""

    location: Location
    blocks: tuple[Repeat, ...]


class NucleotideInsertion(NamedTuple):
    location: Location
    items: tuple[SequenceItem, ...]


class NucleotideInversion(NamedTuple):
    location: Location


class NucleotideDeletionInsertion(NamedTuple):
    location: Location
    items: tuple[SequenceItem, ...]


NucleotideEdit: TypeAlias = (
    "NucleotideNoChange | NucleotideSubstitution | NucleotideDeletion | NucleotideDuplication"
    " | NucleotideRepeat | NucleotideInsertion | NucleotideInversion | NucleotideDeletionInsertion"
)


# ---- coding DNA and RNA outcomes -------------------------------------------------------------


class CodingDnaUnknown(Marker):
    """c.?: the coding DNA change is unknown."""

    __slots__ = ()


class RnaProduced(NamedTuple):
    """An RNA edit, observed or predicted."""

    edit: NucleotideEdit
    certainty: OutcomeCertainty


class RnaNoChange(NamedTuple):
    certainty: OutcomeCertainty


class RnaNotProduced(NamedTuple):
    certainty: OutcomeCertainty


class RnaUncertainSplicing(Marker):
    """r.spl or r.spl?: splicing is affected."""

    __slots__ = ()


class RnaUnknown(Marker):
    """r.?"""

    __slots__ = ()


class RnaIndeterminate(Marker):
    """r.(?)"""

    __slots__ = ()


# ---- protein edits ---------------------------------------------------------------------------

ResidueChange: TypeAlias = "str | tuple[str, ...]"


class ProteinSubstitution(NamedTuple):
    """A residue replaced, Arg12Cys; alternatives Cys^Ser arrive as a tuple."""

    location: Location
    to: ResidueChange


class ProteinDeletion(NamedTuple):
    location: Location


class ProteinDuplication(NamedTuple):
    location: Location


class ProteinRepeat(NamedTuple):
    location: Location
    repeat: Repeat


class ProteinExtension(NamedTuple):
    """Met1ext-5 (N, None, -5), Ter110GlnextTer17 (C, "Gln", 17), Ter110Glnext*? (C, "Gln", None)."""

    location: Location
    terminal: ProteinExtensionTerminal
    to: str | None
    offset: int | None


class OmittedProteinFrameshiftStop(Marker):
    """A frameshift written as "fs" alone."""

    __slots__ = ()


class UnknownProteinFrameshiftStop(Marker):
    """A frameshift whose new stop is written Ter? or *?."""

    __slots__ = ()


class KnownProteinFrameshiftStop(NamedTuple):
    """A frameshift whose new stop is written with its position, fsTer23."""

    ordinal: int


class ProteinFrameshift(NamedTuple):
    location: Location
    to: ResidueChange | None
    stop: OmittedProteinFrameshiftStop | UnknownProteinFrameshiftStop | KnownProteinFrameshiftStop


class KnownProteinInsertion(NamedTuple):
    """Inserted residues, insGlnSerLys."""

    location: Location
    residues: tuple[str, ...]


class UnknownProteinInsertion(NamedTuple):
    """A number of unknown residues, insXaa or insXaa[23]."""

    location: Location
    count: int  # type: ignore[assignment]  # the field shadows tuple.count on purpose


class TerminatingProteinInsertion(NamedTuple):
    """An insertion ending in a stop, insTer5."""

    location: Location
    count: int  # type: ignore[assignment]  # the field shadows tuple.count on purpose


class ProteinDeletionInsertion(NamedTuple):
    location: Location
    residues: tuple[str, ...]


ProteinEdit: TypeAlias = (
    "ProteinSubstitution | ProteinDeletion | ProteinDuplication | ProteinRepeat | ProteinExtension"
    " | ProteinFrameshift | KnownProteinInsertion | UnknownProteinInsertion | TerminatingProteinInsertion"
    " | ProteinDeletionInsertion"
)


# ---- protein outcomes ------------------------------------------------------------------------


class ProteinUnknown(Marker):
    """p.?"""

    __slots__ = ()


class ProteinNotProduced(NamedTuple):
    certainty: OutcomeCertainty


class ProteinNoChange(NamedTuple):
    location: Location | None
    certainty: OutcomeCertainty


class ProteinProduced(NamedTuple):
    edit: ProteinEdit
    certainty: OutcomeCertainty


class ProteinProducedAlternatives(NamedTuple):
    """Alternative edits, Arg12del^Ser13del."""

    edits: tuple[ProteinEdit, ...]
    certainty: OutcomeCertainty


# ---- alleles and the variant -------------------------------------------------------------------

Outcome: TypeAlias = (
    "NucleotideEdit | CodingDnaUnknown | RnaProduced | RnaNoChange | RnaNotProduced"
    " | RnaUncertainSplicing | RnaUnknown | RnaIndeterminate | ProteinUnknown | ProteinNotProduced"
    " | ProteinNoChange | ProteinProduced | ProteinProducedAlternatives"
)


class Allele(NamedTuple):
    """Outcomes that lie together on one chromosome copy."""

    outcomes: tuple[Outcome, ...]
    state_certainty: AlleleStateCertainty


class AlleleVariant(NamedTuple):
    """One allele, or two with their phase, plus outcomes of unknown phase."""

    first_allele: Allele
    second_allele: Allele | None
    phase: AllelePhase | None
    unphased_outcomes: tuple[Outcome, ...]


class DerivedAlleleForm(NamedTuple):
    """Several products of one allele, [A,B]."""

    outcomes: tuple[Outcome, ...]


class AlternativeAlleleForm(NamedTuple):
    """Allele variants written as alternatives of one another, [A]^[B]."""

    alternatives: tuple[AlleleVariant, ...]


Description: TypeAlias = "Outcome | AlleleVariant | DerivedAlleleForm | AlternativeAlleleForm"


class HgvsVariant(NamedTuple):
    """One parsed variant: its reference (None for a bare protein description), its
    coordinate system and what it describes."""

    reference: ReferenceSpec | None
    coordinate_system: CoordinateSystem
    description: Description


for _record in (
    Accession, ReferenceSpec, NucleotideCoordinate, ProteinCoordinate, KnownLocation, PossibleRange,
    UncertainLocation, KnownRepeatUnit, KnownQuantity, UncertainQuantity, Repeat, LiteralSequence,
    CopiedSequence, NucleotideNoChange, NucleotideSubstitution, NucleotideDeletion, NucleotideDuplication,
    NucleotideRepeat, NucleotideInsertion, NucleotideInversion, NucleotideDeletionInsertion, RnaProduced,
    RnaNoChange, RnaNotProduced, ProteinSubstitution, ProteinDeletion, ProteinDuplication, ProteinRepeat,
    ProteinExtension, KnownProteinFrameshiftStop, ProteinFrameshift, KnownProteinInsertion,
    UnknownProteinInsertion, TerminatingProteinInsertion, ProteinDeletionInsertion, ProteinNotProduced,
    ProteinNoChange, ProteinProduced, ProteinProducedAlternatives, Allele, AlleleVariant, DerivedAlleleForm,
    AlternativeAlleleForm, HgvsVariant,
):
    value_record(_record)
del _record
