"""The Python module against phonenumbers on the same numbers, in one run.

    python_bench.py NUMBERS_FILE RUNS

Times kelvarin.lookup_many and kelvarin.annotate (median and best of RUNS)
and phonenumbers' place and carrier names (one run, it is slow), each over
every number of the file, and prints the rates and ratios. bench/run.sh
runs it with PYTHONPATH at the Release build's package.
"""

import gc
import statistics
import sys
import time

import phonenumbers
from phonenumbers import carrier, geocoder

import kelvarin


def timed(work, runs):
    """Median and best time of `runs` calls; a result is dropped untimed, and
    each call starts with nothing left for the cyclic collector."""
    times = []
    for _ in range(runs):
        gc.collect()
        start = time.perf_counter()
        result = work()
        times.append(time.perf_counter() - start)
        del result
    return statistics.median(times), min(times)


def place_and_carrier(numbers):
    for number in numbers:
        # A number beginning with 00 reads as an international call: no answer.
        try:
            parsed = phonenumbers.parse(number, "CN")
        except phonenumbers.NumberParseException:
            continue
        geocoder.description_for_number(parsed, "zh")
        carrier.name_for_number(parsed, "zh")


def main(path, runs):
    with open(path, encoding="ascii") as lines:
        numbers = [line.strip() for line in lines if line.strip()]
    # The first calls load what each side loads lazily: data, pandas.
    kelvarin.annotate(numbers[:1000])
    place_and_carrier(numbers[:1000])
    ours = {
        "kelvarin.lookup_many": timed(lambda: kelvarin.lookup_many(numbers), runs),
        "kelvarin.annotate": timed(lambda: kelvarin.annotate(numbers), runs),
    }
    theirs, _ = timed(lambda: place_and_carrier(numbers), 1)
    count = len(numbers)
    print(f"\nPython module on {count:,} numbers, median of {runs} runs (best in brackets),"
          f" against phonenumbers {phonenumbers.__version__} (place and carrier, one run)")
    for name, (median, best) in ours.items():
        print(f"  {name:<30} {median:7.3f} s ({best:.3f})  {count / median / 1e6:5.2f}M numbers/s"
              f" ({count / best / 1e6:.2f}M)  {theirs / median:5.1f} times phonenumbers")
    print(f"  {'phonenumbers':<30} {theirs:7.3f} s          {count / theirs / 1e6:5.3f}M numbers/s")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
