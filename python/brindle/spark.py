"""HGVS descriptions in a Spark DataFrame column: checked or parsed on the executors.

``check_column(col)`` validates a column of descriptions without building any tree: a struct
of ``valid`` and ``error_code`` (``CHECK_SCHEMA``), from the batch ``brindle.check``.
``parse_column(col)`` parses them: a struct of ``valid``, ``error_code``, ``error_message``,
``canonical``, ``coordinate_system``, ``reference`` and ``json`` (``PARSE_SCHEMA``)::

    from brindle.spark import parse_column
    df = df.withColumn("parsed", parse_column("hgvs"))
    df.where("parsed.valid").select("parsed.canonical", "parsed.reference")

Both are Arrow-backed pandas UDFs: each executor receives whole Arrow batches of the column
(``spark.sql.execution.arrow.maxRecordsPerBatch`` rows, 10,000 by default) and hands every
batch to brindle at once. A null description gives a null struct, so ``parsed.valid`` is
null there too: a missing description is neither valid nor invalid. A column that does not
hold strings fails the job with a TypeError naming its type.

The executors import brindle themselves: install the same brindle (the wheel with the
``spark`` extra, ``pip install 'brindle[spark]'``) on every node of the cluster.
"""

from __future__ import annotations

from typing import Any

try:
    import pandas as pd
    from pyspark.sql import Column
    from pyspark.sql import functions as F
    from pyspark.sql.functions import pandas_udf
    from pyspark.sql.types import BooleanType, StringType, StructField, StructType
except ImportError as missing:  # pragma: no cover - depends on the environment
    raise ImportError(
        f"brindle.spark needs PySpark with pandas and PyArrow ({missing}); install them with: pip install 'brindle[spark]'"
    ) from missing

from brindle import BrindleError, canonical, check, parse_hgvs

__all__ = ["CHECK_SCHEMA", "PARSE_SCHEMA", "check_column", "parse_column"]

CHECK_SCHEMA = StructType([
    StructField("valid", BooleanType()),
    StructField("error_code", StringType()),
])
"""The struct ``check_column`` makes: whether the description parses, and else the code of
the error ``parse_hgvs`` raises (such as "invalid.syntax"); the code is null when valid."""

PARSE_SCHEMA = StructType([
    StructField("valid", BooleanType()),
    StructField("error_code", StringType()),
    StructField("error_message", StringType()),
    StructField("canonical", StringType()),
    StructField("coordinate_system", StringType()),
    StructField("reference", StringType()),
    StructField("json", StringType()),
])
"""The struct ``parse_column`` makes. For a description that parses: ``valid`` true, its
canonical HGVS text (``str(variant)``), its coordinate system ("g", "c", "r" or "p"), its
reference as written in canonical form (null for a protein description without one) and the
whole tree as JSON (``variant.to_json()``, read back by ``brindle.models.from_json``); the
error fields are null. For one that does not: ``valid`` false, the ``code`` and ``message``
of the ``BrindleError`` that ``parse_hgvs`` raises, and the other fields null."""


def check_column(col: Column | str) -> Column:
    """The column `col` of HGVS descriptions (a Column or a column name) checked: a struct of
    ``CHECK_SCHEMA``, null where the description is null. No trees are built, so this is the
    cheap way to count or filter valid descriptions; use ``parse_column`` for their content."""
    column = F.col(col) if isinstance(col, str) else col
    return F.when(column.isNotNull(), _check_udf(column))


def parse_column(col: Column | str, *, json: bool = True) -> Column:
    """The column `col` of HGVS descriptions (a Column or a column name) parsed: a struct of
    ``PARSE_SCHEMA``, null where the description is null.

    Writing the JSON takes most of the time; with ``json=False`` the ``json`` field stays
    null and the column is made over twice as fast."""
    column = F.col(col) if isinstance(col, str) else col
    return F.when(column.isNotNull(), (_parse_udf if json else _parse_without_json_udf)(column))


# The UDFs see every row, nulls included: Spark evaluates a Python UDF before the condition
# around it. Each fills the null rows with placeholders, which the `when` above turns into a
# null struct (a pandas UDF cannot return a null struct itself).


def _texts(descriptions: pd.Series) -> tuple[Any, list[str]]:
    """The mask of the rows that hold a description, and those descriptions as a list."""
    if not (pd.api.types.is_object_dtype(descriptions.dtype) or pd.api.types.is_string_dtype(descriptions.dtype)):
        raise TypeError(f"brindle.spark expects a column of strings, not one holding {descriptions.dtype} values")
    present = descriptions.notna().to_numpy()
    texts = descriptions.tolist() if present.all() else descriptions[present].tolist()
    return present, texts


def _spread(present: Any, values: list[Any], absent: Any = None) -> list[Any]:
    """`values`, one for each present row, laid out over all rows with `absent` at the others."""
    if len(values) == len(present):
        return values
    spread: list[Any] = [absent] * len(present)
    found = iter(values)
    for row, here in enumerate(present):
        if here:
            spread[row] = next(found)
    return spread


def _brindle_check(descriptions: pd.Series) -> pd.DataFrame:
    present, texts = _texts(descriptions)
    # A TypeError from check names the index of a non-str item (a binary column, say).
    codes = check(texts)
    return pd.DataFrame({
        "valid": _spread(present, [code is None for code in codes], False),
        "error_code": _spread(present, codes),
    }, index=descriptions.index)


def _brindle_parse(descriptions: pd.Series) -> pd.DataFrame:
    return _parsed(descriptions, with_json=True)


def _brindle_parse_without_json(descriptions: pd.Series) -> pd.DataFrame:
    return _parsed(descriptions, with_json=False)


def _parsed(descriptions: pd.Series, with_json: bool) -> pd.DataFrame:
    present, texts = _texts(descriptions)
    # There is no batch parse: each tree is a graph of Python objects, built one text at a time.
    outcomes = [_outcome(text, with_json) for text in texts]
    columns = list(zip(*_spread(present, outcomes, _ABSENT), strict=True)) or [()] * len(_ABSENT)
    return pd.DataFrame(dict(zip(PARSE_SCHEMA.names, columns, strict=True)), index=descriptions.index)


_Outcome = tuple[bool, str | None, str | None, str | None, str | None, str | None, str | None]
_ABSENT: _Outcome = (False, None, None, None, None, None, None)


def _outcome(text: str, with_json: bool) -> _Outcome:
    try:
        variant = parse_hgvs(text)
    except BrindleError as error:
        return (False, error.code, error.message, None, None, None, None)
    reference = variant.reference
    return (
        True,
        None,
        None,
        canonical(text),  # str(variant), made natively: several times faster
        str(variant.coordinate_system),
        None if reference is None else str(reference),
        variant.to_json() if with_json else None,
    )


# Series in, DataFrame out: Spark hands each batch of the column over as a Series and makes
# the struct from the DataFrame's columns.
_check_udf = pandas_udf(_brindle_check, CHECK_SCHEMA)
_parse_udf = pandas_udf(_brindle_parse, PARSE_SCHEMA)
_parse_without_json_udf = pandas_udf(_brindle_parse_without_json, PARSE_SCHEMA)
