#!/usr/bin/env python3
"""Times kelvarin-lookup reading a --table phone.dat of ENTRIES entries
(bench/phone_dat.py), whole process, and measures its peak resident memory
against the same lookup on the built-in table, as table_load.py does for text.
Side by side: the text table the phone.dat converts to (--print-table's
output) read with --table, and the phone.dat added to the built-in table.

    bench/phone_dat_load.py LOOKUP ENTRIES RUNS DIRECTORY
"""
import os
import subprocess
import sys

from phone_dat import write_phone_dat
from table_load import NUMBER, measure


def main():
    lookup, entries, runs, directory = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    phone_dat = os.path.join(directory, "phone.dat")
    write_phone_dat(phone_dat, entries)
    text = os.path.join(directory, "phone-dat-converted.txt")
    with open(text, "wb") as out:
        subprocess.run([lookup, "--print-table", "--table", phone_dat], stdout=out, check=True)
    with open(text, encoding="utf-8") as lines:
        gbk_bytes = len(lines.read().encode("gbk"))
    base_time, _, base_memory = measure([lookup, NUMBER], runs, directory)
    print(f"\nphone.dat of {entries:,} entries ({os.path.getsize(phone_dat) / 1e6:.1f} MB), "
          f"whole process, median of {runs} runs (min), against the built-in table")
    print(f"  built-in table, no file: {base_time * 1e3:7.1f} ms, peak {base_memory / 1e6:.1f} MB")
    print(f"  converted text: {os.path.getsize(text) / 1e6:.1f} MB as UTF-8, "
          f"{gbk_bytes / 1e6:.1f} MB as code page 936 (as the table keeps it)")
    timings = {}
    for name, arguments in (("--table phone.dat", ["--table", phone_dat]),
                            ("--table converted text", ["--table", text]),
                            ("--add-table phone.dat", ["--add-table", phone_dat])):
        median, fastest, memory = measure([lookup] + arguments + [NUMBER], runs, directory)
        timings[name] = median
        growth = memory - base_memory
        print(f"  {name:<24} {median * 1e3:7.1f} ms ({fastest * 1e3:.1f} ms), "
              f"{(median - base_time) * 1e3:6.1f} ms over the built-in run; "
              f"peak {memory / 1e6:.1f} MB: {growth / 1e6:.1f} MB more, "
              f"{growth / gbk_bytes:.2f} times the converted text")
    print(f"  phone.dat read in {timings['--table phone.dat'] / timings['--table converted text']:.2f}"
          " times the time of its converted text")


main()
