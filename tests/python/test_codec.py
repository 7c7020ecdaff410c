"""Parsed variants reaching Python: every model class built with the right arguments, and
the conversion order, errors and releases seen through stand-in models modules."""

from __future__ import annotations

import gc
import pickle
import weakref

import pytest

from brindle import BrindleError, parse_hgvs
from brindle import models as m

from conftest import Node, RecordingModule

ABSOLUTE = m.NucleotideAnchor.ABSOLUTE
CERTAIN = m.OutcomeCertainty.CERTAIN
PREDICTED = m.OutcomeCertainty.PREDICTED
STATE_CERTAIN = m.AlleleStateCertainty.CERTAIN
STATE_UNCERTAIN = m.AlleleStateCertainty.UNCERTAIN
NC = m.ReferenceSpec(m.Accession("NC_000001.11", 11), None)
NM = m.ReferenceSpec(m.Accession("NM_004006.2", 2), None)
NP = m.ReferenceSpec(m.Accession("NP_003997.1", 1), None)


def pos(position, offset=0, anchor=ABSOLUTE):
    return m.NucleotideCoordinate(anchor, position, offset)


def at(start, end=None):
    return m.KnownLocation(start, end)


def span(start, end):
    return at(pos(start), pos(end))


def aa(residue, ordinal, end=None):
    return m.KnownLocation(m.ProteinCoordinate(residue, ordinal), end)


def genomic(description):
    return m.HgvsVariant(NC, m.CoordinateSystem.GENOMIC, description)


def coding(description, reference=NM):
    return m.HgvsVariant(reference, m.CoordinateSystem.CODING_DNA, description)


def rna(description):
    return m.HgvsVariant(NM, m.CoordinateSystem.RNA, description)


def protein(description, reference=NP):
    return m.HgvsVariant(reference, m.CoordinateSystem.PROTEIN, description)


def one_allele(*outcomes, state=STATE_CERTAIN):
    return m.Allele(tuple(outcomes), state)


SUB_76 = m.NucleotideSubstitution(at(pos(76)), "A", "C")
SUB_83 = m.NucleotideSubstitution(at(pos(83)), "G", "C")
ARG12 = aa("Arg", 12)

NUCLEOTIDE_CASES = [
    # The worked example: a coding DNA substitution.
    ("NM_004006.2:c.4375C>T", coding(m.NucleotideSubstitution(at(pos(4375)), "C", "T"))),
    ("NC_000023.10(NM_004006.2):c.4375C>T",
     coding(m.NucleotideSubstitution(at(pos(4375)), "C", "T"),
            m.ReferenceSpec(m.Accession("NC_000023.10", 10), m.Accession("NM_004006.2", 2)))),
    ("LRG_199t1:c.4375C>T",
     coding(m.NucleotideSubstitution(at(pos(4375)), "C", "T"), m.ReferenceSpec(m.Accession("LRG_199t1", None), None))),
    ("NM_004006.2:c.-45+1G>A",
     coding(m.NucleotideSubstitution(at(pos(-45, 1, m.NucleotideAnchor.RELATIVE_CDS_START)), "G", "A"))),
    ("NM_004006.2:c.*67-3del", coding(m.NucleotideDeletion(at(pos(67, -3, m.NucleotideAnchor.RELATIVE_CDS_END))))),
    ("NM_004006.2:c.?", coding(m.CodingDnaUnknown())),
    ("NC_000001.11:g.123=", genomic(m.NucleotideNoChange(at(pos(123))))),
    ("NC_000001.11:g.123_123del", genomic(m.NucleotideDeletion(at(pos(123), pos(123))))),
    ("NC_000001.11:g.123_456dup", genomic(m.NucleotideDuplication(span(123, 456)))),
    ("NC_000001.11:g.123_456inv", genomic(m.NucleotideInversion(span(123, 456)))),
    ("NC_000001.11:g.123delinsAT", genomic(m.NucleotideDeletionInsertion(at(pos(123)), (m.LiteralSequence("AT"),)))),
    ("NC_000001.11:g.123_124ins[A;100_200;NC_000001.11:g.300_400inv]",
     genomic(m.NucleotideInsertion(span(123, 124), (
         m.LiteralSequence("A"),
         m.CopiedSequence(None, None, span(100, 200), False),
         m.CopiedSequence(NC, m.CoordinateSystem.GENOMIC, span(300, 400), True),
     )))),
    ("NC_000001.11:g.123_124ins100_200inv",
     genomic(m.NucleotideInsertion(span(123, 124), (m.CopiedSequence(None, None, span(100, 200), True),)))),
    ("NC_000001.11:g.123_124insCAG[5]",
     genomic(m.NucleotideInsertion(span(123, 124), (m.Repeat(m.KnownRepeatUnit("CAG"), m.KnownQuantity(5)),)))),
    ("NC_000001.11:g.123_124insN[(?_12)]",
     genomic(m.NucleotideInsertion(span(123, 124), (m.Repeat(m.UnknownRepeatUnit(), m.UncertainQuantity(None, 12)),)))),
    ("NC_000001.11:g.123_128CAG[12]CAA[1]CAG[?]",
     genomic(m.NucleotideRepeat(span(123, 128), (
         m.Repeat(m.KnownRepeatUnit("CAG"), m.KnownQuantity(12)),
         m.Repeat(m.KnownRepeatUnit("CAA"), m.KnownQuantity(1)),
         m.Repeat(m.KnownRepeatUnit("CAG"), m.UnknownQuantity()),
     )))),
    ("NC_000001.11:g.123[18446744073709551615]",
     genomic(m.NucleotideRepeat(at(pos(123)), (m.Repeat(None, m.KnownQuantity(18446744073709551615)),)))),
    ("NC_000001.11:g.(100_150)_(200_250)del",
     genomic(m.NucleotideDeletion(m.UncertainLocation(m.PossibleRange(pos(100), pos(150)),
                                                      m.PossibleRange(pos(200), pos(250)))))),
    ("NC_000001.11:g.(100)_(200)del",
     genomic(m.NucleotideDeletion(m.UncertainLocation(m.PossibleRange(pos(100), None),
                                                      m.PossibleRange(pos(200), None))))),
    ("NC_000001.11:g.(?_100)_(200_?)del",
     genomic(m.NucleotideDeletion(m.UncertainLocation(
         m.PossibleRange(m.NucleotideCoordinate(None, None, None), pos(100)),
         m.PossibleRange(pos(200), m.NucleotideCoordinate(None, None, None)))))),
    ("NC_000001.11:g.[123A>G;456del]",
     genomic(m.AlleleVariant(one_allele(m.NucleotideSubstitution(at(pos(123)), "A", "G"),
                                        m.NucleotideDeletion(at(pos(456)))), None, None, ()))),
    ("NC_000001.11:g.[123A>G];[456del](;)789dup",
     genomic(m.AlleleVariant(one_allele(m.NucleotideSubstitution(at(pos(123)), "A", "G")),
                             one_allele(m.NucleotideDeletion(at(pos(456)))), m.AllelePhase.TRANS,
                             (m.NucleotideDuplication(at(pos(789))),)))),
    ("NM_004006.2:c.[76A>C];[83G>C]",
     coding(m.AlleleVariant(one_allele(SUB_76), one_allele(SUB_83), m.AllelePhase.TRANS, ()))),
    ("NM_004006.2:c.76A>C(;)(83G>C)",
     coding(m.AlleleVariant(one_allele(SUB_76), one_allele(SUB_83, state=STATE_UNCERTAIN), m.AllelePhase.UNCERTAIN,
                            ()))),
    ("NM_004006.2:r.76a>c", rna(m.RnaProduced(m.NucleotideSubstitution(at(pos(76)), "a", "c"), CERTAIN))),
    ("NM_004006.2:r.(76a>c)", rna(m.RnaProduced(m.NucleotideSubstitution(at(pos(76)), "a", "c"), PREDICTED))),
    ("NM_004006.2:r.=", rna(m.RnaNoChange(CERTAIN))),
    ("NM_004006.2:r.0?", rna(m.RnaNotProduced(PREDICTED))),
    ("NM_004006.2:r.spl?", rna(m.RnaUncertainSplicing())),
    ("NM_004006.2:r.?", rna(m.RnaUnknown())),
    ("NM_004006.2:r.(?)", rna(m.RnaIndeterminate())),
    ("NM_004006.2:r.[76a>c,77del]",
     rna(m.DerivedAlleleForm((m.RnaProduced(m.NucleotideSubstitution(at(pos(76)), "a", "c"), CERTAIN),
                              m.RnaProduced(m.NucleotideDeletion(at(pos(77))), CERTAIN))))),
]

PROTEIN_CASES = [
    ("p.Arg12Cys", protein(m.ProteinProduced(m.ProteinSubstitution(ARG12, "Cys"), CERTAIN), reference=None)),
    ("NP_003997.1:p.(Arg12Cys^Ser)",
     protein(m.ProteinProduced(m.ProteinSubstitution(ARG12, ("Cys", "Ser")), PREDICTED))),
    ("NP_003997.1:p.?", protein(m.ProteinUnknown())),
    ("NP_003997.1:p.0", protein(m.ProteinNotProduced(CERTAIN))),
    ("NP_003997.1:p.=", protein(m.ProteinNoChange(None, CERTAIN))),
    ("NP_003997.1:p.(Cys188=)", protein(m.ProteinNoChange(aa("Cys", 188), PREDICTED))),
    ("NP_003997.1:p.Lys2del", protein(m.ProteinProduced(m.ProteinDeletion(aa("Lys", 2)), CERTAIN))),
    ("NP_003997.1:p.Lys2_Gly3dup",
     protein(m.ProteinProduced(m.ProteinDuplication(aa("Lys", 2, m.ProteinCoordinate("Gly", 3))), CERTAIN))),
    ("NP_003997.1:p.Gln18[23]",
     protein(m.ProteinProduced(m.ProteinRepeat(aa("Gln", 18), m.Repeat(None, m.KnownQuantity(23))), CERTAIN))),
    ("NP_003997.1:p.Met1ext-5",
     protein(m.ProteinProduced(m.ProteinExtension(aa("Met", 1), m.ProteinExtensionTerminal.N, None, -5), CERTAIN))),
    ("NP_003997.1:p.Ter110GlnextTer17",
     protein(m.ProteinProduced(m.ProteinExtension(aa("Ter", 110), m.ProteinExtensionTerminal.C, "Gln", 17),
                               CERTAIN))),
    ("NP_003997.1:p.*110Glnext*?",
     protein(m.ProteinProduced(m.ProteinExtension(aa("Ter", 110), m.ProteinExtensionTerminal.C, "Gln", None),
                               CERTAIN))),
    ("NP_003997.1:p.Arg12fs",
     protein(m.ProteinProduced(m.ProteinFrameshift(ARG12, None, m.OmittedProteinFrameshiftStop()), CERTAIN))),
    ("NP_003997.1:p.Arg12ProfsTer23",
     protein(m.ProteinProduced(m.ProteinFrameshift(ARG12, "Pro", m.KnownProteinFrameshiftStop(23)), CERTAIN))),
    ("NP_003997.1:p.Arg12Profs*?",
     protein(m.ProteinProduced(m.ProteinFrameshift(ARG12, "Pro", m.UnknownProteinFrameshiftStop()), CERTAIN))),
    ("NP_003997.1:p.Lys2_Gly3insGlnSerLys",
     protein(m.ProteinProduced(m.KnownProteinInsertion(aa("Lys", 2, m.ProteinCoordinate("Gly", 3)),
                                                       ("Gln", "Ser", "Lys")), CERTAIN))),
    ("NP_003997.1:p.Lys2_Gly3insXaa",
     protein(m.ProteinProduced(m.UnknownProteinInsertion(aa("Lys", 2, m.ProteinCoordinate("Gly", 3)), 1), CERTAIN))),
    ("NP_003997.1:p.Lys2_Gly3insTer5",
     protein(m.ProteinProduced(m.TerminatingProteinInsertion(aa("Lys", 2, m.ProteinCoordinate("Gly", 3)), 5),
                               CERTAIN))),
    ("NP_003997.1:p.Cys28delinsTrpVal",
     protein(m.ProteinProduced(m.ProteinDeletionInsertion(aa("Cys", 28), ("Trp", "Val")), CERTAIN))),
    ("NP_003997.1:p.Arg12del^Ser13del",
     protein(m.ProteinProducedAlternatives((m.ProteinDeletion(ARG12), m.ProteinDeletion(aa("Ser", 13))), CERTAIN))),
    ("NP_003997.1:p.[Arg12Cys]^[Arg12Ser]",
     protein(m.AlternativeAlleleForm((
         m.AlleleVariant(one_allele(m.ProteinProduced(m.ProteinSubstitution(ARG12, "Cys"), CERTAIN)), None, None, ()),
         m.AlleleVariant(one_allele(m.ProteinProduced(m.ProteinSubstitution(ARG12, "Ser"), CERTAIN)), None, None, ()),
     )))),
]


@pytest.mark.parametrize(
    ("text", "expected"),
    [pytest.param(text, expected, id=text) for text, expected in NUCLEOTIDE_CASES + PROTEIN_CASES],
)
def test_parsed_variant_reaches_python(text, expected):
    assert parse_hgvs(text) == expected


def test_parsed_trees_pickle_and_hash():
    for text, expected in NUCLEOTIDE_CASES + PROTEIN_CASES:
        parsed = parse_hgvs(text)
        assert pickle.loads(pickle.dumps(parsed)) == parsed
        assert hash(parsed) == hash(expected)


def test_every_model_class_is_reached_by_some_case():
    def classes(value, found):
        found.add(type(value).__name__)
        if isinstance(value, tuple):
            for item in value:
                classes(item, found)
        for name in getattr(type(value), "_fields", ()):
            classes(getattr(value, name), found)
        return found

    reached = set()
    for _, expected in NUCLEOTIDE_CASES + PROTEIN_CASES:
        classes(expected, reached)
    assert set(m.__all__) - reached == set()


# ---- through stand-in models modules ------------------------------------------------------------


def tree(value):
    """A recorded Node tree as nested (name, args...) tuples, for comparing whole trees."""
    if isinstance(value, Node):
        return (value.name, *map(tree, value.args))
    if isinstance(value, tuple):
        return tuple(map(tree, value))
    return value


def test_arguments_order_and_lookups_of_the_worked_example(install_module):
    models = install_module("brindle.models", RecordingModule("brindle.models"))
    result = parse_hgvs("NM_004006.2:c.4375C>T")
    assert tree(result) == (
        "HgvsVariant",
        ("ReferenceSpec", ("Accession", "NM_004006.2", 2), None),
        ("CoordinateSystem", "c"),
        ("NucleotideSubstitution",
         ("KnownLocation", ("NucleotideCoordinate", ("NucleotideAnchor", "absolute"), 4375, 0), None), "C", "T"),
    )
    # Each node's class is looked up once, at its step: a location's end before its class,
    # the ReferenceSpec class before its primary accession.
    assert models.lookups == [
        "ReferenceSpec", "Accession", "CoordinateSystem", "KnownLocation", "NucleotideCoordinate",
        "NucleotideAnchor", "NucleotideSubstitution", "HgvsVariant",
    ]


def test_secondary_accession_is_converted_before_the_reference_class_is_looked_up(install_module):
    install_module("brindle.models", RecordingModule("brindle.models", missing={"ReferenceSpec", "Accession"}))
    with pytest.raises(AttributeError, match="'Accession'"):
        parse_hgvs("NC_000023.10(NM_004006.2):c.4375C>T")
    install_module("brindle.models", RecordingModule("brindle.models", missing={"ReferenceSpec", "Accession"}))
    with pytest.raises(AttributeError, match="'ReferenceSpec'"):
        parse_hgvs("NM_004006.2:c.4375C>T")


def test_classes_are_looked_up_only_when_a_node_needs_them(install_module):
    install_module("brindle.models", RecordingModule("brindle.models", missing={"PossibleRange", "UncertainLocation"}))
    assert tree(parse_hgvs("NC_000001.11:g.123del"))[0] == "HgvsVariant"
    with pytest.raises(AttributeError, match="'PossibleRange'"):
        parse_hgvs("NC_000001.11:g.(100_150)_(200_250)del")


def test_certainty_is_converted_before_the_edit(install_module):
    install_module("brindle.models", RecordingModule("brindle.models", missing={"OutcomeCertainty", "ProteinDeletion"}))
    with pytest.raises(AttributeError, match="'OutcomeCertainty'"):
        parse_hgvs("p.Arg12del")


def test_models_missing_fails_a_valid_text_but_not_a_failing_one(install_module):
    install_module("brindle.models", None)
    with pytest.raises(ModuleNotFoundError):
        parse_hgvs("NM_004006.2:c.4375C>T")
    with pytest.raises(BrindleError):
        parse_hgvs("NM_004006.2:c.4375C>T>")


def test_errors_missing_does_not_affect_a_valid_text(install_module):
    install_module("brindle.errors", None)
    assert parse_hgvs("NM_004006.2:c.4375C>T").coordinate_system == "c"
    with pytest.raises(ModuleNotFoundError):
        parse_hgvs("nothing")


class Tracked:
    """A stand-in model object that counts how many of its kind are alive."""

    live = 0

    def __init__(self, name, args):
        self.name = name
        self.args = args
        Tracked.live += 1

    def __del__(self):
        Tracked.live -= 1


# (text, class name to fail, at what depth of the tree it sits)
FAILING_DEPTHS = [
    pytest.param("NC_000001.11:g.123_124ins[A;100_200;NC_000001.11:g.300_400inv]", "HgvsVariant",
                 id="root"),
    pytest.param("NC_000001.11:g.123_124ins[A;100_200;NC_000001.11:g.300_400inv]", "CopiedSequence",
                 id="list-element"),
    pytest.param("NC_000001.11:g.123_124ins[A;100_200;NC_000001.11:g.300_400inv]", "CoordinateSystem",
                 id="enumeration-inside-item"),
    pytest.param("NC_000001.11:g.[123A>G];[456del](;)789dup", "NucleotideDuplication",
                 id="unphased-outcome"),
    pytest.param("NC_000001.11:g.[123A>G];[456del](;)789dup", "AllelePhase", id="phase"),
    pytest.param("NM_004006.2:c.76A>C(;)(83G>C)", "AlleleStateCertainty", id="state"),
    pytest.param("NP_003997.1:p.[Arg12Cys]^[Arg12Ser]", "ProteinSubstitution", id="alternative"),
    pytest.param("NP_003997.1:p.Arg12ProfsTer23", "KnownProteinFrameshiftStop", id="stop"),
    pytest.param("NM_004006.2:r.[76a>c,77del]", "DerivedAlleleForm", id="derived"),
]


@pytest.mark.parametrize(("text", "failing"), FAILING_DEPTHS)
@pytest.mark.parametrize("how", ["missing", "raising"])
def test_failure_at_any_depth_surfaces_unchanged_and_frees_everything_built(install_module, text, failing, how):
    class Refused(Exception):
        pass

    if how == "missing":
        module = RecordingModule("brindle.models", missing={failing}, make=Tracked)
        expected = AttributeError
    else:
        module = RecordingModule("brindle.models", raising={failing: Refused}, make=Tracked)
        expected = Refused
    install_module("brindle.models", module)

    assert Tracked.live == 0
    gc.disable()  # every object must go by reference counting alone
    try:
        try:
            parse_hgvs(text)
        except expected as error:
            assert failing in str(error) or type(error) is Refused
        else:
            pytest.fail("the conversion did not fail")
        assert module.lookups[-1] == failing
        assert module.calls, "something was built before the failure"
        assert Tracked.live == 0
    finally:
        gc.enable()


def test_successful_conversion_keeps_only_the_returned_tree(install_module):
    install_module("brindle.models", RecordingModule("brindle.models", make=Tracked))
    gc.disable()
    try:
        result = parse_hgvs("NC_000023.10(NM_004006.2):c.[76A>C];[83G>C]")
        alive = Tracked.live
        assert alive > 10
        ref = weakref.ref(result)
        del result
        assert ref() is None and Tracked.live == 0
    finally:
        gc.enable()
