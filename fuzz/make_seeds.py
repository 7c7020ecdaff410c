"""Writes raw seed inputs for the fuzz targets from the strings of the test tables.

Every string literal of tests/cpp and tests/python that looks like a description (or a
near miss of one) becomes a seed, and each line of tests/data/realworld.txt too; the check
target gets batches of them joined by newlines. The raw seeds are large and redundant:
`scripts/fuzz --seeds` merges them into the compact committed corpora (fuzz/corpus/<target>).

    python fuzz/make_seeds.py OUTPUT_DIR
"""

from __future__ import annotations

import ast
import hashlib
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CPP_STRING = re.compile(r'R"\((.*?)\)"|"((?:[^"\\\n]|\\.)*)"', re.S)
# A description, a fragment of one, or a near miss: something the grammar reads a token of.
LOOKS_LIKE_HGVS = re.compile(r"[:.>\[\]()_;^=?*]|del|dup|ins|inv|Ter|fs|ext")


def cpp_strings(text: str) -> list[str]:
    strings = []
    for match in CPP_STRING.finditer(text):
        raw, escaped = match.groups()
        if raw is not None:
            strings.append(raw)
            continue
        try:
            strings.append(escaped.encode("latin-1", "backslashreplace").decode("unicode_escape").encode("latin-1").decode("utf-8"))
        except (UnicodeError, ValueError):
            strings.append(escaped)
    return strings


def python_strings(text: str) -> list[str]:
    return [node.value for node in ast.walk(ast.parse(text)) if isinstance(node, ast.Constant) and isinstance(node.value, str)]


def test_strings() -> list[str]:
    found: list[str] = []
    for path in sorted((ROOT / "tests/cpp").glob("*.[ch]pp")):
        found += cpp_strings(path.read_text(encoding="utf-8"))
    for path in sorted((ROOT / "tests/python").glob("*.py")):
        found += python_strings(path.read_text(encoding="utf-8"))
    found += (ROOT / "tests/data/realworld.txt").read_text(encoding="utf-8").splitlines()
    seen: dict[str, None] = {}
    for text in found:
        if 0 < len(text) <= 400 and "\n" not in text and LOOKS_LIKE_HGVS.search(text):
            seen.setdefault(text)
    return list(seen)


def write(directory: Path, inputs: list[bytes]) -> None:
    directory.mkdir(parents=True, exist_ok=True)
    for data in inputs:
        (directory / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main() -> None:
    out = Path(sys.argv[1])
    texts = [text.encode("utf-8", "surrogatepass") for text in test_strings()]
    for target in ("parse", "format", "repair", "diagnose"):
        write(out / target, texts)
    write(out / "check", [b"\n".join(texts[i:i + 8]) for i in range(0, len(texts), 8)])
    print(f"{len(texts)} test strings")


if __name__ == "__main__":
    main()
