"""brindle beside the parsers a user would pick instead, on the same mixed corpus in one process.

Peers are run as black boxes through their public calls, when installed (in a separate venv:
``pip install hgvs mutalyzer-hgvs-parser ferro-hgvs hgvs-weaver``, and brindle on PYTHONPATH):

- ``hgvs`` (biocommons): ``Parser().parse(text)``, which builds its object tree;
- ``mutalyzer-hgvs-parser``: ``to_model(text)``, which builds its dictionary model;
- ``ferro-hgvs``: ``parse(text)``; with every field: ``json.loads(variant.to_json())``;
- ``hgvs-weaver``: ``parse(text)``; with every field: ``variant.to_dict()``;
- brindle: ``parse_hgvs(text)``, which returns the whole tree, and the batch check when present.

    python bench/peers.py [--count 5000] [--passes 5] [--seed 1] [--markdown]

Every pass runs each column over the whole corpus, the columns interleaved pass by pass; the
median processor time per description is printed (processor, not wall clock, so other work on a
shared machine does not inflate it). Failing texts are part of the work: each parser raises and
the caller catches, as a user's loop would. "accepted" counts the texts each parser accepts.
Target: the batch check at least 5x faster than ferro-hgvs's parse.
"""

from __future__ import annotations

import argparse
import importlib.metadata
import json
import platform
import statistics
import sys
import time
from collections.abc import Callable
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from batch_check import find_check
from corpus import generate

CHECK_TARGET = 5.0

Parse = Callable[[str], object]


class Peer:
    def __init__(self, name: str, distribution: str, parse: Parse, fields: Parse | None, slow: bool = False) -> None:
        self.name = name
        self.distribution = distribution
        self.parse = parse
        self.fields = fields  # None: parse already builds every field
        self.slow = slow  # measured on the head of the corpus only


def _version(distribution: str) -> str:
    try:
        return importlib.metadata.version(distribution)
    except importlib.metadata.PackageNotFoundError:
        module = sys.modules.get(distribution.replace("-", "_"))
        return getattr(module, "__version__", "(source tree)")


def find_peers() -> tuple[list[Peer], list[str]]:
    peers: list[Peer] = []
    missing: list[str] = []
    try:
        from brindle import parse_hgvs

        peers.append(Peer("brindle", "brindle", parse_hgvs, None))
    except ImportError as error:
        missing.append(f"brindle ({error})")
    try:
        import ferro_hgvs

        ferro_parse = ferro_hgvs.parse
        peers.append(Peer("ferro-hgvs", "ferro-hgvs", ferro_parse, lambda t: json.loads(ferro_parse(t).to_json())))
    except ImportError:
        missing.append("ferro-hgvs")
    try:
        import weaver

        weaver_parse = weaver.parse
        peers.append(Peer("hgvs-weaver", "hgvs-weaver", weaver_parse, lambda t: weaver_parse(t).to_dict()))
    except ImportError:
        missing.append("hgvs-weaver")
    try:
        import hgvs.parser

        peers.append(Peer("hgvs (biocommons)", "hgvs", hgvs.parser.Parser().parse, None, slow=True))
    except ImportError:
        missing.append("hgvs")
    try:
        import mutalyzer_hgvs_parser

        peers.append(Peer("mutalyzer-hgvs-parser", "mutalyzer-hgvs-parser", mutalyzer_hgvs_parser.to_model, None,
                          slow=True))
    except ImportError:
        missing.append("mutalyzer-hgvs-parser")
    return peers, missing


def run_over(parse: Parse, texts: list[str]) -> None:
    for text in texts:
        try:
            parse(text)
        except Exception:  # noqa: BLE001, S110 - every peer has its own error classes
            pass


def accepted_count(parse: Parse, texts: list[str]) -> int:
    count = 0
    for text in texts:
        try:
            parse(text)
            count += 1
        except Exception:  # noqa: BLE001, S110
            pass
    return count


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--count", type=int, default=5000, help="descriptions in the corpus")
    parser.add_argument("--passes", type=int, default=5)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--slow-count", type=int, default=300,
                        help="descriptions (the head of the corpus) for the peers that take milliseconds each")
    parser.add_argument("--markdown", action="store_true", help="print the table as Markdown")
    args = parser.parse_args()

    texts = generate(args.count, args.seed)
    peers, missing = find_peers()
    check = find_check()

    head = texts[:args.slow_count]

    def texts_of(peer: Peer) -> list[str]:
        return head if peer.slow else texts

    # column -> (work over the peer's corpus, descriptions in it)
    work: dict[tuple[str, str], tuple[Callable[[], None], int]] = {}
    for peer in peers:
        mine = texts_of(peer)
        work[(peer.name, "parse")] = (lambda p=peer.parse, m=mine: run_over(p, m), len(mine))
        if peer.fields is not None:
            work[(peer.name, "fields")] = (lambda p=peer.fields, m=mine: run_over(p, m), len(mine))
    if check is not None:
        work[("brindle", "check")] = (lambda: check(texts), len(texts))

    accepted = {peer.name: accepted_count(peer.parse, texts_of(peer)) for peer in peers}
    timings: dict[tuple[str, str], list[float]] = {key: [] for key in work}
    for _ in range(args.passes):
        for key, (run, count) in work.items():
            start = time.process_time_ns()
            run()
            timings[key].append((time.process_time_ns() - start) / count)
    median = {key: statistics.median(values) for key, values in timings.items()}

    def us(key: tuple[str, str]) -> str:
        return f"{median[key] / 1000:.2f}" if key in median else ""

    rows = []
    for peer in peers:
        parse_only = us((peer.name, "parse"))
        every_field = us((peer.name, "fields")) if peer.fields is not None else parse_only
        total = len(texts_of(peer))
        rows.append((f"{peer.name} {_version(peer.distribution)}" + (" *" if peer.slow else ""), parse_only,
                     every_field, f"{100 * accepted[peer.name] / total:.1f}% of {total:,}"))
    if check is not None:
        rows.append(("brindle batch check", us(("brindle", "check")), "(no objects)", ""))

    print(f"corpus.generate({args.count:,}, seed={args.seed}); median of {args.passes} interleaved passes; "
          f"processor microseconds per description; Python {platform.python_version()}, {platform.machine()}")
    header = ("parser", "parse only", "parse + every field", "accepted")
    if args.markdown:
        print("| " + " | ".join(header) + " |")
        print("|---|---:|---:|---:|")
        for r in rows:
            print("| " + " | ".join(r) + " |")
    else:
        print(f"{header[0]:<32}{header[1]:>12}{header[2]:>22}{header[3]:>18}")
        for r in rows:
            print(f"{r[0]:<32}{r[1]:>12}{r[2]:>22}{r[3]:>18}")
    if any(peer.slow for peer in peers):
        print(f"* measured on the first {len(head):,} descriptions of the same corpus (they take milliseconds each)")
    for name in missing:
        print(f"not installed: {name}")

    ferro = median.get(("ferro-hgvs", "parse"))
    if ferro is not None:
        if ("brindle", "parse") in median:
            print(f"brindle parse_hgvs vs ferro-hgvs parse: {ferro / median[('brindle', 'parse')]:.2f}x as fast")
        if check is not None:
            print(f"brindle batch check vs ferro-hgvs parse: {ferro / median[('brindle', 'check')]:.1f}x as fast "
                  f"(target >= {CHECK_TARGET:g}x)")
        else:
            print(f"brindle batch check: not in this version (target >= {CHECK_TARGET:g}x ferro-hgvs parse)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
