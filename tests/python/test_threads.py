"""lookup_many from several threads at once, on shared tables."""

from concurrent.futures import ThreadPoolExecutor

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
