"""kelvarin.dask.annotate on a local cluster of two worker processes."""

import glob
import sys

import dask.dataframe as dd
import pandas as pd
import pytest
from distributed import Client, LocalCluster

import kelvarin
import kelvarin.dask
from conftest import generated_numbers, phone_dat


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None,
                      local_directory=str(tmp_path_factory.mktemp("dask"))) as cluster:
        with Client(cluster) as client:
            yield client


def test_cluster_agrees_with_annotate(client, tmp_path, shipped_keys):
    for part in range(3):
        numbers = generated_numbers(shipped_keys, 2000, seed=part)
        pd.DataFrame({"number": numbers}).to_csv(tmp_path / f"part-{part}.csv", index=False)
    paths = sorted(glob.glob(str(tmp_path / "part-*.csv")))
    lazy = kelvarin.dask.annotate(dd.read_csv(paths, dtype={"number": str}).number)
    assert lazy.npartitions == 3

    frame = client.compute(lazy).result()
    numbers = pd.concat(pd.read_csv(path, dtype={"number": str}).number for path in paths)
    pd.testing.assert_frame_equal(frame, kelvarin.annotate(numbers))
    assert lazy.dtypes.equals(frame.dtypes)
    # The workers did the lookups, in their own processes.
    assert all(client.run(lambda: "kelvarin._core" in sys.modules).values())


def test_a_pandas_series_is_refused_before_any_work():
    with pytest.raises(TypeError):
        kelvarin.dask.annotate(pd.Series(["01058800001"]))


def test_lenient_reading_reaches_the_partitions():
    written = pd.Series(["+86 10 5880 0001", "hello", "(0755) 1234-5678"])
    lazy = kelvarin.dask.annotate(dd.from_pandas(written, npartitions=2), lenient=True)
    pd.testing.assert_frame_equal(lazy.compute(), kelvarin.annotate(written, lenient=True))


def test_a_table_of_its_own_reaches_the_workers(client, tmp_path):
    """A phone.dat table goes to the worker processes pickled, by its lines:
    its file is gone before they start."""
    path = tmp_path / "phone.dat"
    path.write_bytes(phone_dat([("北京", "北京", "100000", "010"), ("浙江", "绍兴", "312000", "0575")],
                               [(1300001, 0, 2), (1895750, 1, 3)]))
    table = kelvarin.Table.load(path)
    path.unlink()
    numbers = pd.Series(["13000011234", "18957501234", "13800138000", "12345"] * 50)
    lazy = kelvarin.dask.annotate(dd.from_pandas(numbers, npartitions=4), table=table)
    frame = client.compute(lazy).result()
    pd.testing.assert_frame_equal(frame, kelvarin.annotate(numbers, table=table))
    assert frame.location.iloc[:3].tolist() == ["北京 中国联通", "浙江绍兴 中国电信", None]
