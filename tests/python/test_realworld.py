"""repair, diagnose and lint from Python: records, str spans, and the calls' contracts."""

from __future__ import annotations

import dataclasses

import pytest

import brindle
from brindle import Change, Repair, RepairStatus


@pytest.mark.parametrize(
    ("text", "strict", "changes"),
    [
        ("NM_004006.2:c.76delA", "NM_004006.2:c.76del", [("stated_sequence.dropped", 19, 20, "A", "")]),
        ("NM_1:c.76_77delGGinsCT", "NM_1:c.76_77delinsCT", [("delins.joined", 12, 20, "delGGins", "delins")]),
        ("p.ARG12X", "p.Arg12Ter", [("protein.code_case", 2, 5, "ARG", "Arg"), ("protein.stop_symbol", 7, 8, "X", "Ter")]),
        # Spans are str indices: the ideographic space is one character but three UTF-8 bytes.
        ("NM_1:\u3000c.123A=", "NM_1:c.123=", [("white_space.removed", 5, 6, "\u3000", ""), ("no_change.reference_dropped", 11, 12, "A", "")]),
    ],
)
def test_repair_reports_each_change_with_its_span(text: str, strict: str, changes: list[tuple[str, int, int, str, str]]) -> None:
    repaired = brindle.repair(text)
    assert repaired.status is RepairStatus.REPAIRED and repaired.ok
    assert repaired.text == strict
    brindle.parse_hgvs(repaired.text)
    assert [(c.code, c.start, c.end, c.original, c.replacement) for c in repaired.changes] == changes
    assert all(text[c.start : c.end] == c.original and c.message for c in repaired.changes)


def test_repair_leaves_strict_text_alone_and_refuses_what_it_cannot_make_strict() -> None:
    assert brindle.repair(" p.Arg12Cys ") == Repair(RepairStatus.UNCHANGED, " p.Arg12Cys ", ())
    refused = brindle.repair("NM_1:c.76_93del17")
    assert (refused.status, refused.ok, refused.text, refused.changes) == (RepairStatus.UNREPAIRABLE, False, "NM_1:c.76_93del17", ())
    assert [(c.code, c.start, c.end, c.original) for c in refused.refusals] == [("stated_length.disagrees", 15, 17, "17")]
    assert brindle.repair("not hgvs") == Repair(RepairStatus.UNREPAIRABLE, "not hgvs", ())


def test_repair_records_are_frozen_and_typed() -> None:
    change = brindle.repair("NM_1:c.76dupT").changes[0]
    assert isinstance(change, Change)
    with pytest.raises(dataclasses.FrozenInstanceError):
        change.code = "x"  # type: ignore[misc]
    assert repr(change).startswith("Change(code='stated_sequence.dropped', start=12, end=13,")
    assert RepairStatus.REPAIRED == "repaired"


@pytest.mark.parametrize("bad", [None, b"NM_1:c.1A>G", 3])
def test_repair_rejects_what_is_not_a_str(bad: object) -> None:
    with pytest.raises(TypeError):
        brindle.repair(bad)  # type: ignore[arg-type]


def test_repair_of_a_lone_surrogate_is_a_unicode_error() -> None:
    with pytest.raises(UnicodeEncodeError):
        brindle.repair("NM_1:c.1A>G\ud800")
