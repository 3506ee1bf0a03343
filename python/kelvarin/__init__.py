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

Table.load() reads a table file as kelvarin-lookup --table does; annotate()
gives a pandas DataFrame, and kelvarin.dask.annotate() does the same over a
Dask series, partition by partition.
"""

from kelvarin._core import Result, Table, TableFileError, lookup, lookup_many
from kelvarin import _core

__all__ = ["Result", "Table", "TableFileError", "annotate", "lookup", "lookup_many"]


def annotate(numbers, *, auto_adjust=True, lenient=False):
    """Looks numbers up into a pandas DataFrame, one row per number.

    numbers is a pandas Series of str (the rows keep its index) or any
    iterable of str (the rows are numbered from 0). Columns: number (the
    number looked up: the text as given, or with lenient=True the number it
    reads as), valid (bool), level (Int64: the precision level, NA
    when nothing was found or the number is invalid) and location (the
    locations joined with "；", None when there are none). Options as for
    lookup(). pandas is imported on the first call, not with kelvarin.
    """
    import pandas

    index = numbers.index if isinstance(numbers, pandas.Series) else None
    texts = numbers.tolist() if isinstance(numbers, pandas.Series) else list(numbers)
    number, valid, level, location = _core.annotate_columns(
        texts, auto_adjust=auto_adjust, lenient=lenient)
    return pandas.DataFrame(
        {
            "number": pandas.Series(number, dtype=object, index=index),
            "valid": pandas.Series(valid, index=index),
            "level": pandas.Series(pandas.arrays.IntegerArray(level, level == 0), index=index),
            "location": pandas.Series(location, dtype=object, index=index),
        },
        index=index)
