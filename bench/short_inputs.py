"""Instructions per native parse of short texts, beside ten times the median everyday description.

The everyday descriptions are those of ``fuzz/latency_report.cpp`` (read from its source, so the
two lists stay one); the short texts are the densest allele and list forms that fit in 99
bytes, each as many outcomes, alternatives or items as fit, and the slowest texts that
``latency_report --search`` has found. Counted as ``instructions.py`` counts (two iteration
counts under callgrind, the difference divided), so the figures hold on a busy machine. ``latency_report`` times the fuzz corpus's short inputs by clock; with
``--clock`` it times these texts too, against the median of the same everyday descriptions.

    python bench/short_inputs.py [--native build/release/bench/parse_repeat] [--text TEXT ...]
                                 [--clock build/release/fuzz/latency_report]
"""

from __future__ import annotations

import argparse
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from instructions import per_iteration  # noqa: E402

LIMIT = 99


def everyday() -> list[str]:
    source = (HERE.parent / "fuzz" / "latency_report.cpp").read_text(encoding="utf-8")
    block = re.search(r"everyday\[\] = \{(.*?)\};", source, re.S)
    return re.findall(r'"([^"]+)"', block.group(1))


def densest(prefix: str, item, separator: str, suffix: str = "") -> str:
    """prefix, as many items as fit in LIMIT bytes joined by separator, then suffix."""
    items: list[str] = []
    while len(prefix + separator.join(items + [item(len(items))]) + suffix) <= LIMIT:
        items.append(item(len(items)))
    return prefix + separator.join(items) + suffix


def short_texts() -> list[str]:
    same = lambda text: lambda i: text  # noqa: E731
    return [
        densest("p.[", same("R1C^S"), ";", "]"),
        densest("p.[", same("R1C^S^T"), ";", "]"),
        densest("p.[", same("R1C"), ";", "]"),
        densest("p.[", same("R1C"), "(;)", "]"),
        densest("p.[", same("R1=") , ";", "]"),
        densest("p.[", same("(A8)A"), ";", "]"),
        densest("p.[", same("(A8)A"), ";"),
        densest("p.[", same("(R1C)"), ";", "]"),
        densest("p.[(", same("R1C"), ";", ")]"),
        densest("p.[", same("R1_S3del"), ";", "]"),
        densest("p.[", same("R1delinsSW"), ";", "]"),
        densest("p.", same("[R1C;R1C]"), "^"),
        densest("p.", same("[R1C(;)R1C]"), "^"),
        densest("p.", same("[R1C^S]"), "^"),
        densest("p.", lambda i: f"[R{i + 1}C]", "^"),
        densest("p.", lambda i: f"[R{i + 1}C]", "^", "^["),
        densest("p.", lambda i: f"[R{i + 1}=]", "^"),
        densest("p.", lambda i: f"[Arg{i + 10}Cys]", "^"),
        densest("p.", same("[?]"), "^"),
        densest("p.", same("[(A2Cys;C8=)]"), "^"),
        densest("p.", same("[(A28=)]"), "^", "^[(A28=)%]"),
        densest("p.[Arg12*,", same("Cys1insAT^S2*"), ",", "]"),
        densest("p.", same("[Arg1insATS^S2C]"), "^"),
        densest("p.", same("A2CfsTer5"), "^"),
        densest("p.", same("S2ins*1"), "^"),
        densest("p.", same("A2dup"), "^"),
        densest("p.", same("(S12)fs"), "^"),
        densest("p.", same("A8[(0_?)]"), "^"),
        densest("p.[(A2)fs^", same("A8[(0_?)]"), "^", ";"),
        densest("p.", same("[(C8)L^(G1)L]"), "^"),
        densest("p.[", same("(C8)L^(G1)L"), ";", "]"),
        densest("p.[A2S;", same("(S2C)"), ";", "]"),
        densest("p.[(A3C)]^", same("[(S1del)(;)(Trp2L)]"), "^"),
        densest("1:r.[", same("1="), ";", "]"),
        densest("1:r.[", same("1="), ",", "]"),
        densest("1:r.[", same("1="), ",", ",]"),
        densest("1:r.[", same("1="), ",", "1=;1=]"),
        densest("1:r.[", lambda i: f"{i}=", ",", "]"),
        densest("NM_004006.2:c.[", same("1A>G"), ";", "]"),
        densest("NM_004006.2:c.", same("[1A>G]"), "^"),
        densest("NM_004006.2:c.[", same("1A>G"), "(;)", "]"),
        densest("NC_000001.11:g.1_2ins[", same("A"), ";", "]"),
        densest("1:g.[", same("1insA"), ";", "]"),
        densest("1:g.[", same("1delinsA"), ";", "]"),
        densest("NM_004006.2:c.[", same("1insA"), ";", "]"),
        densest("1:r.[", same("1insa"), ";", "]"),
        densest("1:r.[(", same("1insa"), ";", ")]"),
        densest("1:g.1_2ins[", same("1_2"), ";", "]"),
        densest("1:r.[1_2ins[", same("1_2"), ";", "];,"),
        densest("1:r.[", same("1_2[(1_2)]"), ";", "]"),
        densest("1:r.[(", same("1_2[(1_2)]"), ";", "|,]"),
    ] + FOUND_BY_SEARCH


# The slowest texts that `latency_report --search` has found, kept so that they are counted again
# after each change.
FOUND_BY_SEARCH = [
    "p.[Arg1Asn]^[A8[(10_?)]]^[A9[(10_?)]]^[A9[(10_?)]]^[A99[(110_?)]]^[A9[(10_?)]]^[(A9=qterp.?u[;=r.]c",
    "p.[Arg12C]^[Ser13ins*;C4*;C4S]^[Ser3ins*;C1*;C12ins*;C4*;C4S]^[S3ins*;C12ins*;C4*;C4S]^[C4*;C4S]^[S",
    "p.[(A2C;C8=)]^[(S1)Asp^(S1)K]^[(T1)L]^[(Met1)L]^[(S1)Q^(*1)A^L^(S1)L;(P1)L]^[(*1)Q^(*1)A^L^(S1)LK]^",
    "p.[(A2)fs^C2del^A2del^A8[(0_?)]^T8[(0_?)]^A8del^A8[(0_?)]^F8[(0_?)]^A8[(0_?)];C28[(0_?)];C2del^A8[(",
    "p.[Arg2C]^[A22V^V^S^Ser^V^S^A^Asp^V^Ser^V^Ser^S^Met]^[A2S^Ser^V^S^S^V^Trp^V^(Y1)TextSer_NqqterpS[?]",
    "p.[A2C]^[V1insT*AFHSGDVD^Arg1ins*^Arg1ins*MWSerTrp;R7C]^[C1insMetTrpTAFSAspS^V1Sfs^SXp??Ile(pter]",
    "p.[S2H]^[A2del(;)A1insC^A1C]^[N2C]^[I2ins*]^[A2insXaa]^[A2insA]^[(A45insENMetYGGNM;A2Gfstpter];tp",
]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--native", default=str(HERE.parent / "build/release/bench/parse_repeat"),
                        help="the parse_repeat program of a release build")
    parser.add_argument("--text", action="append", default=[], help="also count this text (repeatable)")
    parser.add_argument("--clock", metavar="LATENCY_REPORT",
                        help="then time the same texts by clock with this fuzz/latency_report program")
    args = parser.parse_args()
    if shutil.which("valgrind") is None or not Path(args.native).exists():
        print("needs valgrind and a release build of bench/parse_repeat", file=sys.stderr)
        return 2

    def count(text: str) -> float:
        return per_iteration(lambda n: [args.native, str(n), text], 20, 120)

    median = statistics.median_high(count(text) for text in everyday())
    bar = 10 * median
    print(f"median everyday description: {median:,.0f} instructions; target: every short text at most {bar:,.0f}")
    rows = sorted(((count(text), text) for text in short_texts() + args.text), reverse=True)
    print(f"{'instructions':>12} {'x median':>8}  text ({len(rows)} texts of at most {LIMIT} bytes)")
    for instructions, text in rows:
        mark = "  over" if instructions > bar else ""
        print(f"{instructions:>12,.0f} {instructions / median:>8.1f}  {text}{mark}")
    if args.clock:
        with tempfile.TemporaryDirectory() as directory:
            for i, (_, text) in enumerate(rows):
                Path(directory, f"{i:02d}").write_text(text, encoding="utf-8")
            print("\nby clock:", flush=True)
            subprocess.run([args.clock, "--top", str(len(rows)), directory], check=True)
    return 1 if rows[0][0] > bar else 0


if __name__ == "__main__":
    sys.exit(main())
