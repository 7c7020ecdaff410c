"""Instruction counts per call, counted with callgrind, printed beside their targets.

Each figure runs the same work twice under ``valgrind --tool=callgrind`` with two iteration counts
and divides the difference of the totals by the difference of the iterations, so start-up,
imports and reading the corpus cancel out. Counts are repeatable on a busy machine, which makes
them the figure to compare from change to change (wall clock is in python_e2e.py and peers.py).

    python bench/instructions.py                 # the brindle on sys.path, native build/release
    python bench/instructions.py --native build/release/bench/parse_repeat --pythonpath python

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

PY_HAS_CHECK = """
import sys
sys.path.insert(0, {bench!r})
from batch_check import find_check
print(find_check() is not None)
"""


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--python", default=sys.executable, help="Python 3.12+ that imports brindle")
    parser.add_argument("--pythonpath", help="directory holding the brindle package (prepended to PYTHONPATH)")
    parser.add_argument("--native", default=str(HERE.parent / "build/release/bench/parse_repeat"),
                        help="the parse_repeat program of a release build")
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        print("valgrind is not installed: nothing to count", file=sys.stderr)
        return 2

    env = dict(os.environ)
    if args.pythonpath:
        env["PYTHONPATH"] = os.pathsep.join(filter(None, [args.pythonpath, env.get("PYTHONPATH")]))
    native = args.native if Path(args.native).exists() else None

    sys.path.insert(0, str(HERE))
    from corpus import generate

    rows: list[tuple[str, str, str]] = []

    def row(label: str, figure: float | None, target: str, missing: str = "not built") -> None:
        text = f"{figure:,.0f}" if figure is not None else missing
        rows.append((label, text, target))
        print(f"{label:<58}{text:>14}   {target}", flush=True)

    with tempfile.TemporaryDirectory() as tmp:
        corpus_file = Path(tmp, "corpus.txt")
        corpus_file.write_text("\n".join(generate(CORPUS_SIZE, CORPUS_SEED)) + "\n", encoding="utf-8")

        def python_script(name: str, source: str) -> Path:
            path = Path(tmp, name)
            path.write_text(source, encoding="utf-8")
            return path

        def py(script: Path, *extra: str):
            return lambda n: [args.python, str(script), str(n), *extra]

        describe = ("import sys, brindle; "
                    "print(sys.version.split()[0], getattr(brindle, '__version__', '?'), brindle.__file__)")
        version = subprocess.run([args.python, "-c", describe],
                                 capture_output=True, text=True, env=env, check=True).stdout.split()
        print(f"instructions per call (callgrind); Python {version[0]}, brindle {version[1]} from {version[2]}")
        print(f"native: {native or 'missing (' + args.native + ')'}")
        print(f"mixed corpus: corpus.generate({CORPUS_SIZE}, seed={CORPUS_SEED})\n")
        print(f"{'':<58}{'instructions':>14}   target")

        sub = python_script("sub.py", PY_PARSE_ONE.format(text=SUBSTITUTION))
        fail = python_script("fail.py", PY_FAIL_ONE.format(text=NONSENSE))
        mixed = python_script("mixed.py", PY_PARSE_CORPUS)
        row(f'Python parse_hgvs("{SUBSTITUTION}")', per_iteration(py(sub), 1000, 3000, env=env), "<= 14,000")
        row('Python parse_hgvs("xyz") (BrindleError caught)', per_iteration(py(fail), 1000, 3000, env=env),
            "<= 10,000")
        row("Python parse_hgvs, mixed corpus, per description",
            per_iteration(py(mixed, str(corpus_file)), 1, 3, CORPUS_SIZE, env=env), "")

        has_check = subprocess.run([args.python, "-c", PY_HAS_CHECK.format(bench=str(HERE))], capture_output=True,
                                   text=True, env=env, check=True).stdout.strip() == "True"
        check = python_script("check.py", PY_CHECK_CORPUS.format(bench=str(HERE)))
        row("Python batch check, mixed corpus, per description",
            per_iteration(py(check, str(corpus_file)), 2, 6, CORPUS_SIZE, env=env) if has_check else None,
            "<= 1,500", missing="no check")

        def nat(*texts: str):
            return lambda n: [native, str(n), *texts]

        for label, text, target in [(f"native parse_hgvs(\"{SUBSTITUTION}\")", SUBSTITUTION, "<= 1,000"),
                                    (f"native parse_hgvs(\"{PROTEIN}\")", PROTEIN, "<= 1,500"),
                                    ('native parse_hgvs("xyz")', NONSENSE, "<= 600")]:
            row(label, per_iteration(nat(text), 1000, 11000) if native else None, target)
        row("native parse_hgvs, mixed corpus, per description",
            per_iteration(nat("--file", str(corpus_file)), 1, 6, CORPUS_SIZE) if native else None, "")
    return 0


if __name__ == "__main__":
    sys.exit(main())
