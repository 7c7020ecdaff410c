"""Command line: ``python -m brindle TEXT [TEXT ...]``.

Prints the parsed tree of each description, one field per line and indented by depth. A
text that does not parse prints its error code, message and fragment on standard error, and
the exit status is 1 when any text failed.
"""

from __future__ import annotations

import argparse
import enum
import sys
from collections.abc import Iterator

from brindle import BrindleError, __version__, parse_hgvs

_INDENT = "  "


def _is_record(value: object) -> bool:
    return isinstance(value, tuple) and hasattr(type(value), "_fields")


def render(value: object, depth: int = 0) -> Iterator[str]:
    """Lines showing `value`: a record's class, then each field indented below it."""
    yield from _render_lines(value, depth, prefix="")


def _render_lines(value: object, depth: int, prefix: str) -> Iterator[str]:
    pad = _INDENT * depth
    if _is_record(value):
        yield f"{pad}{prefix}{type(value).__name__}"
        for name in type(value)._fields:  # type: ignore[attr-defined]
            yield from _render_lines(getattr(value, name), depth + 1, f"{name}: ")
    elif isinstance(value, tuple):
        if not value:
            yield f"{pad}{prefix}()"
            return
        yield f"{pad}{prefix}tuple of {len(value)}"
        for index, item in enumerate(value):
            yield from _render_lines(item, depth + 1, f"[{index}] ")
    elif isinstance(value, enum.Enum):
        yield f"{pad}{prefix}{type(value).__name__}.{value.name} ({value.value!r})"
    else:
        yield f"{pad}{prefix}{value!r}"


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(
        prog="python -m brindle",
        description="Parse HGVS variant descriptions and print their structure.",
    )
    parser.add_argument("texts", nargs="+", metavar="TEXT", help="an HGVS description, such as NM_004006.2:c.4375C>T")
    parser.add_argument("--version", action="version", version=f"brindle {__version__}")
    arguments = parser.parse_args(argv)

    failed = False
    for index, text in enumerate(arguments.texts):
        if index:
            print()
        try:
            variant = parse_hgvs(text)
        except BrindleError as error:
            failed = True
            print(f"error: {text!r}", file=sys.stderr)
            print(f"{_INDENT}code: {error.code}", file=sys.stderr)
            print(f"{_INDENT}message: {error.message}", file=sys.stderr)
            print(f"{_INDENT}fragment: {error.fragment if error.fragment is not None else '(none)'}", file=sys.stderr)
            continue
        for line in render(variant):
            print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
