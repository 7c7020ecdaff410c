"""Descriptions per second per core through brindle.spark in Spark local mode, beside one process.

The same generated corpus goes through:
- ``parse_hgvs`` in a plain Python loop, and the whole ``parse_column`` struct made in a plain loop
  (``parse_hgvs``, canonical text, reference and JSON) — one core each;
- the command line ``brindle --check`` on a file of the corpus, one process;
- Spark in local mode on ``--cores`` cores, reading the same file: ``check_column``,
  ``parse_column(json=False)`` and ``parse_column``.

    python bench/spark.py [--count 200000] [--cores 2] [--seed 1]

Needs ``pip install 'brindle[spark]'`` and Java 17 or 21. Each Spark job runs once to start the
workers and warm the JVM, then once measured. Two figures each: descriptions per second of wall
time, and per second of processor time summed over this process and all its descendants (the
JVM, the Python workers, the command line) — the rate per core, which load elsewhere on a shared
machine does not move.
"""

from __future__ import annotations

import argparse
import os
import platform
import subprocess
import sys
import tempfile
import time
from collections.abc import Callable
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from corpus import generate

import brindle
from brindle import BrindleError, canonical, parse_hgvs


def _machine() -> str:
    model = "unknown processor"
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            model = next(line.split(":", 1)[1].strip() for line in cpuinfo if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return f"{model}, {os.cpu_count()} cores, Python {platform.python_version()}"


def _tree_processor_seconds() -> float:
    """Processor time of this process and every live descendant, with their reaped children."""
    parents: dict[int, int] = {}
    ticks: dict[int, int] = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                data = stat.read()
        except OSError:  # gone meanwhile
            continue
        fields = data[data.rindex(")") + 2:].split()  # from the state on: ppid, ..., utime, stime, cutime, cstime
        parents[int(entry)] = int(fields[1])
        ticks[int(entry)] = sum(int(field) for field in fields[11:15])
    tree = {os.getpid()}
    grew = True
    while grew:
        found = {pid for pid, parent in parents.items() if parent in tree} - tree
        grew = bool(found)
        tree |= found
    return sum(ticks.get(pid, 0) for pid in tree) / os.sysconf("SC_CLK_TCK")


def _timed(run: Callable[[], object]) -> tuple[float, float]:
    """Wall seconds and processor seconds (this process tree) of one run."""
    processor = _tree_processor_seconds()
    start = time.perf_counter()
    run()
    wall = time.perf_counter() - start
    return wall, _tree_processor_seconds() - processor


def _parse_loop(texts: list[str]) -> None:
    for text in texts:
        try:
            parse_hgvs(text)
        except BrindleError:
            pass


def _struct_loop(texts: list[str]) -> None:
    # What parse_column computes for each row, without Spark.
    for text in texts:
        try:
            variant = parse_hgvs(text)
        except BrindleError as error:
            _ = error.code, error.message
            continue
        _ = canonical(text), str(variant.coordinate_system), str(variant.reference), variant.to_json()


def _command_line(path: Path) -> None:
    # Status 1: some descriptions are invalid, as a third of the corpus is.
    done = subprocess.run([sys.executable, "-m", "brindle", "--check", "-i", str(path)], stdout=subprocess.DEVNULL)
    assert done.returncode in (0, 1), f"brindle --check failed with status {done.returncode}"


def _spark_jobs(path: Path, cores: int, count: int) -> dict[str, tuple[float, float]]:
    """Wall and processor seconds of each Spark job over the corpus file, after a first untimed run."""
    os.environ.setdefault("PYSPARK_PYTHON", sys.executable)
    os.environ.setdefault("SPARK_LOCAL_IP", "127.0.0.1")
    from pyspark.sql import SparkSession
    from pyspark.sql import functions as F

    from brindle.spark import check_column, parse_column

    # Splits of the file small enough that every core gets several.
    split = max(path.stat().st_size // (cores * 4), 64 * 1024)
    spark = (
        SparkSession.builder.master(f"local[{cores}]")
        .appName("brindle-bench")
        .config("spark.ui.enabled", "false")
        .config("spark.ui.showConsoleProgress", "false")
        .config("spark.sql.files.maxPartitionBytes", str(split))
        .getOrCreate()
    )
    spark.sparkContext.setLogLevel("ERROR")
    try:
        lines = spark.read.text(str(path))
        valid = F.count(F.when(F.col("r.valid"), 1))
        jobs = {
            "check_column": lambda: lines.select(check_column("value").alias("r")).agg(valid).collect(),
            "parse_column(json=False)": lambda: lines.select(parse_column("value", json=False).alias("r"))
            .agg(valid, F.sum(F.length("r.canonical"))).collect(),
            "parse_column": lambda: lines.select(parse_column("value").alias("r"))
            .agg(valid, F.sum(F.length("r.json"))).collect(),
        }
        found = lines.select(check_column("value").alias("r")).agg(F.count("*"), valid).first()
        assert found is not None and found[0] == count, f"Spark read {found} lines, not {count}"
        seconds = {}
        for name, job in jobs.items():
            job()
            seconds[name] = _timed(job)
        return seconds
    finally:
        spark.stop()


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--count", type=int, default=200_000, help="descriptions in the corpus (default 200,000)")
    parser.add_argument("--cores", type=int, default=2, help="cores Spark runs on: local[N] (default 2)")
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()

    texts = generate(arguments.count, seed=arguments.seed)
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "corpus.txt"
        path.write_text("\n".join(texts) + "\n")
        one_core = {
            "parse_hgvs, plain loop": _timed(lambda: _parse_loop(texts)),
            "parse_column's struct, plain loop": _timed(lambda: _struct_loop(texts)),
            "brindle --check, one process": _timed(lambda: _command_line(path)),
        }
        spark = _spark_jobs(path, arguments.cores, len(texts))

    import pyspark

    print(f"{len(texts):,} descriptions of the mixed corpus (seed {arguments.seed}); brindle {brindle.__version__}, "
          f"PySpark {pyspark.__version__}; {_machine()}; load average {os.getloadavg()[0]:.1f} at the end")
    print(f"{'descriptions per second':44} {'wall time':>10} {'processor time (per core)':>26}")
    rows = [*one_core.items(), *((f"Spark local[{arguments.cores}] {name}", times) for name, times in spark.items())]
    for name, (wall, processor) in rows:
        print(f"{name:44} {len(texts) / wall:10,.0f} {len(texts) / processor:26,.0f}")


if __name__ == "__main__":
    main()
