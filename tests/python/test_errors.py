"""A text that does not parse raises BrindleError, built from brindle.errors on each call."""

from __future__ import annotations

import gc
import pickle
import weakref

import pytest

from brindle import BrindleError, parse_hgvs
from brindle.errors import ParseHgvsErrorKind

from conftest import PROJECT_VERSION, RecordingModule

TELOMERIC = "telomeric positions such as pter and qter are not supported yet"

FAILURES = [
    # text, kind, code, message, trimmed input, fragment
    ("nothing at all", "invalid_syntax", "invalid.syntax", "failed to parse HGVS variant", "nothing at all", None),
    ("  NM_004006.2:o.1A>G \t\u3000", "invalid_syntax", "invalid.syntax", "failed to parse HGVS variant",
     "NM_004006.2:o.1A>G", None),
    ("NC_000001.11:g.pter_qterdel", "unsupported_syntax", "unsupported.telomeric_position", TELOMERIC,
     "NC_000001.11:g.pter_qterdel", "pter"),
    ("NC_000001.11:g.qterdel", "unsupported_syntax", "unsupported.telomeric_position", TELOMERIC,
     "NC_000001.11:g.qterdel", "qter"),
    ("NM_004006.2:r.76::77", "unsupported_syntax", "unsupported.rna_adjoined_transcript",
     "RNA adjoined transcript syntax is not supported yet", "NM_004006.2:r.76::77", "::"),
    ("NC_1(NM_2):r.[76a>c,x", "unsupported_syntax", "unsupported.rna_splicing_outcome",
     "RNA splicing outcome containers are not supported yet", "NC_1(NM_2):r.[76a>c,x", "r.[...]"),
    ("NC_000001.11:g.123|met=|x", "unsupported_syntax", "unsupported.epigenetic_edit",
     "epigenetic edit syntax is not supported yet", "NC_000001.11:g.123|met=|x", "|met=|x"),
    ("", "invalid_syntax", "invalid.syntax", "failed to parse HGVS variant", "", None),
]


@pytest.mark.parametrize(("text", "kind", "code", "message", "trimmed", "fragment"), FAILURES)
def test_failure_raises_brindle_error_with_the_record(text, kind, code, message, trimmed, fragment):
    with pytest.raises(BrindleError) as raised:
        parse_hgvs(text)
    error = raised.value
    assert type(error) is BrindleError
    assert error.kind is ParseHgvsErrorKind(kind)
    assert error.kind == kind
    assert (error.code, error.message, error.input, error.fragment, error.parser_version) == (
        code, message, trimmed, fragment, PROJECT_VERSION)
    assert error.args == (error.kind, code, message, trimmed, fragment, PROJECT_VERSION)
    assert str(error) == f"{code}: {message}: {trimmed!r}"
    assert type(error.input) is str


@pytest.mark.parametrize("text", ["nothing at all", " nothing at all "])
def test_error_input_from_a_str_subclass_is_a_plain_str(text):
    class Text(str):
        pass

    with pytest.raises(BrindleError) as raised:
        parse_hgvs(Text(text))
    assert type(raised.value.input) is str
    assert raised.value.input == "nothing at all"


def test_brindle_error_is_an_ordinary_exception_that_pickles():
    with pytest.raises(Exception) as raised:
        parse_hgvs("NC_000001.11:g.pter_qterdel")
    copy = pickle.loads(pickle.dumps(raised.value))
    assert type(copy) is BrindleError
    assert copy.args == raised.value.args
    assert (copy.kind, copy.code, copy.message, copy.input, copy.fragment, copy.parser_version) == (
        raised.value.kind, raised.value.code, raised.value.message, raised.value.input, raised.value.fragment,
        raised.value.parser_version)


def test_brindle_error_is_a_value_error_whose_fields_are_its_arguments():
    with pytest.raises(ValueError) as raised:
        parse_hgvs("xyz")
    assert isinstance(raised.value, BrindleError)
    assert str(raised.value) == "invalid.syntax: failed to parse HGVS variant: 'xyz'"
    made = BrindleError(ParseHgvsErrorKind.UNSUPPORTED_SYNTAX, "unsupported.x", "not yet", "in", "x", "0.7.0")
    assert (made.kind, made.code, made.message, made.input, made.fragment, made.parser_version) == made.args
    assert "__init__" not in vars(BrindleError) and "__new__" not in vars(BrindleError)
    for field in ("kind", "code", "message", "input", "fragment", "parser_version"):
        assert getattr(BrindleError, field).__doc__, field
        with pytest.raises(AttributeError):
            setattr(made, field, None)


def test_failing_parse_never_imports_the_models(install_module):
    install_module("brindle.models", None)
    with pytest.raises(BrindleError):
        parse_hgvs("nothing")


def test_errors_module_that_cannot_be_imported_surfaces_unchanged(install_module):
    install_module("brindle.errors", None)
    with pytest.raises(ModuleNotFoundError):
        parse_hgvs("nothing")


class TestStandInErrorsModule:
    def test_arguments_reach_the_classes_in_order(self, install_module):
        class Raised(Exception):
            pass

        errors = install_module("brindle.errors", RecordingModule(
            "brindle.errors", make=lambda name, args: Raised(name, *args)))
        with pytest.raises(Raised) as raised:
            parse_hgvs(" NC_000001.11:g.pterdel ")
        assert errors.lookups == ["BrindleError", "ParseHgvsErrorKind"]
        assert errors.calls == ["ParseHgvsErrorKind", "BrindleError"]
        name, kind, *texts = raised.value.args
        assert name == "BrindleError"
        assert kind.args == ("ParseHgvsErrorKind", "unsupported_syntax")
        assert texts == ["unsupported.telomeric_position", TELOMERIC, "NC_000001.11:g.pterdel", "pter", PROJECT_VERSION]

    @pytest.mark.parametrize(
        ("missing", "named"),
        [
            ({"BrindleError", "ParseHgvsErrorKind"}, "BrindleError"),
            ({"ParseHgvsErrorKind"}, "ParseHgvsErrorKind"),
        ],
    )
    def test_missing_class_is_an_attribute_error(self, install_module, missing, named):
        install_module("brindle.errors", RecordingModule("brindle.errors", missing=missing))
        with pytest.raises(AttributeError, match=named):
            parse_hgvs("nothing")

    @pytest.mark.parametrize("failing", ["ParseHgvsErrorKind", "BrindleError"])
    def test_raising_class_surfaces_unchanged(self, install_module, failing):
        failure = LookupError("rejected")
        errors = install_module("brindle.errors", RecordingModule("brindle.errors", raising={failing: failure}))
        with pytest.raises(LookupError) as raised:
            parse_hgvs("nothing")
        assert raised.value is failure
        assert errors.calls[-1] == failing

    def test_enumeration_without_the_member_raises_its_value_error(self, install_module):
        import enum
        import types

        module = types.ModuleType("brindle.errors")
        module.BrindleError = BrindleError
        module.ParseHgvsErrorKind = enum.Enum("ParseHgvsErrorKind", {"OTHER": "other"})
        install_module("brindle.errors", module)
        with pytest.raises(ValueError, match="invalid_syntax"):
            parse_hgvs("nothing")

    def test_plain_module_without_the_class_asks_its_getattr_then_fails(self, install_module):
        import types

        module = types.ModuleType("brindle.errors")
        module.ParseHgvsErrorKind = ParseHgvsErrorKind
        asked = []

        def lazy(name):
            asked.append(name)
            if name == "BrindleError" and len(asked) == 1:
                return BrindleError
            raise AttributeError(f"module 'brindle.errors' has no attribute {name!r}")

        module.__getattr__ = lazy
        install_module("brindle.errors", module)
        with pytest.raises(BrindleError):
            parse_hgvs("nothing")
        with pytest.raises(AttributeError, match="'BrindleError'"):
            parse_hgvs("nothing")
        assert asked == ["BrindleError", "BrindleError"]

    def test_non_exception_result_is_a_type_error(self, install_module):
        install_module("brindle.errors", RecordingModule("brindle.errors"))
        with pytest.raises(TypeError, match="non-exception"):
            parse_hgvs("nothing")

    def test_objects_made_before_a_failing_constructor_are_released(self, install_module):
        made: list[weakref.ref] = []

        class Member:
            pass

        def make(name, args):
            member = Member()
            made.append(weakref.ref(member))
            return member

        install_module("brindle.errors", RecordingModule(
            "brindle.errors", raising={"BrindleError": KeyError}, make=make))
        try:
            parse_hgvs("nothing")
        except KeyError:
            pass
        assert len(made) == 1
        gc.disable()
        try:
            assert made[0]() is None
        finally:
            gc.enable()
