"""The Python form of a parsed HGVS variant.

``parse_hgvs`` builds these objects by calling each class with positional arguments, one
call per node of the parsed tree. Every instance is immutable, compares and hashes by class
and value, pickles, has a readable repr and supports ``match`` by position or field name.
Lists arrive as tuples and absent values as None; enumeration members compare equal to their
text (``CoordinateSystem.CODING_DNA == "c"``).
"""

from __future__ import annotations

from typing import TypeAlias

from brindle._values import Record, TextEnum, field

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


class Accession(Record):
    """An accession exactly as written, and the version after its last "." when numeric."""

    raw: str = field(doc='The accession as written, such as "NM_004006.2" or "LRG_199t1".')
    version: int | None = field(doc='The number after the last ".", such as 2; None when there is none.')


class ReferenceSpec(Record):
    """A reference accession, optionally followed by a second one in parentheses."""

    primary: Accession = field(doc="The reference sequence the positions are counted on.")
    secondary: Accession | None = field(
        doc="The accession written in parentheses after the primary one, such as a transcript; else None.")


class NucleotideCoordinate(Record):
    """One nucleotide position; all three fields are None for the unknown position "?"."""

    anchor: NucleotideAnchor | None = field(
        doc='What the position is counted from: the sequence start, the CDS start ("-45") or the CDS end ("*12").')
    position: int | None = field(doc="The position relative to the anchor; negative before the CDS start.")
    offset: int | None = field(doc='The intronic offset, such as +4 in "123+4"; 0 when none is written.')


class ProteinCoordinate(Record):
    """One residue position, such as Arg12 (residue "Arg", ordinal 12)."""

    residue: str = field(doc='The amino acid at the position, as a three-letter code such as "Arg" or "Ter".')
    ordinal: int = field(doc="The residue's number in the protein, counted from 1.")


Coordinate: TypeAlias = "NucleotideCoordinate | ProteinCoordinate"


class KnownLocation(Record):
    """A single position (``end`` None) or a range start_end."""

    start: Coordinate = field(doc="The first (or only) position.")
    end: Coordinate | None = field(doc="The last position of a range; None for a single position.")


class PossibleRange(Record):
    """One parenthesised range of an uncertain location."""

    start: Coordinate = field(doc="The first possible position, or the only one.")
    end: Coordinate | None = field(doc="The last possible position; None when one position is written.")


class UncertainLocation(Record):
    """A location given by possible ranges, (123_456)_(789_1000)."""

    start: PossibleRange = field(doc="Where the location may start.")
    end: PossibleRange | None = field(doc="Where the location may end; None when only one range is written.")


Location: TypeAlias = "KnownLocation | UncertainLocation"


# ---- repeats and inserted sequences ----------------------------------------------------------


class KnownRepeatUnit(Record):
    """The repeated sequence, such as CAG."""

    sequence: str = field(doc='The letters of one repeated unit, such as "CAG".')


class UnknownRepeatUnit(Record):
    """A repeated sequence written as N."""


class KnownQuantity(Record):
    """A repeat count, [12]."""

    count: int = field(doc="The number of copies.")


class UncertainQuantity(Record):
    """A repeat count range, [(10_12)]; a "?" bound is None."""

    min: int | None = field(doc='The smallest possible number of copies; None for "?".')
    max: int | None = field(doc='The largest possible number of copies; None for "?".')


class UnknownQuantity(Record):
    """An unknown repeat count, [?]."""


class Repeat(Record):
    """One repeat block; without a unit the repeated sequence is the one at the location."""

    unit: KnownRepeatUnit | UnknownRepeatUnit | None = field(
        doc="The repeated sequence; None when only a count is written, as in [14].")
    quantity: KnownQuantity | UncertainQuantity | UnknownQuantity = field(doc="How many copies there are.")


class LiteralSequence(Record):
    """Inserted letters, such as ACGT."""

    sequence: str = field(doc='The inserted letters as written, such as "ACGT".')


class CopiedSequence(Record):
    """An inserted stretch copied from this or another reference, possibly inverted."""

    reference: ReferenceSpec | None = field(doc="The reference the stretch is copied from; None for the same one.")
    coordinate_system: CoordinateSystem | None = field(
        doc="The coordinate system of the copied positions; None when no prefix is written.")
    location: KnownLocation = field(doc="The copied positions.")
    inverted: bool = field(doc='True when the copy is inverted (written with "inv").')


SequenceItem: TypeAlias = "LiteralSequence | CopiedSequence | Repeat"


# ---- nucleotide edits ------------------------------------------------------------------------


class NucleotideNoChange(Record):
    """The sequence at the location is unchanged, 123=."""

    location: Location = field(doc="Where the sequence was found unchanged.")


class NucleotideSubstitution(Record):
    """Reference letters replaced by alternate letters, 123A>G."""

    location: Location = field(doc="The substituted position.")
    reference: str = field(doc='The letters in the reference sequence, such as "A".')
    alternate: str = field(doc='The letters that replace them, such as "G".')


class NucleotideDeletion(Record):
    """The sequence at the location is deleted, 123_125del."""

    location: Location = field(doc="The deleted positions.")


class NucleotideDuplication(Record):
    """The sequence at the location is duplicated, 123_125dup."""

    location: Location = field(doc="The duplicated positions.")


class NucleotideRepeat(Record):
    """Repeat blocks at a location, CAG[12] or [14]."""

    location: Location = field(doc="The positions of the repeated stretch.")
    blocks: tuple[Repeat, ...] = field(doc="The repeat blocks, in written order.")


class NucleotideInsertion(Record):
    """A sequence inserted between two positions, 123_124insAGC."""

    location: Location = field(doc="The two positions the sequence is inserted between.")
    items: tuple[SequenceItem, ...] = field(doc="The inserted sequence, part by part in written order.")


class NucleotideInversion(Record):
    """The sequence at the location is inverted, 123_456inv."""

    location: Location = field(doc="The inverted positions.")


class NucleotideDeletionInsertion(Record):
    """The sequence at the location replaced by another, 123_125delinsAG."""

    location: Location = field(doc="The replaced positions.")
    items: tuple[SequenceItem, ...] = field(doc="The sequence put in their place, part by part in written order.")


NucleotideEdit: TypeAlias = (
    "NucleotideNoChange | NucleotideSubstitution | NucleotideDeletion | NucleotideDuplication"
    " | NucleotideRepeat | NucleotideInsertion | NucleotideInversion | NucleotideDeletionInsertion"
)


# ---- coding DNA and RNA outcomes -------------------------------------------------------------


class CodingDnaUnknown(Record):
    """c.?: the coding DNA change is unknown."""


class RnaProduced(Record):
    """An RNA edit, observed or predicted."""

    edit: NucleotideEdit = field(doc="The change in the RNA.")
    certainty: OutcomeCertainty = field(doc="Whether the change was observed or only predicted (in parentheses).")


class RnaNoChange(Record):
    """r.= or r.(=): the RNA is unchanged."""

    certainty: OutcomeCertainty = field(doc="Whether this was observed or only predicted (in parentheses).")


class RnaNotProduced(Record):
    """r.0 or r.(0): no RNA is produced."""

    certainty: OutcomeCertainty = field(doc="Whether this was observed or only predicted (in parentheses).")


class RnaUncertainSplicing(Record):
    """r.spl or r.spl?: splicing is affected."""


class RnaUnknown(Record):
    """r.?: the effect on the RNA is unknown."""


class RnaIndeterminate(Record):
    """r.(?): the effect on the RNA could not be determined."""


# ---- protein edits ---------------------------------------------------------------------------

ResidueChange: TypeAlias = "str | tuple[str, ...]"


class ProteinSubstitution(Record):
    """A residue replaced, Arg12Cys; alternatives Cys^Ser arrive as a tuple."""

    location: Location = field(doc="The substituted residue, such as Arg12.")
    to: ResidueChange = field(doc='The new residue, such as "Cys", or a tuple of alternatives ("Cys", "Ser").')


class ProteinDeletion(Record):
    """Residues deleted, Arg12del or Arg12_Ser15del."""

    location: Location = field(doc="The deleted residues.")


class ProteinDuplication(Record):
    """Residues duplicated, Arg12dup or Arg12_Ser15dup."""

    location: Location = field(doc="The duplicated residues.")


class ProteinRepeat(Record):
    """A repeated stretch of residues, Gln18[23]."""

    location: Location = field(doc="The repeated residues.")
    repeat: Repeat = field(doc="The repeat block: its unit, if written, and quantity.")


class ProteinExtension(Record):
    """Met1ext-5 (N, None, -5), Ter110GlnextTer17 (C, "Gln", 17), Ter110Glnext*? (C, "Gln", None)."""

    location: Location = field(doc="The start codon (N-terminal) or stop codon (C-terminal) that is changed.")
    terminal: ProteinExtensionTerminal = field(doc="Which end of the protein is extended.")
    to: str | None = field(doc='The residue replacing the stop codon, such as "Gln"; None when not written.')
    offset: int | None = field(doc="Where the new start or stop lies, such as -5 or 17; None when unknown (?).")


class OmittedProteinFrameshiftStop(Record):
    """A frameshift written as "fs" alone."""


class UnknownProteinFrameshiftStop(Record):
    """A frameshift whose new stop is written Ter? or *?."""


class KnownProteinFrameshiftStop(Record):
    """A frameshift whose new stop is written with its position, fsTer23."""

    ordinal: int = field(doc="The position of the new stop codon, counted from the first changed residue.")


class ProteinFrameshift(Record):
    """A frameshift, Arg12ProfsTer23 or Arg12fs."""

    location: Location = field(doc="The first residue changed by the frameshift.")
    to: ResidueChange | None = field(doc='The new residue at that position, such as "Pro"; None when not written.')
    stop: OmittedProteinFrameshiftStop | UnknownProteinFrameshiftStop | KnownProteinFrameshiftStop = field(
        doc="The new stop codon: omitted, unknown or at a known position.")


class KnownProteinInsertion(Record):
    """Inserted residues, insGlnSerLys."""

    location: Location = field(doc="The two residues the insertion lies between.")
    residues: tuple[str, ...] = field(doc='The inserted residues in order, such as ("Gln", "Ser", "Lys").')


class UnknownProteinInsertion(Record):
    """A number of unknown residues, insXaa or insXaa[23]."""

    location: Location = field(doc="The two residues the insertion lies between.")
    count: int = field(doc="How many unknown residues are inserted.")


class TerminatingProteinInsertion(Record):
    """An insertion ending in a stop, insTer5."""

    location: Location = field(doc="The two residues the insertion lies between.")
    count: int = field(doc="The position of the stop codon within the inserted residues.")


class ProteinDeletionInsertion(Record):
    """Residues replaced by others, Cys28delinsTrpVal."""

    location: Location = field(doc="The replaced residues.")
    residues: tuple[str, ...] = field(doc='The residues put in their place, such as ("Trp", "Val").')


ProteinEdit: TypeAlias = (
    "ProteinSubstitution | ProteinDeletion | ProteinDuplication | ProteinRepeat | ProteinExtension"
    " | ProteinFrameshift | KnownProteinInsertion | UnknownProteinInsertion | TerminatingProteinInsertion"
    " | ProteinDeletionInsertion"
)


# ---- protein outcomes ------------------------------------------------------------------------


class ProteinUnknown(Record):
    """p.?: the effect on the protein is unknown."""


class ProteinNotProduced(Record):
    """p.0 or p.(0): no protein is produced."""

    certainty: OutcomeCertainty = field(doc="Whether this was observed or only predicted (in parentheses).")


class ProteinNoChange(Record):
    """p.= or p.Arg12=: the protein, or the residue at a location, is unchanged."""

    location: Location | None = field(doc="The unchanged residues; None for the whole protein (p.=).")
    certainty: OutcomeCertainty = field(doc="Whether this was observed or only predicted (in parentheses).")


class ProteinProduced(Record):
    """A protein with one edit, p.Arg12Cys or p.(Arg12Cys)."""

    edit: ProteinEdit = field(doc="The change in the protein.")
    certainty: OutcomeCertainty = field(doc="Whether the change was observed or only predicted (in parentheses).")


class ProteinProducedAlternatives(Record):
    """Alternative edits, Arg12del^Ser13del."""

    edits: tuple[ProteinEdit, ...] = field(doc="The alternative changes, in written order.")
    certainty: OutcomeCertainty = field(doc="Whether the changes were observed or only predicted (in parentheses).")


# ---- alleles and the variant -------------------------------------------------------------------

Outcome: TypeAlias = (
    "NucleotideEdit | CodingDnaUnknown | RnaProduced | RnaNoChange | RnaNotProduced"
    " | RnaUncertainSplicing | RnaUnknown | RnaIndeterminate | ProteinUnknown | ProteinNotProduced"
    " | ProteinNoChange | ProteinProduced | ProteinProducedAlternatives"
)


class Allele(Record):
    """Outcomes that lie together on one chromosome copy."""

    outcomes: tuple[Outcome, ...] = field(doc="The changes on this copy, in written order.")
    state_certainty: AlleleStateCertainty = field(doc="Whether the allele as written is certain.")


class AlleleVariant(Record):
    """One allele, or two with their phase, plus outcomes of unknown phase."""

    first_allele: Allele = field(doc="The first (or only) allele.")
    second_allele: Allele | None = field(doc="The allele on the other chromosome copy; None when only one is written.")
    phase: AllelePhase | None = field(doc="How the second allele relates to the first; None without a second allele.")
    unphased_outcomes: tuple[Outcome, ...] = field(doc="Changes whose phase is unknown, written after (;).")


class DerivedAlleleForm(Record):
    """Several products of one allele, [A,B]."""

    outcomes: tuple[Outcome, ...] = field(doc="The products, in written order.")


class AlternativeAlleleForm(Record):
    """Allele variants written as alternatives of one another, [A]^[B]."""

    alternatives: tuple[AlleleVariant, ...] = field(doc="The alternatives, in written order.")


Description: TypeAlias = "Outcome | AlleleVariant | DerivedAlleleForm | AlternativeAlleleForm"


class HgvsVariant(Record):
    """One parsed variant: its reference (None for a bare protein description), its
    coordinate system and what it describes."""

    reference: ReferenceSpec | None = field(doc="The reference sequence; None for a protein description without one.")
    coordinate_system: CoordinateSystem = field(doc='The kind of description, from its prefix ("g", "c", "r", "p").')
    description: Description = field(doc="What changed: an edit, an outcome or a set of alleles.")
