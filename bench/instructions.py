"""Instruction counts per call, counted with callgrind, printed beside their targets.

Each figure runs the same work twice under ``valgrind --tool=callgrind`` with two iteration counts
and divides the difference of the totals by the difference of the iterations, so start-up,
imports and reading the corpus cancel out. Counts are repeatable on a busy machine, which makes
them the figure to compare from change to change (wall clock is in python_e2e.py and peers.py).

    python bench/instructions.py                 # the brindle on sys.path, native build/release
    python bench/instructions.py --native build/release/bench/parse_repeat --pythonpath python
    python bench/instructions.py --only native-sub --listing     # where one figure's instructions go
    python bench/instructions.py --text 'p.[(A8)A;'              # also count a text of your own

Needs valgrind, a release build of ``bench/parse_repeat`` (``cmake --preset release &&
cmake --build --preset release``) and a Python 3.12+ that can import brindle. Rows whose part is
missing (no native build, no batch check in this version) say so instead of a figure.
"""

from __future__ import annotations

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
SUBSTITUTION = "NM_004006.2:c.4375C>T"
PROTEIN = "NP_003997.1:p.(Arg12Cys)"
NONSENSE = "xyz"
CORPUS_SIZE = 2000
CORPUS_SEED = 1
FLOOR_REPEATS = 500

_COLLECTED = re.compile(r"Collected : (\d+)")


def callgrind_total(command: list[str], env: dict[str, str] | None = None) -> int:
    """Total instructions of one run of ``command`` under callgrind."""
    completed = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
        capture_output=True, text=True, env=env, check=False,
    )
    found = _COLLECTED.findall(completed.stderr)
    if completed.returncode != 0 or not found:
        raise RuntimeError(f"{' '.join(command)} failed:\n{completed.stdout}\n{completed.stderr[-2000:]}")
    return int(found[-1])


def per_iteration(make_command, low: int, high: int, per: int = 1, env=None) -> float:
    """Instructions per unit of work: ``make_command(n)`` does ``n * per`` units."""
    return (callgrind_total(make_command(high), env) - callgrind_total(make_command(low), env)) / ((high - low) * per)


# Python snippets: argv[1] is the iteration count, argv[2] the corpus file where one is needed.
PY_PARSE_ONE = """
import sys
from brindle import parse_hgvs
text = {text!r}
for _ in range(int(sys.argv[1])):
    parse_hgvs(text)
"""

PY_FAIL_ONE = """
import sys
from brindle import parse_hgvs, BrindleError
text = {text!r}
for _ in range(int(sys.argv[1])):
    try:
        parse_hgvs(text)
    except BrindleError:
        pass
"""

PY_PARSE_CORPUS = """
import sys
from brindle import parse_hgvs, BrindleError
texts = open(sys.argv[2], encoding="utf-8").read().splitlines()
for _ in range(int(sys.argv[1])):
    for text in texts:
        try:
            parse_hgvs(text)
        except BrindleError:
            pass
"""

PY_CHECK_CORPUS = """
import sys
sys.path.insert(0, {bench!r})
from batch_check import find_check
check = find_check()
texts = open(sys.argv[2], encoding="utf-8").read().splitlines()
for _ in range(int(sys.argv[1])):
    check(texts)
"""

PY_FLOOR = """
import sys
sys.path.insert(0, {bench!r})
from python_e2e import Floor
floor = Floor(open(sys.argv[2], encoding="utf-8").read().splitlines())
if floor.problem is not None:
    sys.exit(f"floor not built: {{floor.problem}}")
work = floor.trees() + floor.errors()
for _ in range(int(sys.argv[1])):
    for build in work:
        build()
"""

PY_HAS_CHECK = """
import sys
sys.path.insert(0, {bench!r})
from batch_check import find_check
print(find_check() is not None)
"""


class Case:
    def __init__(self, key: str, label: str, command, low: int, high: int, per: int, target: str,
                 missing: str | None = None, env: dict[str, str] | None = None) -> None:
        self.key, self.label, self.command = key, label, command
        self.low, self.high, self.per, self.target = low, high, per, target
        self.missing = missing  # why the case cannot run here, or None
        self.env = env


def listing(case: Case, out_dir: str, top: int) -> None:
    """Where the instructions of ``case`` go: callgrind's top functions, self cost."""
    out = Path(out_dir, f"callgrind.{case.key}")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *case.command(case.high)],
                   capture_output=True, env=case.env, check=True)
    annotated = subprocess.run(["callgrind_annotate", "--inclusive=no", str(out)], capture_output=True, text=True,
                               check=True).stdout.splitlines()
    lines = [line for line in annotated if line.strip() and not line.startswith("-")]
    first = next((i for i, line in enumerate(lines) if "file:function" in line), 0)
    print(f"  where {case.key} goes ({case.high * case.per:,} calls and start-up; self cost, top {top}):")
    for line in lines[first + 1:first + 1 + top]:
        print(f"    {line[:150]}")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--python", default=sys.executable, help="Python 3.12+ that imports brindle")
    parser.add_argument("--pythonpath", help="directory holding the brindle package (prepended to PYTHONPATH)")
    parser.add_argument("--native", default=str(HERE.parent / "build/release/bench/parse_repeat"),
                        help="the parse_repeat program of a release build")
    parser.add_argument("--only", help="comma-separated case keys to run (see --list)")
    parser.add_argument("--list", action="store_true", help="print the case keys and stop")
    parser.add_argument("--text", action="append", default=[],
                        help="also count this description, natively and from Python (repeatable)")
    parser.add_argument("--listing", action="store_true",
                        help="after each figure, print callgrind's top functions for it")
    parser.add_argument("--top", type=int, default=20, help="functions per listing")
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        print("valgrind is not installed: nothing to count", file=sys.stderr)
        return 2

    env = dict(os.environ)
    if args.pythonpath:
        env["PYTHONPATH"] = os.pathsep.join(filter(None, [args.pythonpath, env.get("PYTHONPATH")]))
    native = args.native if Path(args.native).exists() else None
    no_native = None if native else "not built"

    sys.path.insert(0, str(HERE))
    from corpus import generate

    with tempfile.TemporaryDirectory() as tmp:
        corpus_file = Path(tmp, "corpus.txt")
        corpus_file.write_text("\n".join(generate(CORPUS_SIZE, CORPUS_SEED)) + "\n", encoding="utf-8")

        def python_script(name: str, source: str) -> Path:
            path = Path(tmp, name)
            path.write_text(source, encoding="utf-8")
            return path

        def py(script: Path, *extra: str):
            return lambda n: [args.python, str(script), str(n), *extra]

        def nat(*texts: str):
            return lambda n: [native, str(n), *texts]

        has_check = subprocess.run([args.python, "-c", PY_HAS_CHECK.format(bench=str(HERE))], capture_output=True,
                                   text=True, env=env, check=True).stdout.strip() == "True"
        mixed = str(corpus_file)
        substitutions = Path(tmp, "substitutions.txt")
        substitutions.write_text(f"{SUBSTITUTION}\n" * FLOOR_REPEATS, encoding="utf-8")
        floor_script = python_script("floor.py", PY_FLOOR.format(bench=str(HERE)))
        cases = [
            Case("py-sub", f'Python parse_hgvs("{SUBSTITUTION}")',
                 py(python_script("sub.py", PY_PARSE_ONE.format(text=SUBSTITUTION))), 1000, 3000, 1, "<= 14,000",
                 env=env),
            Case("py-floor-sub", "  floor: the same tree from its classes, in Python",
                 py(floor_script, str(substitutions)), 2, 6, FLOOR_REPEATS, "", env=env),
            Case("py-error", 'Python parse_hgvs("xyz") (BrindleError caught)',
                 py(python_script("fail.py", PY_FAIL_ONE.format(text=NONSENSE))), 1000, 3000, 1, "<= 10,000",
                 env=env),
            Case("py-mixed", "Python parse_hgvs, mixed corpus, per description",
                 py(python_script("mixed.py", PY_PARSE_CORPUS), mixed), 1, 3, CORPUS_SIZE, "", env=env),
            Case("py-floor-mixed", "  floor: the same trees from their classes, in Python",
                 py(floor_script, mixed), 1, 3, CORPUS_SIZE, "", env=env),
            Case("py-check", "Python batch check, mixed corpus, per description",
                 py(python_script("check.py", PY_CHECK_CORPUS.format(bench=str(HERE))), mixed), 2, 6, CORPUS_SIZE,
                 "<= 1,500", missing=None if has_check else "no check", env=env),
            Case("native-sub", f'native parse_hgvs("{SUBSTITUTION}")', nat(SUBSTITUTION), 1000, 11000, 1,
                 "<= 1,000", no_native),
            Case("native-protein", f'native parse_hgvs("{PROTEIN}")', nat(PROTEIN), 1000, 11000, 1, "<= 1,500",
                 no_native),
            Case("native-xyz", 'native parse_hgvs("xyz")', nat(NONSENSE), 1000, 11000, 1, "<= 600", no_native),
            Case("native-mixed", "native parse_hgvs, mixed corpus, per description", nat("--file", mixed), 1, 6,
                 CORPUS_SIZE, "", no_native),
            Case("native-check", "native check_hgvs, mixed corpus, per description", nat("--check", "--file", mixed),
                 1, 6, CORPUS_SIZE, "", no_native),
        ]
        for i, text in enumerate(args.text):
            cases.append(Case(f"py-text{i + 1}", f"Python parse_hgvs({text!r})",
                              py(python_script(f"text{i}.py", PY_FAIL_ONE.format(text=text))), 1000, 3000, 1, "",
                              env=env))
            cases.append(Case(f"native-text{i + 1}", f"native parse_hgvs({text!r})", nat(text), 1000, 11000, 1, "",
                              no_native))
        if args.list:
            for case in cases:
                print(f"{case.key:<16}{case.label}")
            return 0
        if args.only:
            wanted = set(args.only.split(","))
            cases = [case for case in cases if case.key in wanted]

        describe = ("import sys, brindle; "
                    "print(sys.version.split()[0], getattr(brindle, '__version__', '?'), brindle.__file__)")
        version = subprocess.run([args.python, "-c", describe],
                                 capture_output=True, text=True, env=env, check=True).stdout.split()
        print(f"instructions per call (callgrind); Python {version[0]}, brindle {version[1]} from {version[2]}")
        print(f"native: {native or 'missing (' + args.native + ')'}")
        print(f"mixed corpus: corpus.generate({CORPUS_SIZE}, seed={CORPUS_SEED})\n")
        print(f"{'':<58}{'instructions':>14}   target")
        counted: dict[str, float] = {}
        for case in cases:
            if case.missing:
                figure = case.missing
            else:
                counted[case.key] = per_iteration(case.command, case.low, case.high, case.per, case.env)
                figure = f"{counted[case.key]:,.0f}"
            print(f"{case.label:<58}{figure:>14}   {case.target}", flush=True)
            if args.listing and not case.missing:
                listing(case, tmp, args.top)
        # The floor target itself is wall-clock time (python_e2e.py); the same ratio in instructions is steadier.
        ratios = (("py-sub", "py-floor-sub", "substitution"), ("py-mixed", "py-floor-mixed", "mixed corpus"))
        for parsed, floor, what in ratios:
            if parsed in counted and floor in counted:
                print(f"{'parse_hgvs / floor, ' + what:<58}{counted[parsed] / counted[floor]:>13.2f}x   "
                      f"(time: <= 1.3x, python_e2e.py)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
