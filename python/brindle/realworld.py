"""Real-world input: repair older forms, say where a text fails, flag what looks wrong.

``repair(text)`` rewrites older HGVS forms into the strict syntax ``parse_hgvs`` reads and
says what it changed; ``diagnose(text)`` says where and why a text fails; ``lint(variant)``
points out what the grammar accepts but HGVS does not allow or a reviewer would question.
"""

from __future__ import annotations

from dataclasses import dataclass
from enum import StrEnum

from brindle import _tools

__all__ = ["Change", "Repair", "RepairStatus", "repair"]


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
