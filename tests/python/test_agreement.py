"""lookup_many against kelvarin-lookup --batch, row for row."""

import subprocess

import pytest

import kelvarin
from conftest import FIVE_LINES, generated_numbers, write_table


def batch_rows(lookup_program, numbers_file, options):
    run = subprocess.run([lookup_program, "--batch", str(numbers_file), *options],
                         capture_output=True, text=True)
    assert run.returncode in (0, 1, 2), run.stderr
    return [tuple(row.split("\t")) for row in run.stdout.splitlines()]


def rows_of(results):
    rows = []
    for result in results:
        if not result.valid:
            rows.append((result.number, "invalid", ""))
        elif not result.found:
            rows.append((result.number, "", ""))
        else:
            rows.extend((result.number, str(result.level), place) for place in result.locations)
    return rows


@pytest.mark.parametrize("table_name, auto_adjust", [
    ("builtin", True), ("builtin", False), ("five lines", True)])
def test_rows_agree(tmp_path, lookup_program, shipped_keys, table_name, auto_adjust):
    options = [] if auto_adjust else ["--no-auto-adjust"]
    if table_name == "builtin":
        table, keys = kelvarin.Table.builtin(), shipped_keys
    else:
        path = write_table(tmp_path / "table.txt", FIVE_LINES)
        table, keys = kelvarin.Table.load(path), [line.split(",")[0] for line in FIVE_LINES]
        options += ["--table", str(path)]
    numbers = generated_numbers(keys, 3000, seed=13)
    numbers_file = tmp_path / "numbers.txt"
    numbers_file.write_text("".join(number + "\n" for number in numbers), encoding="utf-8")

    results = table.lookup_many(numbers, auto_adjust=auto_adjust)
    assert rows_of(results) == batch_rows(lookup_program, numbers_file, options)
    # The numbers cover what they are meant to: hits, misses and invalid ones.
    assert {(r.valid, r.found) for r in results} == {(True, True), (True, False), (False, False)}
