"""Building blocks shared by the model and error classes.

The extension calls a class once per node of a parsed variant, so construction cost
matters; bench/python_construction.py compares the designs. Records are named tuples (a
C-level tuple under a one-line Python constructor); classes without fields are empty
slotted classes constructed without any Python code; enumerations are StrEnums whose call
with a member's text is a single dictionary lookup.
"""

from __future__ import annotations

import enum
from typing import Any


class _TextLookupEnumType(enum.EnumType):
    """Enumeration metaclass: ``Cls(text)`` finds the member by its text in one lookup."""

    def __call__(cls, value: Any, *args: Any, **kwargs: Any) -> Any:
        if not args and not kwargs:
            try:
                return cls._value2member_map_[value]
            except (KeyError, TypeError):
                pass
        return super().__call__(value, *args, **kwargs)


class TextEnum(enum.StrEnum, metaclass=_TextLookupEnumType):
    """An enumeration whose members are, and compare equal to, their text."""

    def __repr__(self) -> str:
        return f"{type(self).__name__}.{self.name}"


def _record_eq(self: tuple[object, ...], other: object) -> bool:
    # A record equals only a record of the same class: KnownLocation(a, None) is not
    # PossibleRange(a, None), nor the plain tuple (a, None).
    return type(self) is type(other) and tuple.__eq__(self, other)


def _record_ne(self: tuple[object, ...], other: object) -> bool:
    return not _record_eq(self, other)


def value_record(cls: type) -> type:
    """Makes a NamedTuple class compare by class and value (hash stays the tuple's)."""
    cls.__eq__ = _record_eq  # type: ignore[method-assign,assignment]
    cls.__ne__ = _record_ne  # type: ignore[method-assign,assignment]
    cls.__hash__ = tuple.__hash__  # type: ignore[method-assign,assignment]
    return cls


class Marker:
    """A value without fields: all instances of one class are equal."""

    __slots__ = ()

    def __eq__(self, other: object) -> bool:
        return type(self) is type(other)

    def __ne__(self, other: object) -> bool:
        return type(self) is not type(other)

    def __hash__(self) -> int:
        return hash(type(self).__qualname__)

    def __repr__(self) -> str:
        return f"{type(self).__name__}()"

    def __reduce__(self) -> tuple[type, tuple[()]]:
        return (type(self), ())
