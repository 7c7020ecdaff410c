"""Canonical text and plain data: str() of every model object is its HGVS text, which parses
back to an equal object; to_dict/from_dict and to_json/from_json give the identical object
back; brindle.canonical gives the same text without building the objects."""

from __future__ import annotations

import json
import re
import time
from collections import Counter

import pytest
from hgvs_generator import Generator

from brindle import BrindleError, canonical, parse_hgvs
from brindle import models as m
from brindle.errors import ParseHgvsErrorKind

GENERATED = 100_000
MODEL_CLASSES = {name for name in m.__all__ if isinstance(getattr(m, name), type) and hasattr(getattr(m, name), "_fields")}


def classes_in(value: object, found: Counter[str]) -> None:
    if isinstance(value, tuple):
        for item in value:
            classes_in(item, found)
        return
    fields = getattr(type(value), "_fields", None)
    if fields is None:
        return
    found[type(value).__name__] += 1
    for name in fields:
        classes_in(getattr(value, name), found)


def test_generated_descriptions_round_trip(capsys: pytest.CaptureFixture[str]) -> None:
    generator = Generator(seed=20261217)
    found: Counter[str] = Counter()
    written_as_generated = 0
    started = time.perf_counter()
    for index in range(GENERATED):
        text, generated_canonically = generator.description()
        variant = parse_hgvs(text)
        written = str(variant)
        assert parse_hgvs(written) == variant, (text, written)
        if generated_canonically:
            assert written == text
            written_as_generated += 1
        assert canonical(text) == written, text
        data = variant.to_dict()
        rebuilt = m.from_dict(data)
        assert rebuilt == variant, text
        if index % 10 == 0:
            # repr tells an enumeration member from its text, which == does not.
            assert repr(rebuilt) == repr(variant), text
            assert json.loads(variant.to_json()) == data
            assert m.from_json(variant.to_json()) == variant, text
            classes_in(variant, found)
    seconds = time.perf_counter() - started
    with capsys.disabled():
        print(f"\nround trip: {GENERATED} generated descriptions ({written_as_generated} written canonically)"
              f" in {seconds:.1f} s; {len(found)} of {len(MODEL_CLASSES)} model classes, counted in every tenth:")
        print("  " + ", ".join(f"{name} {count}" for name, count in sorted(found.items())))
    assert set(found) == MODEL_CLASSES


@pytest.mark.parametrize(
    ("text", "part", "expected"),
    [
        ("NC_000023.10(NM_004006.2):c.123+4_125-6delinsAT", lambda v: v.description.location, "123+4_125-6"),
        ("NC_000023.10(NM_004006.2):c.123+4_125-6delinsAT", lambda v: v.description, "123+4_125-6delinsAT"),
        ("NC_000023.10(NM_004006.2):c.123+4_125-6delinsAT", lambda v: v.reference, "NC_000023.10(NM_004006.2)"),
        ("NC_000023.10(NM_004006.2):c.123+4_125-6delinsAT", lambda v: v.description.items[0], "AT"),
        ("NC_000001.11:g.[76A>C;83G>C]", lambda v: v.description, "[76A>C;83G>C]"),
        ("NC_000001.11:g.[76A>C;83G>C]", lambda v: v.description.first_allele, "[76A>C;83G>C]"),
        ("NC_000001.11:g.[76A>C;83G>C]", lambda v: v.description.first_allele.outcomes[1], "83G>C"),
        ("NC_000001.11:g.(100_150)_(?)del", lambda v: v.description.location, "(100_150)_(?)"),
        ("NC_000001.11:g.(100_150)_(?)del", lambda v: v.description.location.start, "(100_150)"),
        ("NC_000001.11:g.(100_150)_(?)del", lambda v: v.description.location.end.start, "?"),
        ("NC_000001.11:g.1_2insCAG[(?_12)]", lambda v: v.description.items[0], "CAG[(?_12)]"),
        ("NC_000001.11:g.1_2insCAG[(?_12)]", lambda v: v.description.items[0].quantity, "[(?_12)]"),
        ("NM_004006.2:r.(76a>c)", lambda v: v.description, "(76a>c)"),
        ("NM_004006.2:r.(76a>c)", lambda v: v.description.edit, "76a>c"),
        ("p.(Arg12Cys)", lambda v: v.description, "(Arg12Cys)"),
        ("p.(Arg12Cys)", lambda v: v.description.edit, "Arg12Cys"),
        ("p.(Arg12Cys)", lambda v: v.description.edit.location.start, "Arg12"),
        ("p.Arg12ProfsTer23", lambda v: v.description.edit.stop, "Ter23"),
        ("p.[Arg12Cys]^[Ser13Pro]", lambda v: v.description.alternatives[1], "[Ser13Pro]"),
        ("p.=", lambda v: v.coordinate_system, "p"),
    ],
)
def test_every_part_has_its_own_text(text: str, part, expected: str) -> None:
    assert str(part(parse_hgvs(text))) == expected


def test_canonical_is_str_of_the_parse_and_fails_like_parse_hgvs() -> None:
    assert canonical("  p.Arg12*\n") == "p.Arg12Ter"
    for text in ("NC_000001.11:g.pter_qterdel", "c.76A>C", ""):
        with pytest.raises(BrindleError) as parsed:
            parse_hgvs(text)
        with pytest.raises(BrindleError) as native:
            canonical(text)
        assert native.value.args == parsed.value.args
    with pytest.raises(TypeError):
        canonical(b"p.=")  # type: ignore[arg-type]
    with pytest.raises(UnicodeEncodeError):
        canonical("p.\ud800")


def test_errors_are_plain_data_too() -> None:
    with pytest.raises(BrindleError) as raised:
        parse_hgvs(" NC_000001.11:g.pter_qterdel ")
    data = raised.value.to_dict()
    assert data == {
        "type": "BrindleError", "kind": "unsupported_syntax", "code": "unsupported.telomeric_position",
        "message": raised.value.message, "input": "NC_000001.11:g.pter_qterdel", "fragment": "pter",
        "parser_version": raised.value.parser_version,
    }
    assert json.loads(raised.value.to_json()) == data
    rebuilt = m.from_json(raised.value.to_json())
    assert type(rebuilt) is BrindleError and rebuilt.args == raised.value.args
    assert type(rebuilt.kind) is ParseHgvsErrorKind


def test_plain_data_is_json_ready() -> None:
    data = parse_hgvs("NC_000001.11:g.[1_2ins[A;NM_1.2:c.5_7inv]];[3del]").to_dict()
    assert data["type"] == "HgvsVariant" and data["coordinate_system"] == "g"
    second = data["description"]["second_allele"]
    assert second == {"type": "Allele", "outcomes": [second["outcomes"][0]], "state_certainty": "certain"}
    assert json.loads(json.dumps(data)) == data
    assert all(type(value) in (str, int, bool, type(None), list, dict) for value in walk(data))


def walk(value):
    yield value
    children = value.values() if isinstance(value, dict) else value if isinstance(value, list) else ()
    for child in children:
        yield from walk(child)


@pytest.mark.parametrize(
    ("data", "message"),
    [
        ([], "data: expected a dict with a 'type' key, got 'list'"),
        ({"count": 1}, "data: 'type' must name a class of brindle.models or BrindleError, got None"),
        ({"type": "KnownQuantty", "count": 1}, "'type' must name a class of brindle.models or BrindleError"),
        ({"type": "from_dict"}, "'type' must name a class"),
        ({"type": "CoordinateSystem"}, "'type' must name a class"),
        ({"type": "KnownQuantity"}, "KnownQuantity takes the fields count (missing: ['count'], unknown: none)"),
        ({"type": "UnknownQuantity", "count": 1}, "UnknownQuantity takes the fields none (missing: none, unknown: ['count'])"),
        ({"type": "RnaNoChange", "certainty": "sure"}, "data.certainty: 'sure' is not a OutcomeCertainty"),
        ({"type": "Repeat", "unit": None, "quantity": {"type": "KnownQuantity", "count": 1.5}},
         "data.quantity.count: 'float' is not plain data"),
        ({"type": "DerivedAlleleForm", "outcomes": [{"type": "RnaUnknown"}, {}]},
         "data.outcomes[1]: 'type' must name a class"),
    ],
)
def test_from_dict_names_what_is_wrong(data: object, message: str) -> None:
    with pytest.raises(ValueError, match=re.escape(message)):
        m.from_dict(data)  # type: ignore[arg-type]


def test_to_dict_takes_only_model_objects() -> None:
    from brindle import _plain

    with pytest.raises(TypeError, match="expected a brindle.models record or a BrindleError, got 'int'"):
        _plain.to_dict(5)
    with pytest.raises(json.JSONDecodeError):
        m.from_json("{")


@pytest.mark.parametrize("anchor", list(m.NucleotideAnchor))
def test_a_hand_built_coordinate_without_its_position_has_no_text(anchor: m.NucleotideAnchor) -> None:
    # No parse builds one; writing "*None" or "-0" would be a wrong description.
    coordinate = m.NucleotideCoordinate(anchor=anchor, position=None, offset=0)
    with pytest.raises(TypeError, match="needs a position"):
        str(coordinate)
