"""kelvarin-lookup's CSV, read back with Python's csv module, says for every
number what its JSON Lines rows say: one row a number, the locations joined
with "；", the fields of the first entry.

usage: csv_agrees_with_jsonl.py KELVARIN_LOOKUP LOCATIONS_TXT
"""
import csv
import io
import json
import random
import subprocess
import sys

FIELDS = ["province", "city", "carrier", "area_code", "postcode"]


def sample_numbers(locations_path, count, seed=22):
    """Numbers under random keys of the table, with odd inputs among them."""
    with open(locations_path, encoding="utf-8") as table:
        keys = [line.split(",", 1)[0] for line in table]
    rng = random.Random(seed)
    numbers = []
    for key in rng.sample(keys, count):
        if key.isdigit():
            length = 11 if key.startswith("1") or len(key) > 11 else rng.choice([11, 12])
            numbers.append((key + "".join(rng.choice("0123456789") for _ in range(12)))[:length])
    # Not found, invalid, and text that CSV must quote.
    numbers += ["00000000000", "12345", 'a,"b"', "01058800001"]
    return numbers


def run(program, numbers, *arguments):
    completed = subprocess.run([program, "--batch", *arguments],
                               input="\n".join(numbers) + "\n", capture_output=True,
                               text=True, encoding="utf-8", check=False)
    if completed.returncode not in (0, 1, 2) or completed.stderr:
        sys.exit(f"{program} failed: {completed.returncode} {completed.stderr}")
    return completed.stdout


def expected_rows(jsonl_text):
    """The CSV row each number should get, from its JSON Lines rows."""
    answers = {}
    order = []
    for line in jsonl_text.splitlines():
        row = json.loads(line)
        if row["number"] not in answers:
            order.append(row["number"])
            answers[row["number"]] = []
        answers[row["number"]].append(row)
    rows = []
    for number in order:
        entries = answers[number]
        first = entries[0]
        found = first["location"] is not None
        if found and first["entries"] != len(entries):
            sys.exit(f"{number}: entries {first['entries']} but {len(entries)} rows")
        rows.append([
            number,
            "false" if first["level"] == "invalid" else "true",
            str(first["level"]) if found else "",
            str(first["entries"]),
            "；".join(entry["location"] for entry in entries) if found else "",
        ] + [first[field] or "" for field in FIELDS])
    return rows


def main():
    program, locations = sys.argv[1:3]
    numbers = sample_numbers(locations, 3000)
    csv_text = run(program, numbers, "--format", "csv")
    if not csv_text.startswith("\ufeff"):
        sys.exit("the CSV does not begin with a byte-order mark")
    rows = list(csv.reader(io.StringIO(csv_text[1:], newline="")))
    header = ["number", "valid", "level", "entries", "location"] + FIELDS
    if rows[0] != header:
        sys.exit(f"header {rows[0]}")
    wanted = expected_rows(run(program, numbers, "--format", "jsonl"))
    if len(rows) - 1 != len(numbers) or rows[1:] != wanted:
        for got, want in zip(rows[1:], wanted):
            if got != want:
                sys.exit(f"CSV {got}\nJSON Lines say {want}")
        sys.exit(f"{len(rows) - 1} CSV rows for {len(numbers)} numbers")
    with_fields = sum(1 for row in rows[1:] if row[5] or row[7])
    print(f"{len(numbers)} numbers agree; {with_fields} rows with a province or carrier")
    if with_fields < len(numbers) // 2:
        sys.exit("too few rows have fields: the built-in table should give them")


if __name__ == "__main__":
    main()
