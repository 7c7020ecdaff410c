"""python -m brindle: the parsed tree on standard output, errors on standard error."""

from __future__ import annotations

import subprocess
import sys


def run(*texts: str) -> subprocess.CompletedProcess[str]:
    return subprocess.run([sys.executable, "-m", "brindle", *texts], capture_output=True, text=True, timeout=60)


def test_prints_the_tree_indented():
    result = run("NM_004006.2:c.4375C>T")
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[0] == "HgvsVariant"
    assert "  reference: ReferenceSpec" in lines
    assert "      raw: 'NM_004006.2'" in lines
    assert "  coordinate_system: CoordinateSystem.CODING_DNA ('c')" in lines
    assert "  description: NucleotideSubstitution" in lines
    assert "        position: 4375" in lines
    assert "    alternate: 'T'" in lines


def test_failure_prints_code_message_and_fragment_and_exits_non_zero():
    result = run("NC_000001.11:g.pter_qterdel")
    assert result.returncode == 1
    assert result.stdout == ""
    assert "code: unsupported.telomeric_position" in result.stderr
    assert "message: telomeric positions such as pter and qter are not supported yet" in result.stderr
    assert "fragment: pter" in result.stderr


def test_any_failing_text_makes_the_exit_status_non_zero():
    result = run("p.?", "not hgvs")
    assert result.returncode == 1
    assert "code: invalid.syntax" in result.stderr


def test_needs_a_text():
    assert run().returncode == 2
