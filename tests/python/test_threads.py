"""lookup_many and annotate from several threads at once, on shared tables."""

import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import pandas as pd

import kelvarin
from conftest import FIVE_LINES, generated_numbers, write_table


def test_threads_get_the_answers_of_one(tmp_path, shipped_keys):
    numbers = generated_numbers(shipped_keys, 20000, seed=7)
    tables = [kelvarin.Table.builtin(),
              kelvarin.Table.load(write_table(tmp_path / "five.txt", FIVE_LINES))]
    expected = [table.lookup_many(numbers) for table in tables]
    with ThreadPoolExecutor(max_workers=4) as pool:
        runs = list(pool.map(lambda i: tables[i % 2].lookup_many(numbers), range(12)))
    for i, results in enumerate(runs):
        assert results == expected[i % 2]


def test_annotate_from_threads_gives_the_frame_of_one(shipped_keys):
    numbers = pd.Series(generated_numbers(shipped_keys, 20000, seed=8))
    expected = kelvarin.annotate(numbers)
    with ThreadPoolExecutor(max_workers=4) as pool:
        frames = list(pool.map(lambda _: kelvarin.annotate(numbers), range(8)))
    for frame in frames:
        pd.testing.assert_frame_equal(frame, expected)


# Eight threads make the module's first numpy array at once, in a process
# that has not imported numpy otherwise.
FIRST_ARRAYS_AT_ONCE = """
import sys, threading
import kelvarin._core as core
start = threading.Barrier(8)
def annotate():
    start.wait()
    core.annotate_columns(["13800138000", "12345"] * 1000)
threads = [threading.Thread(target=annotate) for _ in range(8)]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
print("done")
"""


def test_first_calls_from_threads_at_once_finish():
    # A hang fails here rather than stalling the suite.
    run = subprocess.run([sys.executable, "-c", FIRST_ARRAYS_AT_ONCE], capture_output=True,
                         text=True, timeout=60)
    assert (run.returncode, run.stdout) == (0, "done\n"), run.stderr
