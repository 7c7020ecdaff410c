"""The ``brindle`` command: parse or check HGVS descriptions given as arguments, in a file or
on standard input (one description per line).

Input is read in batches of whole lines, a fixed number of bytes at a time, so memory stays
flat on files of any size. Each batch is handled on its own, here or (``--jobs``) in worker
processes, and the results are written in the order of the input.
"""

from __future__ import annotations

import argparse
import codecs
import collections
import dataclasses
import enum
import json
import multiprocessing
import os
import signal
import stat
import sys
import time
from collections.abc import Iterable, Iterator
from typing import IO, TYPE_CHECKING, NamedTuple, TextIO

from brindle import BrindleError, __version__, canonical, check, parse_hgvs
from brindle.realworld import Change, Diagnosis, Repair, diagnose, repair

if TYPE_CHECKING:
    from brindle.models import HgvsVariant

EXIT_OK = 0
EXIT_INVALID = 1
EXIT_USAGE = 2

# About 4,000 typical descriptions: large enough that a batch check or a worker round trip
# costs little per line, small enough to keep memory flat and the output flowing.
BATCH_BYTES = 128 * 1024
# Batches a worker pool may hold at once, per worker, before the reader waits for output.
BATCHES_IN_FLIGHT_PER_JOB = 4

ENCODING_ERROR_CODE = "invalid.utf8"

_INDENT = "  "

_EPILOG = """\
input:
  Descriptions come from the arguments, else from -i FILE, else from standard input when it
  is not a terminal; a file or standard input (-i -) holds one description per line.

output formats (--format):
  tree   the parsed tree, one field per line, indented by depth (the default)
  json   one object per input and line: "line" (or "argument"), "input", "status" (ok or
         invalid), then "hgvs" (the canonical text) and "variant" (the tree as plain data),
         or "error" ("code", "message", "fragment")
  hgvs   the canonical text of each valid input
  tsv    a header, then one line per input: line, input, status (ok or invalid), code,
         message; tabs, newlines and backslashes inside a field are written \\t, \\n, \\\\
With more than one input, every record names its input: tree blocks start with
"== line N: TEXT" (or "== argument N: TEXT"), and an hgvs line is the input, a tab and its
canonical text. An input that fails is reported on standard error as
"brindle: line N: CODE: MESSAGE (input 'TEXT')" (a line that is not UTF-8 has the code
invalid.utf8); only tree, json and tsv also show it on standard output.

While a file is read, a progress bar on standard error (when it is a terminal) shows the share
of the file read and the lines per second.

--check validates without building trees and prints a summary: the valid count, the invalid
count by error code and the first failures (--failures N) with their line numbers, each with
a caret under the column where the grammar stopped, what it expected there and, for a known
older, unsupported or repairable form, a hint; as one JSON object with --format json, whose
failures have "offset" (the character index from 0, null for a line that is not UTF-8),
"expected" and "hint" ("code", "message", or null).

--repair rewrites older forms (c.76delA, delGGinsCT, p.arg12cys, blanks inside ...) into the
strict syntax and shows each change: tree shows the whole repair; json has "status"
(unchanged, repaired or unrepairable), "repaired" and "changes" (or "refusals" and "error");
hgvs adds a tab and the changes after the canonical text; tsv has the columns line,
input, status (unchanged, repaired or unrepairable), repaired, changes ("CODE [START:END]
'ORIGINAL' -> 'REPLACEMENT'", joined by "; "), and for a text that stays invalid the code
and message of its error. Such a text is also reported on standard error.

exit status:
  0  every input is valid (with --repair: valid or repaired)
  1  at least one input is invalid (with --repair: cannot be repaired)
  2  usage error, or the input could not be read

examples:
  brindle 'NM_004006.2:c.4375C>T'
  brindle --format tsv 'p.(Arg12Cys)' 'NM_004006.2:c.4375C>'
  brindle --check -i clinvar_hgvs.txt
  brindle --check --jobs 2 -i clinvar_hgvs.txt
  brindle --repair --format tsv -i legacy.txt > repaired.tsv
  cut -f3 variants.tsv | brindle --format tsv > parsed.tsv
"""


class OutputFormat(enum.StrEnum):
    TREE = "tree"
    JSON = "json"
    HGVS = "hgvs"
    TSV = "tsv"


# The formats of the --check summary.
SUMMARY_FORMATS = (OutputFormat.TREE, OutputFormat.JSON)


class Settings(NamedTuple):
    """What every batch needs to know, whichever process handles it."""

    output: OutputFormat
    check: bool
    repair: bool
    failures_shown: int
    # "line" for a file or standard input, "argument" for descriptions given as arguments.
    unit: str
    # False only for a single argument, whose output needs no label.
    labeled: bool


class Failure(NamedTuple):
    """An input that did not parse: where it is, the text as read, and why."""

    number: int
    text: str
    code: str
    message: str
    fragment: str | None
    # Where the grammar stopped and what it expected there; given only for the failures a
    # --check summary lists.
    diagnosis: Diagnosis | None = None


class Rendered(NamedTuple):
    """A batch rendered for output."""

    stdout: str
    stderr: str
    lines: int
    invalid: int


class Checked(NamedTuple):
    """A batch checked: its line count, the invalid count per code, and its first failures."""

    lines: int
    invalid_by_code: collections.Counter[str]
    failures: list[Failure]


class Batch(NamedTuple):
    """Whole lines of input: the number of the first, and the lines as raw bytes (a file or
    standard input) or as texts (arguments)."""

    first: int
    payload: bytes | list[str]


# --- reading ----------------------------------------------------------------------------


def read_batches(stream: IO[bytes], batch_bytes: int = BATCH_BYTES) -> Iterator[tuple[Batch, int]]:
    """Batches of whole lines from `stream`, each with the count of bytes read up to its end.

    A batch is what one read brings (at most `batch_bytes`, less from a pipe that has less
    ready, so a slow producer's lines still flow) up to its last line end; a line longer than
    that is gathered whole into a batch of its own. A byte order mark opening the stream (as
    some editors write) is not part of the first line."""
    read = getattr(stream, "read1", stream.read)
    number = 1
    consumed = 0
    begun: list[bytes] = []  # pieces of a line not yet ended
    while chunk := read(batch_bytes):
        if consumed == 0 and chunk.startswith(codecs.BOM_UTF8):
            consumed, chunk = len(codecs.BOM_UTF8), chunk[len(codecs.BOM_UTF8) :]
        consumed += len(chunk)
        end = chunk.rfind(b"\n") + 1
        if end == 0:
            if chunk:
                begun.append(chunk)
            continue
        whole = b"".join([*begun, chunk[:end]]) if begun else chunk[:end]
        begun = [chunk[end:]] if end < len(chunk) else []
        yield Batch(number, whole), consumed - (len(chunk) - end)
        number += whole.count(b"\n")
    if begun:
        yield Batch(number, b"".join(begun)), consumed


class Lines(NamedTuple):
    """The lines of a batch as texts, without their line ends ("\\n" or "\\r\\n"). A line that
    is not UTF-8 is an empty text here, and its decoding error is kept by its index."""

    texts: list[str]
    undecodable: dict[int, UnicodeDecodeError]


def split_lines(payload: bytes | list[str]) -> Lines:
    if isinstance(payload, list):
        return _arguments(payload)
    if payload.endswith(b"\n"):
        payload = payload[:-1]
    try:
        return Lines(payload.decode("utf-8").replace("\r\n", "\n").removesuffix("\r").split("\n"), {})
    except UnicodeDecodeError:
        pass
    texts = []
    undecodable = {}
    for index, raw in enumerate(payload.split(b"\n")):
        try:
            texts.append(raw.removesuffix(b"\r").decode("utf-8"))
        except UnicodeDecodeError as error:
            texts.append("")
            undecodable[index] = error
    return Lines(texts, undecodable)


def _arguments(texts: list[str]) -> Lines:
    """Arguments as lines. The interpreter keeps bytes of an argument that are not UTF-8 as lone
    surrogates; such an argument is undecodable, with the error of decoding its bytes."""
    undecodable = {}
    for index, text in enumerate(texts):
        try:
            text.encode("utf-8")
        except UnicodeEncodeError:
            try:
                text.encode("utf-8", "surrogateescape").decode("utf-8")
            except UnicodeDecodeError as error:
                undecodable[index] = error
    return Lines([("" if index in undecodable else text) for index, text in enumerate(texts)], undecodable)


def encoding_failure(number: int, error: UnicodeDecodeError) -> Failure:
    byte = error.object[error.start]
    return Failure(
        number,
        error.object.decode("utf-8", "replace").rstrip("\r"),
        ENCODING_ERROR_CODE,
        f"not valid UTF-8: byte 0x{byte:02x} at byte offset {error.start}",
        None,
    )


def parse_failure(number: int, text: str, error: BrindleError) -> Failure:
    return Failure(number, text, error.code, error.message, error.fragment)


# --- rendering ----------------------------------------------------------------------------


def _field_names(value: object) -> tuple[str, ...]:
    """The field names of a record (a model record or a data class), else nothing."""
    if dataclasses.is_dataclass(value) and not isinstance(value, type):
        return tuple(field.name for field in dataclasses.fields(value))
    return tuple(getattr(type(value), "_fields", None) or ())


def render(value: object, depth: int = 0) -> Iterator[str]:
    """Lines showing `value`: a record's class, then each field indented below it."""
    yield from _render_lines(value, depth, prefix="")


def _render_lines(value: object, depth: int, prefix: str) -> Iterator[str]:
    pad = _INDENT * depth
    if names := _field_names(value):
        yield f"{pad}{prefix}{type(value).__name__}"
        for name in names:
            yield from _render_lines(getattr(value, name), depth + 1, f"{name}: ")
    elif isinstance(value, tuple):
        if not value:
            yield f"{pad}{prefix}()"
            return
        yield f"{pad}{prefix}tuple of {len(value)}"
        for index, item in enumerate(value):
            yield from _render_lines(item, depth + 1, f"[{index}] ")
    elif isinstance(value, enum.Enum):
        yield f"{pad}{prefix}{type(value).__name__}.{value.name} ({value.value!r})"
    else:
        yield f"{pad}{prefix}{value!r}"


# Backslash, tab, line ends and the other control characters, written so that a field stays on
# its line and in its column.
_ESCAPES = {code: f"\\x{code:02x}" for code in [*range(0x20), 0x7F]} | {
    ord("\\"): "\\\\",
    ord("\t"): "\\t",
    ord("\n"): "\\n",
    ord("\r"): "\\r",
}


def escape(text: str) -> str:
    return text.translate(_ESCAPES)


def where(settings: Settings, number: int) -> str:
    return f"{settings.unit} {number}"


def error_line(settings: Settings, failure: Failure) -> str:
    """The one-line report of a failure on standard error."""
    fragment = "" if failure.fragment is None else f", fragment '{escape(failure.fragment)}'"
    return (
        f"brindle: {where(settings, failure.number)}: {failure.code}: {escape(failure.message)}"
        f" (input '{escape(failure.text)}'{fragment})\n"
    )


class Outcome(NamedTuple):
    """What became of one input: the parsed variant (its canonical text for the hgvs format) or
    the repair, None for a line that is not UTF-8; and the failure when the input does not
    parse (or cannot be repaired)."""

    number: int
    text: str
    value: HgvsVariant | str | Repair | None
    failure: Failure | None


def _outcome(settings: Settings, number: int, text: str) -> Outcome:
    if settings.repair:
        repaired = repair(text)
        return Outcome(number, text, repaired, None if repaired.ok else _failure_of(number, text))
    try:
        # The hgvs format needs only the text, which canonical makes without building the tree.
        return Outcome(number, text, canonical(text) if settings.output is OutputFormat.HGVS else parse_hgvs(text), None)
    except BrindleError as error:
        return Outcome(number, text, None, parse_failure(number, text, error))


def _tree_block(settings: Settings, outcome: Outcome) -> list[str]:
    lines = []
    if settings.labeled:
        if outcome.number > 1:
            lines.append("")
        lines.append(f"== {where(settings, outcome.number)}: {escape(outcome.text)}")
    if outcome.value is not None:
        lines += render(outcome.value)
    elif settings.labeled and (failure := outcome.failure) is not None:
        lines += ["BrindleError", f"{_INDENT}code: {failure.code}", f"{_INDENT}message: {escape(failure.message)}"]
        if failure.fragment is not None:
            lines.append(f"{_INDENT}fragment: {failure.fragment!r}")
    return lines


TSV_COLUMNS = ("line", "input", "status", "code", "message")
# With --repair: the repaired text and its changes, and for a text that cannot be repaired the
# code and message of its parse error.
TSV_REPAIR_COLUMNS = ("line", "input", "status", "repaired", "changes", "code", "message")


def _tsv_line(settings: Settings, outcome: Outcome) -> str:
    failure = outcome.failure
    code, message = ("", "") if failure is None else (failure.code, escape(failure.message))
    head = f"{outcome.number}\t{escape(outcome.text)}"
    if not settings.repair:
        return f"{head}\t{'ok' if failure is None else 'invalid'}\t{code}\t{message}"
    repaired = outcome.value
    if not isinstance(repaired, Repair):  # a line that is not UTF-8
        return f"{head}\tunrepairable\t\t\t{code}\t{message}"
    if repaired.ok:
        text, changes = escape(repaired.text), "; ".join(map(_change_text, repaired.changes))
    else:
        text, changes = "", "; ".join(f"refused {_change_text(change)}" for change in repaired.refusals)
    return f"{head}\t{repaired.status.value}\t{text}\t{escape(changes)}\t{code}\t{message}"


def _json_line(settings: Settings, outcome: Outcome) -> str:
    record: dict[str, object] = {settings.unit: outcome.number, "input": outcome.text}
    value, failure = outcome.value, outcome.failure
    if isinstance(value, Repair):
        record["status"] = value.status.value
        if value.ok:
            record["repaired"] = value.text
            record["changes"] = [dataclasses.asdict(change) for change in value.changes]
        else:
            record["refusals"] = [dataclasses.asdict(change) for change in value.refusals]
    elif settings.repair:
        record["status"] = "unrepairable"  # a line that is not UTF-8
    else:
        record["status"] = "ok" if failure is None else "invalid"
    if value is not None and not isinstance(value, Repair | str):
        record["hgvs"] = str(value)
        record["variant"] = value.to_dict()
    if failure is not None:
        record["error"] = {"code": failure.code, "message": failure.message, "fragment": failure.fragment}
    return json.dumps(record, ensure_ascii=False)


def _hgvs_line(settings: Settings, outcome: Outcome) -> str:
    """The canonical text of a valid (or repaired) input; after the input and a tab when there
    are several inputs, and with --repair followed by a tab and the changes."""
    value = outcome.value
    fields = [escape(outcome.text)] if settings.labeled else []
    if isinstance(value, Repair):
        fields += [canonical(value.text), escape("; ".join(map(_change_text, value.changes)))]
    else:
        fields.append(str(value))
    return "\t".join(fields)


def _change_text(change: Change) -> str:
    """A change on one line: its code, the span it touched, and what stood there and now does."""
    return f"{change.code} [{change.start}:{change.end}] {change.original!r} -> {change.replacement!r}"


def render_batch(settings: Settings, batch: Batch) -> Rendered:
    """Parses (or repairs) each line of a batch and renders it in the chosen format; failures
    also go to standard error."""
    lines = split_lines(batch.payload)
    out: list[str] = []
    err: list[str] = []
    invalid = 0
    for index, text in enumerate(lines.texts):
        number = batch.first + index
        if index in lines.undecodable:
            failure = encoding_failure(number, lines.undecodable[index])
            outcome = Outcome(number, failure.text, None, failure)
        else:
            outcome = _outcome(settings, number, text)
        if outcome.failure is not None:
            invalid += 1
            err.append(error_line(settings, outcome.failure))
        match settings.output:
            case OutputFormat.TREE:
                out += _tree_block(settings, outcome)
            case OutputFormat.JSON:
                out.append(_json_line(settings, outcome))
            case OutputFormat.HGVS:
                if outcome.failure is None:
                    out.append(_hgvs_line(settings, outcome))
            case OutputFormat.TSV:
                out.append(_tsv_line(settings, outcome))
    stdout = "\n".join(out) + "\n" if out else ""
    return Rendered(stdout, "".join(err), len(lines.texts), invalid)


# --- checking -----------------------------------------------------------------------------


def check_batch(settings: Settings, batch: Batch) -> Checked:
    """Checks the lines of a batch at once; only the first failures are parsed again for their
    message and fragment."""
    lines = split_lines(batch.payload)
    codes: list[str | None] = check(lines.texts)
    for index in lines.undecodable:
        codes[index] = ENCODING_ERROR_CODE
    invalid_by_code = collections.Counter(codes)
    del invalid_by_code[None]
    failures: list[Failure] = []
    if invalid_by_code:
        for index, code in enumerate(codes):
            if code is None:
                continue
            if len(failures) == settings.failures_shown:
                break
            number = batch.first + index
            error = lines.undecodable.get(index)
            failures.append(_diagnosed(number, lines.texts[index]) if error is None else encoding_failure(number, error))
    return Checked(len(lines.texts), invalid_by_code, failures)  # type: ignore[arg-type]


def _diagnosed(number: int, text: str) -> Failure:
    return _failure_of(number, text)._replace(diagnosis=diagnose(text))


def _failure_of(number: int, text: str) -> Failure:
    try:
        parse_hgvs(text)
    except BrindleError as error:
        return parse_failure(number, text, error)
    raise AssertionError(f"the batch check rejected {text!r} but parse_hgvs accepts it")


class CheckSummary:
    """The tally of a whole check, merged batch by batch in input order."""

    def __init__(self, failures_shown: int) -> None:
        self.lines = 0
        self.invalid_by_code: collections.Counter[str] = collections.Counter()
        self.failures: list[Failure] = []
        self._failures_shown = failures_shown

    def add(self, checked: Checked) -> None:
        self.lines += checked.lines
        self.invalid_by_code.update(checked.invalid_by_code)
        room = self._failures_shown - len(self.failures)
        self.failures += checked.failures[: max(room, 0)]

    @property
    def invalid(self) -> int:
        return sum(self.invalid_by_code.values())

    def as_text(self, settings: Settings) -> str:
        unit = settings.unit + ("" if self.lines == 1 else "s")
        out = [f"{self.lines:,} {unit}: {self.lines - self.invalid:,} valid, {self.invalid:,} invalid"]
        if self.invalid_by_code:
            out.append("invalid by code:")
            width = len(f"{max(self.invalid_by_code.values()):,}")
            for code, count in sorted(self.invalid_by_code.items(), key=lambda item: (-item[1], item[0])):
                out.append(f"  {count:>{width},}  {code}")
        if self.failures:
            out.append(f"first {len(self.failures)} failures:" if len(self.failures) > 1 else "first failure:")
            for failure in self.failures:
                out.append(f"  {where(settings, failure.number)}: {failure.code}: {escape(failure.message)}")
                out.append(f"    input: {escape(failure.text)}")
                if (diagnosis := failure.diagnosis) is not None:
                    # A caret under the character where the grammar stopped.
                    column = len("    input: ") + len(escape(failure.text[: diagnosis.offset]))
                    expected = _alternatives(diagnosis.expected)
                    out.append(" " * column + f"^ column {diagnosis.offset + 1}" + (f": expected {expected}" if expected else ""))
                if failure.fragment is not None:
                    out.append(f"    fragment: {escape(failure.fragment)}")
                if diagnosis is not None and diagnosis.hint is not None:
                    out.append(f"    hint: {escape(diagnosis.hint.message)} ({diagnosis.hint.code})")
        return "\n".join(out) + "\n"

    def as_json(self, settings: Settings) -> str:
        summary = {
            f"{settings.unit}s": self.lines,
            "valid": self.lines - self.invalid,
            "invalid": self.invalid,
            "invalid_by_code": dict(sorted(self.invalid_by_code.items(), key=lambda item: (-item[1], item[0]))),
            "failures": [_failure_record(settings, failure) for failure in self.failures],
        }
        return json.dumps(summary, ensure_ascii=False) + "\n"


def _failure_record(settings: Settings, failure: Failure) -> dict[str, object]:
    record: dict[str, object] = {
        settings.unit: failure.number,
        "input": failure.text,
        "code": failure.code,
        "message": failure.message,
        "fragment": failure.fragment,
    }
    # Every record has the same keys; a line that is not UTF-8 has no diagnosis.
    diagnosis = failure.diagnosis
    record["offset"] = None if diagnosis is None else diagnosis.offset
    record["expected"] = [] if diagnosis is None else list(diagnosis.expected)
    record["hint"] = None if diagnosis is None or diagnosis.hint is None else dataclasses.asdict(diagnosis.hint)
    return record


def _alternatives(expected: tuple[str, ...]) -> str:
    """What the grammar expected, for reading: tokens quoted, descriptions ("a digit") as they are."""
    shown = [item if " " in item else f'"{escape(item)}"' for item in expected]
    return shown[0] if len(shown) == 1 else ", ".join(shown[:-1]) + " or " + shown[-1]


# --- running ------------------------------------------------------------------------------


def _handle(job: tuple[Settings, Batch]) -> Rendered | Checked:
    settings, batch = job
    return check_batch(settings, batch) if settings.check else render_batch(settings, batch)


def _in_order(jobs: Iterable[tuple[Settings, Batch]], workers: int) -> Iterator[Rendered | Checked]:
    """The results of `jobs` in their order, from this process or from a pool of `workers`
    processes holding a bounded number of batches at a time."""
    if workers <= 1:
        yield from map(_handle, jobs)
        return
    with multiprocessing.Pool(workers, initializer=_ignore_interrupts) as pool:
        pending: collections.deque[multiprocessing.pool.AsyncResult[Rendered | Checked]] = collections.deque()
        for job in jobs:
            pending.append(pool.apply_async(_handle, (job,)))
            if len(pending) >= workers * BATCHES_IN_FLIGHT_PER_JOB:
                yield pending.popleft().get()
        while pending:
            yield pending.popleft().get()


def _ignore_interrupts() -> None:
    """Leaves Ctrl-C to the main process, which stops the workers itself."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)


class Progress:
    """A one-line progress bar on standard error: percent of the file's bytes, lines read and
    lines per second, redrawn at most ten times a second."""

    WIDTH = 24

    def __init__(self, stream: TextIO, total_bytes: int) -> None:
        self._stream = stream
        self._total = max(total_bytes, 1)
        self._start = time.monotonic()
        self._drawn_at = 0.0
        self._shown = False

    def update(self, lines: int, bytes_done: int) -> None:
        now = time.monotonic()
        if now - self._drawn_at < 0.1:
            return
        self._drawn_at = now
        share = min(bytes_done / self._total, 1.0)
        filled = int(share * self.WIDTH)
        rate = lines / max(now - self._start, 1e-9)
        bar = "#" * filled + "-" * (self.WIDTH - filled)
        self._stream.write(f"\r[{bar}] {share:6.1%}  {lines:,} lines  {rate:,.0f} lines/s\x1b[K")
        self._stream.flush()
        self._shown = True

    def clear(self) -> None:
        if self._shown:
            self._stream.write("\r\x1b[K")
            self._stream.flush()
            self._shown = False


class _Input(NamedTuple):
    batches: Iterator[tuple[Batch, int]]
    unit: str
    labeled: bool
    size: int | None  # bytes, when the input is a regular file


def _open_input(arguments: argparse.Namespace, parser: argparse.ArgumentParser) -> tuple[_Input, IO[bytes] | None]:
    if arguments.texts and arguments.input is not None:
        parser.error("give descriptions as arguments or with -i FILE, not both")
    if arguments.texts:
        batch = Batch(1, list(arguments.texts))
        return _Input(iter([(batch, 0)]), "argument", len(arguments.texts) > 1, None), None
    if arguments.input is None:
        if sys.stdin is None or sys.stdin.isatty():
            parser.error("no input: give descriptions as arguments, -i FILE, or lines on standard input")
        arguments.input = "-"
    if arguments.input == "-":
        stream = sys.stdin.buffer
        return _Input(read_batches(stream), "line", True, _file_size(stream)), None
    try:
        file = open(arguments.input, "rb")  # noqa: SIM115 - closed by the caller
    except OSError as error:
        raise _ReadError(f"cannot read {arguments.input}: {error.strerror}") from None
    return _Input(read_batches(file), "line", True, _file_size(file)), file


def _file_size(stream: IO[bytes]) -> int | None:
    """The size of a regular file (also one redirected to standard input); None for a pipe or
    a terminal."""
    try:
        status = os.fstat(stream.fileno())
    except (OSError, ValueError):
        return None
    return status.st_size if stat.S_ISREG(status.st_mode) else None


class _ReadError(Exception):
    pass


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog="brindle",
        description="Parse HGVS variant descriptions and print their structure, or check them.",
        epilog=_EPILOG,
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    parser.add_argument("texts", nargs="*", metavar="TEXT", help="an HGVS description, such as NM_004006.2:c.4375C>T")
    parser.add_argument("-i", "--input", metavar="FILE", help="read one description per line from FILE (- for standard input)")
    parser.add_argument(
        "-f", "--format", choices=[f.value for f in OutputFormat], default=OutputFormat.TREE.value, help="output format (default: tree)"
    )
    parser.add_argument("--check", action="store_true", help="only validate, and print a summary")
    parser.add_argument(
        "--repair", action="store_true", help="rewrite older forms into the strict syntax and show each change"
    )
    parser.add_argument(
        "--failures", type=_count, default=10, metavar="N", help="how many failures the --check summary lists (default: 10)"
    )
    parser.add_argument(
        "-j", "--jobs", type=_count, default=1, metavar="N", help="spread a file over N processes (0: one per CPU; default: 1)"
    )
    parser.add_argument("--version", action="version", version=f"brindle {__version__}")
    return parser


def _count(text: str) -> int:
    try:
        value = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a whole number: {text!r}") from None
    if value < 0:
        raise argparse.ArgumentTypeError(f"must not be negative: {value}")
    return value


def _run(arguments: argparse.Namespace, parser: argparse.ArgumentParser) -> int:
    if arguments.check and arguments.repair:
        parser.error("--check and --repair do not go together")
    if arguments.check and arguments.format not in SUMMARY_FORMATS:
        parser.error(f"--check prints a summary, in --format {' or '.join(SUMMARY_FORMATS)}")
    source, file = _open_input(arguments, parser)
    settings = Settings(
        output=OutputFormat(arguments.format),
        check=arguments.check,
        repair=arguments.repair,
        failures_shown=arguments.failures,
        unit=source.unit,
        labeled=source.labeled,
    )
    # Arguments are one small batch: not worth starting processes for.
    workers = 1 if source.unit == "argument" else arguments.jobs or os.cpu_count() or 1
    progress = Progress(sys.stderr, source.size) if source.size is not None and sys.stderr.isatty() else None
    offsets: collections.deque[int] = collections.deque()

    def jobs() -> Iterator[tuple[Settings, Batch]]:
        try:
            for batch, consumed in source.batches:
                offsets.append(consumed)
                yield settings, batch
        except OSError as error:
            name = "standard input" if arguments.input == "-" else arguments.input
            raise _ReadError(f"cannot read {name}: {error.strerror}") from None

    summary = CheckSummary(settings.failures_shown)
    invalid = 0
    lines = 0
    stdout, stderr = sys.stdout, sys.stderr
    try:
        if settings.output is OutputFormat.TSV:
            stdout.write("\t".join(TSV_REPAIR_COLUMNS if settings.repair else TSV_COLUMNS) + "\n")
        for result in _in_order(jobs(), workers):
            bytes_done = offsets.popleft()
            lines += result.lines
            if isinstance(result, Checked):
                summary.add(result)
            else:
                invalid += result.invalid
                if result.stderr:
                    if progress:
                        progress.clear()
                    stdout.flush()
                    stderr.write(result.stderr)
                stdout.write(result.stdout)
            if progress:
                progress.update(lines, bytes_done)
    finally:
        if progress:
            progress.clear()
        if file is not None:
            file.close()
    if settings.check:
        stdout.write(summary.as_text(settings) if settings.output is OutputFormat.TREE else summary.as_json(settings))
        invalid = summary.invalid
    stdout.flush()
    return EXIT_INVALID if invalid else EXIT_OK


def main(argv: list[str] | None = None) -> int:
    """Runs the command with `argv` (default: the process's arguments) and returns its exit
    status."""
    for stream in (sys.stdout, sys.stderr):
        if hasattr(stream, "reconfigure"):
            stream.reconfigure(errors="backslashreplace")
    parser = _parser()
    arguments = parser.parse_args(argv)
    try:
        return _run(arguments, parser)
    except _ReadError as error:
        print(f"brindle: {error}", file=sys.stderr)
        return EXIT_USAGE
    except BrokenPipeError:
        return _end_on_closed_pipe()
    except OSError as error:
        print(f"brindle: cannot write the output: {error.strerror}", file=sys.stderr)
        return EXIT_USAGE
    except KeyboardInterrupt:
        return 128 + signal.SIGINT


def _end_on_closed_pipe() -> int:
    """Ends quietly after the reader of the output went away (as in ``brindle ... | head``),
    with the status of a process ended by SIGPIPE."""
    # Whatever is still buffered can no longer be written; point the streams at /dev/null so
    # the interpreter's last flush does not complain.
    devnull = os.open(os.devnull, os.O_WRONLY)
    for stream in (sys.stdout, sys.stderr):
        try:
            os.dup2(devnull, stream.fileno())
        except (OSError, ValueError):
            pass
    os.close(devnull)
    return 128 + signal.SIGPIPE
