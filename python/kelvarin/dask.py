"""kelvarin.annotate() over a Dask series, one partition at a time.

Each partition is annotated where it lies, so the work spreads over the
workers of a dask.distributed cluster; each worker needs kelvarin installed.
A table given is sent to each worker once, pickled: the built-in table by
name, any other by its lines, so that the workers need none of its files.
"""

import dask
import dask.dataframe

import kelvarin


def annotate(numbers, *, table=None, auto_adjust=True, lenient=False):
    """A lazy Dask DataFrame of kelvarin.annotate() over a Dask series of str.

    Its partitions follow the series', with the same index; compute() it, or
    hand it to a dask.distributed Client. table is a kelvarin.Table, the
    built-in one by default; the options are as for kelvarin.lookup().
    """
    if not isinstance(numbers, dask.dataframe.Series):
        raise TypeError(f"numbers must be a dask.dataframe.Series, not {type(numbers).__name__}")
    # The empty frame of the series' own empty partition tells Dask the columns
    # and types without computing anything.
    meta = kelvarin.annotate(numbers._meta, table=table, auto_adjust=auto_adjust,
                             lenient=lenient)
    # One task of its own, which every partition's task depends on, rather
    # than a copy in each.
    shared_table = None if table is None else dask.delayed(table)
    return numbers.map_partitions(
        kelvarin.annotate, table=shared_table, auto_adjust=auto_adjust, lenient=lenient,
        meta=meta)
