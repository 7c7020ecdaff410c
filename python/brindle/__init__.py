"""brindle: a fast, exact HGVS variant-description parser.

``parse_hgvs(text)`` returns a ``brindle.models.HgvsVariant`` or raises ``BrindleError``.
``check(texts)`` validates a whole batch without building any tree: for each text, ``None``
when it parses or the code of the error ``parse_hgvs`` would raise.
``repair(text)`` rewrites older forms into the strict syntax and reports each change
(``brindle.realworld``).
The submodules ``brindle.models`` and ``brindle.errors`` are reachable as attributes of the
package without importing them first.
"""

from __future__ import annotations

import importlib
from types import ModuleType

from brindle._brindle import parse_hgvs
from brindle._tools import check
from brindle.errors import BrindleError
from brindle.realworld import Change, Repair, RepairStatus, repair

__version__ = "0.7.0"

__all__ = ["parse_hgvs", "check", "repair", "Repair", "RepairStatus", "Change", "BrindleError", "__version__"]

_SUBMODULES = frozenset({"models", "errors"})


def __getattr__(name: str) -> ModuleType:
    # Imported on first use, so `import brindle` stays light and `brindle.models` needs no parse first.
    if name in _SUBMODULES:
        return importlib.import_module(f"{__name__}.{name}")
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")


def __dir__() -> list[str]:
    return sorted(set(globals()) | _SUBMODULES)
