"""A seeded generator of accepted HGVS descriptions, for round-trip properties.

``Generator(seed).description()`` gives ``(text, canonical)``: a description the grammar
accepts, in every kind and form (edits of each kind, uncertain and unknown positions,
repeats, inserted and copied sequences, secondary references, every allele form, RNA special
outcomes, predicted outcomes, protein edits of each kind). Most texts are written
canonically, exactly as str() of their parse writes them (``canonical`` is True); a few use
another spelling of the same value ("*" for Ter, leading zeros, spl?, ins[A], ...), for
which only the parse must come back.

Where the grammar reads a text only in some places (a position "0" or "?" where an RNA or
coding DNA outcome may be a special form, a substitution before "^", a first predicted
outcome in a bracket list), the generator writes it only where it is read back.
"""

from __future__ import annotations

import random
import string
from collections.abc import Callable

THREE_LETTER = ["Ter", "Sec", "Pyl", "Xaa", "Ala", "Arg", "Asn", "Asp", "Cys", "Gln", "Glu", "Gly", "His", "Ile",
                "Leu", "Lys", "Met", "Phe", "Pro", "Ser", "Thr", "Trp", "Tyr", "Val"]
ONE_LETTER = list("ARNDCQEGHILKMFPSTWYV")
RESIDUES = THREE_LETTER + ONE_LETTER


class Generator:
    def __init__(self, seed: int, other_spellings: float = 0.1) -> None:
        self.random = random.Random(seed)
        self.other_spellings = other_spellings
        self.canonical = True

    # ---- small pieces ------------------------------------------------------------------

    def chance(self, probability: float) -> bool:
        return self.random.random() < probability

    def pick(self, *choices):
        return choices[int(self.random.random() * len(choices))]

    def choose(self, *makers: Callable[[], str]) -> str:
        """The text of one of `makers`, only that one run (so only its spellings count)."""
        return makers[int(self.random.random() * len(makers))]()

    def respell(self) -> bool:
        """Whether to write the next piece in a non-canonical spelling (and remember it)."""
        if self.chance(self.other_spellings / 8):
            self.canonical = False
            return True
        return False

    def number(self, low: int = 1, high: int = 2_147_483_647) -> str:
        top = self.pick(30, 5000, high)
        value = str(low + int(self.random.random() * (top - low + 1)))
        if self.respell():
            return "0" + value
        return value

    def count(self) -> str:
        return str(int(self.random.random() * 41) if self.chance(0.5) else self.random.getrandbits(64))

    def listed(self, make: Callable[[], str], low: int, high: int, separator: str) -> str:
        return separator.join(make() for _ in range(self.random.randint(low, high)))

    def accession(self) -> str:
        prefix = self.pick("NM_", "NC_", "NG_", "NR_", "XM_", "LRG_", "ENST", "chr")
        text = prefix + "".join(self.random.choices(string.digits, k=self.random.randint(1, 9)))
        if self.chance(0.8):
            text += "." + str(self.pick(1, 2, 11, self.random.randint(0, 5_000_000_000)))
        return text

    def reference(self) -> str:
        if self.chance(0.15):
            return f"{self.accession()}({self.accession()})"
        return self.accession()

    def letters(self, alphabet: str = "ACGTacgtNnu", high: int = 6) -> str:
        return "".join(self.random.choices(alphabet, k=self.random.randint(1, high)))

    # ---- nucleotide positions ------------------------------------------------------------

    def coordinate(self, unknown: float = 0.1) -> str:
        if self.chance(unknown):
            return "?"
        anchor = self.pick("", "", "-", "*")
        text = anchor + self.number(0 if anchor == "" else 1)
        if self.chance(0.3):
            text += self.pick("+", "-") + self.number()
        elif self.respell():
            text += self.pick("+0", "-0")
        return text

    def known_interval(self) -> str:
        """A range or position that passes the known-location check: no "?" but ?_?."""
        if self.chance(0.05):
            return "?_?"
        start = self.coordinate(unknown=0)
        return start if self.chance(0.4) else f"{start}_{self.coordinate(unknown=0)}"

    def possible_range(self) -> str:
        start = self.coordinate(unknown=0.3)
        return f"({start})" if self.chance(0.3) else f"({start}_{self.coordinate(unknown=0.3)})"

    def uncertain_location(self) -> str:
        first = self.possible_range()
        if self.chance(0.3):
            # (?_?) alone, or both ranges fully unknown, is not a location.
            return first if first != "(?_?)" else "(?_5)"
        second = self.possible_range()
        if first == second == "(?_?)":
            second = "(?)"
        return f"{first}_{second}"

    def location(self) -> str:
        return self.uncertain_location() if self.chance(0.2) else self.known_interval()

    # ---- nucleotide edits ------------------------------------------------------------------

    def quantity(self, unknown: bool = True) -> str:
        roll = self.random.random()
        if roll < 0.6:
            return f"[{self.count()}]"
        if roll < 0.9 or not unknown:
            low, high = self.count(), self.count()
            low, high = self.pick((low, high), ("?", high), (low, "?"))
            return f"[({low}_{high})]"
        return "[?]"

    def repeat_unit(self) -> str:
        unit = self.letters("ACGTacgtNn", 4)
        return unit if unit not in ("N", "n") else unit * 2

    def repeat_edit(self) -> str:
        if self.chance(0.2):
            return self.pick(f"[{self.count()}]", self.quantity(unknown=False))
        return self.listed(lambda: self.repeat_unit() + self.quantity(), 1, 3, "")

    def sequence_item(self) -> str:
        roll = self.random.random()
        if roll < 0.35:
            return self.letters()
        if roll < 0.5:
            return self.repeat_unit() + self.quantity()
        if roll < 0.6:
            return ("n" if self.respell() else "N") + self.quantity()
        stretch = self.coordinate(unknown=0.1)
        if self.chance(0.6):
            stretch += "_" + self.coordinate(unknown=0.1)
        if self.chance(0.3):
            stretch = f"{self.reference()}:{self.pick('g', 'c', 'r', 'p')}.{stretch}"
        return stretch + ("inv" if self.chance(0.3) else "")

    def sequence(self) -> str:
        if self.chance(0.7):
            item = self.sequence_item()
            return f"[{item}]" if self.respell() else item
        return "[" + self.listed(self.sequence_item, 2, 4, ";") + "]"

    def edit_kind(self) -> str:
        return self.choose(
            lambda: "=",
            lambda: f"{self.letters()}>{self.letters()}",
            lambda: "del",
            lambda: "dup",
            lambda: self.repeat_edit(),
            lambda: "ins" + self.sequence(),
            lambda: "inv",
            lambda: "delins" + self.sequence(),
        )

    def nucleotide_edit(self, kind: str = "g") -> str:
        """An edit; in coding DNA and RNA its location avoids what the special outcomes read."""
        while True:
            canonical = self.canonical
            location = self.location()
            if kind == "g" or not location.startswith(("?", "(?)", "0")):
                return location + self.edit_kind()
            self.canonical = canonical  # what was dropped does not count

    # ---- genomic, coding DNA and RNA descriptions -------------------------------------------

    def genomic(self) -> str:
        edit = self.nucleotide_edit
        roll = self.random.random()
        if roll < 0.5:
            return edit()
        if roll < 0.65:
            return "[" + self.listed(edit, 1, 3, ";") + "]"
        if roll < 0.8:
            text = "[" + self.listed(edit, 1, 3, ";") + "];[" + self.listed(edit, 1, 3, ";") + "]"
            return text + "".join("(;)" + edit() for _ in range(self.pick(0, 0, 1, 2)))
        second = edit()
        return f"{edit()}(;)" + (f"({second})" if self.chance(0.5) else second)

    def cdna_outcome(self) -> str:
        return "?" if self.chance(0.1) else self.nucleotide_edit("c")

    def cdna_allele(self) -> str:
        if self.chance(0.1):
            return "[?]"
        return "[" + self.nucleotide_edit("c") + "".join(";" + self.cdna_outcome() for _ in range(self.pick(0, 1, 2))) + "]"

    def cdna(self) -> str:
        roll = self.random.random()
        if roll < 0.5:
            return self.cdna_outcome()
        if roll < 0.65:
            return self.cdna_allele()
        if roll < 0.8:
            return f"{self.cdna_allele()};{self.cdna_allele()}"
        second = self.cdna_outcome()
        return f"{self.cdna_outcome()}(;)" + (f"({second})" if self.chance(0.5) else second)

    def rna_special(self) -> str:
        special = self.pick("?", "(?)", "0?", "0", "=", "(=)", "spl")
        return "spl?" if special == "spl" and self.respell() else special

    def rna_produced(self) -> str:
        edit = self.nucleotide_edit("r")
        return f"({edit})" if self.chance(0.3) else edit

    def rna_outcome(self) -> str:
        return self.rna_special() if self.chance(0.3) else self.rna_produced()

    def rna_allele(self) -> tuple[str, bool]:
        """A bracketed allele, and whether it is one unparenthesised repeat edit (which, paired
        with another at the same place, would take the short repeat form)."""
        roll = self.random.random()
        if roll < 0.2:
            return f"[{self.rna_special()}]", False
        edits = [self.nucleotide_edit("r") for _ in range(self.pick(1, 1, 2, 3))]
        lone_repeat = len(edits) == 1 and "[" in edits[0] and "ins" not in edits[0]
        if roll < 0.4:
            return "[(" + ";".join(edits) + ")]", lone_repeat
        # The first outcome is certain: a list opened by "[(" is read as all predicted.
        rest = [f"({edit})" if self.chance(0.3) else edit for edit in edits[1:]]
        return "[" + ";".join([edits[0], *rest]) + "]", lone_repeat

    def rna_repeat_pair(self) -> str:
        canonical = self.canonical
        if self.chance(0.5):
            location = self.choose(lambda: self.coordinate(unknown=0), self.known_interval, self.uncertain_location)
            unit = ""
        else:
            location, unit = self.coordinate(unknown=0), self.repeat_unit()
        if location.startswith(("?", "(?)", "0")):
            location, self.canonical = "5", canonical
        return f"{location}{unit}{self.quantity(unknown=False)};{self.quantity(unknown=False)}"

    def rna(self) -> str:
        roll = self.random.random()
        if roll < 0.4:
            return self.rna_outcome()
        if roll < 0.5:
            return "[" + self.listed(self.rna_produced, 2, 4, ",") + "]"
        if roll < 0.6:
            return self.rna_repeat_pair()
        if roll < 0.75:
            first, first_repeat = self.rna_allele()
            canonical = self.canonical
            second, second_repeat = self.rna_allele()
            while first_repeat and second_repeat:
                # Two lone repeat edits may stand at one place, which the short form writes.
                self.canonical = canonical
                second, second_repeat = self.rna_allele()
            return f"{first};{second}" + "".join("(;)" + self.rna_outcome() for _ in range(self.pick(0, 0, 1, 2)))
        if roll < 0.85:
            return self.rna_allele()[0]
        second = self.nucleotide_edit("r")
        return f"{self.rna_produced()}(;)" + (f"({second})" if self.chance(0.5) else second)

    # ---- protein --------------------------------------------------------------------------

    def residue(self, stop: bool = True) -> str:
        code = self.pick(*(RESIDUES if stop else RESIDUES[1:]))
        return "*" if code == "Ter" and self.respell() else code

    def stop(self) -> str:
        return "*" if self.respell() else "Ter"

    def protein_coordinate(self) -> str:
        return self.residue() + self.number()

    def protein_interval(self) -> str:
        start = self.protein_coordinate()
        return start if self.chance(0.6) else f"{start}_{self.protein_coordinate()}"

    def protein_location(self) -> str:
        if self.chance(0.8):
            return self.protein_interval()
        first = f"({self.protein_interval()})"
        return first if self.chance(0.5) else f"{first}_({self.protein_interval()})"

    def residue_change(self, stop: bool = True) -> str:
        if self.chance(0.8):
            return self.residue(stop)
        return self.listed(lambda: self.residue(stop), 2, 3, "^")

    def inserted_residues(self) -> str:
        codes = [self.residue() for _ in range(self.random.randint(1, 3))]
        if codes[0] == "Xaa":
            codes[0] = "Gly"
        if codes[0] in ("Ter", "*") and len(codes) == 1 and self.chance(0.5):
            codes.append("Arg")
        return "".join(codes)

    def protein_edit(self, substitution: bool = True) -> str:
        kinds = [
            lambda: self.protein_location() + "del",
            lambda: self.protein_location() + "dup",
            lambda: self.protein_location() + self.choose(lambda: f"[{self.count()}]", lambda: self.quantity(unknown=False)),
            lambda: "Met" + ("001" if self.respell() else "1") + f"ext-{self.number()}",
            lambda: f"{self.stop()}{self.number()}{self.residue(stop=False)}ext{self.stop()}"
            + self.choose(lambda: "?", self.number),
            lambda: self.protein_location() + "fs",
            lambda: self.protein_location() + self.frameshift_to() + f"fs{self.stop()}" + self.pick("?", self.count()),
            lambda: self.protein_location() + "ins" + self.inserted_residues(),
            lambda: self.protein_location() + "insXaa" + self.choose(
                lambda: "", lambda: f"[{self.random.randint(2, 99)}]", lambda: "[1]" if self.respell() else ""),
            lambda: self.protein_location() + f"ins{self.stop()}{self.count()}",
            lambda: self.protein_location() + "delins" + self.inserted_residues(),
        ]
        if substitution:
            kinds.append(lambda: self.protein_location() + self.residue_change())
            kinds.append(lambda: self.protein_location() + self.residue_change())
        return self.pick(*kinds)()

    def frameshift_to(self) -> str:
        to = self.residue_change(stop=False)
        return f"({to})" if "^" in to else to

    def protein_edit_form(self) -> str:
        if self.chance(0.85):
            return self.protein_edit()
        # Only the last of alternative edits may be a substitution: a "^" after one reads
        # as another residue.
        edits = [self.protein_edit(substitution=False) for _ in range(self.random.randint(1, 2))]
        return "^".join([*edits, self.protein_edit()])

    def protein_produced(self) -> str:
        form = self.protein_edit_form()
        return f"({form})" if self.chance(0.3) else form

    def protein_no_change(self) -> str:
        text = self.choose(lambda: "", self.protein_location) + "="
        return f"({text})" if self.chance(0.3) else text

    def protein_allele(self) -> str:
        roll = self.random.random()
        if roll < 0.1:
            return self.pick("[?]", "[0]")
        no_change = lambda: self.protein_location() + "="  # noqa: E731
        if roll < 0.3:
            return "[(" + self.listed(lambda: self.choose(no_change, self.protein_edit_form), 1, 3, ";") + ")]"
        # The first outcome is certain: a list opened by "[(" is read as all predicted.
        first = self.choose(no_change, self.protein_edit_form)
        rest = [self.choose(no_change, self.protein_produced) for _ in range(self.pick(0, 0, 1, 2))]
        return "[" + ";".join([first, *rest]) + "]"

    def protein(self) -> str:
        roll = self.random.random()
        if roll < 0.1:
            return self.pick("?", "0", "0?")
        if roll < 0.2:
            return self.protein_no_change()
        if roll < 0.6:
            return self.protein_produced()
        if roll < 0.7:
            return self.protein_allele()
        if roll < 0.8:
            return f"{self.protein_allele()};{self.protein_allele()}"
        if roll < 0.87:
            return f"{self.protein_produced()}(;){self.protein_produced()}"
        if roll < 0.93:
            return "[" + self.listed(self.protein_produced, 2, 4, ",") + "]"

        def alternative() -> str:
            if self.chance(0.3):
                return f"[{self.protein_produced()}(;){self.protein_produced()}]"
            return self.protein_allele()

        return self.listed(alternative, 2, 3, "^")

    # ---- whole descriptions --------------------------------------------------------------

    def description(self) -> tuple[str, bool]:
        self.canonical = True
        kind = self.pick("g", "c", "r", "p")
        if kind == "p":
            prefix = "" if self.chance(0.3) else self.reference() + ":"
            text = f"{prefix}p.{self.protein()}"
        else:
            body = {"g": self.genomic, "c": self.cdna, "r": self.rna}[kind]()
            text = f"{self.reference()}:{kind}.{body}"
        return text, self.canonical
