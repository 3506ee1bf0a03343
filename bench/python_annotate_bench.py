"""kelvarin.annotate and lookup_many on a mix of fixed-line, mobile and
invalid numbers against phonenumbers, in one run; then annotate's memory.

    python_annotate_bench.py NUMBERS_FILE RUNS

Takes the fixed-line (0 first) and 11-digit mobile numbers of the file
(kelvarin-benchgen numbers) and makes a million numbers of them, two fifths
fixed lines, two fifths mobile, one fifth invalid (cut short, a letter in
it, too long), each a str object of its own made in order, as read_csv
makes them. Times lookup_many, annotate of a Series of str, of the same
Series as a categorical and of a categorical of a million rows drawn from
10,000 of the numbers (median and best of RUNS), and phonenumbers'
parse, geocoder and carrier names on the first 50,000 (one run, it is
slow), and prints the rates and ratios. Then, in a fresh process, annotates
a Series of 5 million str and prints the memory the frame keeps and the
peak while it is made, per row above the Series. bench/run.sh runs it with
PYTHONPATH at the Release build's package.
"""

import gc
import random
import re
import statistics
import subprocess
import sys
import time

COUNT = 1_000_000
PHONENUMBERS_COUNT = 50_000
MEMORY_ROWS = 5_000_000


def mixed_numbers(path, count, seed=11):
    with open(path, encoding="ascii") as lines:
        numbers = [line.strip() for line in lines]
    fixed = [n for n in numbers if n.startswith("0")]
    mobile = [n for n in numbers if n.startswith("1") and len(n) == 11]
    rng = random.Random(seed)
    spoil = [lambda n: n[:9], lambda n: n[:5] + "a" + n[6:], lambda n: n + "00"]
    mix = ([rng.choice(fixed) for _ in range(count * 2 // 5)]
           + [rng.choice(mobile) for _ in range(count * 2 // 5)])
    mix += [rng.choice(spoil)(rng.choice(numbers)) for _ in range(count - len(mix))]
    rng.shuffle(mix)
    # A str object of its own for each, made in order, as read_csv makes them.
    return [(number + ".")[:-1] for number in mix]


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
    import phonenumbers
    from phonenumbers import carrier, geocoder

    for number in numbers:
        try:
            parsed = phonenumbers.parse(number, "CN")
        except phonenumbers.NumberParseException:
            continue
        geocoder.description_for_number(parsed, "zh")
        carrier.name_for_number(parsed, "zh")


def speed(path, runs):
    import pandas
    import phonenumbers

    import kelvarin

    numbers = mixed_numbers(path, COUNT)
    series = pandas.Series(numbers)
    categorical = series.astype("category")
    # The same million rows drawn from 10,000 numbers, as a column of
    # callers repeats itself.
    repeating = pandas.Series(numbers[:10_000] * (COUNT // 10_000), dtype="category")
    # The first calls load what each side loads lazily: data, pandas.
    kelvarin.annotate(series[:1000])
    place_and_carrier(numbers[:1000])
    ours = {
        "kelvarin.lookup_many": timed(lambda: kelvarin.lookup_many(numbers), runs),
        "kelvarin.annotate, str": timed(lambda: kelvarin.annotate(series), runs),
        "kelvarin.annotate, categorical": timed(lambda: kelvarin.annotate(categorical), runs),
        "  of 10,000 numbers": timed(lambda: kelvarin.annotate(repeating), runs),
    }
    theirs, _ = timed(lambda: place_and_carrier(numbers[:PHONENUMBERS_COUNT]), 1)
    their_rate = PHONENUMBERS_COUNT / theirs
    invalid = sum(not r.valid for r in kelvarin.lookup_many(numbers))
    print(f"\nPython module on {COUNT:,} numbers ({invalid:,} invalid, the rest fixed lines"
          f" and mobile numbers, {len(categorical.cat.categories):,} distinct),"
          f" median of {runs} runs (best in brackets), against phonenumbers"
          f" {phonenumbers.__version__} (parse, place and carrier; one run of"
          f" {PHONENUMBERS_COUNT:,})")
    for name, (median, best) in ours.items():
        print(f"  {name:<32} {median:7.3f} s ({best:.3f})  {COUNT / median / 1e6:5.2f}M numbers/s"
              f" ({COUNT / best / 1e6:.2f}M)  {COUNT / median / their_rate:6.1f} times"
              " phonenumbers")
    print(f"  {'phonenumbers':<32} {theirs:7.3f} s          {their_rate / 1e6:5.3f}M numbers/s")


def kib(field):
    status = open("/proc/self/status").read()
    return int(re.search(field + r":\s+(\d+) kB", status).group(1))


def memory(path):
    """In its own process: the frame's memory and the peak, per row."""
    import pandas

    import kelvarin

    mix = mixed_numbers(path, MEMORY_ROWS // 5)
    series = pandas.Series([(number + ".")[:-1] for number in mix * 5])
    kelvarin.annotate(series[:1000])
    gc.collect()
    before = kib("VmRSS")
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")  # the peak starts again from here
    start = time.perf_counter()
    frame = kelvarin.annotate(series)
    took = time.perf_counter() - start
    gc.collect()
    kept, peak = kib("VmRSS") - before, kib("VmHWM") - before
    rows = len(frame)
    arrays = frame.memory_usage(index=False).sum()
    print(f"\nkelvarin.annotate of a Series of {rows:,} str ({took:.2f} s): the frame keeps"
          f" {kept * 1024 / rows:.1f} bytes a row above the Series (its arrays"
          f" {arrays / rows:.1f}), the peak while it is made {peak * 1024 / rows:.1f}")


def main(path, runs):
    speed(path, runs)
    sys.stdout.flush()
    subprocess.run([sys.executable, __file__, "--memory", path], check=True)


if __name__ == "__main__":
    if sys.argv[1] == "--memory":
        memory(sys.argv[2])
    else:
        main(sys.argv[1], int(sys.argv[2]))
