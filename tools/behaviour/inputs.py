"""Texts for scripts/behaviour-diff: python3 tools/behaviour/inputs.py OUT_DIR.

Writes three files of one text per line:
- seeds.txt: the strings of the tests, the fuzz seed corpora, a seeded mixed corpus and
  generated protein and RNA allele forms (chains, lists, pairs, derived alleles);
- mutations_rules.txt: 150,000 of the mutations below, for the record with grammar rules;
- mutations.txt: every seed under 120 bytes with one byte deleted, inserted or replaced (four
  grammar bytes each) and every prefix, for the record without rules.
The texts depend only on the tree and the seed, so two builds are compared on the same ones.
"""

import random
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "bench"))

import corpus  # noqa: E402

QUOTED = (re.compile(r'"((?:[^"\\\n]|\\.){1,200})"'), re.compile(r"'([^'\\\n]{1,200})'"))
GRAMMAR_BYTES = list("[]();,^=?0123456789_ACGTRSXacgtu*>+-.:delinsdupfsextTerArgCysp")

PROTEIN_ITEMS = ["R1C", "Arg12Cys", "R1=", "(R1C)", "R1C^S", "Arg12del", "R1_S3del", "(R1_S3)del", "R1fs",
                 "Arg12ProfsTer5", "*110Glnext*17", "Met1ext-5", "R1[3]", "R1_S2insXaa[3]", "?", "0", "0?", "=",
                 "(=)", "(R1=)", "R1dup", "R1delinsSW", "(R1_S3)_(G5_K7)del", "A8", "(A8)A", "R1C(;)R2C",
                 "R1C;R2C", "R1C^S^T", "R1C^", "R1C^Sext", "R1C^Sfs", "Arg12Cys^Ser", "R1C^R2S", "R1Cys^*",
                 "R1=(;)R2C", "R1C(;)(R2C)", "(;)R1C", "R1C(;)R2C(;)R3C", "R1(Pro^Ser)fsTer5", "R1_S2C"]
PROTEIN_SHAPES = ["[{}]", "[({})]", "[{}]^[{}]", "[{}];[{}]", "[{}]^[{}]^[{}]", "{}", "[{}],", "[{}(;){}]",
                  "[{},{}]", "[{}]^[{}(;){}]", "[{}]^[?]^[0]", "[{};{}]^[{}]", "[{}(;){}]^[{}(;){}]"]
RNA_ITEMS = ["1=", "76a>c", "(76a>c)", "?", "0", "spl?", "=", "1_2del", "(1_2)ins(5)", "-14g>c", "1a>c^1a>g",
             "1[3]", "(1=)", "76_77insu"]
RNA_SHAPES = ["[{}]", "[{}];[{}]", "[{}(;){}]", "[{},{}]", "[{}]^[{}]", "{}(;){}", "[{}];[{}](;){}", "{}"]


def quoted_strings() -> set[str]:
    found = set()
    for path in (ROOT / "tests").rglob("*.*"):
        text = path.read_text(encoding="utf-8", errors="replace")
        for pattern in QUOTED:
            for match in pattern.finditer(text):
                if "\\" not in match.group(1) and any(mark in match.group(1) for mark in ".[(=?"):
                    found.add(match.group(1))
    return found


def fuzz_seeds() -> set[str]:
    found = set()
    for path in (ROOT / "fuzz" / "corpus").glob("*/*"):
        for line in path.read_bytes().split(b"\n"):
            try:
                text = line.decode("utf-8")
            except UnicodeDecodeError:
                continue
            if 0 < len(text) < 300:
                found.add(text)
    return found


def allele_forms(rng: random.Random) -> set[str]:
    found = set()
    for _ in range(6000):
        items = [rng.choice(PROTEIN_ITEMS) for _ in range(rng.randint(1, 5))]
        shape = rng.choice(PROTEIN_SHAPES)
        parts = [";".join(rng.sample(items, rng.randint(1, len(items)))) for _ in range(shape.count("{}"))]
        if rng.random() < 0.3:
            parts = [rng.choice(PROTEIN_ITEMS) for _ in parts]
        found.add("p." + shape.format(*parts))
    for _ in range(3000):
        items = [rng.choice(RNA_ITEMS) for _ in range(rng.randint(1, 5))]
        shape = rng.choice(RNA_SHAPES)
        parts = [rng.choice([";", ","]).join(items[:rng.randint(1, len(items))]) for _ in range(shape.count("{}"))]
        found.add(rng.choice(["1:r.", "NM_004006.2:r."]) + shape.format(*parts))
    return found


def mutations(seeds: list[str], rng: random.Random) -> set[str]:
    found = set()
    for seed in seeds:
        if len(seed) > 120:
            continue
        for i in range(len(seed) + 1):
            found.add(seed[:i])
            if i < len(seed):
                found.add(seed[:i] + seed[i + 1:])
            for byte in rng.sample(GRAMMAR_BYTES, 4):
                found.add(seed[:i] + byte + seed[i:])
                if i < len(seed):
                    found.add(seed[:i] + byte + seed[i + 1:])
    return found


def main() -> int:
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    rng = random.Random(7)
    seeds = quoted_strings() | fuzz_seeds() | set(corpus.generate(3000, 11)) | allele_forms(rng)
    seeds = sorted(text for text in seeds if "\n" not in text and "\r" not in text)
    mutated = sorted(mutations(seeds, rng) - set(seeds))
    (out / "seeds.txt").write_text("\n".join(seeds) + "\n", encoding="utf-8")
    (out / "mutations.txt").write_text("\n".join(mutated) + "\n", encoding="utf-8")
    sample = random.Random(11).sample(mutated, min(150_000, len(mutated)))
    (out / "mutations_rules.txt").write_text("\n".join(sample) + "\n", encoding="utf-8")
    print(f"{len(seeds)} seeds, {len(mutated)} mutations")
    return 0


if __name__ == "__main__":
    sys.exit(main())
