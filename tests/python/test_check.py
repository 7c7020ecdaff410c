"""The batch check: for each text None or the error code, exactly as parse_hgvs decides;
bad items named by index; the interpreter lock released while the parser runs; nothing kept."""

from __future__ import annotations

import sys
import threading
import time

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import brindle
from brindle import BrindleError, _tools, check, parse_hgvs

from test_codec import NUCLEOTIDE_CASES, PROTEIN_CASES
from test_errors import FAILURES
from test_properties import any_text, well_formed

# Items per native round in the extension: cases straddle it.
CHUNK = 4096


def expected(text: str) -> str | None:
    try:
        parse_hgvs(text)
    except BrindleError as error:
        return error.code
    return None


def mutations(text: str) -> list[str]:
    """The text with each character dropped, and with each character doubled."""
    return [text[:i] + text[i + 1:] for i in range(len(text))] + [text[:i] + text[i] + text[i:] for i in range(len(text))]


TEST_STRINGS = [text for text, _ in NUCLEOTIDE_CASES + PROTEIN_CASES] + [failure[0] for failure in FAILURES]


def test_agrees_with_parse_hgvs_on_every_test_string_and_its_mutations():
    texts = TEST_STRINGS + [mutated for text in TEST_STRINGS for mutated in mutations(text)]
    results = check(texts)
    assert results == [expected(text) for text in texts]
    assert None in results and "invalid.syntax" in results and "unsupported.telomeric_position" in results


@settings(max_examples=150, deadline=None)
@given(st.lists(st.one_of(any_text, well_formed), max_size=20))
def test_agrees_with_parse_hgvs_on_generated_batches(texts):
    assert check(texts) == [expected(text) for text in texts]


def test_is_exported_from_the_package_and_kept_out_of_brindle_extension():
    assert brindle.check is _tools.check
    assert "check" in brindle.__all__
    assert _tools.check.__text_signature__ == "(texts, /)"
    assert "parse_hgvs" in _tools.check.__doc__


@pytest.mark.parametrize(
    "make",
    [list, tuple, iter, lambda texts: (text for text in texts)],
    ids=["list", "tuple", "iterator", "generator"],
)
def test_takes_any_iterable_across_chunk_boundaries(make):
    pattern = ["NM_004006.2:c.4375C>T", "xyz", "NC_000001.11:g.pterdel"]
    texts = [pattern[i % 3] + " " * (i % 7) for i in range(2 * CHUNK + 5)]
    results = check(make(texts))
    assert type(results) is list
    assert results == [expected(text) for text in texts]


def test_empty_batch_and_str_subclass():
    class Text(str):
        pass

    assert check([]) == []
    assert check([Text("NM_004006.2:c.4375C>T"), Text("nothing")]) == [None, "invalid.syntax"]


def test_each_code_is_one_shared_str():
    results = check(["xyz", "abc", "NC_000001.11:g.pterdel", "NC_000001.11:g.qterdel"] * 3)
    assert all(type(code) is str for code in results)
    assert all(code is results[0] for code in results[0::4] + results[1::4])
    assert all(code is results[2] for code in results[2::4] + results[3::4])


BAD_ITEMS = [
    # items, index of the bad item, exception, message
    ([5], 0, TypeError, "'int' object at index 0 is not an instance of 'str'"),
    (["NM_004006.2:c.4375C>T", None], 1, TypeError, "'NoneType' object at index 1 is not an instance of 'str'"),
    (["x"] * (CHUNK + 3) + [b"NM_004006.2:c.4375C>T"], CHUNK + 3, TypeError,
     f"'bytes' object at index {CHUNK + 3} is not an instance of 'str'"),
    (["x", "NM_004006.2:c.\udc80"], 1, UnicodeEncodeError, "surrogates not allowed"),
]


@pytest.mark.parametrize(("items", "index", "exception", "message"), BAD_ITEMS,
                         ids=["int-first", "none", "bytes-after-a-chunk", "lone-surrogate"])
def test_bad_item_is_named_by_its_index_and_nothing_is_kept(items, index, exception, message):
    before = [sys.getrefcount(item) for item in items]
    with pytest.raises(exception, match=message) as raised:
        check(items)
    if exception is UnicodeEncodeError:
        assert raised.value.__notes__ == [f"while processing the item at index {index}"]
    del raised
    assert [sys.getrefcount(item) for item in items] == before


def test_errors_of_the_iterable_itself_pass_through_unchanged():
    failure = RuntimeError("broken source")

    def texts():
        yield from ["NM_004006.2:c.4375C>T"] * (CHUNK + 1)
        raise failure

    with pytest.raises(RuntimeError) as raised:
        check(texts())
    assert raised.value is failure
    with pytest.raises(TypeError, match="'int' object is not iterable"):
        check(5)
    with pytest.raises(TypeError):
        check()  # type: ignore[call-arg]


def test_keeps_no_reference_and_no_memory_per_call():
    texts = [f"NM_004006.2:c.{i}C>T" for i in range(CHUNK + 100)] + [f"bad {i}" for i in range(100)]
    before = [sys.getrefcount(text) for text in texts]
    codes = check(texts)
    assert sys.getrefcount(codes) == 2
    assert [sys.getrefcount(text) for text in texts] == before
    del codes

    for _ in range(3):
        check(texts)  # warm up every cache
    blocks = sys.getallocatedblocks()
    for _ in range(20):
        check(iter(texts))
    assert sys.getallocatedblocks() - blocks < 50


def test_releases_the_interpreter_lock_while_the_parser_runs():
    texts = ["NC_000023.10(NM_004006.2):c.[76A>C];[83G>C]", "NP_003997.1:p.(Arg12Cys)", "nothing"] * 40_000
    ticks: list[float] = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.perf_counter())

    worker = threading.Thread(target=tick)
    worker.start()
    try:
        while not ticks:
            time.sleep(0.001)
        start = time.perf_counter()
        check(texts)
        end = time.perf_counter()
    finally:
        stop.set()
        worker.join()
    during = sum(start < t < end for t in ticks)
    assert during > 100, f"the other thread ran {during} times during {end - start:.3f} s"

