"""kelvarin.annotate() over a Dask series, one partition at a time.

Each partition is annotated where it lies, so the work spreads over the
workers of a dask.distributed cluster; each worker needs kelvarin installed.
"""

import dask.dataframe

import kelvarin


def annotate(numbers, *, auto_adjust=True, lenient=False):
    """A lazy Dask DataFrame of kelvarin.annotate() over a Dask series of str.

    Its partitions follow the series', with the same index; compute() it, or
    hand it to a dask.distributed Client. Options as for kelvarin.lookup().
    """
    if not isinstance(numbers, dask.dataframe.Series):
        raise TypeError(f"numbers must be a dask.dataframe.Series, not {type(numbers).__name__}")
    # The empty frame of the series' own empty partition tells Dask the columns
    # and types without computing anything.
    meta = kelvarin.annotate(numbers._meta, auto_adjust=auto_adjust, lenient=lenient)
    return numbers.map_partitions(
        kelvarin.annotate, auto_adjust=auto_adjust, lenient=lenient, meta=meta)
