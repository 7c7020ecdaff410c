"""brindle.spark in Spark local mode: its columns say row by row what parse_hgvs says.

One local Spark session (two cores) serves every test here; they are skipped when
PySpark or a Java runtime is missing. Starting the session takes a JVM and a few seconds,
so the columns under test are computed together in one job.
"""

from __future__ import annotations

import importlib.util
import os
import shutil
import sys
from collections.abc import Iterator
from pathlib import Path
from typing import Any

import pytest

pytest.importorskip("pyspark", reason="PySpark is not installed: pip install 'brindle[spark]' to run the Spark tests")
pytest.importorskip("pyarrow", reason="PyArrow is not installed: pip install 'brindle[spark]' to run the Spark tests")
if not shutil.which("java") and not os.environ.get("JAVA_HOME"):
    pytest.skip("no Java runtime (java on the PATH or JAVA_HOME) to run Spark on", allow_module_level=True)

from hgvs_generator import Generator
from pyspark.errors import PythonException
from pyspark.sql import SparkSession
from pyspark.sql import functions as F

import brindle
from brindle.spark import CHECK_SCHEMA, PARSE_SCHEMA, check_column, parse_column


def corpus(count: int, seed: int) -> list[str]:
    path = Path(__file__).parents[2] / "bench" / "corpus.py"
    found = importlib.util.spec_from_file_location("bench_corpus", path)
    assert found is not None and found.loader is not None
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.generate(count, seed=seed)  # type: ignore[no-any-return]


# Texts that are hard in a column: empty, blank, padded, control and non-ASCII characters,
# one far longer than any real description.
AWKWARD = [
    "", " ", "  NM_004006.2:c.4375C>T  ", "NM_004006.2:c.4375C>T\n", "NM_004006.2:c.4375C>T\x00",
    "\x00", "NM_004006.2:c.4375C>T\u00e9", "p.(Arg12Cys)", "p.\U0001f9ec", "\ufeffp.Arg12Cys",
    "NC_000001.11:g." + "1234567_1234568insA" * 500, "NM_004006.2:c." + "9" * 40 + "del",
]


BATCH_ROWS = 256  # rows per Arrow batch: small, so that every partition is cut into many batches


def descriptions() -> list[str | None]:
    """Over 5,000 descriptions: the benchmark corpus (a third of it failing), every form the
    grammar reads, the awkward texts, a null every 13th row and a run of nulls long enough
    to fill an Arrow batch on its own."""
    generator = Generator(seed=1317)
    texts: list[str | None] = [*corpus(3000, seed=13), *(generator.description()[0] for _ in range(1500)), *AWKWARD]
    texts[::13] = [None] * len(texts[::13])
    return texts[:2000] + [None] * (2 * BATCH_ROWS) + texts[2000:]


@pytest.fixture(scope="module")
def spark() -> Iterator[SparkSession]:
    # Stopped once the tests here are done, so the tests after them do not run (and fork)
    # beside its threads. The Python workers must run this interpreter, where brindle is importable.
    saved = {name: os.environ.get(name) for name in ("PYSPARK_PYTHON", "PYSPARK_DRIVER_PYTHON", "SPARK_LOCAL_IP")}
    os.environ.update(PYSPARK_PYTHON=sys.executable, PYSPARK_DRIVER_PYTHON=sys.executable, SPARK_LOCAL_IP="127.0.0.1")
    session = (
        SparkSession.builder.master("local[2]")
        .appName("brindle-tests")
        .config("spark.ui.enabled", "false")
        .config("spark.ui.showConsoleProgress", "false")
        .config("spark.sql.shuffle.partitions", "2")
        .config("spark.sql.execution.arrow.maxRecordsPerBatch", str(BATCH_ROWS))
        .getOrCreate()
    )
    session.sparkContext.setLogLevel("ERROR")
    yield session
    session.stop()
    for name, value in saved.items():
        if value is None:
            os.environ.pop(name, None)
        else:
            os.environ[name] = value


@pytest.fixture(scope="module")
def table(spark: SparkSession) -> tuple[list[str | None], Any, list[Any]]:
    """The descriptions, and a DataFrame of them checked, parsed and parsed without JSON (the
    column given by name and as a Column), collected in row order."""
    texts = descriptions()
    frame = spark.createDataFrame(list(enumerate(texts)), "row long, hgvs string")
    result = frame.select(
        "row",
        check_column("hgvs").alias("checked"),
        parse_column(F.col("hgvs")).alias("parsed"),
        parse_column("hgvs", json=False).alias("parsed_without_json"),
    )
    rows = sorted(result.collect(), key=lambda row: row.row)
    assert [row.row for row in rows] == list(range(len(texts)))
    return texts, result.schema, rows


def expected_parse(text: str | None) -> tuple[Any, ...] | None:
    if text is None:
        return None
    try:
        variant = brindle.parse_hgvs(text)
    except brindle.BrindleError as error:
        return (False, error.code, error.message, None, None, None, None)
    reference = None if variant.reference is None else str(variant.reference)
    return (True, None, None, str(variant), variant.coordinate_system.value, reference, variant.to_json())


def test_the_parsed_column_holds_what_parse_hgvs_says_row_by_row(table):
    texts, _, rows = table
    expected = [expected_parse(text) for text in texts]
    assert [None if row.parsed is None else tuple(row.parsed) for row in rows] == expected
    # The mix the comparison covered: valid, invalid and null rows in numbers.
    assert sum(1 for outcome in expected if outcome and outcome[0]) > 2500
    assert sum(1 for outcome in expected if outcome and not outcome[0]) > 500
    assert texts.count(None) > 800


def test_without_json_only_the_json_field_is_left_out(table):
    _, _, rows = table
    for row in rows:
        if row.parsed is None:
            assert row.parsed_without_json is None
        else:
            assert tuple(row.parsed_without_json) == (*row.parsed[:-1], None)


def test_the_checked_column_agrees_with_parse_hgvs(table):
    texts, _, rows = table
    expected = [None if outcome is None else outcome[:2] for outcome in map(expected_parse, texts)]
    assert [None if row.checked is None else tuple(row.checked) for row in rows] == expected


def test_the_structs_have_the_published_schemas(table):
    _, schema, _ = table
    assert schema["checked"].dataType == CHECK_SCHEMA
    assert schema["parsed"].dataType == PARSE_SCHEMA
    assert PARSE_SCHEMA.names == [
        "valid", "error_code", "error_message", "canonical", "coordinate_system", "reference", "json"]
    assert CHECK_SCHEMA.names == ["valid", "error_code"]


@pytest.mark.parametrize("make", [check_column, parse_column], ids=["check", "parse"])
def test_a_column_that_does_not_hold_strings_fails_the_job_with_a_clear_error(spark, make):
    frame = spark.createDataFrame([(1,), (None,)], "hgvs int")
    with pytest.raises(PythonException, match="brindle.spark expects a column of strings, not one holding"):
        frame.select(make("hgvs")).collect()
