"""Measures what it costs to construct one immutable, typed model object, for the class
designs the extension could build its objects from. The extension calls a class once per
node of a parsed variant, so this cost is paid many times per parse.

Run with Python 3.12 or later:  python bench/python_construction.py
It prints the time of one construction (three positional arguments, as the extension calls)
and of one enumeration lookup for each design; nothing here asserts a figure. The shipped
design (brindle's native records) and msgspec.Struct are measured when they are importable.

Instructions per construction (steadier than time on a busy machine): run
    valgrind --tool=callgrind python bench/python_construction.py --calls NAME N
for two values of N and divide the difference of the totals by the difference of the Ns.
The constructions run from a C loop (itertools.starmap), which adds about 250 instructions
per call of its own (and each object is released again, which is counted too).
"""

from __future__ import annotations

import dataclasses
import enum
import sys
import timeit
from typing import NamedTuple

# ---- candidate record designs, each with three typed fields ------------------------------


@dataclasses.dataclass(frozen=True, slots=True)
class FrozenDataclass:
    location: object
    reference: str
    alternate: str


class TupleRecord(NamedTuple):
    location: object
    reference: str
    alternate: str


def _same_type_eq(self, other):
    if type(self) is not type(other):
        return NotImplemented
    return tuple.__eq__(self, other)


class TypedTupleRecord(NamedTuple):
    """A tuple-based record whose equality also compares the class."""

    location: object
    reference: str
    alternate: str

    __eq__ = _same_type_eq


class SlottedRecord:
    """A plain slotted class that blocks attribute assignment after construction."""

    __slots__ = ("location", "reference", "alternate")

    def __init__(self, location: object, reference: str, alternate: str) -> None:
        object.__setattr__(self, "location", location)
        object.__setattr__(self, "reference", reference)
        object.__setattr__(self, "alternate", alternate)

    def __setattr__(self, name, value):
        raise AttributeError(f"{type(self).__name__} is immutable")


class SlottedDescriptorRecord:
    """Slotted, with the slot descriptors written directly in __new__."""

    __slots__ = ("location", "reference", "alternate")

    def __new__(cls, location: object, reference: str, alternate: str):
        self = object.__new__(cls)
        _set_location(self, location)
        _set_reference(self, reference)
        _set_alternate(self, alternate)
        return self

    def __setattr__(self, name, value):
        raise AttributeError(f"{type(self).__name__} is immutable")


_set_location = SlottedDescriptorRecord.location.__set__
_set_reference = SlottedDescriptorRecord.reference.__set__
_set_alternate = SlottedDescriptorRecord.alternate.__set__


class MutableSlotted:
    """Not immutable: the floor a plain Python __init__ can reach, for comparison."""

    __slots__ = ("location", "reference", "alternate")

    def __init__(self, location: object, reference: str, alternate: str) -> None:
        self.location = location
        self.reference = reference
        self.alternate = alternate


def _optional_designs() -> list[type]:
    """The shipped record design and msgspec's, when importable, with the same three fields."""
    designs: list[type] = []
    try:
        from brindle._values import Record, field
    except ImportError:
        pass
    else:
        class NativeRecord(Record):
            """brindle's record design."""

            location: object = field(doc="a location")
            reference: str = field(doc="reference letters")
            alternate: str = field(doc="alternate letters")

        designs.append(NativeRecord)
    try:
        import msgspec
    except ImportError:
        pass
    else:
        class MsgspecStruct(msgspec.Struct, frozen=True):
            location: object
            reference: str
            alternate: str

        class MsgspecStructNoGc(msgspec.Struct, frozen=True, gc=False):
            location: object
            reference: str
            alternate: str

        designs += [MsgspecStruct, MsgspecStructNoGc]
    return designs


def _optional_empty_designs() -> list[type]:
    designs: list[type] = []
    try:
        from brindle._values import Record
    except ImportError:
        pass
    else:
        class EmptyNativeRecord(Record):
            """brindle's record design without fields."""

        designs.append(EmptyNativeRecord)
    try:
        import msgspec
    except ImportError:
        pass
    else:
        class EmptyMsgspecStruct(msgspec.Struct, frozen=True):
            pass

        designs.append(EmptyMsgspecStruct)
    return designs


def _optional_enumerations() -> list[type]:
    try:
        from brindle._values import TextEnum
    except ImportError:
        return []

    class NativeTextEnumCertainty(TextEnum):
        CERTAIN = "certain"
        PREDICTED = "predicted"

    return [NativeTextEnumCertainty]


# ---- candidate enumeration designs --------------------------------------------------------


class StrEnumCertainty(enum.StrEnum):
    CERTAIN = "certain"
    PREDICTED = "predicted"


class _FastLookupMeta(enum.EnumType):
    """An enumeration whose call with a member's value is a dictionary lookup."""

    def __call__(cls, value, *args, **kwargs):
        if not args and not kwargs:
            try:
                return cls._value2member_map_[value]
            except (KeyError, TypeError):
                pass
        return super().__call__(value, *args, **kwargs)


class FastStrEnumCertainty(enum.StrEnum, metaclass=_FastLookupMeta):
    CERTAIN = "certain"
    PREDICTED = "predicted"


def _measure(statement, namespace, repeat=7, number=200_000):
    timer = timeit.Timer(statement, globals=namespace)
    best = min(timer.repeat(repeat=repeat, number=number))
    return best / number * 1e9


@dataclasses.dataclass(frozen=True, slots=True)
class EmptyDataclass:
    pass


class EmptyTuple(NamedTuple):
    pass


class EmptySlotted:
    __slots__ = ()


def _designs() -> list[tuple[str, type, tuple[object, ...]]]:
    """Every design by name, with the arguments one construction gets."""
    three = (object(), "A", "C")
    records = [FrozenDataclass, TupleRecord, TypedTupleRecord, SlottedRecord, SlottedDescriptorRecord,
               MutableSlotted, *_optional_designs()]
    empty = [EmptyDataclass, EmptyTuple, EmptySlotted, *_optional_empty_designs()]
    enumerations = [StrEnumCertainty, FastStrEnumCertainty, *_optional_enumerations()]
    return ([("record", cls, three) for cls in records] + [("empty", cls, ()) for cls in empty]
            + [("enumeration", cls, ("predicted",)) for cls in enumerations])


def main() -> None:
    print(f"Python {sys.version.split()[0]}")
    headings = {"record": "record construction, 3 positional arguments (best of 7, ns per call):",
                "empty": "zero-argument construction (ns per call):",
                "enumeration": "enumeration member from its text (ns per call):"}
    for group, cls, args in _designs():
        if group in headings:
            print(headings.pop(group))
        figure = _measure("cls(*args)", {"cls": cls, "args": args})
        print(f"  {cls.__name__:<26}{figure:8.1f}")


def calls(name: str, count: int) -> None:
    """Only `count` constructions of the design `name`, from a C loop, for callgrind."""
    import collections
    import itertools

    for _, cls, args in _designs():
        if cls.__name__ == name:
            collections.deque(itertools.starmap(cls, itertools.repeat(args, count)), maxlen=0)
            return
    sys.exit(f"no design named {name!r}; designs: {', '.join(cls.__name__ for _, cls, _ in _designs())}")


def shipped() -> None:
    """The classes the package ships, and whole parse_hgvs calls, when it is installed."""
    try:
        from brindle import models, parse_hgvs
    except ImportError:
        print("(brindle is not installed: shipped classes and parse times not measured)")
        return
    location = models.KnownLocation(models.NucleotideCoordinate(models.NucleotideAnchor.ABSOLUTE, 1, 0), None)
    print("shipped classes (ns per call):")
    cases = [
        ("NucleotideSubstitution(location, 'A', 'C')", "record, 3 arguments"),
        ("KnownLocation(location, None)", "record, 2 arguments"),
        ("RnaUnknown()", "no fields"),
        ("OutcomeCertainty('predicted')", "enumeration from text"),
    ]
    namespace = {**vars(models), "location": location}
    for statement, label in cases:
        print(f"  {label:<26}{_measure(statement, namespace):8.1f}   {statement}")
    # The same calls with every class replaced by a C-level callable that accepts any
    # positional arguments: what parsing, lookups and the codec cost without the classes.
    import types

    floor = types.ModuleType("brindle.models")
    for name in models.__all__:
        setattr(floor, name, "".format)
    texts = ("NM_004006.2:c.4375C>T", "NC_000023.10(NM_004006.2):c.[76A>C];[83G>C]", "p.(Arg12ProfsTer23)",
             "NC_000001.11:g.123_124ins[A;100_200;NC_000001.11:g.300_400inv]")
    print("parse_hgvs, text to Python objects (ns per call): shipped classes, classes as a no-op")
    for text in texts:
        namespace = {"parse_hgvs": parse_hgvs, "text": text}
        shipped_figure = _measure("parse_hgvs(text)", namespace, number=50_000)
        sys.modules["brindle.models"] = floor
        try:
            floor_figure = _measure("parse_hgvs(text)", namespace, number=50_000)
        finally:
            sys.modules["brindle.models"] = models
        print(f"  {shipped_figure:8.1f} {floor_figure:8.1f}   {text}")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--calls":
        calls(sys.argv[2], int(sys.argv[3]))
    else:
        main()
        shipped()
