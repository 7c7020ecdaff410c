from collections.abc import Iterable

def check(texts: Iterable[str], /) -> list[str | None]:
    """For each text, None when it parses, or else the code of the error that parse_hgvs
    would raise (for example "invalid.syntax"). Builds no model objects and runs the parser
    without the global interpreter lock.

    Raises TypeError naming the index of an item that is not a str, UnicodeEncodeError (with
    a note naming the index) for a str holding a lone surrogate, and MemoryError when memory
    runs out; an error raised by the iterable itself passes through unchanged.
    """

_ChangeTuple = tuple[str, int, int, str, str, str]

def repair(text: str, /) -> tuple[str, str, tuple[_ChangeTuple, ...], tuple[_ChangeTuple, ...]]:
    """(status, text, changes, refusals) of brindle.realworld.repair, with each change as
    (code, start, end, original, replacement, message) and str indices into `text`."""

def canonical(text: str, /) -> str:
    """The canonical HGVS text of the description `text`: str(parse_hgvs(text)), without
    building the model objects. Raises the BrindleError parse_hgvs raises when `text` does
    not parse, and TypeError when it is not a str."""

def diagnose(text: str, /) -> tuple[int, tuple[str, ...], str, str | None, str | None] | None:
    """(offset, expected, error_code, hint_code, hint_message) of brindle.realworld.diagnose, or
    None when `text` parses; the offset is a str index into `text`."""
