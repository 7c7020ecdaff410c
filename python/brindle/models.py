"""The Python form of a parsed HGVS variant.

``parse_hgvs`` builds these objects by calling each class with positional arguments, one
call per node of the parsed tree. Every instance is immutable, compares and hashes by class
and value, pickles, has a readable repr and supports ``match`` by position or field name.
Lists arrive as tuples and absent values as None; enumeration members compare equal to their
text (``CoordinateSystem.CODING_DNA == "c"``).

``str()`` of every instance is its canonical HGVS text (a whole description for an
``HgvsVariant``, its own text for any part), which parses back to an equal object.
``to_dict()``/``to_json()`` give JSON-ready data, which ``from_dict``/``from_json`` here turn
back into the identical object.
"""

from __future__ import annotations

from typing import TypeAlias

from brindle._plain import from_dict, from_json  # noqa: F401 - offered here, beside the classes they build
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

    def __str__(self) -> str:
        return self.raw


class ReferenceSpec(Record):
    """A reference accession, optionally followed by a second one in parentheses."""

    primary: Accession = field(doc="The reference sequence the positions are counted on.")
    secondary: Accession | None = field(
        doc="The accession written in parentheses after the primary one, such as a transcript; else None.")

    def __str__(self) -> str:
        if self.secondary is None:
            return str(self.primary)
        return f"{self.primary}({self.secondary})"


class NucleotideCoordinate(Record):
    """One nucleotide position; all three fields are None for the unknown position "?"."""

    anchor: NucleotideAnchor | None = field(
        doc='What the position is counted from: the sequence start, the CDS start ("-45") or the CDS end ("*12").')
    position: int | None = field(doc="The position relative to the anchor; negative before the CDS start.")
    offset: int | None = field(doc='The intronic offset, such as +4 in "123+4"; 0 when none is written.')

    def __str__(self) -> str:
        if self.anchor is None:
            return "?"
        position = self.position
        if position is None:
            raise TypeError("a NucleotideCoordinate with an anchor needs a position to be written as text")
        if self.anchor == NucleotideAnchor.RELATIVE_CDS_START:
            text = f"-{-position}"
        elif self.anchor == NucleotideAnchor.RELATIVE_CDS_END:
            text = f"*{position}"
        else:
            text = str(position)
        return f"{text}{self.offset:+d}" if self.offset else text


class ProteinCoordinate(Record):
    """One residue position, such as Arg12 (residue "Arg", ordinal 12)."""

    residue: str = field(doc='The amino acid at the position, as a three-letter code such as "Arg" or "Ter".')
    ordinal: int = field(doc="The residue's number in the protein, counted from 1.")

    def __str__(self) -> str:
        return f"{self.residue}{self.ordinal}"


Coordinate: TypeAlias = "NucleotideCoordinate | ProteinCoordinate"


class KnownLocation(Record):
    """A single position (``end`` None) or a range start_end."""

    start: Coordinate = field(doc="The first (or only) position.")
    end: Coordinate | None = field(doc="The last position of a range; None for a single position.")

    def __str__(self) -> str:
        return str(self.start) if self.end is None else f"{self.start}_{self.end}"


class PossibleRange(Record):
    """One parenthesised range of an uncertain location."""

    start: Coordinate = field(doc="The first possible position, or the only one.")
    end: Coordinate | None = field(doc="The last possible position; None when one position is written.")

    def __str__(self) -> str:
        return f"({self.start})" if self.end is None else f"({self.start}_{self.end})"


class UncertainLocation(Record):
    """A location given by possible ranges, (123_456)_(789_1000)."""

    start: PossibleRange = field(doc="Where the location may start.")
    end: PossibleRange | None = field(doc="Where the location may end; None when only one range is written.")

    def __str__(self) -> str:
        return str(self.start) if self.end is None else f"{self.start}_{self.end}"


Location: TypeAlias = "KnownLocation | UncertainLocation"


# ---- repeats and inserted sequences ----------------------------------------------------------


class KnownRepeatUnit(Record):
    """The repeated sequence, such as CAG."""

    sequence: str = field(doc='The letters of one repeated unit, such as "CAG".')

    def __str__(self) -> str:
        return self.sequence


class UnknownRepeatUnit(Record):
    """A repeated sequence written as N."""

    def __str__(self) -> str:
        return "N"


class KnownQuantity(Record):
    """A repeat count, [12]."""

    count: int = field(doc="The number of copies.")

    def __str__(self) -> str:
        return f"[{self.count}]"


class UncertainQuantity(Record):
    """A repeat count range, [(10_12)]; a "?" bound is None."""

    min: int | None = field(doc='The smallest possible number of copies; None for "?".')
    max: int | None = field(doc='The largest possible number of copies; None for "?".')

    def __str__(self) -> str:
        low = "?" if self.min is None else self.min
        high = "?" if self.max is None else self.max
        return f"[({low}_{high})]"


class UnknownQuantity(Record):
    """An unknown repeat count, [?]."""

    def __str__(self) -> str:
        return "[?]"


class Repeat(Record):
    """One repeat block; without a unit the repeated sequence is the one at the location."""

    unit: KnownRepeatUnit | UnknownRepeatUnit | None = field(
        doc="The repeated sequence; None when only a count is written, as in [14].")
    quantity: KnownQuantity | UncertainQuantity | UnknownQuantity = field(doc="How many copies there are.")

    def __str__(self) -> str:
        return str(self.quantity) if self.unit is None else f"{self.unit}{self.quantity}"


class LiteralSequence(Record):
    """Inserted letters, such as ACGT."""

    sequence: str = field(doc='The inserted letters as written, such as "ACGT".')

    def __str__(self) -> str:
        return self.sequence


class CopiedSequence(Record):
    """An inserted stretch copied from this or another reference, possibly inverted."""

    reference: ReferenceSpec | None = field(doc="The reference the stretch is copied from; None for the same one.")
    coordinate_system: CoordinateSystem | None = field(
        doc="The coordinate system of the copied positions; None when no prefix is written.")
    location: KnownLocation = field(doc="The copied positions.")
    inverted: bool = field(doc='True when the copy is inverted (written with "inv").')

    def __str__(self) -> str:
        text = str(self.location)
        if self.coordinate_system is not None:
            text = f"{self.coordinate_system}.{text}"
        if self.reference is not None:
            text = f"{self.reference}:{text}"
        return text + "inv" if self.inverted else text


SequenceItem: TypeAlias = "LiteralSequence | CopiedSequence | Repeat"


# ---- nucleotide edits ------------------------------------------------------------------------


class NucleotideNoChange(Record):
    """The sequence at the location is unchanged, 123=."""

    location: Location = field(doc="Where the sequence was found unchanged.")

    def __str__(self) -> str:
        return f"{self.location}="


class NucleotideSubstitution(Record):
    """Reference letters replaced by alternate letters, 123A>G."""

    location: Location = field(doc="The substituted position.")
    reference: str = field(doc='The letters in the reference sequence, such as "A".')
    alternate: str = field(doc='The letters that replace them, such as "G".')

    def __str__(self) -> str:
        return f"{self.location}{self.reference}>{self.alternate}"


class NucleotideDeletion(Record):
    """The sequence at the location is deleted, 123_125del."""

    location: Location = field(doc="The deleted positions.")

    def __str__(self) -> str:
        return f"{self.location}del"


class NucleotideDuplication(Record):
    """The sequence at the location is duplicated, 123_125dup."""

    location: Location = field(doc="The duplicated positions.")

    def __str__(self) -> str:
        return f"{self.location}dup"


class NucleotideRepeat(Record):
    """Repeat blocks at a location, CAG[12] or [14]."""

    location: Location = field(doc="The positions of the repeated stretch.")
    blocks: tuple[Repeat, ...] = field(doc="The repeat blocks, in written order.")

    def __str__(self) -> str:
        return str(self.location) + "".join(map(str, self.blocks))


class NucleotideInsertion(Record):
    """A sequence inserted between two positions, 123_124insAGC."""

    location: Location = field(doc="The two positions the sequence is inserted between.")
    items: tuple[SequenceItem, ...] = field(doc="The inserted sequence, part by part in written order.")

    def __str__(self) -> str:
        return f"{self.location}ins{_sequence_text(self.items)}"


class NucleotideInversion(Record):
    """The sequence at the location is inverted, 123_456inv."""

    location: Location = field(doc="The inverted positions.")

    def __str__(self) -> str:
        return f"{self.location}inv"


class NucleotideDeletionInsertion(Record):
    """The sequence at the location replaced by another, 123_125delinsAG."""

    location: Location = field(doc="The replaced positions.")
    items: tuple[SequenceItem, ...] = field(doc="The sequence put in their place, part by part in written order.")

    def __str__(self) -> str:
        return f"{self.location}delins{_sequence_text(self.items)}"


NucleotideEdit: TypeAlias = (
    "NucleotideNoChange | NucleotideSubstitution | NucleotideDeletion | NucleotideDuplication"
    " | NucleotideRepeat | NucleotideInsertion | NucleotideInversion | NucleotideDeletionInsertion"
)


# ---- coding DNA and RNA outcomes -------------------------------------------------------------


class CodingDnaUnknown(Record):
    """c.?: the coding DNA change is unknown."""

    def __str__(self) -> str:
        return "?"


class RnaProduced(Record):
    """An RNA edit, observed or predicted."""

    edit: NucleotideEdit = field(doc="The change in the RNA.")
    certainty: OutcomeCertainty = field(doc="Whether the change was observed or only predicted (in parentheses).")

    def __str__(self) -> str:
        return f"({self.edit})" if self.certainty == OutcomeCertainty.PREDICTED else str(self.edit)


class RnaNoChange(Record):
    """r.= or r.(=): the RNA is unchanged."""

    certainty: OutcomeCertainty = field(doc="Whether this was observed or only predicted (in parentheses).")

    def __str__(self) -> str:
        return "(=)" if self.certainty == OutcomeCertainty.PREDICTED else "="


class RnaNotProduced(Record):
    """r.0 or r.(0): no RNA is produced."""

    certainty: OutcomeCertainty = field(doc="Whether this was observed or only predicted (in parentheses).")

    def __str__(self) -> str:
        return "0?" if self.certainty == OutcomeCertainty.PREDICTED else "0"


class RnaUncertainSplicing(Record):
    """r.spl or r.spl?: splicing is affected."""

    def __str__(self) -> str:
        return "spl"


class RnaUnknown(Record):
    """r.?: the effect on the RNA is unknown."""

    def __str__(self) -> str:
        return "?"


class RnaIndeterminate(Record):
    """r.(?): the effect on the RNA could not be determined."""

    def __str__(self) -> str:
        return "(?)"


# ---- protein edits ---------------------------------------------------------------------------

ResidueChange: TypeAlias = "str | tuple[str, ...]"


class ProteinSubstitution(Record):
    """A residue replaced, Arg12Cys; alternatives Cys^Ser arrive as a tuple."""

    location: Location = field(doc="The substituted residue, such as Arg12.")
    to: ResidueChange = field(doc='The new residue, such as "Cys", or a tuple of alternatives ("Cys", "Ser").')

    def __str__(self) -> str:
        return f"{self.location}{_residue_text(self.to)}"


class ProteinDeletion(Record):
    """Residues deleted, Arg12del or Arg12_Ser15del."""

    location: Location = field(doc="The deleted residues.")

    def __str__(self) -> str:
        return f"{self.location}del"


class ProteinDuplication(Record):
    """Residues duplicated, Arg12dup or Arg12_Ser15dup."""

    location: Location = field(doc="The duplicated residues.")

    def __str__(self) -> str:
        return f"{self.location}dup"


class ProteinRepeat(Record):
    """A repeated stretch of residues, Gln18[23]."""

    location: Location = field(doc="The repeated residues.")
    repeat: Repeat = field(doc="The repeat block: its unit, if written, and quantity.")

    def __str__(self) -> str:
        return f"{self.location}{self.repeat}"


class ProteinExtension(Record):
    """Met1ext-5 (N, None, -5), Ter110GlnextTer17 (C, "Gln", 17), Ter110Glnext*? (C, "Gln", None)."""

    location: Location = field(doc="The start codon (N-terminal) or stop codon (C-terminal) that is changed.")
    terminal: ProteinExtensionTerminal = field(doc="Which end of the protein is extended.")
    to: str | None = field(doc='The residue replacing the stop codon, such as "Gln"; None when not written.')
    offset: int | None = field(doc="Where the new start or stop lies, such as -5 or 17; None when unknown (?).")

    def __str__(self) -> str:
        stop = "Ter" if self.terminal == ProteinExtensionTerminal.C else ""
        offset = "?" if self.offset is None else self.offset
        return f"{self.location}{self.to or ''}ext{stop}{offset}"


class OmittedProteinFrameshiftStop(Record):
    """A frameshift written as "fs" alone."""

    def __str__(self) -> str:
        return ""


class UnknownProteinFrameshiftStop(Record):
    """A frameshift whose new stop is written Ter? or *?."""

    def __str__(self) -> str:
        return "Ter?"


class KnownProteinFrameshiftStop(Record):
    """A frameshift whose new stop is written with its position, fsTer23."""

    ordinal: int = field(doc="The position of the new stop codon, counted from the first changed residue.")

    def __str__(self) -> str:
        return f"Ter{self.ordinal}"


class ProteinFrameshift(Record):
    """A frameshift, Arg12ProfsTer23 or Arg12fs."""

    location: Location = field(doc="The first residue changed by the frameshift.")
    to: ResidueChange | None = field(doc='The new residue at that position, such as "Pro"; None when not written.')
    stop: OmittedProteinFrameshiftStop | UnknownProteinFrameshiftStop | KnownProteinFrameshiftStop = field(
        doc="The new stop codon: omitted, unknown or at a known position.")

    def __str__(self) -> str:
        if self.to is None or isinstance(self.to, str):
            to = self.to or ""
        else:
            to = f"({_residue_text(self.to)})"
        return f"{self.location}{to}fs{self.stop}"


class KnownProteinInsertion(Record):
    """Inserted residues, insGlnSerLys."""

    location: Location = field(doc="The two residues the insertion lies between.")
    residues: tuple[str, ...] = field(doc='The inserted residues in order, such as ("Gln", "Ser", "Lys").')

    def __str__(self) -> str:
        return f"{self.location}ins{''.join(self.residues)}"


class UnknownProteinInsertion(Record):
    """A number of unknown residues, insXaa or insXaa[23]."""

    location: Location = field(doc="The two residues the insertion lies between.")
    count: int = field(doc="How many unknown residues are inserted.")

    def __str__(self) -> str:
        return f"{self.location}insXaa" if self.count == 1 else f"{self.location}insXaa[{self.count}]"


class TerminatingProteinInsertion(Record):
    """An insertion ending in a stop, insTer5."""

    location: Location = field(doc="The two residues the insertion lies between.")
    count: int = field(doc="The position of the stop codon within the inserted residues.")

    def __str__(self) -> str:
        return f"{self.location}insTer{self.count}"


class ProteinDeletionInsertion(Record):
    """Residues replaced by others, Cys28delinsTrpVal."""

    location: Location = field(doc="The replaced residues.")
    residues: tuple[str, ...] = field(doc='The residues put in their place, such as ("Trp", "Val").')

    def __str__(self) -> str:
        return f"{self.location}delins{''.join(self.residues)}"


ProteinEdit: TypeAlias = (
    "ProteinSubstitution | ProteinDeletion | ProteinDuplication | ProteinRepeat | ProteinExtension"
    " | ProteinFrameshift | KnownProteinInsertion | UnknownProteinInsertion | TerminatingProteinInsertion"
    " | ProteinDeletionInsertion"
)


# ---- protein outcomes ------------------------------------------------------------------------


class ProteinUnknown(Record):
    """p.?: the effect on the protein is unknown."""

    def __str__(self) -> str:
        return "?"


class ProteinNotProduced(Record):
    """p.0 or p.(0): no protein is produced."""

    certainty: OutcomeCertainty = field(doc="Whether this was observed or only predicted (in parentheses).")

    def __str__(self) -> str:
        return "0?" if self.certainty == OutcomeCertainty.PREDICTED else "0"


class ProteinNoChange(Record):
    """p.= or p.Arg12=: the protein, or the residue at a location, is unchanged."""

    location: Location | None = field(doc="The unchanged residues; None for the whole protein (p.=).")
    certainty: OutcomeCertainty = field(doc="Whether this was observed or only predicted (in parentheses).")

    def __str__(self) -> str:
        return _with_certainty(_unparenthesised(self), self.certainty)


class ProteinProduced(Record):
    """A protein with one edit, p.Arg12Cys or p.(Arg12Cys)."""

    edit: ProteinEdit = field(doc="The change in the protein.")
    certainty: OutcomeCertainty = field(doc="Whether the change was observed or only predicted (in parentheses).")

    def __str__(self) -> str:
        return _with_certainty(str(self.edit), self.certainty)


class ProteinProducedAlternatives(Record):
    """Alternative edits, Arg12del^Ser13del."""

    edits: tuple[ProteinEdit, ...] = field(doc="The alternative changes, in written order.")
    certainty: OutcomeCertainty = field(doc="Whether the changes were observed or only predicted (in parentheses).")

    def __str__(self) -> str:
        return _with_certainty(_unparenthesised(self), self.certainty)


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

    def __str__(self) -> str:
        if self.outcomes and all(map(_predicted_in_list, self.outcomes)):
            # The grammar reads no list that opens with a parenthesised outcome: predicted
            # outcomes share one pair of parentheses, [(76a>c;83g>c)].
            return f"[({';'.join(map(_unparenthesised, self.outcomes))})]"
        return f"[{';'.join(map(str, self.outcomes))}]"


class AlleleVariant(Record):
    """One allele, or two with their phase, plus outcomes of unknown phase."""

    first_allele: Allele = field(doc="The first (or only) allele.")
    second_allele: Allele | None = field(doc="The allele on the other chromosome copy; None when only one is written.")
    phase: AllelePhase | None = field(doc="How the second allele relates to the first; None without a second allele.")
    unphased_outcomes: tuple[Outcome, ...] = field(doc="Changes whose phase is unknown, written after (;).")

    def __str__(self) -> str:
        repeat_pair = _rna_repeat_pair_text(self)
        if repeat_pair is not None:
            return repeat_pair
        second = self.second_allele
        if self.phase == AllelePhase.UNCERTAIN and second is not None:
            first = ";".join(map(str, self.first_allele.outcomes))
            if second.state_certainty == AlleleStateCertainty.CERTAIN:
                return f"{first}(;){';'.join(map(str, second.outcomes))}"
            # X(;)(Y): the parentheses are the allele's, so an RNA outcome in it shows its edit alone.
            return f"{first}(;)({';'.join(map(_rna_edit_or_text, second.outcomes))})"
        text = str(self.first_allele) if second is None else f"{self.first_allele};{second}"
        return text + "".join(f"(;){outcome}" for outcome in self.unphased_outcomes)


class DerivedAlleleForm(Record):
    """Several products of one allele, [A,B]."""

    outcomes: tuple[Outcome, ...] = field(doc="The products, in written order.")

    def __str__(self) -> str:
        return f"[{','.join(map(str, self.outcomes))}]"


class AlternativeAlleleForm(Record):
    """Allele variants written as alternatives of one another, [A]^[B]."""

    alternatives: tuple[AlleleVariant, ...] = field(doc="The alternatives, in written order.")

    def __str__(self) -> str:
        return "^".join(
            f"[{alternative}]"
            if alternative.phase == AllelePhase.UNCERTAIN and alternative.second_allele is not None
            else str(alternative)
            for alternative in self.alternatives
        )


Description: TypeAlias = "Outcome | AlleleVariant | DerivedAlleleForm | AlternativeAlleleForm"


class HgvsVariant(Record):
    """One parsed variant: its reference (None for a bare protein description), its
    coordinate system and what it describes."""

    reference: ReferenceSpec | None = field(doc="The reference sequence; None for a protein description without one.")
    coordinate_system: CoordinateSystem = field(doc='The kind of description, from its prefix ("g", "c", "r", "p").')
    description: Description = field(doc="What changed: an edit, an outcome or a set of alleles.")

    def __str__(self) -> str:
        prefix = "" if self.reference is None else f"{self.reference}:"
        return f"{prefix}{self.coordinate_system}.{self.description}"


# ---- canonical text ------------------------------------------------------------------------------
# str() of every record above is its canonical HGVS text, the form the grammar reads back
# into an equal record; these helpers hold what several classes share.


def _sequence_text(items: tuple[SequenceItem, ...]) -> str:
    # One item stands alone (insA); several are bracketed (ins[A;100_200]).
    return str(items[0]) if len(items) == 1 else f"[{';'.join(map(str, items))}]"


def _residue_text(to: ResidueChange) -> str:
    return to if isinstance(to, str) else "^".join(to)


def _with_certainty(text: str, certainty: OutcomeCertainty) -> str:
    return f"({text})" if certainty == OutcomeCertainty.PREDICTED else text


def _predicted_in_list(outcome: Outcome) -> bool:
    """Whether an outcome is predicted and may stand in a "[(...)]" allele list."""
    if type(outcome) is RnaProduced or type(outcome) is ProteinProduced or type(outcome) is ProteinProducedAlternatives:
        return outcome.certainty == OutcomeCertainty.PREDICTED
    return (type(outcome) is ProteinNoChange and outcome.location is not None
            and outcome.certainty == OutcomeCertainty.PREDICTED)


def _unparenthesised(outcome: Outcome) -> str:
    """An outcome's text without the parentheses of a predicted outcome."""
    if type(outcome) is RnaProduced or type(outcome) is ProteinProduced:
        return str(outcome.edit)
    if type(outcome) is ProteinProducedAlternatives:
        return "^".join(map(str, outcome.edits))
    if type(outcome) is ProteinNoChange:
        return "=" if outcome.location is None else f"{outcome.location}="
    return str(outcome)


def _rna_edit_or_text(outcome: Outcome) -> str:
    return str(outcome.edit) if type(outcome) is RnaProduced else str(outcome)


def _lone_repeat(allele: Allele) -> tuple[NucleotideRepeat, Repeat] | None:
    """The repeat and its one block of an allele of the short RNA form 123_125[14];[18], else None."""
    if len(allele.outcomes) != 1 or allele.state_certainty != AlleleStateCertainty.CERTAIN:
        return None
    outcome = allele.outcomes[0]
    if type(outcome) is not RnaProduced:
        return None
    repeat = outcome.edit
    if type(repeat) is not NucleotideRepeat or len(repeat.blocks) != 1:
        return None
    block: Repeat = repeat.blocks[0]
    quantity = type(block.quantity)
    if quantity is UnknownQuantity:
        return None
    # The short form makes an outcome predicted exactly when its count is uncertain.
    predicted = outcome.certainty == OutcomeCertainty.PREDICTED
    return (repeat, block) if (quantity is UncertainQuantity) == predicted else None


def _rna_repeat_pair_text(variant: AlleleVariant) -> str | None:
    """An RNA repeat on two alleles in its short form, 123_125[14];[18] or 123cag[14];[18]."""
    second_allele = variant.second_allele
    if variant.phase != AllelePhase.TRANS or second_allele is None or variant.unphased_outcomes:
        return None
    first_lone = _lone_repeat(variant.first_allele)
    second_lone = _lone_repeat(second_allele)
    if first_lone is None or second_lone is None:
        return None
    (first_repeat, first), (second_repeat, second) = first_lone, second_lone
    if first.unit != second.unit:
        return None
    location = first_repeat.location
    if location != second_repeat.location:
        return None
    unit = first.unit
    if unit is None:
        return f"{location}{first.quantity};{second.quantity}"
    # A unit stands only after a single position written without parentheses, and a lone N
    # would read as the unknown unit.
    sequence = unit.sequence if type(unit) is KnownRepeatUnit else ""
    if not (sequence.isascii() and sequence.isalpha() and sequence not in ("N", "n")):
        return None
    if type(location) is not KnownLocation or location.end is not None:
        return None
    return f"{location}{unit}{first.quantity};{second.quantity}"
