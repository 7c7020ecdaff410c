"""A deterministic, realistic mix of HGVS descriptions for benchmarks.

The mix follows what variant files and annotation columns hold: mostly coding and genomic
substitutions, deletions, duplications, delins and insertions on real-looking accessions, with
intronic and UTR positions; protein substitutions, frameshifts and extensions with and without
the parentheses of a predicted consequence; a tail of alleles, repeats, uncertain ranges and RNA.
About a third of the texts fail, in the ways real data fails: legacy forms (``c.76delA``,
``del3``, ``delAinsTT``, ``dupT``, ``fs*5``, ``IVS``), ``n.``/``m.`` descriptions, stray spaces
and stray characters.

As a module::

    from corpus import generate
    texts = generate(10_000, seed=1)      # the same list for the same arguments

As a script, one description per line::

    python bench/corpus.py 1000000 -o corpus.txt [--seed 1]
"""

from __future__ import annotations

import argparse
import contextlib
import itertools
import random
import sys
from collections.abc import Callable, Iterator

NUCLEOTIDES = "ACGT"
AMINO_ACIDS = (
    "Ala", "Arg", "Asn", "Asp", "Cys", "Gln", "Glu", "Gly", "His", "Ile",
    "Leu", "Lys", "Met", "Phe", "Pro", "Ser", "Thr", "Trp", "Tyr", "Val",
)
ONE_LETTER = dict(zip(AMINO_ACIDS, "ARNDCQEGHILKMFPSTWYV", strict=True))

# Chromosome accessions with the versions current assemblies use.
CHROMOSOMES = [f"NC_{n:06d}.{v}" for n, v in [
    (1, 11), (1, 10), (2, 12), (3, 12), (4, 12), (5, 10), (6, 12), (7, 14), (8, 11), (9, 12),
    (10, 11), (11, 10), (12, 12), (13, 11), (14, 9), (15, 10), (16, 10), (17, 11), (17, 10),
    (18, 10), (19, 10), (20, 11), (21, 9), (22, 11), (23, 11), (23, 10), (24, 10),
]]
MITOCHONDRION = "NC_012920.1"


class _Writer:
    """Draws the pieces of descriptions from one seeded random source."""

    def __init__(self, rng: random.Random) -> None:
        self.rng = rng

    # ---- accessions -------------------------------------------------------------------
    def transcript(self) -> str:
        r = self.rng.random()
        if r < 0.86:
            return f"NM_{self.rng.randrange(1000, 999999):06d}.{self.rng.randint(1, 9)}"
        if r < 0.92:
            return f"LRG_{self.rng.randint(1, 1500)}t{self.rng.randint(1, 3)}"
        if r < 0.96:
            return f"ENST{self.rng.randrange(10**10, 10**11):011d}.{self.rng.randint(1, 14)}"
        # a transcript on a gene region
        return f"NG_{self.rng.randrange(1000, 99999):06d}.{self.rng.randint(1, 3)}({self.transcript_plain()})"

    def transcript_plain(self) -> str:
        return f"NM_{self.rng.randrange(1000, 999999):06d}.{self.rng.randint(1, 9)}"

    def genomic(self) -> str:
        r = self.rng.random()
        if r < 0.85:
            return self.rng.choice(CHROMOSOMES)
        if r < 0.95:
            return f"NG_{self.rng.randrange(1000, 99999):06d}.{self.rng.randint(1, 3)}"
        return f"LRG_{self.rng.randint(1, 1500)}"

    def protein_accession(self) -> str:
        if self.rng.random() < 0.9:
            return f"NP_{self.rng.randrange(1000, 999999):06d}.{self.rng.randint(1, 6)}"
        return f"LRG_{self.rng.randint(1, 1500)}p{self.rng.randint(1, 2)}"

    def rna_accession(self) -> str:
        if self.rng.random() < 0.6:
            return self.transcript_plain()
        return f"NR_{self.rng.randrange(1000, 999999):06d}.{self.rng.randint(1, 4)}"

    # ---- positions ----------------------------------------------------------------------
    def base(self) -> str:
        return self.rng.choice(NUCLEOTIDES)

    def other_base(self, base: str) -> str:
        return self.rng.choice([b for b in NUCLEOTIDES if b != base])

    def bases(self, low: int, high: int) -> str:
        return "".join(self.rng.choice(NUCLEOTIDES) for _ in range(self.rng.randint(low, high)))

    def coding_position(self) -> tuple[str, int]:
        """A coding position and a number that orders it, for building ranges."""
        r = self.rng.random()
        n = self.rng.randint(1, 6000)
        if r < 0.62:
            return str(n), n
        if r < 0.84:  # intronic, near the exon boundary
            sign = self.rng.choice("+-")
            offset = self.rng.choice([1, 1, 2, 2, 3, 5, self.rng.randint(1, 40), self.rng.randint(40, 3000)])
            return f"{n}{sign}{offset}", n
        if r < 0.92:  # 5' UTR
            k = self.rng.randint(1, 300)
            text = f"-{k}"
            if self.rng.random() < 0.25:
                text += f"{self.rng.choice('+-')}{self.rng.randint(1, 200)}"
            return text, -k
        k = self.rng.randint(1, 1500)  # 3' UTR
        return f"*{k}", 100_000 + k

    def coding_range(self) -> str:
        first, a = self.coding_position()
        if self.rng.random() < 0.7:
            # short ranges, same exon
            return f"{first}_{self._after(first, a)}"
        second, b = self.coding_position()
        if b < a:
            first, second = second, first
        return f"{first}_{second}" if first != second else first

    def _after(self, text: str, n: int) -> str:
        """A position a few bases after ``text`` (whose order number is ``n``) in the same region."""
        step = self.rng.randint(1, 12)
        index = max(text.rfind("+"), text.rfind("-"))
        if index > 0:  # intronic: move along the same intron
            head, sign, offset = text[:index], text[index], int(text[index + 1:])
            if sign == "+":
                return f"{head}+{offset + step}"
            return f"{head}-{offset - step}" if offset > step else head
        if text.startswith("-"):  # 5' UTR: there is no position 0
            return str(n + step) if n + step < 0 else str(n + step + 1)
        if text.startswith("*"):
            return f"*{n - 100_000 + step}"
        return str(n + step)

    def _insertion_site(self, point: Callable[[], str]) -> str:
        """Two neighbouring positions, as an insertion names them."""
        text = point()
        index = max(text.rfind("+"), text.rfind("-"))
        if index > 0:
            head, sign, offset = text[:index], text[index], int(text[index + 1:])
            if sign == "+":
                return f"{text}_{head}+{offset + 1}"
            return f"{text}_{head}-{offset - 1}" if offset > 1 else f"{text}_{head}"
        if text.startswith("*"):
            return f"{text}_*{int(text[1:]) + 1}"
        if text.startswith("-"):
            k = int(text[1:])
            return f"{text}_-{k - 1}" if k > 1 else f"{text}_1"
        return f"{text}_{int(text) + 1}"

    # ---- edits --------------------------------------------------------------------------
    def nucleotide_edit(self, position: Callable[[], str], point: Callable[[], str]) -> str:
        kind = self.rng.choices(["sub", "del", "dup", "delins", "ins", "inv"], [50, 20, 11, 7, 9, 1])[0]
        if kind == "sub":
            ref = self.base()
            return f"{point()}{ref}>{self.other_base(ref)}"
        if kind == "del":
            return f"{point() if self.rng.random() < 0.55 else position()}del"
        if kind == "dup":
            return f"{point() if self.rng.random() < 0.5 else position()}dup"
        if kind == "delins":
            return f"{position()}delins{self.bases(1, 8)}"
        if kind == "inv":
            return f"{position()}inv"
        return f"{self._insertion_site(point)}ins{self.bases(1, 12)}"

    def genomic_position(self) -> int:
        return self.rng.randint(10_000, 248_000_000)

    def genomic_point(self) -> str:
        return str(self.genomic_position())

    def genomic_range(self) -> str:
        start = self.genomic_position()
        return f"{start}_{start + self.rng.randint(1, 60 if self.rng.random() < 0.9 else 50_000)}"

    def amino_acid(self) -> str:
        return self.rng.choice(AMINO_ACIDS)

    def protein_substitution(self) -> str:
        ref = self.amino_acid()
        pos = self.rng.randint(1, 2000)
        r = self.rng.random()
        if r < 0.12:
            alt = "Ter" if self.rng.random() < 0.6 else "*"
        elif r < 0.16:
            alt = "="
        else:
            alt = self.rng.choice([a for a in AMINO_ACIDS if a != ref])
        if self.rng.random() < 0.08 and alt not in ("=", "Ter"):
            return f"{ONE_LETTER[ref]}{pos}{ONE_LETTER.get(alt, alt)}"
        return f"{ref}{pos}{alt}"

    def protein_frameshift(self) -> str:
        ref = self.amino_acid()
        pos = self.rng.randint(1, 2000)
        r = self.rng.random()
        if r < 0.6:
            return f"{ref}{pos}{self.amino_acid()}fsTer{self.rng.randint(2, 80)}"
        if r < 0.85:
            return f"{ref}{pos}fs"
        return f"{ref}{pos}{self.amino_acid()}fs*{self.rng.randint(2, 80)}"

    def protein_extension(self) -> str:
        if self.rng.random() < 0.6:
            pos = self.rng.randint(100, 2000)
            return f"Ter{pos}{self.amino_acid()}extTer{self.rng.randint(2, 60)}"
        return f"Met1ext-{self.rng.randint(1, 30)}"

    def protein_other(self) -> str:
        a, b = self.amino_acid(), self.amino_acid()
        pos = self.rng.randint(1, 1900)
        kind = self.rng.choice(["del", "rangedel", "dup", "ins", "delins"])
        if kind == "del":
            return f"{a}{pos}del"
        if kind == "rangedel":
            return f"{a}{pos}_{b}{pos + self.rng.randint(1, 8)}del"
        if kind == "dup":
            return f"{a}{pos}_{b}{pos + self.rng.randint(1, 4)}dup"
        if kind == "ins":
            inserted = "".join(self.amino_acid() for _ in range(self.rng.randint(1, 3)))
            return f"{a}{pos}_{b}{pos + 1}ins{inserted}"
        inserted = "".join(self.amino_acid() for _ in range(self.rng.randint(1, 3)))
        return f"{a}{pos}delins{inserted}"

    # ---- whole descriptions, accepted ---------------------------------------------------
    def coding_variant(self) -> str:
        return f"{self.transcript()}:c.{self.nucleotide_edit(self.coding_range, lambda: self.coding_position()[0])}"

    def genomic_variant(self) -> str:
        return f"{self.genomic()}:g.{self.nucleotide_edit(self.genomic_range, self.genomic_point)}"

    def protein_variant(self, edit: Callable[[], str]) -> str:
        body = edit()
        if self.rng.random() < 0.55:
            body = f"({body})"
        return f"{self.protein_accession()}:p.{body}"

    def allele(self) -> str:
        count = self.rng.randint(2, 4)
        r = self.rng.random()
        if r < 0.55:
            edits = ";".join(self.nucleotide_edit(self.coding_range, lambda: self.coding_position()[0])
                             for _ in range(count))
            return f"{self.transcript()}:c.[{edits}]"
        if r < 0.8:
            first = self.nucleotide_edit(self.coding_range, lambda: self.coding_position()[0])
            second = self.nucleotide_edit(self.coding_range, lambda: self.coding_position()[0])
            return f"{self.transcript()}:c.[{first}];[{second}]"
        if r < 0.9:
            first = self.nucleotide_edit(self.genomic_range, self.genomic_point)
            second = self.nucleotide_edit(self.genomic_range, self.genomic_point)
            return f"{self.genomic()}:g.{first}(;){second}"
        edits = ";".join(self.protein_substitution() for _ in range(count))
        return f"{self.protein_accession()}:p.[{edits}]"

    def repeat(self) -> str:
        unit = self.bases(2, 4)
        if self.rng.random() < 0.6:
            start = self.rng.randint(-200, 4000) or 1
            end = start + len(unit) - 1
            if start < 0 and end >= 0:
                start, end = 1, len(unit)
            return f"{self.transcript()}:c.{start}_{end}{unit}[{self.rng.randint(3, 60)}]"
        start = self.genomic_position()
        return f"{self.genomic()}:g.{start}_{start + len(unit) - 1}{unit}[{self.rng.randint(3, 60)}]"

    def uncertain_range(self) -> str:
        a = self.rng.randint(1, 3000)
        b = a + self.rng.randint(1, 3000)
        kind = self.rng.choice(["del", "dup"])
        r = self.rng.random()
        if r < 0.5:
            return (f"{self.transcript()}:c.({a}+1_{a + 1}-1)_({b}+1_{b + 1}-1){kind}")
        if r < 0.8:
            start = self.genomic_position()
            return f"{self.genomic()}:g.(?_{start})_({start + self.rng.randint(100, 90_000)}_?){kind}"
        return f"{self.transcript()}:c.({a}_{a + self.rng.randint(2, 30)}){kind}"

    def rna(self) -> str:
        n = self.rng.randint(1, 4000)
        ref = self.base().lower().replace("t", "u")
        alt = self.rng.choice([b for b in "acgu" if b != ref])
        body = self.rng.choice([f"{n}{ref}>{alt}", f"{n}_{n + self.rng.randint(1, 9)}del", f"{n}{ref}>{alt}",
                                f"{n}_{n + 1}ins{self.bases(1, 4).lower().replace('t', 'u')}"])
        if self.rng.random() < 0.4:
            body = f"({body})"
        return f"{self.rna_accession()}:r.{body}"

    # ---- whole descriptions, failing ------------------------------------------------------
    def legacy_deleted_sequence(self) -> str:
        # c.76delA, c.100_101delTG: the deleted bases written after "del"
        n = self.rng.randint(1, 5000)
        if self.rng.random() < 0.6:
            return f"{self.transcript()}:c.{n}del{self.base()}"
        return f"{self.transcript()}:c.{n}_{n + 1}del{self.bases(2, 2)}"

    def legacy_deleted_count(self) -> str:
        n = self.rng.randint(1, 5000)
        k = self.rng.randint(2, 30)
        return f"{self.transcript()}:c.{n}_{n + k - 1}del{k}"

    def legacy_delins(self) -> str:
        n = self.rng.randint(1, 5000)
        return f"{self.transcript()}:c.{n}del{self.base()}ins{self.bases(1, 4)}"

    def legacy_duplicated_sequence(self) -> str:
        n = self.rng.randint(1, 5000)
        if self.rng.random() < 0.6:
            return f"{self.transcript()}:c.{n}dup{self.base()}"
        return f"{self.transcript()}:c.{n}_{n + 2}dup{self.bases(3, 3)}"

    def noncoding(self) -> str:
        n = self.rng.randint(1, 3000)
        ref = self.base()
        return f"NR_{self.rng.randrange(1000, 999999):06d}.{self.rng.randint(1, 4)}:n.{n}{ref}>{self.other_base(ref)}"

    def mitochondrial(self) -> str:
        n = self.rng.randint(1, 16569)
        ref = self.base()
        return f"{MITOCHONDRION}:m.{n}{ref}>{self.other_base(ref)}"

    def stray_space(self) -> str:
        text = self.rng.choice([self.coding_variant, self.genomic_variant,
                                lambda: self.protein_variant(self.protein_substitution)])()
        where = self.rng.random()
        colon = text.index(":")
        if where < 0.4:
            return text[:colon + 1] + " " + text[colon + 1:]  # after the colon
        if where < 0.55:
            return text[:colon] + " " + text[colon:]  # before the colon
        # somewhere inside the description proper
        cut = self.rng.randint(colon + 3, len(text) - 1)
        return text[:cut] + " " + text[cut:]

    def stray_character(self) -> str:
        text = self.coding_variant() if self.rng.random() < 0.7 else self.genomic_variant()
        return text + self.rng.choice([";", ",", ".", "?", "'", ")", "\""])

    def legacy_frameshift(self) -> str:
        accession, amino_acid, position = self.protein_accession(), self.amino_acid(), self.rng.randint(1, 2000)
        return f"{accession}:p.{amino_acid}{position}fs*{self.rng.randint(2, 60)}"

    def intron_numbering(self) -> str:
        ref = self.base()
        return (f"{self.transcript_plain()}:c.IVS{self.rng.randint(1, 40)}{self.rng.choice('+-')}"
                f"{self.rng.randint(1, 20)}{ref}>{self.other_base(ref)}")


def _kinds(writer: _Writer) -> list[tuple[Callable[[], str], float]]:
    w = writer
    return [
        # accepted: 67 in 100
        (w.coding_variant, 32.0),
        (w.genomic_variant, 13.0),
        (lambda: w.protein_variant(w.protein_substitution), 9.0),
        (lambda: w.protein_variant(w.protein_frameshift), 2.5),
        (lambda: w.protein_variant(w.protein_extension), 0.7),
        (lambda: w.protein_variant(w.protein_other), 2.3),
        (w.allele, 2.5),
        (w.repeat, 1.5),
        (w.uncertain_range, 1.5),
        (w.rna, 2.0),
        # failing: 33 in 100
        (w.legacy_deleted_sequence, 8.0),
        (w.legacy_deleted_count, 3.0),
        (w.legacy_delins, 3.0),
        (w.legacy_duplicated_sequence, 3.5),
        (w.noncoding, 4.0),
        (w.mitochondrial, 2.5),
        (w.stray_space, 5.0),
        (w.stray_character, 2.0),
        (w.legacy_frameshift, 1.5),
        (w.intron_numbering, 0.5),
    ]


def iterate(n: int, seed: int = 0) -> Iterator[str]:
    """Yield ``n`` descriptions; the same ``n`` and ``seed`` always give the same texts."""
    rng = random.Random(seed)
    writer = _Writer(rng)
    kinds = _kinds(writer)
    makers = [make for make, _ in kinds]
    cumulative = list(itertools.accumulate(weight for _, weight in kinds))
    for _ in range(n):
        yield rng.choices(makers, cum_weights=cumulative)[0]()


def generate(n: int, seed: int = 0) -> list[str]:
    """A list of ``n`` descriptions; the same ``n`` and ``seed`` always give the same list."""
    return list(iterate(n, seed))


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description="Write a realistic mixed HGVS corpus, one description per line.")
    parser.add_argument("count", type=int, help="number of descriptions")
    parser.add_argument("-o", "--output", help="output file (default: standard output)")
    parser.add_argument("--seed", type=int, default=0)
    args = parser.parse_args(argv)
    with (open(args.output, "w", encoding="ascii", newline="\n") if args.output
          else contextlib.nullcontext(sys.stdout)) as out:
        for text in iterate(args.count, args.seed):
            out.write(text)
            out.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
