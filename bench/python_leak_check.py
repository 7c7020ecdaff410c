"""Shows that parse_hgvs leaks nothing: runs many calls over texts that parse, texts that
do not, and texts whose conversion fails halfway because a model class raises, and prints
the process's memory figures at intervals. Flat figures mean nothing is retained per call.

Run after installing the package:  python bench/python_leak_check.py [CALLS]
(default 1,000,000 calls). Prints RSS (from /proc), the interpreter's allocated block count
and tracemalloc's traced memory; nothing here asserts a figure.
"""

from __future__ import annotations

import gc
import sys
import time
import tracemalloc
import types

import brindle.models
from brindle import BrindleError, parse_hgvs

VALID = [
    "NM_004006.2:c.4375C>T",
    "NC_000023.10(NM_004006.2):c.[76A>C];[83G>C]",
    "NC_000001.11:g.123_124ins[A;100_200;NC_000001.11:g.300_400inv]",
    "NC_000001.11:g.123_128CAG[12]CAA[1]CAG[?]",
    "NC_000001.11:g.(100_150)_(200_250)del",
    "NP_003997.1:p.[Arg12Cys]^[Arg12Ser]",
    "p.(Arg12ProfsTer23)",
    "NM_004006.2:r.[76a>c,77del]",
]
INVALID = [
    "NC_000001.11:g.pter_qterdel",
    "NM_004006.2:c.4375C>T>G",
    "NC_000001.11:g.123|met=",
    "not a variant at all",
]


class Refused(Exception):
    pass


def _refuse(*args):
    raise Refused("constructor refused its arguments")


def _failing_models(class_name: str) -> types.ModuleType:
    """A copy of brindle.models whose class `class_name` raises when called."""
    module = types.ModuleType("brindle.models")
    module.__dict__.update(vars(brindle.models))
    setattr(module, class_name, _refuse)
    return module


# Each failing case fails late, after much of its tree was built.
FAILING = [
    ("NC_000001.11:g.123_124ins[A;100_200;NC_000001.11:g.300_400inv]", _failing_models("CopiedSequence")),
    ("NC_000023.10(NM_004006.2):c.[76A>C];[83G>C]", _failing_models("AlleleVariant")),
    ("NP_003997.1:p.[Arg12Cys]^[Arg12Ser]", _failing_models("AlternativeAlleleForm")),
    ("NM_004006.2:c.4375C>T", _failing_models("HgvsVariant")),
]


def rss_kib() -> int:
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1


def one_round(index: int, real_models: types.ModuleType) -> None:
    kind = index % 3
    if kind == 0:
        parse_hgvs(VALID[index % len(VALID)])
    elif kind == 1:
        try:
            parse_hgvs(INVALID[index % len(INVALID)])
        except BrindleError:
            pass
    else:
        text, models = FAILING[index % len(FAILING)]
        sys.modules["brindle.models"] = models
        try:
            parse_hgvs(text)
        except Refused:
            pass
        finally:
            sys.modules["brindle.models"] = real_models


def main() -> None:
    calls = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    interval = max(calls // 10, 1)
    real_models = sys.modules["brindle.models"]
    for text in VALID:  # every text must parse, or the run measures the error path only
        parse_hgvs(text)

    # Warm up caches (interned names, enum lookups, allocator pools) before the baseline.
    for index in range(3000):
        one_round(index, real_models)
    gc.collect()
    tracemalloc.start()
    print(f"Python {sys.version.split()[0]}, {calls:,} calls: valid, invalid and failing-constructor texts in turn")
    print(f"{'calls':>10} {'RSS KiB':>10} {'blocks':>10} {'traced B':>10} {'peak B':>10} {'s':>7}")
    started = time.perf_counter()
    for index in range(calls):
        if index % interval == 0:
            current, peak = tracemalloc.get_traced_memory()
            print(f"{index:>10,} {rss_kib():>10,} {sys.getallocatedblocks():>10,} {current:>10,} {peak:>10,} "
                  f"{time.perf_counter() - started:>7.1f}", flush=True)
        one_round(index, real_models)
    gc.collect()
    current, peak = tracemalloc.get_traced_memory()
    print(f"{calls:>10,} {rss_kib():>10,} {sys.getallocatedblocks():>10,} {current:>10,} {peak:>10,} "
          f"{time.perf_counter() - started:>7.1f}")
    print(f"garbage-collector objects left uncollectable: {len(gc.garbage)}")


if __name__ == "__main__":
    main()
