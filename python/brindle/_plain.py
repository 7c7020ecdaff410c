"""Model objects and errors as plain data, and back.

Plain data is what ``json`` reads and writes: every record becomes a dict with a ``"type"``
key naming its class and one key per field, tuples become lists, enumeration members their
text; str, int, bool and None stay as they are. ``from_dict`` rebuilds the identical object.
"""

from __future__ import annotations

import enum
import json
from typing import Any

from brindle import _records

__all__ = ["to_dict", "from_dict", "to_json", "from_json"]

_RecordBase = _records.RecordBase
_LEAVES = frozenset({str, int, bool, type(None)})
_ERROR_FIELDS = ("kind", "code", "message", "input", "fragment", "parser_version")

# The enumeration each field holds, by field name (a name means one enumeration wherever it
# appears); the enumerations are found on first use, in brindle.models or brindle.errors.
_ENUMERATION_FIELDS = {
    "coordinate_system": "CoordinateSystem",
    "anchor": "NucleotideAnchor",
    "certainty": "OutcomeCertainty",
    "state_certainty": "AlleleStateCertainty",
    "phase": "AllelePhase",
    "terminal": "ProteinExtensionTerminal",
    "kind": "ParseHgvsErrorKind",
}


def _plain(value: Any) -> Any:
    kind = type(value)
    if kind in _LEAVES:
        return value
    if kind is tuple:
        return [_plain(item) for item in value]
    if isinstance(value, enum.Enum):
        return value.value
    if not isinstance(value, _RecordBase):
        raise TypeError(f"{type(value).__name__!r} is not part of a brindle model")
    # A record's __reduce__ hands over all its field values at once.
    data = {"type": kind.__name__}
    for name, item in zip(kind._fields, value.__reduce__()[1], strict=True):
        data[name] = item if type(item) in _LEAVES else _plain(item)
    return data


def to_dict(value: Any) -> dict[str, Any]:
    """A record of brindle.models, or a BrindleError, as a dict of plain data."""
    if isinstance(value, _RecordBase):
        return _plain(value)  # type: ignore[no-any-return]
    from brindle.errors import BrindleError

    if isinstance(value, BrindleError):
        return {"type": "BrindleError", **{name: _plain(getattr(value, name)) for name in _ERROR_FIELDS}}
    raise TypeError(f"expected a brindle.models record or a BrindleError, got {type(value).__name__!r}")


# name -> (class, its fields in constructor order, the enumeration of each field or None)
_CLASSES: dict[str, tuple[type, tuple[str, ...], tuple[Any, ...]]] = {}


def _load_classes() -> None:
    from brindle import errors, models

    def enumerations(fields: tuple[str, ...]) -> tuple[Any, ...]:
        found = [_ENUMERATION_FIELDS.get(field) for field in fields]
        return tuple(None if name is None else getattr(models, name, None) or getattr(errors, name) for name in found)

    for name in models.__all__:
        cls = getattr(models, name)
        if isinstance(cls, type) and issubclass(cls, _RecordBase):
            _CLASSES[name] = (cls, cls._fields, enumerations(cls._fields))  # type: ignore[attr-defined]
    _CLASSES["BrindleError"] = (errors.BrindleError, _ERROR_FIELDS, enumerations(_ERROR_FIELDS))


class _Invalid(ValueError):
    """A fault in plain data, and the path to it, completed on the way out."""

    def __init__(self, message: str) -> None:
        super().__init__(message)
        self.message = message
        self.path: list[str] = []


def _rebuilt(data: Any) -> Any:
    kind = type(data)
    if kind is dict:
        return _record(data)
    if kind is list:
        items = []
        for index, item in enumerate(data):
            try:
                items.append(_rebuilt(item))
            except _Invalid as invalid:
                invalid.path.append(f"[{index}]")
                raise
        return tuple(items)
    if kind in _LEAVES:
        return data
    raise _Invalid(f"{kind.__name__!r} is not plain data of a brindle model")


def _record(data: dict[str, Any]) -> Any:
    name = data.get("type")
    found = _CLASSES.get(name) if type(name) is str else None
    if found is None:
        raise _Invalid(f"'type' must name a class of brindle.models or BrindleError, got {name!r}")
    cls, fields, enumerations = found
    try:
        if len(data) != len(fields) + 1:
            raise KeyError
        values = [data[field] for field in fields]
    except KeyError:
        missing = [field for field in fields if field not in data]
        unknown = sorted(set(data) - {"type", *fields})
        raise _Invalid(f"{name} takes the fields {', '.join(fields) or 'none'}"
                       f" (missing: {missing or 'none'}, unknown: {unknown or 'none'})") from None
    arguments = []
    for field, value, enumeration in zip(fields, values, enumerations, strict=True):
        if type(value) in _LEAVES and enumeration is None:
            arguments.append(value)
            continue
        try:
            if enumeration is None:
                value = _rebuilt(value)
            elif value is not None:
                try:
                    value = enumeration(value)
                except (ValueError, TypeError):
                    raise _Invalid(f"{value!r} is not a {enumeration.__name__}") from None
        except _Invalid as invalid:
            invalid.path.append(f".{field}")
            raise
        arguments.append(value)
    return cls(*arguments)


def from_dict(data: dict[str, Any]) -> Any:
    """The record of brindle.models (or the BrindleError) that `data`, made by ``to_dict``,
    describes.

    Raises ValueError naming the place in `data` that names no class, misses or adds a
    field, holds something other than plain data, or a text that is no member of its
    field's enumeration.
    """
    if not _CLASSES:
        _load_classes()
    if type(data) is not dict:
        raise ValueError(f"data: expected a dict with a 'type' key, got {type(data).__name__!r}")
    try:
        return _record(data)
    except _Invalid as invalid:
        raise ValueError(f"data{''.join(reversed(invalid.path))}: {invalid.message}") from None


def to_json(value: Any) -> str:
    """``to_dict`` of `value` as compact JSON text on one line."""
    return json.dumps(to_dict(value), ensure_ascii=False, separators=(",", ":"))


def from_json(text: str | bytes) -> Any:
    """The record (or BrindleError) that `text`, made by ``to_json``, describes.

    Raises ValueError for text that is not JSON (json.JSONDecodeError) or not such data.
    """
    return from_dict(json.loads(text))
