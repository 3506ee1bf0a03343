"""kelvarin.annotate: a pandas DataFrame of the lookups."""

import math
import subprocess
import sys

import pandas as pd
import pytest

import kelvarin
from conftest import FIVE_LINES, generated_numbers, write_table

FIELD_COLUMNS = ["province", "city", "carrier", "area_code"]
COLUMNS = {"number": "object", "valid": "bool", "level": "Int64", "location": "object",
           "entries": "int32", **dict.fromkeys(FIELD_COLUMNS, "category")}


def field_categories(table):
    """The categories of annotate's field columns for `table`: every value
    the field takes in its entries, sorted."""
    frame = kelvarin.annotate([], table=table)
    return {name: frame[name].cat.categories.tolist() for name in FIELD_COLUMNS}


def expected_frame(numbers, index=None, auto_adjust=True, table=kelvarin.Table.builtin()):
    results = table.lookup_many(numbers, auto_adjust=auto_adjust)
    categories = field_categories(table)
    first = [r.entries[0] if r.entries else None for r in results]
    return pd.DataFrame({
        "number": pd.Series([r.number for r in results], dtype=object, index=index),
        "valid": pd.Series([r.valid for r in results], dtype=bool, index=index),
        "level": pd.Series([r.level for r in results], dtype="Int64", index=index),
        "location": pd.Series(["；".join(r.locations) or None for r in results],
                              dtype=object, index=index),
        "entries": pd.Series([len(r.entries) for r in results], dtype="int32", index=index),
        **{name: pd.Series(pd.Categorical([getattr(entry, name, None) for entry in first],
                                          categories=categories[name]), index=index)
           for name in FIELD_COLUMNS},
    }, index=index)


def test_rows_keep_the_series_index():
    numbers = pd.Series(["01058800001", "12345", "00000000000", "13800138000"],
                        index=[40, 10, 30, 20])
    frame = kelvarin.annotate(numbers)
    assert frame.dtypes.astype(str).to_dict() == COLUMNS
    assert frame.index.equals(numbers.index)
    assert frame.loc[40].drop("carrier").tolist() == [
        "01058800001", True, 10, "北京师范大学；北京师范大学", 2, "北京市", "北京市", "010"]
    assert pd.isna(frame.loc[40, "carrier"])
    assert frame.loc[10, "valid"] == False  # noqa: E712 (a numpy bool)
    assert frame.loc[[10, 30], "level"].isna().all()
    assert frame.loc[[10, 30], "location"].tolist() == [None, None]
    assert frame.loc[20, "location"] == "北京市 中国移动"
    assert frame.loc[20, "carrier"] == "中国移动"


def test_field_columns_have_the_tables_categories(tmp_path, shipped_keys):
    """Every call on a table gives the same categories, whatever its numbers,
    so that Dask's partitions agree; a text table gives none."""
    categories = field_categories(kelvarin.Table.builtin())
    numbers = generated_numbers(shipped_keys, 3000, seed=9)
    frame = kelvarin.annotate(numbers)
    assert {name: frame[name].cat.categories.tolist() for name in FIELD_COLUMNS} == categories
    assert all(values == sorted(values) and len(values) > 1 for values in categories.values())
    assert "广东省" in categories["province"] and "中国移动" in categories["carrier"]
    entries = [entry for result in kelvarin.lookup_many(numbers) for entry in result.entries]
    for name in FIELD_COLUMNS:
        assert {getattr(entry, name) for entry in entries} - {None} <= set(categories[name])
    text_table = kelvarin.Table.load(write_table(tmp_path / "five.txt", FIVE_LINES))
    frame = kelvarin.annotate(["01058800001"], table=text_table)
    assert field_categories(text_table) == dict.fromkeys(FIELD_COLUMNS, [])
    assert frame[FIELD_COLUMNS].isna().all(axis=None)


@pytest.mark.parametrize("auto_adjust", [True, False])
def test_agrees_with_lookup_many(shipped_keys, auto_adjust):
    # Several chunks of the bulk search.
    numbers = generated_numbers(shipped_keys, 10000, seed=5)
    index = pd.RangeIndex(100, 100 + len(numbers))
    frame = kelvarin.annotate(pd.Series(numbers, index=index), auto_adjust=auto_adjust)
    pd.testing.assert_frame_equal(frame, expected_frame(numbers, index, auto_adjust))


@pytest.mark.parametrize("make", [
    tuple, iter, lambda numbers: pd.Series(numbers, dtype=object),
    lambda numbers: pd.Series(numbers, dtype="string"),
    lambda numbers: pd.Series(numbers, dtype="category")])
@pytest.mark.parametrize("numbers", [["01058800001", "12345", " 13800138000 ", "01058800001"], []])
def test_other_inputs(make, numbers):
    frame = kelvarin.annotate(make(numbers))
    assert frame.dtypes.astype(str).to_dict() == COLUMNS
    pd.testing.assert_frame_equal(frame, expected_frame(numbers, pd.RangeIndex(len(numbers))))


def test_a_categorical_is_looked_up_by_its_categories(shipped_keys):
    numbers = generated_numbers(shipped_keys, 500, seed=3) * 4
    categorical = pd.Series(numbers, dtype="category", index=range(5, 5 + len(numbers)))
    assert len(categorical.cat.categories) < len(numbers)
    pd.testing.assert_frame_equal(kelvarin.annotate(categorical, lenient=True),
                                  kelvarin.annotate(categorical.astype(object), lenient=True))


@pytest.mark.parametrize("numbers", [
    "13800138000", b"13800138000", pd.DataFrame({"number": ["13800138000"]}),
    pd.Series(["13800138000", 13800138000]), pd.Series([13800138000], dtype="category")])
def test_what_is_no_iterable_of_str_is_refused(numbers):
    with pytest.raises(TypeError, match="^numbers must be"):
        kelvarin.annotate(numbers)


@pytest.mark.parametrize("dtype, missing", [
    (object, None), (object, math.nan), (object, pd.NA), ("string", pd.NA),
    ("category", math.nan)])
def test_a_missing_value_gives_a_row_of_missing_values(dtype, missing):
    numbers = pd.Series(["01058800001", missing, "13800138000"], dtype=dtype, index=[7, 8, 9])
    frame = kelvarin.annotate(numbers)
    assert frame.dtypes.astype(str).to_dict() == COLUMNS
    assert frame.loc[8, "valid"] == False  # noqa: E712 (a numpy bool)
    assert frame.loc[8, "entries"] == 0
    assert frame.loc[8, ["number", "level", "location"]].isna().all()
    pd.testing.assert_frame_equal(frame.drop(8), kelvarin.annotate(numbers.drop(8)))


def test_blanks_around_a_number_are_ignored_as_by_batch():
    frame = kelvarin.annotate(pd.Series([" 13800138000 ", "\t01058800001\r", "  "]))
    assert frame.number.tolist() == ["13800138000", "01058800001", ""]
    assert frame.level.tolist() == [7, 10, pd.NA]


def test_a_table_of_its_own(tmp_path, shipped_keys):
    table = kelvarin.Table.load(write_table(tmp_path / "five.txt", FIVE_LINES))
    numbers = generated_numbers([line.split(",")[0] for line in FIVE_LINES], 500, seed=2)
    frame = kelvarin.annotate(numbers, table=table)
    pd.testing.assert_frame_equal(frame, expected_frame(numbers, pd.RangeIndex(500), table=table))
    assert frame.valid.any() and frame.level.notna().any()


def test_pandas_is_imported_only_by_annotate():
    script = ("import sys, kelvarin; kelvarin.lookup_many(['01058800001']);"
              "assert 'pandas' not in sys.modules; kelvarin.annotate([]);"
              "assert 'pandas' in sys.modules")
    subprocess.run([sys.executable, "-c", script], check=True)
