#!/usr/bin/env python3
"""Times kelvarin-lookup reading a --table file of LINES lines, whole process,
and measures its peak resident memory against the same lookup on the
built-in table, which reads no file: the difference is what the table costs.
The lines are shaped like the tests' ("0" and ten digits, then ",地点" and a
count), once in list order and once shuffled, so that the sort has its work.

    bench/table_load.py LOOKUP LINES RUNS DIRECTORY
"""
import os
import random
import statistics
import subprocess
import sys
import time

NUMBER = "00000000000"


def write_table(path, lines, shuffled):
    rows = [f"0{i * 10:010d},地点{i}\n" for i in range(lines)]
    if shuffled:
        random.Random(20240601).shuffle(rows)
    with open(path, "w", encoding="utf-8") as table:
        table.writelines(rows)


def run(command, directory):
    """Wall time in seconds and peak resident memory in bytes of one run.
    GNU time starts the program: a child of this process would count this
    process's own memory, which it shares until it starts the program."""
    report = os.path.join(directory, "time.txt")
    start = time.perf_counter()
    status = subprocess.run(["/usr/bin/time", "-f", "%x %M", "-o", report] + command,
                            stdout=subprocess.DEVNULL, check=False).returncode
    elapsed = time.perf_counter() - start
    with open(report, encoding="utf-8") as lines:
        exit_status, kilobytes = lines.read().split()[-2:]
    # 1 only says that the number found nothing.
    if exit_status not in ("0", "1") or status not in (0, 1):
        sys.exit(f"failed: {' '.join(command)}")
    return elapsed, int(kilobytes) * 1024


def measure(command, runs, directory):
    results = [run(command, directory) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), min(r[0] for r in results),
            max(r[1] for r in results))


def main():
    lookup, lines, runs, directory = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    base_time, _, base_memory = measure([lookup, NUMBER], runs, directory)
    print(f"\n--table of {lines:,} lines, whole process, median of {runs} runs (min), "
          "against the built-in table")
    print(f"  built-in table, no file: {base_time * 1e3:7.1f} ms, peak {base_memory / 1e6:.1f} MB")
    for order, shuffled in (("in list order", False), ("shuffled", True)):
        path = os.path.join(directory, f"table-{'shuffled' if shuffled else 'ordered'}.txt")
        write_table(path, lines, shuffled)
        size = os.path.getsize(path)
        median, fastest, memory = measure([lookup, "--table", path, NUMBER], runs, directory)
        growth = memory - base_memory
        print(f"  {order:<14} {size / 1e6:5.1f} MB file: {median * 1e3:7.1f} ms "
              f"({fastest * 1e3:.1f} ms), peak {memory / 1e6:.1f} MB: "
              f"{growth / 1e6:.1f} MB more, {growth / size:.2f} times the file")


if __name__ == "__main__":
    main()
