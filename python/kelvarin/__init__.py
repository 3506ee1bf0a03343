"""Where a Chinese telephone number is registered, from Kelvarin's table.

A number is 11 or 12 digits 0 to 9: the area code with its 0, then the local
number, or a mobile number. The search compares the number's leading digits
with the table's keys, from its full length down to 6, and lists the
locations of every entry that matches at the first length that matches
anything; that length is the precision level.

    >>> import kelvarin
    >>> kelvarin.lookup("01058800001").locations
    ['北京师范大学', '北京师范大学']
    >>> [r.level for r in kelvarin.lookup_many(["075512345678", "12345"])]
    [6, None]
    >>> kelvarin.lookup("13800138000").entries[0].carrier
    '中国移动'

Table.load() reads a table file as kelvarin-lookup --table does; annotate()
gives a pandas DataFrame, and kelvarin.dask.annotate() does the same over a
Dask series, partition by partition.
"""

from kelvarin._core import (Entry, Result, Table, TableFileError, TableFileNotFoundError, lookup,
                            lookup_many)
from kelvarin import _core

__all__ = ["Entry", "Result", "Table", "TableFileError", "TableFileNotFoundError", "annotate",
           "lookup", "lookup_many"]

# The columns of the first entry's fields, as annotate_columns names them.
_FIELD_COLUMNS = ("province", "city", "carrier", "area_code")


def annotate(numbers, *, table=None, auto_adjust=True, lenient=False):
    """Looks numbers up into a pandas DataFrame, one row per number.

    numbers is a pandas Series (the rows keep its index) or any other
    iterable (the rows are numbered from 0) of str; a str or a DataFrame
    raises TypeError. A missing value (None, NaN, pandas.NA) gives a row
    with valid False and the rest missing. A categorical Series is looked up
    once per category. Columns: number (the number looked up: the text
    without the blanks around it, or with lenient=True the number it reads
    as; a missing value as given), valid (bool), level (Int64: the precision
    level, NA when nothing was found or the number is invalid), location
    (the locations joined with "；", None when there are none), entries
    (int32: how many entries the answer lists), then province, city, carrier
    and area_code: the first entry's fields, categoricals whose categories
    are every value the table gives that field (the same for every call on
    a table), NA where the table gives none. table is a Table, the built-in
    one by default; the options are as for lookup(). pandas is imported on
    the first call, not with kelvarin.
    """
    import pandas

    index = numbers.index if isinstance(numbers, pandas.Series) else None
    if index is not None and isinstance(numbers.dtype, pandas.CategoricalDtype):
        categories = numbers.cat.categories
        if pandas.api.types.infer_dtype(categories, skipna=False) not in ("string", "empty"):
            raise TypeError(f"numbers must be str; the categories are {categories.dtype}")
        columns = _core.annotate_columns(
            categories.to_numpy(dtype=object), codes=numbers.cat.codes.to_numpy(), table=table,
            auto_adjust=auto_adjust, lenient=lenient)
    else:
        columns = _core.annotate_columns(
            numbers, table=table, auto_adjust=auto_adjust, lenient=lenient)
    if index is None:
        index = pandas.RangeIndex(len(columns["valid"]))
    data = {
        "number": columns["number"],
        "valid": columns["valid"],
        "level": pandas.arrays.IntegerArray(columns["level"], columns["no_level"]),
        "location": columns["location"],
        "entries": columns["entries"],
    }
    for name in _FIELD_COLUMNS:
        codes, categories = columns[name]
        data[name] = pandas.Categorical.from_codes(
            codes, dtype=pandas.CategoricalDtype(categories))
    return pandas.DataFrame(data, index=index, copy=False)
