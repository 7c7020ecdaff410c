"""The exception raised for a text that is not a supported HGVS description."""

from __future__ import annotations

from brindle._values import TextEnum

__all__ = ["ParseHgvsErrorKind", "BrindleError"]


class ParseHgvsErrorKind(TextEnum):
    """Why a text was rejected."""

    INVALID_SYNTAX = "invalid_syntax"
    UNSUPPORTED_SYNTAX = "unsupported_syntax"
    SEMANTIC_CONSTRAINT = "semantic_constraint"


class BrindleError(Exception):
    """A text that could not be parsed: its kind, a stable dotted code, a message, the
    trimmed input, the offending fragment for recognised but unsupported syntax (else None)
    and the version of the parser."""

    kind: ParseHgvsErrorKind
    code: str
    message: str
    input: str
    fragment: str | None
    parser_version: str

    def __init__(
        self,
        kind: ParseHgvsErrorKind,
        code: str,
        message: str,
        input: str,  # noqa: A002 - the field's name
        fragment: str | None,
        parser_version: str,
    ) -> None:
        super().__init__(kind, code, message, input, fragment, parser_version)
        self.kind = kind
        self.code = code
        self.message = message
        self.input = input
        self.fragment = fragment
        self.parser_version = parser_version

    def __str__(self) -> str:
        return f"{self.code}: {self.message}"
