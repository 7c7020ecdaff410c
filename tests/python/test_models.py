"""The Python model classes on their own: positional construction, immutability, value
equality and hashing, repr and pickling."""

from __future__ import annotations

import copy
import enum
import dataclasses
import inspect
import pickle

import pytest

from brindle import models as m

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
