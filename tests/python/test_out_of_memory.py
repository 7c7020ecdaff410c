"""Running out of memory raises MemoryError, an ordinary exception the process survives, and
a MemoryError raised by a class of the sibling modules passes through unchanged."""

from __future__ import annotations

import subprocess
import sys

import pytest

from brindle import parse_hgvs

from conftest import RecordingModule

# Runs in a child whose address space is capped a little above what it already uses, so that
# the parse of a 10 MB item list cannot get the memory it needs.
CHILD = r"""
import resource
import sys

if any(name in open("/proc/self/maps").read() for name in ("libasan", "libclang_rt.asan", "libtsan")):
    print("sanitizer")  # the sanitizers reserve far more address space than any cap allows
    sys.exit(0)

import brindle.errors
import brindle.models
from brindle import check, parse_hgvs

text = "NC_000001.11:g.1_2ins[" + ";".join(["A"] * 5_000_000) + "]"
in_use = next(int(line.split()[1]) * 1024 for line in open("/proc/self/status") if line.startswith("VmSize:"))
resource.setrlimit(resource.RLIMIT_AS, (in_use + 64 * 1024 * 1024, resource.RLIM_INFINITY))

for name, call in [("parse_hgvs", lambda: parse_hgvs(text)), ("check", lambda: check([text]))]:
    try:
        outcome = repr(call())
    except Exception as error:  # MemoryError is an Exception: no BaseException handler needed
        outcome = type(error).__name__
    print(name, outcome, flush=True)
"""


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="caps the address space through /proc and RLIMIT_AS")
def test_out_of_memory_raises_memory_error_and_the_process_survives():
    child = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True, timeout=300, check=False)
    if child.stdout.strip() == "sanitizer":
        pytest.skip("an address-space cap cannot be combined with the sanitizers")
    assert child.returncode == 0, child.stderr
    lines = child.stdout.splitlines()
    assert lines[0] == "parse_hgvs MemoryError"
    # The check builds no tree; it either fits or runs out the same way.
    assert lines[1] in ("check MemoryError", "check [None]")


@pytest.mark.parametrize(
    ("module", "failing", "text"),
    [
        ("brindle.models", "HgvsVariant", "NM_004006.2:c.4375C>T"),
        ("brindle.models", "LiteralSequence", "NC_000001.11:g.123_124ins[A;100_200]"),
        ("brindle.errors", "ParseHgvsErrorKind", "nothing"),
        ("brindle.errors", "BrindleError", "nothing"),
    ],
)
def test_memory_error_of_a_class_passes_through_unchanged(install_module, module, failing, text):
    failure = MemoryError("from the class")
    install_module(module, RecordingModule(module, raising={failing: failure}))
    with pytest.raises(MemoryError) as raised:
        parse_hgvs(text)
    assert raised.value is failure
