"""The exception raised for a text that is not a supported HGVS description."""

from __future__ import annotations

from typing import TYPE_CHECKING

from brindle import _plain
from brindle._values import TextEnum

__all__ = ["ParseHgvsErrorKind", "BrindleError"]


class ParseHgvsErrorKind(TextEnum):
    """Why a text was rejected."""

    INVALID_SYNTAX = "invalid_syntax"
    UNSUPPORTED_SYNTAX = "unsupported_syntax"
    SEMANTIC_CONSTRAINT = "semantic_constraint"


class BrindleError(ValueError):
    """A text that could not be parsed: its kind, a stable dotted code, a message, the
    trimmed input, the offending fragment for recognised but unsupported syntax (else None)
    and the version of the parser.

    It is a ValueError, so ``except ValueError`` catches it too. Its six fields are its
    ``args``, in that order; constructing one runs no Python code, and it pickles equal.
    """

    if TYPE_CHECKING:

        def __init__(
            self,
            kind: ParseHgvsErrorKind,
            code: str,
            message: str,
            input: str,  # noqa: A002 - the field's name
            fragment: str | None,
            parser_version: str,
        ) -> None: ...

    @property
    def kind(self) -> ParseHgvsErrorKind:
        """Why the text was rejected: invalid syntax, unsupported syntax or a semantic constraint."""
        return self.args[0]  # type: ignore[no-any-return]

    @property
    def code(self) -> str:
        """A stable dotted code naming the failure, such as "invalid.syntax"; match on this."""
        return self.args[1]  # type: ignore[no-any-return]

    @property
    def message(self) -> str:
        """A fixed human-readable description of the failure, without the input."""
        return self.args[2]  # type: ignore[no-any-return]

    @property
    def input(self) -> str:
        """The rejected text, with surrounding white space trimmed."""
        return self.args[3]  # type: ignore[no-any-return]

    @property
    def fragment(self) -> str | None:
        """The part of the input that is recognised but not supported, such as "pter"; else None."""
        return self.args[4]  # type: ignore[no-any-return]

    @property
    def parser_version(self) -> str:
        """The version of the parser that rejected the text."""
        return self.args[5]  # type: ignore[no-any-return]

    def to_dict(self) -> dict[str, object]:
        """This error as plain data: {"type": "BrindleError"} and its six fields by name, the
        kind as its text. ``brindle.models.from_dict`` rebuilds an equal error."""
        return _plain.to_dict(self)

    def to_json(self) -> str:
        """``to_dict()`` as compact JSON text on one line."""
        return _plain.to_json(self)

    def __str__(self) -> str:
        if len(self.args) != 6:
            return super().__str__()
        return f"{self.code}: {self.message}: {self.input!r}"
