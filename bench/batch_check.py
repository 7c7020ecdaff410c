"""Finds the batch check (a call that validates many texts and builds no objects) in the brindle
that is importable, so that the benchmarks run on versions with and without it."""

from __future__ import annotations

import importlib
from collections.abc import Callable

# Where the batch check may live, first match wins.
_PLACES = [("brindle", "check"), ("brindle", "check_hgvs"), ("brindle._tools", "check")]


def find_check() -> Callable[[list[str]], object] | None:
    for module_name, name in _PLACES:
        try:
            module = importlib.import_module(module_name)
        except ImportError:
            continue
        found = getattr(module, name, None)
        if callable(found):
            return found
    return None
