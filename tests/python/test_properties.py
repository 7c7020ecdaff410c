"""Properties that hold for every text: parse_hgvs returns a variant or raises BrindleError,
well-formed descriptions parse, white space around a text changes nothing, and a parsed
tree survives pickling."""

from __future__ import annotations

import pickle

from hypothesis import given, settings
from hypothesis import strategies as st

from brindle import BrindleError, parse_hgvs
from brindle.models import HgvsVariant

# The Unicode White_Space set that is trimmed from both ends of a text.
WHITE_SPACE = "\t\n\v\f\r \x85\xa0\u1680" + "".join(map(chr, range(0x2000, 0x200B))) + "\u2028\u2029\u202f\u205f\u3000"

# Pieces HGVS descriptions are made of, so that generated texts often parse, and often
# almost parse.
PIECES = [
    "NM_004006.2", "NC_000023.10(NM_004006.2)", "NP_003997.1", ":", "g.", "c.", "r.", "p.", "o.",
    "1", "76", "123", "-14", "*5", "+1", "-2", "?", "_", "(", ")", "[", "]", ";", "(;)", ",", "^", "=",
    "A", "C", "G", "T", "a", "c", "u", ">", "del", "dup", "ins", "inv", "delins", "CAG", "N", "[12]",
    "[(10_12)]", "[?]", "0", "0?", "spl", "Arg", "Cys", "Ter", "*", "Met", "fs", "ext", "Xaa", "pter", "|", "::",
]

descriptions = st.lists(st.sampled_from(PIECES), max_size=12).map("".join)
any_text = st.one_of(descriptions, st.text(max_size=40))

# Well-formed descriptions, built from the notation's own parts.
accessions = st.from_regex(r"N[CMR]_[0-9]{6}\.[0-9]{1,2}", fullmatch=True)
numbers = st.integers(min_value=1, max_value=2_147_483_647).map(str)
offsets = st.one_of(st.just(""), st.tuples(st.sampled_from("+-"), numbers).map("".join))
positions = st.tuples(st.sampled_from(["", "-", "*"]), numbers, offsets).map("".join)
locations = st.one_of(positions, st.tuples(positions, positions).map("_".join))
bases = st.text(alphabet="ACGTacgtN", min_size=1, max_size=5)
nucleotide_kinds = st.one_of(
    st.sampled_from(["del", "dup", "inv", "="]),
    st.tuples(bases, bases).map(">".join),
    bases.map("ins".__add__),
    bases.map("delins".__add__),
    st.tuples(st.sampled_from(["CAG", "A", "GGC"]), numbers).map(
        lambda unit_count: f"{unit_count[0]}[{unit_count[1]}]"),
)
nucleotide_edits = st.tuples(locations, nucleotide_kinds).map("".join)
nucleotide_descriptions = st.tuples(
    accessions,
    st.sampled_from(["g", "c"]),
    st.one_of(nucleotide_edits,
              st.lists(nucleotide_edits, min_size=1, max_size=4).map(lambda e: "[" + ";".join(e) + "]")),
).map(lambda parts: f"{parts[0]}:{parts[1]}.{parts[2]}")
residues = st.sampled_from(["Arg", "Cys", "Ser", "Gly", "Met", "Trp", "R", "C"])
protein_positions = st.tuples(residues, numbers).map("".join)
protein_kinds = st.one_of(
    residues, st.sampled_from(["del", "dup", "fs", "[12]"]), residues.map(lambda r: f"{r}fsTer23"))
protein_descriptions = st.tuples(
    st.sampled_from(["", "NP_003997.1:"]), st.sampled_from(["{}", "({})"]), protein_positions, protein_kinds
).map(lambda parts: parts[0] + "p." + parts[1].format(parts[2] + parts[3]))
well_formed = st.one_of(nucleotide_descriptions, protein_descriptions)


def outcome(text: str) -> HgvsVariant | tuple[str, str | None, str]:
    try:
        return parse_hgvs(text)
    except BrindleError as error:
        return (error.code, error.fragment, error.input)


@settings(max_examples=3000, deadline=None)
@given(any_text)
def test_every_text_gives_a_variant_or_a_brindle_error(text: str) -> None:
    result = outcome(text)
    if isinstance(result, HgvsVariant):
        assert pickle.loads(pickle.dumps(result)) == result
    else:
        code, _fragment, reported_input = result
        assert code == "invalid.syntax" or code.startswith("unsupported.")
        assert reported_input == text.strip(WHITE_SPACE)


@settings(max_examples=2000, deadline=None)
@given(well_formed)
def test_well_formed_descriptions_parse_and_survive_pickling(text: str) -> None:
    variant = parse_hgvs(text)
    prefix = text.split(":")[-1][0]
    assert variant.coordinate_system == prefix
    assert pickle.loads(pickle.dumps(variant)) == variant
    assert hash(pickle.loads(pickle.dumps(variant))) == hash(variant)


@settings(max_examples=1000, deadline=None)
@given(st.one_of(descriptions, well_formed),
       st.text(alphabet=WHITE_SPACE, max_size=3), st.text(alphabet=WHITE_SPACE, max_size=3))
def test_surrounding_white_space_changes_nothing(text: str, before: str, after: str) -> None:
    assert outcome(before + text + after) == outcome(text.strip(WHITE_SPACE))
