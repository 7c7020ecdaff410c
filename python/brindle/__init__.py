"""brindle: a fast, exact HGVS variant-description parser.

``parse_hgvs(text)`` returns a ``brindle.models.HgvsVariant`` or raises ``BrindleError``.
``check(texts)`` validates a whole batch without building any tree: for each text, ``None``
when it parses or the code of the error ``parse_hgvs`` would raise.
``canonical(text)`` is ``str(parse_hgvs(text))``, the canonical HGVS text, made natively
without building the tree.
``repair(text)`` rewrites older forms into the strict syntax and reports each change
(``brindle.realworld``); ``lint(variant)`` flags what the grammar accepts but HGVS does not
allow or a reviewer would question; ``diagnose(text)`` says where and why a text fails.
The submodules ``brindle.models`` and ``brindle.errors`` are reachable as attributes of the
package without importing them first.
"""

from __future__ import annotations

import importlib
from typing import TYPE_CHECKING, Any

from brindle._brindle import parse_hgvs
from brindle._tools import canonical, check
from brindle._version import __version__
from brindle.errors import BrindleError

if TYPE_CHECKING:
    from brindle.realworld import Change, Diagnosis, Finding, Hint, Repair, RepairStatus, diagnose, lint, repair

__all__ = [
    "parse_hgvs",
    "check",
    "canonical",
    "repair",
    "Repair",
    "RepairStatus",
    "Change",
    "lint",
    "Finding",
    "diagnose",
    "Diagnosis",
    "Hint",
    "BrindleError",
    "__version__",
]

_SUBMODULES = frozenset({"models", "errors", "realworld"})
# Names of brindle.realworld offered here, imported with it on first use.
_REALWORLD = frozenset(
    {"repair", "Repair", "RepairStatus", "Change", "lint", "Finding", "diagnose", "Diagnosis", "Hint"}
)


def __getattr__(name: str) -> Any:
    # Imported on first use, so `import brindle` stays light and `brindle.models` needs no parse first.
    if name in _SUBMODULES:
        return importlib.import_module(f"{__name__}.{name}")
    if name in _REALWORLD:
        value = globals()[name] = getattr(importlib.import_module(f"{__name__}.realworld"), name)
        return value
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def __dir__() -> list[str]:
    return sorted(set(globals()) | _SUBMODULES | _REALWORLD)
