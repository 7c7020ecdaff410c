"""Real-world input: repair older forms, say where a text fails, flag what looks wrong.

``repair(text)`` rewrites older HGVS forms into the strict syntax ``parse_hgvs`` reads and
says what it changed; ``diagnose(text)`` says where and why a text fails; ``lint(variant)``
points out what the grammar accepts but HGVS does not allow or a reviewer would question.
"""

from __future__ import annotations

import re
from collections.abc import Iterator
from dataclasses import dataclass
from enum import StrEnum
from typing import Any, NamedTuple

from brindle import _tools
from brindle.models import (
    Coordinate,
    CoordinateSystem,
    CopiedSequence,
    HgvsVariant,
    KnownLocation,
    KnownRepeatUnit,
    LiteralSequence,
    Location,
    NucleotideAnchor,
    NucleotideCoordinate,
    NucleotideInsertion,
    NucleotideSubstitution,
    PossibleRange,
    ProteinCoordinate,
    ProteinSubstitution,
    SequenceItem,
)

__all__ = ["Change", "Diagnosis", "Finding", "Hint", "Repair", "RepairStatus", "diagnose", "lint", "repair"]


class RepairStatus(StrEnum):
    """What repair made of a text; each member equals its text."""

    UNCHANGED = "unchanged"
    REPAIRED = "repaired"
    UNREPAIRABLE = "unrepairable"


@dataclass(frozen=True, slots=True)
class Change:
    """One rewrite: ``text[start:end]`` held ``original`` and became ``replacement``."""

    code: str
    """A stable dotted code, such as "stated_sequence.dropped"."""
    start: int
    """Where the rewritten part starts in the text given to repair (a str index)."""
    end: int
    """Where it ends (exclusive)."""
    original: str
    """What stood there, kept even when it is dropped (a stated sequence, say)."""
    replacement: str
    """What stands there now; empty when the part was dropped."""
    message: str
    """Why the change was made, in words."""


@dataclass(frozen=True, slots=True)
class Repair:
    """The outcome of repair: the strict text, and every change that made it."""

    status: RepairStatus
    """UNCHANGED (the text already parses), REPAIRED or UNREPAIRABLE."""
    text: str
    """The strict text when the status is UNCHANGED or REPAIRED; otherwise the input as given."""
    changes: tuple[Change, ...]
    """The changes in text order; empty unless REPAIRED."""
    refusals: tuple[Change, ...] = ()
    """Only when UNREPAIRABLE: recognised rewrites left undone because they would change what
    the text says (a stated length that disagrees with its range, for one)."""

    @property
    def ok(self) -> bool:
        """True when ``text`` parses with parse_hgvs."""
        return self.status is not RepairStatus.UNREPAIRABLE


def repair(text: str) -> Repair:
    """Rewrites older HGVS forms in ``text`` into the strict syntax.

    Each rewrite is one the HGVS recommendations name as the replacement of an older form
    (a sequence stated after "del", "delAinsG" for "delinsG", "X" for "Ter", blanks inside
    the description, ...), and each is reported as a Change. When the status is REPAIRED,
    ``parse_hgvs(result.text)`` succeeds. Raises TypeError for a non-str argument.
    """
    status, strict, changes, refusals = _tools.repair(text)
    return Repair(
        RepairStatus(status),
        strict,
        tuple(Change(*change) for change in changes),
        tuple(Change(*change) for change in refusals),
    )


# ---- diagnose ----------------------------------------------------------------------------------


@dataclass(frozen=True, slots=True)
class Hint:
    """A recognised kind of failing text and what to do about it."""

    code: str
    """A stable dotted code, such as "legacy.ivs_intron" or "repairable"."""
    message: str
    """What the text looks like and what to do, in words."""


@dataclass(frozen=True, slots=True)
class Diagnosis:
    """Where and why a text fails to parse."""

    offset: int
    """The str index where the grammar could go no further: the furthest point it reached."""
    expected: tuple[str, ...]
    """What the grammar would have accepted there, such as ">", "del" or "a digit"."""
    error_code: str
    """The code of the BrindleError that parse_hgvs raises for the text."""
    hint: Hint | None
    """A hint when the text looks like a known older, unsupported or repairable form."""


def diagnose(text: str) -> Diagnosis | None:
    """Where and why ``text`` fails to parse; None when it parses.

    The offset is the furthest point the grammar reached, with what it expected there, and a
    hint names known older or unsupported forms (n., m. and o. descriptions, IVS intron names,
    p.Met1?) and texts that ``repair`` can make strict. Raises TypeError for a non-str argument.
    """
    found = _tools.diagnose(text)
    if found is None:
        return None
    offset, expected, error_code, hint_code, hint_message = found
    hint = None if hint_code is None or hint_message is None else Hint(hint_code, hint_message)
    return Diagnosis(offset, expected, error_code, hint)


# ---- lint --------------------------------------------------------------------------------------


@dataclass(frozen=True, slots=True)
class Finding:
    """Something in a parsed description that HGVS does not allow or a reviewer would question."""

    code: str
    """A stable dotted code, such as "range.backwards"."""
    message: str
    """What is wrong, in words."""
    value: Any = None
    """The offending value where there is one: letters, a position, a location."""


_IUPAC_NUCLEOTIDES = frozenset("ACGTURYSWKMBDHVNacgturyswkmbdhvn")
_VERSIONED_KINDS = re.compile(r"(?:[A-Z]{2}_|ENS[A-Z]*)\d+")
_CHROMOSOME_NAME = re.compile(r"chr(?:[0-9]{1,2}|[XYM]|MT)", re.IGNORECASE)
_ANCHOR_ORDER = {NucleotideAnchor.RELATIVE_CDS_START: 0, NucleotideAnchor.ABSOLUTE: 1, NucleotideAnchor.RELATIVE_CDS_END: 2}


def _records(value: Any) -> Iterator[Any]:
    """Every record of a parsed tree, parents before children, in written order."""
    stack = [value]
    while stack:
        node = stack.pop()
        fields = getattr(type(node), "__match_args__", None)
        if fields is not None:
            yield node
            stack.extend(getattr(node, name) for name in reversed(fields))
        elif isinstance(node, tuple):
            stack.extend(reversed(node))


class _KnownPosition(NamedTuple):
    anchor: NucleotideAnchor
    position: int
    offset: int


def _known_position(coordinate: Coordinate) -> _KnownPosition | None:
    """A nucleotide position with its numbers; None for "?" (which has none) or a protein position."""
    if not isinstance(coordinate, NucleotideCoordinate):
        return None
    anchor, position, offset = coordinate.anchor, coordinate.position, coordinate.offset
    if anchor is None or position is None or offset is None:
        return None
    return _KnownPosition(anchor, position, offset)


def _order_key(coordinate: Coordinate) -> tuple[int, int, int] | None:
    """A key that orders known positions along the sequence; None for "?"."""
    if isinstance(coordinate, ProteinCoordinate):
        return (0, coordinate.ordinal, 0)
    known = _known_position(coordinate)
    return None if known is None else (_ANCHOR_ORDER[known.anchor], known.position, known.offset)


def _sequence_letters(node: Any) -> tuple[str, ...]:
    if isinstance(node, NucleotideSubstitution):
        return (node.reference, node.alternate)
    if isinstance(node, LiteralSequence | KnownRepeatUnit):
        return (node.sequence,)
    return ()


def _lint_letters(system: CoordinateSystem, strings: tuple[str, ...]) -> Iterator[Finding]:
    """One finding per code for the letters of one node (both sides of a substitution count as one)."""
    if not strings:
        return
    letters = ">".join(strings)
    unknown = "".join(sorted(set("".join(strings)) - _IUPAC_NUCLEOTIDES))
    if unknown:
        yield Finding("nucleotide.non_iupac", f"{unknown!r} is not an IUPAC nucleotide code", letters)
    if system == CoordinateSystem.RNA and any(c.isupper() for c in letters):
        yield Finding("rna.upper_case", "HGVS writes RNA nucleotides in lower case", letters)
    elif system != CoordinateSystem.RNA and any(c.islower() for c in letters):
        yield Finding("dna.lower_case", "HGVS writes DNA nucleotides in upper case", letters)


def _lint_range(start: Coordinate, end: Coordinate | None) -> Iterator[Finding]:
    first, last = _order_key(start), None if end is None else _order_key(end)
    if first is None or last is None:
        return
    if first > last:
        yield Finding("range.backwards", "the range ends before it starts; HGVS writes the lower position first", (start, end))
    elif first == last:
        yield Finding("range.same_position", "the range starts and ends at one position; write the position alone", (start, end))


def _lint_insertion(location: Location) -> Iterator[Finding]:
    if not isinstance(location, KnownLocation) or (start := _known_position(location.start)) is None:
        return
    if location.end is None:
        yield Finding("insertion.single_position", "an insertion is written between two flanking positions, such as 76_77", location)
        return
    end = _known_position(location.end)
    if end is not None and end.anchor is start.anchor and start.offset == end.offset == 0 and end.position - start.position > 1:
        yield Finding("insertion.not_flanking", "the two positions of an insertion should be neighbours, such as 76_77", location)


def _lint_inserted_copies(items: tuple[SequenceItem, ...]) -> Iterator[Finding]:
    """An inserted copy of one position of the same reference (ins3) is far more often an older
    way of writing a length than a real copy; HGVS writes a length as N[3]."""
    for item in items:
        if isinstance(item, CopiedSequence) and item.reference is None and item.location.end is None:
            start = _known_position(item.location.start)
            if start is not None and start.anchor is NucleotideAnchor.ABSOLUTE and start.offset == 0:
                yield Finding(
                    "insertion.number_as_copy",
                    f"ins{start.position} inserts a copy of position {start.position}; if {start.position} nucleotides"
                    f" are meant, write insN[{start.position}]",
                    start.position,
                )


def lint(variant: HgvsVariant) -> tuple[Finding, ...]:
    """Findings on a parsed description (an edit's own before those of its parts, edits in
    written order): forms the grammar accepts but HGVS
    does not allow (position 0, a range written backwards, letters outside the IUPAC codes)
    or that a reviewer would question (a substitution that changes nothing, an unversioned
    reference, an RNA description in capitals)."""
    findings: list[Finding] = []
    system = variant.coordinate_system
    reference = variant.reference
    if reference is not None:
        for accession in (reference.primary, reference.secondary):
            if accession is not None and accession.version is None and _VERSIONED_KINDS.fullmatch(accession.raw):
                findings.append(
                    Finding("reference.unversioned", "the reference has no version, so its positions are ambiguous", accession.raw)
                )
        if _CHROMOSOME_NAME.fullmatch(reference.primary.raw):
            findings.append(
                Finding("reference.chromosome_name", "a chromosome name is not a reference sequence; use its accession,"
                        " such as NC_000017.11", reference.primary.raw)
            )
    for node in _records(variant.description):
        if isinstance(node, NucleotideCoordinate):
            if node.anchor is NucleotideAnchor.ABSOLUTE and node.position == 0:
                findings.append(Finding("position.zero", "nucleotide numbering has no position 0", node))
        elif isinstance(node, ProteinCoordinate):
            if node.ordinal == 0:
                findings.append(Finding("protein.position_zero", "protein numbering starts at 1 (the first Met)", node))
        elif isinstance(node, KnownLocation | PossibleRange):
            findings.extend(_lint_range(node.start, node.end))
        elif isinstance(node, NucleotideInsertion):
            findings.extend(_lint_insertion(node.location))
            findings.extend(_lint_inserted_copies(node.items))
        elif isinstance(node, ProteinSubstitution):
            location = node.location
            if isinstance(location, KnownLocation) and location.end is None:
                residue = location.start
                if isinstance(residue, ProteinCoordinate) and residue.residue == node.to:
                    findings.append(
                        Finding("substitution.no_change", f"the residue is replaced by itself; write {residue}= for an"
                                " unchanged residue", node.to)
                    )
        if isinstance(node, NucleotideSubstitution) and node.reference.upper() == node.alternate.upper():
            findings.append(
                Finding("substitution.no_change", "the reference and alternate letters are the same; write the position"
                        " and = for an unchanged sequence", f"{node.reference}>{node.alternate}")
            )
        findings.extend(_lint_letters(system, _sequence_letters(node)))
    return tuple(findings)
