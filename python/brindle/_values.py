"""Building blocks shared by the model and error classes.

The extension calls a class once per node of a parsed variant, so construction cost
matters; bench/python_construction.py compares the designs. A record class is declared
here in Python, like a dataclass, and sealed by the native module brindle._records: calling
it builds the record natively, without running a Python ``__new__`` or ``__init__``.
Enumerations are StrEnums whose call with a member's text is a native dictionary lookup.

Methods may be added to a record class body, or to ``Record`` for every class, as to any
class; only ``__new__``, ``__init__`` and ``__slots__`` are refused, since a call never
reaches them.
"""

from __future__ import annotations

import enum
from typing import TYPE_CHECKING, Any, ClassVar, dataclass_transform

from brindle import _plain, _records

if TYPE_CHECKING:
    import inspect

__all__ = ["Record", "TextEnum", "field"]


class _FieldDeclaration:
    __slots__ = ("doc",)

    def __init__(self, doc: str) -> None:
        self.doc = doc


def field(*, doc: str) -> Any:
    """Declares a record field with its docstring: ``raw: str = field(doc="...")``."""
    return _FieldDeclaration(doc)


class _RecordType(_records.RecordType):
    """Turns the annotated fields of a record class body into native fields."""

    def __new__(mcls, name: str, bases: tuple[type, ...], namespace: dict[str, Any], **kwargs: Any) -> _RecordType:
        for refused in ("__new__", "__init__", "__slots__"):
            if refused in namespace:
                raise TypeError(f"record class {name} cannot define {refused}: a call never runs it")
        inherited: tuple[str, ...] = ()
        for base in bases:
            inherited = getattr(base, "_fields", inherited)
        own = tuple(
            field_name for field_name, annotation in namespace.get("__annotations__", {}).items()
            if not str(annotation).startswith(("ClassVar", "typing.ClassVar")))
        for index, field_name in enumerate(own, start=len(inherited)):
            declared = namespace.get(field_name)
            if not isinstance(declared, _FieldDeclaration):
                raise TypeError(f"field {name}.{field_name} must be declared as `{field_name}: T = field(doc=...)`")
            namespace[field_name] = _records.Field(index, field_name, declared.doc)
        fields = inherited + own
        namespace["__slots__"] = ()
        namespace["_fields"] = fields
        namespace["__match_args__"] = fields
        cls = super().__new__(mcls, name, bases, namespace, **kwargs)
        _records.seal(cls)
        return cls

    @property
    def __signature__(cls) -> inspect.Signature:
        """The constructor's signature: the fields in order, by position or keyword."""
        import inspect

        kind = inspect.Parameter.POSITIONAL_OR_KEYWORD
        return inspect.Signature([inspect.Parameter(name, kind) for name in cls._fields])  # type: ignore[attr-defined]


@dataclass_transform(frozen_default=True, field_specifiers=(field,))
class Record(_records.RecordBase, metaclass=_RecordType):
    """An immutable value of named fields, built positionally (or by field name).

    Records compare and hash by class and field values: a record never equals a record of
    another class, nor a tuple. Classes without fields have instances that all equal each
    other.
    """

    _fields: ClassVar[tuple[str, ...]]

    def _replace(self, **changes: Any) -> Any:
        """A copy of this record with the given fields changed."""
        return type(self)(**{name: changes.pop(name, getattr(self, name)) for name in self._fields}, **changes)

    __replace__ = _replace

    def to_dict(self) -> dict[str, Any]:
        """This record as plain data: a dict with a "type" key naming its class and one key
        per field, lists for tuples, text for enumeration members, nested records as dicts.
        ``brindle.models.from_dict`` rebuilds the identical record."""
        return _plain.to_dict(self)

    def to_json(self) -> str:
        """``to_dict()`` as compact JSON text on one line; ``brindle.models.from_json`` reads it back."""
        return _plain.to_json(self)


class TextEnum(enum.StrEnum, metaclass=_records.TextEnumType):
    """An enumeration whose members are, and compare equal to, their text."""

    def __repr__(self) -> str:
        return f"{type(self).__name__}.{self.name}"
