"""How brindle fares on real-world-looking input: how many descriptions parse as written, how
many parse after brindle.repair, and how many fail (with the hints brindle.diagnose gives).

    PYTHONPATH=python python bench/realworld.py [file]    (default: tests/data/realworld.txt)

Prints counts, the change codes repair used, the hints diagnose gave, and each failing text
with the position where the grammar stopped. A report, not a test: nothing here fails.
"""

from __future__ import annotations

import sys
from collections import Counter
from pathlib import Path

import brindle


def main() -> None:
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "tests/data/realworld.txt"
    texts = [line for line in path.read_text(encoding="utf-8").splitlines() if line.strip() and not line.startswith("#")]
    statuses: Counter[str] = Counter()
    change_codes: Counter[str] = Counter()
    hint_codes: Counter[str] = Counter()
    failing: list[str] = []
    for text in texts:
        repaired = brindle.repair(text)
        statuses[repaired.status] += 1
        change_codes.update(change.code for change in repaired.changes)
        if repaired.ok:
            continue
        diagnosis = brindle.diagnose(text)
        assert diagnosis is not None
        hint = diagnosis.hint.code if diagnosis.hint else "-"
        hint_codes[hint] += 1
        where = f"{text[: diagnosis.offset]}\u2038{text[diagnosis.offset :]}"
        failing.append(f"  {where!r:60} expected {', '.join(diagnosis.expected) or '-'}; hint {hint}")
    print(f"{len(texts)} descriptions from {path.name}")
    print(f"  accepted as written:  {statuses['unchanged']}")
    print(f"  accepted after repair: {statuses['repaired']}")
    print(f"  failing:              {statuses['unrepairable']}")
    print("changes made by repair:", ", ".join(f"{code} {n}" for code, n in change_codes.most_common()))
    print("hints for failing texts:", ", ".join(f"{code} {n}" for code, n in hint_codes.most_common()))
    print("failing texts (\u2038 marks where the grammar stopped):")
    print("\n".join(failing))


if __name__ == "__main__":
    main()
