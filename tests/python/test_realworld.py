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


@pytest.mark.parametrize(
    ("text", "findings"),
    [
        ("NM_004006.2:c.4375C>T", []),
        ("NM_004006.2:c.4375Z>T", [("nucleotide.non_iupac", "Z>T")]),
        ("NM_004006.2:c.76_77insAXG", [("nucleotide.non_iupac", "AXG")]),
        ("NM_004006.2:c.0A>G", [("position.zero", "0")]),
        ("NM_004006.2:r.(0a>g)", [("position.zero", "0")]),
        ("NM_004006.2:c.79_76del", [("range.backwards", "79_76")]),
        ("NM_004006.2:c.88+3_88+1del", [("range.backwards", "88+3_88+1")]),
        ("NM_004006.2:c.-5_-8del", [("range.backwards", "-5_-8")]),
        ("NC_000001.11:g.(100_90)_(200_300)del", [("range.backwards", "100_90")]),
        ("p.Ser14_Arg12del", [("range.backwards", "Ser14_Arg12")]),
        ("NM_004006.2:c.76_76del", [("range.same_position", "76_76")]),
        ("NM_004006.2:c.-1_1del", []),
        ("NM_004006.2:c.76A>A", [("substitution.no_change", "A>A")]),
        ("p.Arg12Arg", [("substitution.no_change", "Arg")]),
        ("NM_004006.2:r.76A>G", [("rna.upper_case", "A>G")]),
        ("NM_004006.2:r.76a>g", []),
        ("NM_004006.2:c.76a>g", [("dna.lower_case", "a>g")]),
        ("p.Arg0Cys", [("protein.position_zero", "Arg0")]),
        ("NM_004006:c.76A>G", [("reference.unversioned", "NM_004006")]),
        ("LRG_199t1:c.76A>G", []),
        ("chr17:g.43124027del", [("reference.chromosome_name", "chr17")]),
        ("NM_004006.2:c.76_77ins3", [("insertion.number_as_copy", "3")]),
        ("NM_004006.2:c.76_77ins100_200", []),
        ("NM_004006.2:c.76insT", [("insertion.single_position", "76")]),
        ("NM_004006.2:c.76_80insT", [("insertion.not_flanking", "76_80")]),
        # Several findings: an edit's own before those of its parts, edits in written order.
        ("NM_004006.2:c.[0A>A;79_76del]", [("substitution.no_change", "A>A"), ("position.zero", "0"), ("range.backwards", "79_76")]),
    ],
)
def test_lint_codes(text: str, findings: list[tuple[str, str]]) -> None:
    def shown(value: object) -> str:
        match value:
            case str():
                return value
            case int():
                return str(value)
            case (start, end):
                return f"{shown(start)}_{shown(end)}"
            case brindle.models.KnownLocation(start=start, end=end):
                return shown(start) if end is None else f"{shown(start)}_{shown(end)}"
            case brindle.models.ProteinCoordinate(residue=residue, ordinal=ordinal):
                return f"{residue}{ordinal}"
            case brindle.models.NucleotideCoordinate(anchor=anchor, position=position, offset=offset):
                prefix = "*" if anchor == "relative_cds_end" else ""
                return f"{prefix}{position}" + (f"{offset:+d}" if offset else "")
        raise AssertionError(value)

    found = brindle.lint(brindle.parse_hgvs(text))
    assert [(f.code, shown(f.value)) for f in found] == findings
    assert all(isinstance(f, brindle.Finding) and f.message for f in found)


@pytest.mark.parametrize(
    ("text", "offset", "expected", "error_code", "hint"),
    [
        ("NM_004006.2:c.4375C>", 20, ("a letter",), "invalid.syntax", None),
        ("NM_004006.2:c.76delA", 19, ("(;)", "the end of the text"), "invalid.syntax", "repairable"),
        ("NM_004006.2:c.IVS4-2A>G", 14, ("[", "?", "(", "-", "*", "a digit"), "invalid.syntax", "legacy.ivs_intron"),
        ("NM_004006.2:n.76A>G", 12, ("g.", "c.", "r.", "p."), "invalid.syntax", "unsupported.noncoding_dna"),
        ("NM_004006.2:c.4375C&gt;T", 19, ("[", "[(", "[?]", ">"), "invalid.syntax", "text.html_entity"),
        # A ";" inside an insertion's items is not an allele written without brackets.
        ("NM_004006.2:c.76_77ins[A;]", 25, ("a letter", "N", "n", "an accession", "-", "*", "a digit", "?"), "invalid.syntax", None),
        ("NC_1:g.pter_qterdel", 7, ("[", "(", "-", "*", "a digit", "?"), "unsupported.telomeric_position", None),
        # The offset is a str index: the ideographic space before it is one character.
        ("NM_1:\u3000c.1A>G x", 5, ("g.", "c.", "r.", "p."), "invalid.syntax", None),
        ("\u00a0p.Asx12Ala", 4, ("a digit",), "invalid.syntax", None),
    ],
)
def test_diagnose(text: str, offset: int, expected: tuple[str, ...], error_code: str, hint: str | None) -> None:
    diagnosis = brindle.diagnose(text)
    assert isinstance(diagnosis, brindle.Diagnosis)
    assert (diagnosis.offset, diagnosis.expected, diagnosis.error_code) == (offset, expected, error_code)
    assert (diagnosis.hint and diagnosis.hint.code) == hint
    with pytest.raises(brindle.BrindleError) as raised:
        brindle.parse_hgvs(text)
    assert raised.value.code == error_code


def test_diagnose_of_a_text_that_parses_is_none_and_its_argument_must_be_a_str() -> None:
    assert brindle.diagnose("NM_004006.2:c.4375C>T") is None
    with pytest.raises(TypeError):
        brindle.diagnose(None)  # type: ignore[arg-type]
