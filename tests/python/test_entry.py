"""The extension module and its parse_hgvs entry: module contents, argument binding and
the errors of the argument itself."""

from __future__ import annotations

import inspect
import subprocess
import sys
from importlib import metadata

import pytest

import brindle
from brindle import _brindle
from brindle.errors import BrindleError

from conftest import PROJECT_VERSION


class TestModule:
    def test_holds_only_the_function_and_its_export_list(self):
        own = {name for name in vars(_brindle) if name not in {"__doc__", "__file__", "__loader__", "__name__",
                                                                "__package__", "__spec__"}}
        assert own == {"parse_hgvs", "__all__"}
        assert _brindle.__all__ == ["parse_hgvs"]

    def test_function_belongs_to_the_module_under_its_import_name(self):
        assert _brindle.__name__ == "brindle._brindle"
        assert _brindle.parse_hgvs.__module__ == _brindle.__name__
        assert _brindle.parse_hgvs.__name__ == "parse_hgvs"

    def test_signature_is_one_parameter_input(self):
        signature = inspect.signature(_brindle.parse_hgvs)
        assert list(signature.parameters) == ["input"]
        assert signature.parameters["input"].kind is inspect.Parameter.POSITIONAL_OR_KEYWORD
        assert _brindle.parse_hgvs.__text_signature__ == "(input)"

    def test_submodules_are_attributes_of_the_package_without_a_parse(self):
        script = ("import sys, brindle; assert 'brindle.models' not in sys.modules; "
                  "print(brindle.models.HgvsVariant.__name__, brindle.errors.BrindleError.__name__, "
                  "'models' in dir(brindle))")
        result = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
        assert result.stdout.split() == ["HgvsVariant", "BrindleError", "True"], result.stderr
        with pytest.raises(AttributeError, match="no attribute 'modles'"):
            brindle.modles  # noqa: B018

    def test_package_reexports_the_function(self):
        assert brindle.parse_hgvs is _brindle.parse_hgvs
        assert set(brindle.__all__) >= {"parse_hgvs", "BrindleError"}

    def test_version_is_the_project_version(self):
        assert brindle.__version__ == PROJECT_VERSION
        try:
            assert metadata.version("brindle") == PROJECT_VERSION
        except metadata.PackageNotFoundError:
            pytest.skip("brindle is used in place, not installed: no package metadata to compare")


ARGUMENT_ERRORS = [
    pytest.param((), {}, "parse_hgvs() missing 1 required positional argument: 'input'", id="none"),
    pytest.param(("a", "b"), {}, "parse_hgvs() takes 1 positional arguments but 2 were given", id="two"),
    pytest.param(("a", "b", "c"), {}, "parse_hgvs() takes 1 positional arguments but 3 were given", id="three"),
    pytest.param(("a",), {"input": "b"}, "parse_hgvs() got multiple values for argument 'input'", id="both"),
    pytest.param((), {"text": "a"}, "parse_hgvs() got an unexpected keyword argument 'text'", id="wrong-name"),
    pytest.param(("a",), {"text": "b"}, "parse_hgvs() got an unexpected keyword argument 'text'",
                 id="positional-and-wrong-name"),
    pytest.param((), {"input": "a", "extra": 1}, "parse_hgvs() got an unexpected keyword argument 'extra'",
                 id="second-keyword"),
    pytest.param((), {"Input": "a"}, "parse_hgvs() got an unexpected keyword argument 'Input'", id="case"),
]


@pytest.mark.parametrize(("args", "kwargs", "message"), ARGUMENT_ERRORS)
def test_argument_binding_errors(args, kwargs, message):
    with pytest.raises(TypeError) as raised:
        _brindle.parse_hgvs(*args, **kwargs)
    assert str(raised.value) == message
    assert not getattr(raised.value, "__notes__", None)


@pytest.mark.parametrize(
    ("argument", "message"),
    [
        (5, "'int' object is not an instance of 'str'"),
        (b"NM_004006.2:c.4375C>T", "'bytes' object is not an instance of 'str'"),
        (["x"], "'list' object is not an instance of 'str'"),
        (None, "'None' is not an instance of 'str'"),
    ],
)
def test_non_str_argument_is_a_type_error_with_a_note(argument, message):
    with pytest.raises(TypeError) as raised:
        _brindle.parse_hgvs(argument)
    assert str(raised.value) == message
    assert raised.value.__notes__ == ["while processing 'input'"]


def test_str_without_utf8_form_raises_the_encode_error_with_a_note():
    with pytest.raises(UnicodeEncodeError) as raised:
        _brindle.parse_hgvs("NM_004006.2:c.\udc80")
    assert raised.value.__notes__ == ["while processing 'input'"]


def test_keyword_input_behaves_like_positional():
    with pytest.raises(BrindleError) as by_position:
        _brindle.parse_hgvs("  xyz  ")
    with pytest.raises(BrindleError) as by_keyword:
        _brindle.parse_hgvs(input="  xyz  ")
    assert by_position.value.args == by_keyword.value.args


def test_str_subclass_is_accepted_like_str():
    class Text(str):
        pass

    with pytest.raises(BrindleError) as raised:
        _brindle.parse_hgvs(Text("NC_000001.11:g.pter_qterdel"))
    assert raised.value.code == "unsupported.telomeric_position"
    assert type(raised.value.input) is str
