"""Many callers at once: threads sharing one list of texts, worker processes started by fork
and by spawn, and every result and error carried across by pickling, all give exactly what
one thread alone gives."""

from __future__ import annotations

import multiprocessing
import pickle
import sys
import threading

import pytest

from brindle import BrindleError, check, parse_hgvs

from test_check import TEST_STRINGS, mutations

# The test strings, each with every one-character deletion and doubling: most fail, at every
# depth of the grammar, and many parse.
TEXTS = [mutated for text in TEST_STRINGS for mutated in [text, *mutations(text)]]
THREADS = 8


def parse_or_error(text: str) -> object:
    """The tree, or the BrindleError raised for the text."""
    try:
        return parse_hgvs(text)
    except BrindleError as error:
        return error


def outcome(result: object) -> tuple:
    """What a caller sees: the repr of a tree, or the class, fields and text of an error."""
    if isinstance(result, BaseException):
        return (type(result), result.args, str(result))
    return (repr(result),)


def outcomes(texts: list[str]) -> list[tuple]:
    return [outcome(parse_or_error(text)) for text in texts]


def parsed_in_child(texts: list[str]) -> tuple[list[object], list[tuple], list[str | None]]:
    """Run in a worker: the results themselves (pickled back), their outcomes, and check's codes."""
    results = [parse_or_error(text) for text in texts]
    return results, [outcome(result) for result in results], check(texts)


@pytest.fixture(scope="module")
def alone() -> tuple[list[tuple], list[str | None]]:
    return outcomes(TEXTS), check(TEXTS)


def test_the_texts_reach_every_kind_of_outcome(alone):
    parsed, codes = alone
    assert len(TEXTS) > 3000
    assert {code for code in codes} >= {None, "invalid.syntax", "unsupported.telomeric_position"}
    assert codes == [None if len(seen) == 1 else seen[1][1] for seen in parsed]


def test_threads_sharing_one_list_agree_with_one_thread(alone):
    start = threading.Barrier(THREADS)
    seen: list[tuple[str, object]] = []

    def parse_all() -> None:
        start.wait()
        seen.append(("parse", outcomes(TEXTS)))

    def check_all() -> None:
        start.wait()
        seen.append(("check", [check(TEXTS[i:i + 1000]) for i in range(0, len(TEXTS), 1000)]))

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-5)  # switch threads often, so the calls interleave finely
    try:
        workers = [threading.Thread(target=parse_all if i % 2 else check_all) for i in range(THREADS)]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
    finally:
        sys.setswitchinterval(interval)

    parsed, codes = alone
    assert len(seen) == THREADS
    for kind, result in seen:
        if kind == "parse":
            assert result == parsed
        else:
            assert [code for chunk in result for code in chunk] == codes


@pytest.mark.parametrize("method", ["fork", "spawn"])
def test_worker_processes_agree_with_one_thread(alone, method):
    if method not in multiprocessing.get_all_start_methods():
        pytest.skip(f"no {method} start method here")
    parsed, codes = alone
    chunks = [TEXTS[i:i + 2000] for i in range(0, len(TEXTS), 2000)]
    with multiprocessing.get_context(method).Pool(2) as pool:
        answers = pool.map(parsed_in_child, chunks)
    results = [result for chunk_results, _, _ in answers for result in chunk_results]
    assert [seen for _, chunk_outcomes, _ in answers for seen in chunk_outcomes] == parsed
    assert [code for _, _, chunk_codes in answers for code in chunk_codes] == codes
    # What came back through the pipe was pickled in the child: it must be what this process makes.
    assert [outcome(result) for result in results] == parsed
    here = [parse_or_error(text) for text in TEXTS]
    assert [result for result in results if not isinstance(result, BaseException)] == [
        result for result in here if not isinstance(result, BaseException)]


def test_every_result_and_error_pickles_and_unpickles_equal():
    for text in TEXTS:
        result = parse_or_error(text)
        for protocol in (0, 2, pickle.HIGHEST_PROTOCOL):
            copy = pickle.loads(pickle.dumps(result, protocol))
            if isinstance(result, BrindleError):
                assert type(copy) is BrindleError and copy.args == result.args, text
                assert str(copy) == str(result) and copy.code == result.code, text
            else:
                assert copy == result and hash(copy) == hash(result) and repr(copy) == repr(result), text
