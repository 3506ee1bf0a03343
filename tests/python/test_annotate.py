"""kelvarin.annotate: a pandas DataFrame of the lookups."""

import subprocess
import sys

import pandas as pd
import pytest

import kelvarin
from conftest import generated_numbers

COLUMNS = {"number": "object", "valid": "bool", "level": "Int64", "location": "object"}


def expected_frame(numbers, index=None, auto_adjust=True):
    results = kelvarin.lookup_many(numbers, auto_adjust=auto_adjust)
    return pd.DataFrame({
        "number": pd.Series([r.number for r in results], dtype=object, index=index),
        "valid": pd.Series([r.valid for r in results], dtype=bool, index=index),
        "level": pd.Series([r.level for r in results], dtype="Int64", index=index),
        "location": pd.Series(["；".join(r.locations) or None for r in results],
                              dtype=object, index=index),
    }, index=index)


def test_rows_keep_the_series_index():
    numbers = pd.Series(["01058800001", "12345", "00000000000", "13800138000"],
                        index=[40, 10, 30, 20])
    frame = kelvarin.annotate(numbers)
    assert frame.dtypes.astype(str).to_dict() == COLUMNS
    assert frame.index.equals(numbers.index)
    assert frame.loc[40].tolist() == ["01058800001", True, 10, "北京师范大学；北京师范大学"]
    assert frame.loc[10, "valid"] == False  # noqa: E712 (a numpy bool)
    assert frame.loc[[10, 30], "level"].isna().all()
    assert frame.loc[[10, 30], "location"].tolist() == [None, None]
    assert frame.loc[20, "location"] == "北京市 中国移动"


@pytest.mark.parametrize("auto_adjust", [True, False])
def test_agrees_with_lookup_many(shipped_keys, auto_adjust):
    numbers = generated_numbers(shipped_keys, 3000, seed=5)
    index = pd.RangeIndex(100, 100 + len(numbers))
    frame = kelvarin.annotate(pd.Series(numbers, index=index), auto_adjust=auto_adjust)
    pd.testing.assert_frame_equal(frame, expected_frame(numbers, index, auto_adjust))


@pytest.mark.parametrize("make", [tuple, iter, lambda numbers: pd.Series(numbers, dtype=object)])
@pytest.mark.parametrize("numbers", [["01058800001", "12345"], []])
def test_other_inputs(make, numbers):
    frame = kelvarin.annotate(make(numbers))
    assert frame.dtypes.astype(str).to_dict() == COLUMNS
    pd.testing.assert_frame_equal(frame, expected_frame(numbers, pd.RangeIndex(len(numbers))))


def test_missing_value_is_refused():
    with pytest.raises(TypeError):
        kelvarin.annotate(pd.Series(["01058800001", None]))


def test_pandas_is_imported_only_by_annotate():
    script = ("import sys, kelvarin; kelvarin.lookup_many(['01058800001']);"
              "assert 'pandas' not in sys.modules; kelvarin.annotate([]);"
              "assert 'pandas' in sys.modules")
    subprocess.run([sys.executable, "-c", script], check=True)
