"""Pathological sizes: time per byte, peak resident memory and outcome of one huge description.

Each case is written to a file and parsed in a fresh process, natively (``pathological_native``
of a release build) and from Python, so that the peak resident size (VmHWM) belongs to that
parse alone. Every process runs under a small stack limit (``ulimit -s``, 256 KB by default): a
parser whose stack grows with the input dies there, which the outcome column shows.

    python bench/pathological.py [--sizes 1,10] [--only ins] [--stack-kb 256]
        [--native build/release/bench/pathological_native] [--python PYTHON]

Columns: outcome ("ok", the error code, or how the process died), processor seconds of the parse
alone (not wall clock, so other work on the machine does not inflate them),
nanoseconds per input byte, peak resident size, peak bytes per input byte (all of the process,
the input included: the figure a user sizes a machine by), and natively the stack the parse used
(measured by painting; at most 160 KB is painted). Target: at most 20 bytes per input
byte natively. Nothing here fails on a figure.
"""

from __future__ import annotations

import argparse
import os
import signal
import subprocess
import sys
import tempfile
from collections.abc import Callable
from pathlib import Path

HERE = Path(__file__).resolve().parent
BYTES_PER_BYTE_TARGET = 20


def _repeat_to(size: int, head: str, item: Callable[[int], str], sep: str, tail: str) -> str:
    """``head item(1) sep item(2) sep ... tail`` with as many items as fit in ``size`` bytes."""
    parts = [head]
    length = len(head) + len(tail)
    i = 1
    while True:
        piece = (sep if i > 1 else "") + item(i)
        if length + len(piece) > size:
            break
        parts.append(piece)
        length += len(piece)
        i += 1
    parts.append(tail)
    return "".join(parts)


# name -> builder of a text of about `size` bytes
CASES: dict[str, Callable[[int], str]] = {
    "one literal (ins AAAA...)": lambda size: "NC_000001.11:g.1_2ins" + "A" * (size - 21),
    "ins[A;C;G;...] items": lambda size: _repeat_to(size, "NC_000001.11:g.1_2ins[", lambda i: "ACGT"[i % 4], ";", "]"),
    "g.[1A>G;2A>G;...] allele": lambda size: _repeat_to(size, "NC_000001.11:g.[", lambda i: f"{i}A>G", ";", "]"),
    "ins[1;2;...] copied": lambda size: _repeat_to(size, "NC_000001.11:g.1_2ins[", lambda i: str(i % 9 + 1), ";", "]"),
    "g.[1=;1=;...] allele": lambda size: _repeat_to(size, "NC_000001.11:g.[", lambda i: "1=", ";", "]"),
    "c.[1=;1=;...] allele": lambda size: _repeat_to(size, "NM_004006.2:c.[", lambda i: "1=", ";", "]"),
    "r.[1=;1=;...] allele": lambda size: _repeat_to(size, "NM_004006.2:r.[", lambda i: "1=", ";", "]"),
    "p.[R1=;R1=;...] allele": lambda size: _repeat_to(size, "NP_003997.1:p.[", lambda i: "R1=", ";", "]"),
    "(;)-joined edits": lambda size: _repeat_to(size, "NC_000001.11:g.", lambda i: f"{i}A>G", "(;)", ""),
    "^-joined protein edits": lambda size: _repeat_to(size, "NP_003997.1:p.", lambda i: f"Arg{i}del", "^", ""),
    ";-joined protein allele": lambda size: _repeat_to(size, "NP_003997.1:p.[", lambda i: f"Arg{i}Cys", ";", "]"),
    "^-joined [?] alleles": lambda size: _repeat_to(size, "NP_003997.1:p.", lambda i: "[?]", "^", ""),
    "^-joined [Rn=] alleles": lambda size: _repeat_to(size, "NP_003997.1:p.", lambda i: f"[R{i % 9 + 1}=]", "^", ""),
    "repeated [": lambda size: "NC_000001.11:g." + "[" * (size - 15),
    "repeated (": lambda size: "NC_000001.11:g." + "(" * (size - 15),
    "huge number": lambda size: "NC_000001.11:g." + "1" * (size - 18) + "A>G",
}

PYTHON_RUNNER = """
import sys, time
from brindle import parse_hgvs, BrindleError
def peak_kb():  # this image's high-water mark (ru_maxrss would keep the forking parent's)
    with open("/proc/self/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
text = open(sys.argv[1], encoding="ascii").read()
before = peak_kb()
start = time.process_time()
try:
    result = parse_hgvs(text)
    outcome = "ok"
except BrindleError as error:
    outcome = error.code
except BaseException as error:
    outcome = type(error).__name__
seconds = time.process_time() - start
print(outcome, f"{seconds:.6f}", before, peak_kb())
"""


def run_case(command: list[str], stack_kb: int, env: dict[str, str]) -> tuple[str, float | None, int | None, str]:
    """Outcome, seconds, peak resident kilobytes and stack used (natively) of one run under the stack limit."""
    limit = f"ulimit -s {stack_kb}; " if stack_kb else ""
    completed = subprocess.run(["bash", "-c", limit + 'exec "$@"', "bash", *command], capture_output=True, text=True,
                               env=env, check=False)
    if completed.returncode != 0:
        code = completed.returncode
        died = f"killed by {signal.Signals(-code).name}" if code < 0 else f"exit {code}"
        if code > 128 and code - 128 in signal.valid_signals():
            died = f"killed by {signal.Signals(code - 128).name}"
        tail = completed.stderr.strip().splitlines()[-1:] or [""]
        return f"{died} {tail[0][:60]}".strip(), None, None, ""
    outcome, seconds, _before, peak, *stack = completed.stdout.split()
    return outcome, float(seconds), int(peak), (stack or [""])[0]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="1,10", help="sizes in MB, comma-separated")
    parser.add_argument("--only", help="run only the cases whose name contains this text")
    parser.add_argument("--stack-kb", type=int, default=256, help="stack limit for every run (0: none)")
    parser.add_argument("--native", default=str(HERE.parent / "build/release/bench/pathological_native"))
    parser.add_argument("--python", default=sys.executable, help="Python 3.12+ that imports brindle")
    parser.add_argument("--pythonpath", help="directory holding the brindle package (prepended to PYTHONPATH)")
    parser.add_argument("--no-python", action="store_true")
    args = parser.parse_args()

    env = dict(os.environ)
    if args.pythonpath:
        env["PYTHONPATH"] = os.pathsep.join(filter(None, [args.pythonpath, env.get("PYTHONPATH")]))
    runners: list[tuple[str, list[str]]] = []
    if Path(args.native).exists():
        runners.append(("native", [args.native]))
    else:
        print(f"native: {args.native} is missing (cmake --preset release && cmake --build --preset release)")
    if not args.no_python:
        runners.append(("Python", [args.python, "-c", PYTHON_RUNNER]))

    sizes = [int(float(s) * 1_000_000) for s in args.sizes.split(",")]
    print(f"stack limit: {f'{args.stack_kb} KB' if args.stack_kb else 'none'}; peak = VmHWM of the whole "
          f"process; target natively <= {BYTES_PER_BYTE_TARGET} bytes per input byte")
    print(f"{'case':<27}{'size':>6} {'path':<7}{'outcome':<24}{'seconds':>9}{'ns/byte':>9}{'peak MB':>9}"
          f"{'B/byte':>8}{'stack KB':>9}")
    with tempfile.TemporaryDirectory() as tmp:
        for name, build in CASES.items():
            if args.only and args.only not in name:
                continue
            for size in sizes:
                path = Path(tmp, "case.txt")
                text = build(size)
                path.write_text(text, encoding="ascii")
                for label, command in runners:
                    outcome, seconds, peak_kb, stack = run_case([*command, str(path)], args.stack_kb, env)
                    if seconds is None or peak_kb is None:
                        figures = f"{'':>9}{'':>9}{'':>9}{'':>8}"
                    else:
                        figures = (f"{seconds:9.3f}{seconds * 1e9 / len(text):9.1f}{peak_kb / 1024:9.1f}"
                                   f"{peak_kb * 1024 / len(text):8.1f}{stack:>9}")
                    print(f"{name:<27}{len(text) / 1e6:5.0f}M {label:<7}{outcome:<24}{figures}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
