"""The Python model classes on their own: positional construction, immutability, value
equality and hashing, repr and pickling, and the native machinery under them."""

from __future__ import annotations

import copy
import dataclasses
import enum
import gc
import inspect
import os
import pathlib
import pickle
import subprocess
import sys
import textwrap

import pytest

from brindle import BrindleError, parse_hgvs
from brindle import models as m
from brindle._values import Record

C = m.OutcomeCertainty.CERTAIN
COORDINATE = m.NucleotideCoordinate(m.NucleotideAnchor.ABSOLUTE, 123, 0)
AT = m.KnownLocation(COORDINATE, None)
AA = m.KnownLocation(m.ProteinCoordinate("Arg", 12), None)
REFERENCE = m.ReferenceSpec(m.Accession("NC_000023.10", 10), m.Accession("NM_004006.2", 2))
REPEAT = m.Repeat(m.KnownRepeatUnit("CAG"), m.KnownQuantity(12))
ALLELE = m.Allele((m.NucleotideDeletion(AT),), m.AlleleStateCertainty.CERTAIN)
VARIANT = m.AlleleVariant(ALLELE, ALLELE, m.AllelePhase.TRANS, ())

# One instance of every class, built the way the extension calls it: positionally.
SAMPLES = [
    m.HgvsVariant(REFERENCE, m.CoordinateSystem.GENOMIC, m.NucleotideDeletion(AT)),
    REFERENCE,
    m.Accession("LRG_199t1", None),
    COORDINATE,
    m.NucleotideCoordinate(None, None, None),
    m.ProteinCoordinate("Ter", 110),
    AT,
    m.PossibleRange(COORDINATE, None),
    m.UncertainLocation(m.PossibleRange(COORDINATE, COORDINATE), None),
    m.NucleotideNoChange(AT),
    m.NucleotideSubstitution(AT, "A", "G"),
    m.NucleotideDeletion(AT),
    m.NucleotideDuplication(AT),
    m.NucleotideRepeat(AT, (REPEAT,)),
    m.NucleotideInsertion(AT, (m.LiteralSequence("A"), REPEAT)),
    m.NucleotideInversion(AT),
    m.NucleotideDeletionInsertion(AT, (m.CopiedSequence(REFERENCE, m.CoordinateSystem.GENOMIC, AT, True),)),
    m.LiteralSequence("ACGT"),
    m.CopiedSequence(None, None, AT, False),
    REPEAT,
    m.KnownRepeatUnit("CAG"),
    m.UnknownRepeatUnit(),
    m.KnownQuantity(18446744073709551615),
    m.UncertainQuantity(None, 12),
    m.UnknownQuantity(),
    m.CodingDnaUnknown(),
    m.RnaProduced(m.NucleotideDeletion(AT), m.OutcomeCertainty.PREDICTED),
    m.RnaNoChange(C),
    m.RnaNotProduced(C),
    m.RnaUncertainSplicing(),
    m.RnaUnknown(),
    m.RnaIndeterminate(),
    m.ProteinUnknown(),
    m.ProteinNotProduced(C),
    m.ProteinNoChange(None, C),
    m.ProteinProduced(m.ProteinDeletion(AA), C),
    m.ProteinProducedAlternatives((m.ProteinDeletion(AA), m.ProteinDuplication(AA)), C),
    m.ProteinSubstitution(AA, ("Cys", "Ser")),
    m.ProteinDeletion(AA),
    m.ProteinDuplication(AA),
    m.ProteinRepeat(AA, m.Repeat(None, m.KnownQuantity(3))),
    m.ProteinExtension(AA, m.ProteinExtensionTerminal.N, None, -5),
    m.ProteinFrameshift(AA, "Pro", m.KnownProteinFrameshiftStop(23)),
    m.OmittedProteinFrameshiftStop(),
    m.UnknownProteinFrameshiftStop(),
    m.KnownProteinFrameshiftStop(23),
    m.KnownProteinInsertion(AA, ("Gln", "Ser")),
    m.UnknownProteinInsertion(AA, 1),
    m.TerminatingProteinInsertion(AA, 5),
    m.ProteinDeletionInsertion(AA, ("Trp",)),
    ALLELE,
    VARIANT,
    m.DerivedAlleleForm((m.RnaUnknown(), m.RnaNoChange(C))),
    m.AlternativeAlleleForm((VARIANT, VARIANT)),
]


def test_every_exported_class_has_a_sample():
    sampled = {type(sample).__name__ for sample in SAMPLES}
    enums = {name for name in m.__all__ if issubclass(getattr(m, name), enum.Enum)}
    assert sampled | enums == set(m.__all__)


@pytest.mark.parametrize("sample", SAMPLES, ids=lambda sample: type(sample).__name__)
class TestEveryClass:
    def test_is_immutable(self, sample):
        with pytest.raises((AttributeError, TypeError)):
            sample.some_field = 1
        for field in getattr(type(sample), "_fields", ()):
            with pytest.raises(AttributeError):
                setattr(sample, field, None)

    def test_equal_copies_hash_alike(self, sample):
        twin = type(sample)(*(getattr(sample, name) for name in type(sample)._fields))
        assert twin == sample and not (twin != sample)
        assert hash(twin) == hash(sample)

    def test_pickle_and_copy_round_trip(self, sample):
        for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
            restored = pickle.loads(pickle.dumps(sample, protocol))
            assert restored == sample and type(restored) is type(sample)
        assert copy.deepcopy(sample) == sample
        assert copy.copy(sample) == sample

    def test_repr_names_the_class(self, sample):
        assert repr(sample).startswith(type(sample).__name__ + "(")


def test_equality_respects_the_class():
    assert m.KnownLocation(COORDINATE, None) != m.PossibleRange(COORDINATE, None)
    assert not (m.KnownLocation(COORDINATE, None) == m.PossibleRange(COORDINATE, None))
    assert m.NucleotideDeletion(AT) != m.NucleotideDuplication(AT)
    assert m.NucleotideDeletion(AT) != (AT,)
    assert (AT,) != m.NucleotideDeletion(AT)
    assert m.RnaUnknown() != m.ProteinUnknown()
    assert m.RnaUnknown() == m.RnaUnknown()
    assert len({m.RnaUnknown(), m.RnaUnknown(), m.ProteinUnknown()}) == 2


def test_fields_are_typed_and_named():
    assert m.NucleotideSubstitution._fields == ("location", "reference", "alternate")
    assert set(m.HgvsVariant.__annotations__) == {"reference", "coordinate_system", "description"}
    assert list(inspect.signature(m.AlleleVariant).parameters) == [
        "first_allele", "second_allele", "phase", "unphased_outcomes"]
    sub = m.NucleotideSubstitution(AT, "A", "G")
    assert (sub.location, sub.reference, sub.alternate) == (AT, "A", "G")
    assert not dataclasses.is_dataclass(sub)


def test_readable_repr():
    assert repr(m.Accession("NM_004006.2", 2)) == "Accession(raw='NM_004006.2', version=2)"
    assert repr(m.RnaNoChange(C)) == "RnaNoChange(certainty=OutcomeCertainty.CERTAIN)"


@pytest.mark.parametrize(
    ("enumeration", "texts"),
    [
        (m.CoordinateSystem, ["g", "c", "r", "p"]),
        (m.NucleotideAnchor, ["absolute", "relative_cds_start", "relative_cds_end"]),
        (m.OutcomeCertainty, ["certain", "predicted"]),
        (m.AlleleStateCertainty, ["certain", "uncertain"]),
        (m.AllelePhase, ["trans", "uncertain"]),
        (m.ProteinExtensionTerminal, ["N", "C"]),
    ],
)
def test_enumerations_are_their_texts(enumeration, texts):
    assert [member.value for member in enumeration] == texts
    for text in texts:
        member = enumeration(text)
        assert member == text and hash(member) == hash(text) and isinstance(member, str)
        assert pickle.loads(pickle.dumps(member)) is member
    with pytest.raises(ValueError):
        enumeration("no such text")


# ---- the native record machinery -------------------------------------------------------------


@pytest.mark.parametrize(
    ("args", "kwargs", "message"),
    [
        (("NM_004006.2",), {}, "missing required argument 'version'"),
        (("NM_004006.2", 2, 3), {}, "takes 2 positional arguments but 3 were given"),
        (("NM_004006.2",), {"release": 2}, "unexpected keyword argument 'release'"),
        (("NM_004006.2", 2), {"raw": "NM_1"}, "multiple values for argument 'raw'"),
    ],
)
def test_wrong_arguments_are_a_type_error(args, kwargs, message):
    with pytest.raises(TypeError, match=message):
        m.Accession(*args, **kwargs)


def test_fields_bind_by_position_or_name_alike():
    expected = m.Accession("NM_004006.2", 2)
    assert m.Accession(raw="NM_004006.2", version=2) == expected
    assert m.Accession("NM_004006.2", version=2) == expected
    assert m.Accession(**{"version": 2, "raw": "NM_004006.2"}) == expected
    assert m.Accession.__new__(m.Accession, "NM_004006.2", version=2) == expected
    assert expected._replace(version=3) == m.Accession("NM_004006.2", 3)
    assert copy.replace(expected, raw="NM_1") == m.Accession("NM_1", 2) if hasattr(copy, "replace") else True


def test_fields_cannot_be_changed_by_any_route():
    accession = m.Accession("NM_004006.2", 2)
    for change in (lambda: object.__setattr__(accession, "raw", "x"), lambda: delattr(accession, "raw"),
                   lambda: m.Accession.raw.__set__(accession, "x")):
        with pytest.raises(AttributeError, match="immutable"):
            change()
    with pytest.raises(TypeError):
        m.Accession.raw.__get__(("NM_004006.2", 2))  # a field is read only from a record
    assert accession == m.Accession("NM_004006.2", 2)


def test_match_by_position_and_by_field_name():
    substitution = m.NucleotideSubstitution(AT, "A", "G")
    match substitution:
        case m.NucleotideDeletion(location):
            pytest.fail(f"matched the wrong class at {location}")
        case m.NucleotideSubstitution(m.KnownLocation(m.NucleotideCoordinate(_, position, 0), None), "A", alternate):
            assert (position, alternate) == (123, "G")
        case _:
            pytest.fail("no case matched")
    match m.RnaUnknown():
        case m.RnaUnknown():
            pass
        case _:
            pytest.fail("no case matched")
    assert m.ProteinExtension.__match_args__ == ("location", "terminal", "to", "offset")


def test_every_class_and_field_has_a_docstring_of_its_own():
    docs = []
    for name in m.__all__:
        cls = getattr(m, name)
        assert "__doc__" in vars(cls) and cls.__doc__ and cls.__doc__.strip(), name
        docs.append(cls.__doc__)
        for field in getattr(cls, "_fields", ()):
            doc = getattr(cls, field).__doc__
            assert doc and "Alias for field" not in doc, f"{name}.{field}"
    assert len(set(docs)) == len(docs)


def test_records_are_values_not_sequences():
    accession = m.Accession("NM_004006.2", 2)
    assert not isinstance(accession, tuple)
    with pytest.raises(TypeError):
        len(accession)
    with pytest.raises(TypeError):
        iter(accession)
    assert accession != ("NM_004006.2", 2)
    assert m.KnownLocation(COORDINATE, None) in {m.KnownLocation(COORDINATE, None)}
    assert m.PossibleRange(COORDINATE, None) not in {m.KnownLocation(COORDINATE, None)}


class TestRecordDeclarations:
    def test_a_subclass_keeps_the_fields_and_is_its_own_class(self):
        class Versioned(m.Accession):
            """An accession kept for a test."""

        assert Versioned("NM_1", 1).raw == "NM_1"
        assert Versioned("NM_1", 1) != m.Accession("NM_1", 1)
        assert copy.deepcopy(Versioned("NM_1", 1)) == Versioned("NM_1", 1)
        assert repr(Versioned("NM_1", 1)) == "Versioned(raw='NM_1', version=1)"

    def test_methods_can_be_added_in_the_class_body(self):
        class Named(m.Accession):
            def __str__(self) -> str:
                return self.raw

        assert str(Named("NM_1", 1)) == "NM_1"

    @pytest.mark.parametrize(
        "body",
        [
            {"__annotations__": {"raw": "str"}},
            {"__annotations__": {"raw": "str"}, "raw": "no field() here"},
            {"__init__": lambda self: None},
            {"__new__": lambda cls: None},
            {"__slots__": ("extra",)},
            {"__del__": lambda self: None},
        ],
        ids=["no field", "plain default", "__init__", "__new__", "__slots__", "__del__"],
    )
    def test_a_declaration_that_calls_could_not_honour_is_refused(self, body):
        with pytest.raises(TypeError):
            type(m.Accession)("Broken", (Record,), dict(body))


ENUMERATIONS = [m.CoordinateSystem, m.NucleotideAnchor, m.OutcomeCertainty, m.AlleleStateCertainty, m.AllelePhase,
                m.ProteinExtensionTerminal]


@pytest.mark.parametrize("enumeration", ENUMERATIONS, ids=lambda cls: cls.__name__)
def test_enumeration_refuses_like_a_plain_str_enum(enumeration):
    plain = enum.StrEnum(enumeration.__name__, {member.name: member.value for member in enumeration})
    for value in ["x", [], 1, None, enumeration.__members__]:
        with pytest.raises(ValueError) as ours:
            enumeration(value)
        with pytest.raises(ValueError) as theirs:
            plain(value)
        assert str(ours.value) == str(theirs.value)
    member = next(iter(enumeration))
    assert enumeration(member) is member and enumeration(str(member.value)) is member
    assert enumeration(value=member.value) is member
    assert repr(member) == f"{enumeration.__name__}.{member.name}"


def test_calls_from_the_extension_run_no_python_code():
    texts = ["NC_000023.10(NM_004006.2):c.[76A>C];[83G>C]", "NP_003997.1:p.[Arg12Cys]^[Arg12Ser]",
             "NC_000001.11:g.123_128CAG[12]CAA[1]CAG[?]", "NC_000001.11:g.(100_150)_(200_250)del"]
    for text in texts:  # every class used is already imported
        parse_hgvs(text)
    called = []

    def profile(frame, event, arg):
        if event == "call":
            called.append(frame.f_code.co_qualname)

    sys.setprofile(profile)
    try:
        for text in texts:
            parse_hgvs(text)
        try:
            parse_hgvs("NC_000001.11:g.pter_qterdel")
        except BrindleError:
            pass
        m.OutcomeCertainty("predicted")
        m.Accession("NM_004006.2", 2)
    finally:
        sys.setprofile(None)
    assert called == []


def test_native_paths_leak_nothing():
    value = object()  # its reference count shows any reference kept by mistake
    location = m.KnownLocation(COORDINATE, None)

    def exercise():
        record = m.NucleotideSubstitution(location, value, "G")
        hash(m.NucleotideSubstitution(location, "A", "G"))
        assert record == m.NucleotideSubstitution(location, value, "G") and record != location
        repr(record)
        pickle.loads(pickle.dumps(m.Accession("NM_1", None)))
        m.NucleotideSubstitution(location=location, reference=value, alternate="G")
        m.Accession.__new__(m.Accession, value, version=None)
        for args, kwargs in [((value,), {}), ((value, 1, 2), {}), ((value,), {"other": value}),
                             ((value,), {"raw": value})]:
            try:
                m.Accession(*args, **kwargs)
            except TypeError:
                pass
        try:
            hash(m.Accession([value], None))
        except TypeError:
            pass
        for text in ("predicted", "no such text", value):
            try:
                m.OutcomeCertainty(text)
            except ValueError:
                pass

    exercise()
    gc.collect()
    gc.disable()
    try:
        references = sys.getrefcount(value)
        blocks = sys.getallocatedblocks()
        for _ in range(2000):
            exercise()
        assert sys.getallocatedblocks() - blocks < 200
        assert sys.getrefcount(value) == references
    finally:
        gc.enable()


def test_hash_is_the_same_in_every_process_with_the_same_seed():
    # Spark and multiprocessing place records by hash across processes.
    script = ("from brindle import parse_hgvs; "
              "print(hash(parse_hgvs('NC_000023.10(NM_004006.2):c.[76A>C];[83G>C]')), hash(parse_hgvs('p.?')))")
    environment = {**os.environ, "PYTHONHASHSEED": "7"}
    runs = {subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=environment,
                           timeout=60, check=True).stdout for _ in range(2)}
    assert len(runs) == 1


def test_deeply_nested_records_are_released_without_deep_recursion():
    nested = None
    for _ in range(500_000):
        nested = m.LiteralSequence(nested)
    del nested  # a recursive release this deep would overflow the C stack


def test_type_checker_understands_the_classes(tmp_path):
    mypy = pytest.importorskip("mypy.api")
    package = pathlib.Path(m.__file__).parent.parent
    (tmp_path / "good.py").write_text(textwrap.dedent('''
        from brindle import BrindleError, parse_hgvs
        from brindle.models import Accession, CoordinateSystem, HgvsVariant, KnownLocation, NucleotideCoordinate
        from brindle.models import NucleotideSubstitution, RnaUnknown

        variant: HgvsVariant = parse_hgvs("NM_004006.2:c.4375C>T")
        system: CoordinateSystem = variant.coordinate_system
        accession = Accession("NM_004006.2", version=2)
        version: int | None = accession.version
        match variant.description:
            case NucleotideSubstitution(KnownLocation(NucleotideCoordinate(_, position, _), None), reference, _):
                letters: str = reference
            case RnaUnknown():
                pass
        try:
            parse_hgvs("xyz")
        except BrindleError as error:
            fragment: str | None = error.fragment
    '''))
    (tmp_path / "bad.py").write_text(textwrap.dedent('''
        from brindle.models import Accession

        accession = Accession("NM_004006.2")
        accession.raw = "x"
        number: int = accession.raw
        Accession(1, 2)
    '''))
    options = ["--strict", "--no-incremental", "--cache-dir", str(tmp_path / "cache"), "--python-executable",
               sys.executable]
    environment_path = os.environ.get("MYPYPATH")
    if "site-packages" not in package.parts:  # an installed package is found through the interpreter
        os.environ["MYPYPATH"] = str(package)
    try:
        good, _, good_status = mypy.run([*options, str(tmp_path / "good.py")])
        bad, _, _ = mypy.run([*options, str(tmp_path / "bad.py")])
    finally:
        if environment_path is None:
            os.environ.pop("MYPYPATH", None)
        else:
            os.environ["MYPYPATH"] = environment_path
    assert good_status == 0, good
    for expected in ['Missing positional argument "version"', '"raw" defined in "Accession" is read-only',
                     'has type "str", variable has type "int"', 'Argument 1 to "Accession" has incompatible type']:
        assert expected in bad
