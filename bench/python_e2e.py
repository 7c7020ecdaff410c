"""Time per description from Python on the mixed corpus, beside the object-construction floor.

The floor is what building the same objects costs when Python itself calls the same classes with
arguments already prepared: the benchmark first records every class call the extension makes (by
handing it stand-in ``brindle.models`` and ``brindle.errors`` modules whose classes only record),
then turns each description's calls into one nested constructor expression, compiled once, and
times those expressions against ``parse_hgvs`` on the same texts. A failing text's floor is
constructing its ``BrindleError`` from prepared arguments, raising and catching it.

    python bench/python_e2e.py [--count 20000] [--passes 11] [--seed 1]

Times are processor time of this process (so work elsewhere on a shared machine does not count),
passes of every measurement are interleaved and the median is printed. Target: parse_hgvs at most 1.3x the floor on the mixed corpus.
"""

from __future__ import annotations

import argparse
import enum
import importlib
import statistics
import sys
import time
import types
from collections.abc import Callable
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from batch_check import find_check
from corpus import generate

import brindle
from brindle import BrindleError, parse_hgvs

RATIO_TARGET = 1.3


class _Made(Exception):
    """What a stand-in class returns: a marker for one recorded call. An exception, so that the
    extension can also raise what the stand-in BrindleError returns."""

    def __init__(self, call: tuple[str, tuple, dict]) -> None:
        super().__init__()
        self.call = call


class _Recorder:
    def __init__(self, name: str) -> None:
        self.name = name

    def __call__(self, *args, **kwargs):
        return _Made((self.name, args, kwargs))


def _stand_in(module_name: str) -> types.ModuleType:
    real = importlib.import_module(module_name)
    fake = types.ModuleType(module_name)
    for name in dir(real):
        if isinstance(getattr(real, name), type):
            setattr(fake, name, _Recorder(name))
    return fake


class Floor:
    """The class calls that build a corpus's objects, compiled into functions that make them again.

    The calls are the extension's own, recorded through stand-in modules; should the extension
    ever reach its classes another way, they are read back from the fields of the returned trees
    (every class is called with its fields in order, as the extension calls it)."""

    def __init__(self, texts: list[str]) -> None:
        self.namespace: dict[str, object] = {}
        self.problem: str | None = None
        for module_name in ("brindle.models", "brindle.errors"):
            module = importlib.import_module(module_name)
            for name in dir(module):
                if isinstance(getattr(module, name), type):
                    self.namespace.setdefault(name, getattr(module, name))
        self.accepted: list[str] = []  # one expression per accepted text
        self.failed: list[str] = []  # one expression per failing text (makes the exception)
        self.method = "the extension's class calls, recorded"
        if not self._record(texts):
            self.method = "the fields of the returned trees"
            self._read_back(texts)

    def _record(self, texts: list[str]) -> bool:
        saved = {name: sys.modules[name] for name in ("brindle.models", "brindle.errors")}
        try:
            for name in saved:
                sys.modules[name] = _stand_in(name)
            for text in texts:
                try:
                    made = parse_hgvs(text)
                except _Made as raised:
                    self.failed.append(self._expression(raised))
                    continue
                except BrindleError:
                    break
                if not isinstance(made, _Made):
                    break
                self.accepted.append(self._expression(made))
            else:
                return True
        finally:
            sys.modules.update(saved)
        self.accepted.clear()
        self.failed.clear()
        return False

    def _read_back(self, texts: list[str]) -> None:
        for text in texts:
            try:
                self.accepted.append(self._expression(parse_hgvs(text)))
            except BrindleError as error:
                self.failed.append(f"{type(error).__name__}({', '.join(self._expression(a) for a in error.args)})")

    def _expression(self, value) -> str:
        if isinstance(value, _Made):
            name, args, kwargs = value.call
            parts = [self._expression(a) for a in args] + [f"{k}={self._expression(v)}" for k, v in kwargs.items()]
            return f"{name}({', '.join(parts)})"
        kind = type(value)
        if isinstance(value, enum.Enum) and self.namespace.get(kind.__name__) is kind:
            return f"{kind.__name__}({value.value!r})"
        if hasattr(kind, "__match_args__") and self.namespace.get(kind.__name__) is kind:
            fields = ", ".join(self._expression(getattr(value, field)) for field in kind.__match_args__)
            return f"{kind.__name__}({fields})"
        if isinstance(value, tuple):
            return "(" + "".join(self._expression(v) + ", " for v in value) + ")"
        if isinstance(value, list):
            return "[" + ", ".join(self._expression(v) for v in value) + "]"
        if value is None or isinstance(value, (str, int, float, bool)):
            return repr(value)
        constant = f"_constant{len(self.namespace)}"
        self.namespace[constant] = value
        return constant

    def mismatches(self, accepted: list[str]) -> int:
        """How many replayed trees differ from what parse_hgvs returns (0 when the floor is sound)."""
        return sum(eval(expression, self.namespace) != parse_hgvs(text)
                   for expression, text in zip(self.accepted, accepted, strict=True))

    def compile(self, body: list[str], chunk: int = 500) -> list[Callable[[], None]]:
        functions = []
        for start in range(0, len(body), chunk):
            source = "def build():\n" + "".join(f"    {line}\n" for line in body[start:start + chunk]) + "    pass\n"
            scope: dict[str, object] = {}
            exec(compile(source, "<floor>", "exec"), self.namespace, scope)  # noqa: S102 - source written above
            functions.append(scope["build"])
        return functions

    def trees(self) -> list[Callable[[], None]]:
        return self.compile(self.accepted)

    def errors(self) -> list[Callable[[], None]]:
        return self.compile([f"try: raise {e}\n    except BrindleError: pass" for e in self.failed])


def parse_all(texts: list[str]) -> None:
    for text in texts:
        try:
            parse_hgvs(text)
        except BrindleError:
            pass


def run_all(functions: list[Callable[[], None]]) -> None:
    for function in functions:
        function()


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--count", type=int, default=20_000, help="descriptions in the corpus")
    parser.add_argument("--passes", type=int, default=11)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    texts = generate(args.count, args.seed)
    accepted, failing = [], []
    for text in texts:
        try:
            parse_hgvs(text)
            accepted.append(text)
        except BrindleError:
            failing.append(text)
    floor = Floor(texts)
    if floor.problem is None and (wrong := floor.mismatches(accepted)):
        floor.problem = f"{wrong} replayed trees differ from parse_hgvs's"
    check = find_check()

    work: dict[str, tuple[Callable[[], None], int]] = {
        "parse_hgvs, mixed corpus": (lambda: parse_all(texts), len(texts)),
        "parse_hgvs, accepted texts": (lambda: parse_all(accepted), len(accepted)),
        "parse_hgvs, failing texts": (lambda: parse_all(failing), len(failing)),
    }
    if floor.problem is None:
        trees, errors = floor.trees(), floor.errors()
        work["floor, accepted texts"] = (lambda: run_all(trees), len(accepted))
        work["floor, failing texts"] = (lambda: run_all(errors), len(failing))
    if check is not None:
        work["batch check, mixed corpus"] = (lambda: check(texts), len(texts))

    timings: dict[str, list[float]] = {label: [] for label in work}
    for _ in range(args.passes):
        for label, (run, count) in work.items():
            start = time.process_time_ns()
            run()
            timings[label].append((time.process_time_ns() - start) / count)
    median = {label: statistics.median(values) for label, values in timings.items()}

    print(f"Python {sys.version.split()[0]}, brindle {getattr(brindle, '__version__', '?')}; "
          f"corpus.generate({args.count}, seed={args.seed}): {len(accepted)} accepted, {len(failing)} failing; "
          f"median of {args.passes} interleaved passes, processor time")
    print(f"floor: {floor.method}")
    for label, value in median.items():
        print(f"  {label:<34}{value:10.0f} ns per description")
    if floor.problem is not None:
        print(f"  floor not measured: {floor.problem}")
        return 0
    floor_mixed = (median["floor, accepted texts"] * len(accepted)
                   + median["floor, failing texts"] * len(failing)) / len(texts)
    print(f"  {'floor, mixed corpus':<34}{floor_mixed:10.0f} ns per description")
    print("ratios to the floor (parse_hgvs / floor):")
    print(f"  mixed corpus     {median['parse_hgvs, mixed corpus'] / floor_mixed:5.2f}   target <= {RATIO_TARGET}")
    print(f"  accepted texts   {median['parse_hgvs, accepted texts'] / median['floor, accepted texts']:5.2f}")
    print(f"  failing texts    {median['parse_hgvs, failing texts'] / median['floor, failing texts']:5.2f}")
    if check is not None:
        print(f"batch check: {median['parse_hgvs, mixed corpus'] / median['batch check, mixed corpus']:.1f}x "
              "faster than parse_hgvs on the mixed corpus")
    else:
        print("batch check: not in this version")
    return 0


if __name__ == "__main__":
    sys.exit(main())
