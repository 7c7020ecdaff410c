"""Shared helpers: stand-in sibling modules.

The extension imports brindle.models and brindle.errors on every call through the import
system, which hands back whatever sys.modules holds; the fixtures here put stand-ins there.
"""

from __future__ import annotations

import re
import sys
import types
from collections.abc import Callable, Iterable
from pathlib import Path

import pytest

# The version every part of brindle reports, kept in one place: project(brindle VERSION ...).
PROJECT_VERSION = re.findall(r"project\(brindle VERSION ([0-9.]+)",
                             (Path(__file__).parents[2] / "CMakeLists.txt").read_text())[0]


class Node:
    """What a recording stand-in class returns: its class name and the arguments it got."""

    __slots__ = ("name", "args", "__weakref__")

    def __init__(self, name: str, args: tuple) -> None:
        self.name = name
        self.args = args

    def __repr__(self) -> str:
        return f"{self.name}{self.args!r}"


class RecordingModule(types.ModuleType):
    """A stand-in sibling module that answers every class name with a recording class.

    Names in `missing` raise AttributeError; names in `raising` are found but raise the given
    exception (an instance, or a class for a fresh one each time) when called. Every lookup and
    every call is recorded in order.
    """

    def __init__(
        self,
        name: str,
        missing: Iterable[str] = (),
        raising: dict[str, BaseException | type[BaseException]] | None = None,
        make: Callable[[str, tuple], object] = Node,
    ) -> None:
        super().__init__(name)
        self.lookups: list[str] = []
        self.calls: list[str] = []
        self._missing = frozenset(missing)
        self._raising = dict(raising or {})
        self._make = make

    def __getattr__(self, name: str):
        if name.startswith("__"):
            raise AttributeError(name)
        self.lookups.append(name)
        if name in self._missing:
            raise AttributeError(f"stand-in module has no attribute {name!r}")

        def construct(*args):
            self.calls.append(name)
            if name in self._raising:
                raise self._raising[name]
            return self._make(name, args)

        return construct


@pytest.fixture
def install_module(monkeypatch: pytest.MonkeyPatch) -> Callable[[str, object], object]:
    """Puts a stand-in (or None, meaning "cannot be imported") into sys.modules for one test."""

    def install(name: str, module: object) -> object:
        monkeypatch.setitem(sys.modules, name, module)
        return module

    return install
