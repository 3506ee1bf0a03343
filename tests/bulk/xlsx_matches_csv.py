"""An exported workbook read by openpyxl holds the rows of the CSV export.

    python3 xlsx_matches_csv.py WORKBOOK CSV

Every sheet starts with the CSV's header; their rows after it, one after
another, are the CSV's rows, each cell's text as the CSV has it (a number
cell as its integer, an empty cell as nothing). Exits 1, saying where they
first differ.
"""
import csv
import sys

import openpyxl


def cell_text(value):
    if value is None:
        return ""
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def main(workbook_path, csv_path):
    with open(csv_path, encoding="utf-8-sig", newline="") as file:
        expected = list(csv.reader(file))
    header, rows = expected[0], expected[1:]
    workbook = openpyxl.load_workbook(workbook_path, read_only=True)
    seen = []
    for sheet in workbook.worksheets:
        sheet_rows = [[cell_text(v) for v in row] for row in sheet.iter_rows(values_only=True)]
        if sheet_rows[0] != header:
            print(f"sheet {sheet.title}: header {sheet_rows[0]} is not {header}")
            return 1
        # openpyxl stops a row at its last cell written.
        seen += [row + [""] * (len(header) - len(row)) for row in sheet_rows[1:]]
    for number, (got, want) in enumerate(zip(seen, rows), start=2):
        if got != want:
            print(f"row {number}: {got} is not {want}")
            return 1
    if len(seen) != len(rows):
        print(f"{len(seen)} rows, not {len(rows)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
