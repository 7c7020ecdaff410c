"""The brindle command, run as a real process: inputs, formats, --check, --jobs, and the ways a
run can go wrong (bad bytes, a closed pipe, a usage error)."""

from __future__ import annotations

import importlib.util
import json
import os
import pty
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import brindle

COMMAND = [sys.executable, "-m", "brindle"]

# A mix of accepted descriptions and failures of each kind.
VALID = ["NM_004006.2:c.4375C>T", "p.(Arg12Cys)", "NC_000001.11:g.[123A>G;456del]", "NM_004006.2:r.(76a>c)"]
TELOMERIC = "NC_000001.11:g.pter_qterdel"


def run(*arguments: str | bytes, stdin: bytes | None = None, **options) -> subprocess.CompletedProcess[str]:
    return subprocess.run(
        [*COMMAND, *arguments],
        input=stdin.decode("utf-8", "surrogateescape") if stdin is not None else None,
        stdin=subprocess.DEVNULL if stdin is None else None,
        capture_output=True,
        text=True,
        errors="surrogateescape",
        timeout=120,
        **options,
    )


def assert_no_traceback(result: subprocess.CompletedProcess[str]) -> None:
    assert "Traceback" not in result.stderr
    assert "Error:" not in result.stderr.replace("BrindleError", "")


@pytest.fixture(scope="module")
def big_file(tmp_path_factory: pytest.TempPathFactory) -> Path:
    """100,000 lines of the benchmark corpus (a realistic mix, about a third failing): 20,000
    descriptions five times over."""
    corpus_path = Path(__file__).parents[2] / "bench" / "corpus.py"
    found = importlib.util.spec_from_file_location("bench_corpus", corpus_path)
    assert found is not None and found.loader is not None
    corpus = importlib.util.module_from_spec(found)
    found.loader.exec_module(corpus)
    texts = corpus.generate(20_000, seed=1) * 5
    path = tmp_path_factory.mktemp("cli") / "descriptions.txt"
    path.write_text("\n".join(texts) + "\n")
    return path


def status_of(text: str) -> str:
    try:
        brindle.parse_hgvs(text)
    except brindle.BrindleError:
        return "invalid"
    return "ok"


# --- tree (the default) -----------------------------------------------------------------


def test_a_single_argument_prints_its_tree_indented():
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
    assert result.stderr == ""


def test_a_single_failing_argument_reports_on_standard_error_only():
    result = run(TELOMERIC)
    assert result.returncode == 1
    assert result.stdout == ""
    assert result.stderr == (
        "brindle: argument 1: unsupported.telomeric_position: telomeric positions such as pter and qter"
        " are not supported yet (input 'NC_000001.11:g.pter_qterdel', fragment 'pter')\n"
    )


def test_several_inputs_each_get_a_block_naming_them():
    result = run("p.?", "not hgvs", "NM_004006.2:c.4375C>T")
    assert result.returncode == 1
    blocks = result.stdout.split("\n\n")
    assert [block.splitlines()[:2] for block in blocks] == [
        ["== argument 1: p.?", "HgvsVariant"],
        ["== argument 2: not hgvs", "BrindleError"],
        ["== argument 3: NM_004006.2:c.4375C>T", "HgvsVariant"],
    ]
    assert "  code: invalid.syntax" in blocks[1]
    assert result.stderr.splitlines() == [
        "brindle: argument 2: invalid.syntax: failed to parse HGVS variant (input 'not hgvs')"
    ]


# --- json and hgvs --------------------------------------------------------------------------


def test_json_gives_one_object_per_input_naming_it():
    texts = ["NM_004006.2:c.4375C>T", "NP_003997.1:p.Trp24*", TELOMERIC]
    result = run("--format", "json", stdin="\n".join(texts).encode())
    assert result.returncode == 1
    records = [json.loads(line) for line in result.stdout.splitlines()]
    assert [(record["line"], record["input"], record["status"]) for record in records] == [
        (1, texts[0], "ok"),
        (2, texts[1], "ok"),
        (3, TELOMERIC, "invalid"),
    ]
    assert [record.get("hgvs") for record in records] == [texts[0], "NP_003997.1:p.Trp24Ter", None]
    for record in records[:2]:
        assert brindle.models.from_dict(record["variant"]) == brindle.parse_hgvs(record["input"])
    assert records[2]["error"] == {
        "code": "unsupported.telomeric_position",
        "message": "telomeric positions such as pter and qter are not supported yet",
        "fragment": "pter",
    }


def test_hgvs_gives_the_canonical_text_beside_each_valid_input():
    assert run("--format", "hgvs", "NP_003997.1:p.Trp24*").stdout == "NP_003997.1:p.Trp24Ter\n"
    result = run("--format", "hgvs", "NP_003997.1:p.Trp24*", "not hgvs", "p.(Arg12Cys)")
    assert result.returncode == 1
    assert result.stdout.splitlines() == ["NP_003997.1:p.Trp24*\tNP_003997.1:p.Trp24Ter", "p.(Arg12Cys)\tp.(Arg12Cys)"]
    assert result.stderr.startswith("brindle: argument 2: invalid.syntax")


# --- input from standard input and files, tsv -------------------------------------------


def tsv_rows(stdout: str) -> list[list[str]]:
    header, *rows = stdout.splitlines()
    assert header.split("\t") == ["line", "input", "status", "code", "message"]
    return [row.split("\t") for row in rows]


def test_standard_input_gives_one_tsv_row_per_line_in_order():
    lines = [*VALID, "", "with\ttab", TELOMERIC]
    # A byte order mark and CRLF line ends are taken off; the last line needs no line end.
    result = run("--format", "tsv", stdin=b"\xef\xbb\xbf" + "\r\n".join(lines).encode())
    assert result.returncode == 1
    rows = tsv_rows(result.stdout)
    assert [row[:3] for row in rows] == [
        ["1", VALID[0], "ok"],
        ["2", VALID[1], "ok"],
        ["3", VALID[2], "ok"],
        ["4", VALID[3], "ok"],
        ["5", "", "invalid"],
        ["6", "with\\ttab", "invalid"],
        ["7", TELOMERIC, "invalid"],
    ]
    assert rows[6][3:] == ["unsupported.telomeric_position", "telomeric positions such as pter and qter are not supported yet"]
    assert [line.split(": ")[1] for line in result.stderr.splitlines()] == ["line 5", "line 6", "line 7"]


@pytest.mark.parametrize("how", [["-i", "FILE"], ["--input=FILE"], ["-i", "-"], []])
def test_a_file_or_standard_input(tmp_path: Path, how: list[str]):
    path = tmp_path / "in.txt"
    path.write_text("\n".join(VALID) + "\n")
    arguments = [part.replace("FILE", str(path)) for part in how]
    stdin = None if "FILE" in "".join(how) else path.read_bytes()
    result = run("--format", "tsv", *arguments, stdin=stdin)
    assert result.returncode == 0, result.stderr
    assert [row[1] for row in tsv_rows(result.stdout)] == VALID


def test_malformed_utf8_is_an_invalid_line_named_by_number(tmp_path: Path):
    path = tmp_path / "bad.txt"
    path.write_bytes(b"p.(Arg12Cys)\nNM_004006.2:c.43\xff5C>T\np.?\n")
    result = run("--format", "tsv", "-i", str(path))
    assert result.returncode == 1
    assert_no_traceback(result)
    rows = tsv_rows(result.stdout)
    assert [row[2] for row in rows] == ["ok", "invalid", "ok"]
    assert rows[1][3:] == ["invalid.utf8", "not valid UTF-8: byte 0xff at byte offset 16"]
    assert result.stderr.startswith("brindle: line 2: invalid.utf8: not valid UTF-8: byte 0xff")

    checked = run("--check", "-i", str(path))
    assert checked.returncode == 1
    assert_no_traceback(checked)
    assert "1  invalid.utf8" in checked.stdout


def test_a_malformed_utf8_argument_is_named():
    result = run("p.?", os.fsencode("c.\udcff"))
    assert result.returncode == 1
    assert_no_traceback(result)
    assert "brindle: argument 2: invalid.utf8: not valid UTF-8: byte 0xff at byte offset 2" in result.stderr


# --- check --------------------------------------------------------------------------------


def test_check_summarises_and_exits_by_validity(tmp_path: Path):
    legacy = "NM_004006.2:c.4375delC"
    path = tmp_path / "in.txt"
    path.write_text("\n".join([*VALID, legacy, TELOMERIC, "bad two", "bad three"]) + "\n")
    result = run("--check", "--failures", "2", "-i", str(path))
    assert result.returncode == 1
    lines = result.stdout.splitlines()
    # The caret lines say what the grammar expected; only where they point is fixed here.
    carets = [lines.pop(7), lines.pop(10)]
    assert lines == [
        "8 lines: 4 valid, 4 invalid",
        "invalid by code:",
        "  3  invalid.syntax",
        "  1  unsupported.telomeric_position",
        "first 2 failures:",
        "  line 5: invalid.syntax: failed to parse HGVS variant",
        "    input: NM_004006.2:c.4375delC",
        "    hint: an older form that brindle.repair rewrites as NM_004006.2:c.4375del (repairable)",
        "  line 6: unsupported.telomeric_position: telomeric positions such as pter and qter are not supported yet",
        "    input: NC_000001.11:g.pter_qterdel",
        "    fragment: pter",
    ]
    assert carets[0].startswith(" " * len("    input: NM_004006.2:c.4375del") + "^ column 22: expected ")
    assert carets[1].startswith(" " * len("    input: NC_000001.11:g.") + "^ column 16: expected ")

    as_json = json.loads(run("--check", "--format", "json", "--failures", "1", "-i", str(path)).stdout)
    failure = as_json["failures"][0]
    assert (failure["offset"], failure["hint"]["code"]) == (21, "repairable")
    assert isinstance(failure["expected"], list) and failure["expected"]
    del failure["offset"], failure["expected"], failure["hint"]
    assert as_json == {
        "lines": 8,
        "valid": 4,
        "invalid": 4,
        "invalid_by_code": {"invalid.syntax": 3, "unsupported.telomeric_position": 1},
        "failures": [{"line": 5, "input": legacy, "code": "invalid.syntax", "message": "failed to parse HGVS variant", "fragment": None}],
    }

    all_valid = run("--check", *VALID)
    assert (all_valid.returncode, all_valid.stdout) == (0, "4 arguments: 4 valid, 0 invalid\n")


# Failures as --check lists them: (line as written, offset where the grammar stopped (a str
# index), what the caret line says after "expected " when that is fixed, the hint's code).
DIAGNOSED = [
    ("NM_004006.2:c.4375delC", 21, None, "repairable"),
    ("NM_004006.2:c.4375C>", 20, "a letter", None),
    # Leading white space is skipped by the parse; a tab is shown as \t, so the caret moves
    # one column further than the offset, and a no-break space is one character, two bytes.
    ("\tNM_004006.2:c.4375C>", 21, "a letter", None),
    ("\u00a0NM_004006.2:c.4375C>", 21, "a letter", None),
    ("n.123A>G", 6, None, "unsupported.noncoding_dna"),
]


def test_check_shows_where_each_failure_stops_and_why(tmp_path: Path):
    path = tmp_path / "in.txt"
    path.write_bytes("\n".join(text for text, *_ in DIAGNOSED).encode() + b"\n\xff\n")
    tree = run("--check", "-i", str(path)).stdout.split("\n  line ")[1:]
    records = json.loads(run("--check", "--format", "json", "-i", str(path)).stdout)["failures"]
    assert len(tree) == len(records) == len(DIAGNOSED) + 1

    for (text, offset, expected, hint), block, record in zip(DIAGNOSED, tree, records, strict=False):
        _, shown_input, caret, *rest = block.splitlines()
        assert shown_input == "    input: " + text.replace("\t", "\\t")
        column = len("    input: ") + len(text[:offset].replace("\t", "\\t"))
        assert caret.startswith(" " * column + f"^ column {offset + 1}: expected "), text
        assert record["offset"] == offset and record["expected"], text
        if expected is not None:
            assert (caret.endswith("expected " + expected), record["expected"]) == (True, [expected])
        hint_lines = [line for line in rest if line.startswith("    hint: ")]
        if hint is None:
            assert (hint_lines, record["hint"]) == ([], None), text
        else:
            assert hint_lines == [f"    hint: {record['hint']['message']} ({hint})"], text
            assert record["hint"]["code"] == hint

    # A line that is not UTF-8 is not diagnosed: no caret, and the same keys, empty.
    assert tree[-1].splitlines()[2:] == []
    assert {key: records[-1][key] for key in ("code", "offset", "expected", "hint")} == {
        "code": "invalid.utf8", "offset": None, "expected": [], "hint": None
    }


# --- repair -------------------------------------------------------------------------------


def test_repair_shows_the_strict_text_and_each_change():
    lines = [b"NM_004006.2:c.4375C>T", b"NM_004006.2:c.4375delC", b"p.arg12cys", b"NM_004006.2:c.76_78del5", TELOMERIC.encode(), b"c.\xff"]
    result = run("--repair", "--format", "tsv", stdin=b"\n".join(lines))
    assert result.returncode == 1
    assert_no_traceback(result)
    header, *rows = result.stdout.splitlines()
    assert header.split("\t") == ["line", "input", "status", "repaired", "changes", "code", "message"]
    assert [row.split("\t")[2:6] for row in rows] == [
        ["unchanged", "NM_004006.2:c.4375C>T", "", ""],
        ["repaired", "NM_004006.2:c.4375del", "stated_sequence.dropped [21:22] 'C' -> ''", ""],
        ["repaired", "p.Arg12Cys", "protein.code_case [2:5] 'arg' -> 'Arg'; protein.code_case [7:10] 'cys' -> 'Cys'", ""],
        ["unrepairable", "", "refused stated_length.disagrees [22:23] '5' -> ''", "invalid.syntax"],
        ["unrepairable", "", "", "unsupported.telomeric_position"],
        ["unrepairable", "", "", "invalid.utf8"],
    ]
    assert [line.split(": ")[1] for line in result.stderr.splitlines()] == ["line 4", "line 5", "line 6"]

    as_json = [json.loads(line) for line in run("--repair", "--format", "json", "NM_004006.2:c.4375delC", os.fsencode("c.\udcff")).stdout.splitlines()]
    assert as_json[0] == {
        "argument": 1,
        "input": "NM_004006.2:c.4375delC",
        "status": "repaired",
        "repaired": "NM_004006.2:c.4375del",
        "changes": [{"code": "stated_sequence.dropped", "start": 21, "end": 22, "original": "C", "replacement": "", "message": as_json[0]["changes"][0]["message"]}],
    }
    assert (as_json[1]["status"], as_json[1]["error"]["code"]) == ("unrepairable", "invalid.utf8")

    as_hgvs = run("--repair", "--format", "hgvs", "NM_004006.2:c.4375delC", "NP_003997.1:p.Trp24*")
    assert as_hgvs.stdout.splitlines() == [
        "NM_004006.2:c.4375delC\tNM_004006.2:c.4375del\tstated_sequence.dropped [21:22] 'C' -> ''",
        "NP_003997.1:p.Trp24*\tNP_003997.1:p.Trp24Ter\t",
    ]

    tree = run("--repair", "NM_004006.2:c.4375delC")
    assert tree.returncode == 0
    assert tree.stdout.splitlines()[:3] == ["Repair", "  status: RepairStatus.REPAIRED ('repaired')", "  text: 'NM_004006.2:c.4375del'"]
    assert "      code: 'stated_sequence.dropped'" in tree.stdout.splitlines()


# --- jobs -----------------------------------------------------------------------------------


def test_jobs_keep_the_order_of_the_input(big_file: Path):
    texts = big_file.read_text().splitlines()
    statuses = {text: status_of(text) for text in texts}
    expected = [[str(number), text, statuses[text]] for number, text in enumerate(texts, 1)]
    invalid = sum(status == "invalid" for *_, status in expected)
    assert "\\" not in big_file.read_text() and "\t" not in big_file.read_text()  # no escapes to expect

    spread = run("--format", "tsv", "--jobs", "2", "-i", str(big_file))
    assert spread.returncode == 1
    assert [row[:3] for row in tsv_rows(spread.stdout)] == expected
    failing = [f"line {number}" for number, _, status in expected if status == "invalid"]
    assert [line.split(": ")[1] for line in spread.stderr.splitlines()] == failing

    checked = run("--check", "--jobs", "2", "--failures", "3", "-i", str(big_file))
    assert checked.returncode == 1
    assert checked.stdout.startswith(f"100,000 lines: {100_000 - invalid:,} valid, {invalid:,} invalid\n")
    listed = [line.split(":")[0].strip() for line in checked.stdout.splitlines() if line.startswith("  line ")]
    assert listed == failing[:3]


# --- the process's edges ------------------------------------------------------------------


def test_a_closed_pipe_ends_quietly(big_file: Path, tmp_path: Path):
    errors = tmp_path / "stderr"
    with errors.open("wb") as stderr, subprocess.Popen([*COMMAND, "-i", str(big_file)], stdout=subprocess.PIPE, stderr=stderr) as process:
        assert process.stdout is not None
        first = big_file.read_text().partition("\n")[0]
        assert process.stdout.readline() == f"== line 1: {first}\n".encode()
        process.stdout.close()
        assert process.wait(timeout=60) == 141
    assert "Traceback" not in errors.read_text()


def test_usage_errors_exit_with_2(tmp_path: Path):
    both = run("p.?", "-i", str(tmp_path / "x"))
    missing = run("-i", str(tmp_path / "missing.txt"))
    bad_jobs = run("--jobs", "many", "p.?")
    check_as_table = run("--check", "--format", "tsv", "p.?")
    check_and_repair = run("--check", "--repair", "p.?")
    for result in (both, missing, bad_jobs, check_as_table, check_and_repair):
        assert result.returncode == 2
        assert_no_traceback(result)
    assert missing.stderr == f"brindle: cannot read {tmp_path / 'missing.txt'}: No such file or directory\n"


def run_on_terminal(*arguments: str, stdin_terminal: bool = False, stderr_terminal: bool = False) -> tuple[int, str]:
    """Runs the command with standard input or standard error on a pseudo-terminal; returns the
    exit status and what reached the terminal."""
    controller, terminal = pty.openpty()
    with subprocess.Popen(
        [*COMMAND, *arguments],
        stdin=terminal if stdin_terminal else subprocess.DEVNULL,
        stdout=subprocess.DEVNULL,
        stderr=terminal if stderr_terminal else subprocess.DEVNULL,
    ) as process:
        os.close(terminal)
        seen = b""
        while True:
            try:
                chunk = os.read(controller, 65536)
            except OSError:  # the terminal closed with the process
                break
            if not chunk:
                break
            seen += chunk
        status = process.wait(timeout=60)
    os.close(controller)
    return status, seen.decode(errors="replace")


def test_no_input_on_a_terminal_is_a_usage_error():
    status, _ = run_on_terminal(stdin_terminal=True)
    assert status == 2


def test_progress_shows_on_a_terminal_for_a_file(big_file: Path):
    status, seen = run_on_terminal("--check", "-i", str(big_file), stderr_terminal=True)
    assert status == 1
    assert "lines/s" in seen and "%" in seen
    assert seen.endswith("\r\x1b[K")  # the bar is wiped at the end


def test_help_and_version():
    help_text = run("--help").stdout
    for expected in ("exit status", "0  every input is valid", "2  usage error", "examples:", "--jobs", "--check"):
        assert expected in help_text
    assert run("--version").stdout.startswith("brindle ")


def test_the_installed_command_runs():
    command = shutil.which("brindle", path=str(Path(sys.executable).parent))
    if command is None:
        pytest.skip("the package is not installed in this interpreter's environment")
    result = subprocess.run([command, "p.(Arg12Cys)"], capture_output=True, text=True, timeout=60)
    assert result.returncode == 0
    assert result.stdout.startswith("HgvsVariant\n")
