"""lookup_many against kelvarin-lookup --batch, row for row."""

import json
import subprocess

import pytest

import kelvarin
from conftest import FIVE_LINES, generated_numbers, phone_dat, write_table

FIELDS = ("kind", "province", "city", "carrier", "area_code", "postcode")


def batch_output(lookup_program, numbers_file, options):
    run = subprocess.run([lookup_program, "--batch", str(numbers_file), *options],
                         capture_output=True, text=True)
    assert run.returncode in (0, 1, 2), run.stderr
    return run.stdout


def batch_rows(lookup_program, numbers_file, options):
    output = batch_output(lookup_program, numbers_file, options)
    return [tuple(row.split("\t")) for row in output.splitlines()]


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


def json_rows_of(results):
    """The JSON Lines rows of the results, one per entry, as dicts."""
    rows = []
    for result in results:
        level = result.level if result.valid else "invalid"
        empty = dict(number=result.number, level=level, entries=0, location=None,
                     **dict.fromkeys(FIELDS))
        rows.extend([dict(empty, entries=len(result.entries), location=entry.location,
                          **{field: getattr(entry, field) for field in FIELDS})
                     for entry in result.entries] or [empty])
    return rows


def numbers_file_of(tmp_path, numbers):
    path = tmp_path / "numbers.txt"
    path.write_text("".join(number + "\n" for number in numbers), encoding="utf-8")
    return path


@pytest.fixture
def tables(tmp_path, shipped_keys):
    """name: (table, its --table option, the keys numbers are grown from)."""
    text = write_table(tmp_path / "five.txt", FIVE_LINES)
    dat = tmp_path / "phone.dat"
    dat.write_bytes(phone_dat(
        [("北京", "北京", "100000", "010"), ("浙江", "绍兴", "312000", "0575"),
         ("重庆", "重庆", "400000", "023")],
        [(1300001, 0, 2), (1300002, 0, 1), (1895750, 1, 3), (1520230, 2, 6), (1520231, 2, 9)]))
    return {
        "builtin": (kelvarin.Table.builtin(), [], shipped_keys),
        "five lines": (kelvarin.Table.load(text), ["--table", str(text)],
                       [line.split(",")[0] for line in FIVE_LINES]),
        "phone.dat": (kelvarin.Table.load(dat), ["--table", str(dat)],
                      ["1300001", "1300002", "1895750", "1520230", "1520231"]),
    }


@pytest.mark.parametrize("table_name, auto_adjust", [
    ("builtin", True), ("builtin", False), ("five lines", True)])
def test_rows_agree(tmp_path, lookup_program, tables, table_name, auto_adjust):
    table, options, keys = tables[table_name]
    options = options + ([] if auto_adjust else ["--no-auto-adjust"])
    # Several chunks of the bulk search.
    numbers = generated_numbers(keys, 10000, seed=13)
    numbers_file = numbers_file_of(tmp_path, numbers)

    results = table.lookup_many(numbers, auto_adjust=auto_adjust)
    assert rows_of(results) == batch_rows(lookup_program, numbers_file, options)
    # The numbers cover what they are meant to: hits, misses and invalid ones.
    assert {(r.valid, r.found) for r in results} == {(True, True), (True, False), (False, False)}


@pytest.mark.parametrize("table_name", ["builtin", "five lines", "phone.dat"])
def test_entries_agree_with_json_lines(tmp_path, lookup_program, tables, table_name):
    table, options, keys = tables[table_name]
    numbers = generated_numbers(keys, 2000, seed=17)
    output = batch_output(lookup_program, numbers_file_of(tmp_path, numbers),
                          options + ["--format", "jsonl"])
    results = table.lookup_many(numbers)
    assert json_rows_of(results) == [json.loads(row) for row in output.splitlines()]
    # The fields each table gives: none in a text table, no postcode in the
    # built-in one.
    given = {field for field in FIELDS
             if any(getattr(entry, field) for result in results for entry in result.entries)}
    assert given == {"five lines": set(), "builtin": set(FIELDS) - {"postcode"},
                     "phone.dat": set(FIELDS)}[table_name]
