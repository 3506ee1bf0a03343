#!/usr/bin/env bash
# Builds in Release and runs every benchmark: the Google Benchmark program
# (lookups on the shipped table, against table size, against libphonenumber's
# geocoder, table load), then kelvarin-lookup --batch end to end over a
# million numbers (with one job, and with the default of one a processor;
# the heavy mix grown from the table's keys, and a light mix of numbers that
# each find one short entry),
# then kelvarin-lookup reading a million-line --table file and a phone.dat
# of half a million entries (time and peak memory), then the Python module
# over the same numbers against the phonenumbers library, then the desktop
# program's start-up in fresh processes on a virtual display. Prints the tables at the end; the full
# output is kept in build/bench/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
kelvarin_ensure_packages "${KELVARIN_RUN_PACKAGES[@]}" "${KELVARIN_FUZZ_BENCH_PACKAGES[@]}" \
  pybind11-dev python3-dev xvfb xauth hyperfine python3 time python3-phonenumbers

build=build/bench
results=$build/bench-results
batch_numbers=1000000
table_lines=1000000
table_runs=5
phone_dat_entries=500000
startup_runs=10
bulk_rows=1000000
bulk_big_rows=5000000

kelvarin_quiet_build cmake --preset bench
kelvarin_quiet_build cmake --build --preset bench
mkdir -p "$results"

echo "== Google Benchmark (full output: $results/benchmark.txt)"
"$build/bench/kelvarin_bench" --benchmark_color=false "$@" | tee "$results/benchmark.txt" |
  sed -n '/^Numbers picked/,/^  miss/p'

echo "== --batch end to end: $batch_numbers numbers from the shipped table's keys"
numbers=$results/numbers.txt
"$build/bench/kelvarin-benchgen" numbers "$batch_numbers" 5 >"$numbers"
# The same numbers in eight written forms in turn (one of them with an
# extension, which only the parser reads), for --lenient.
written=$results/written.txt
"$build/bench/kelvarin-benchgen" written "$batch_numbers" 5 >"$written"
# A light mix: area codes of 3 and 4 digits and common mobile blocks, one
# short entry a number, one in 997 invalid. The lookups cost little, so it
# shows what reading and handing over the input cost the jobs.
light=$results/light.txt
"$build/bench/kelvarin-benchgen" light "$batch_numbers" 5 >"$light"
lookup=$build/cli/kelvarin-lookup
# The light mix cut into one slice a processor, each looked up by a process of
# its own at once: with nothing shared, what the processors give here, for
# the jobs to be measured against.
processors=$(nproc)
rm -f "$results"/light-slice-*
split -n "l/$processors" -d "$light" "$results/light-slice-"
slices_at_once="for slice in '$results'/light-slice-*; do '$lookup' --batch \"\$slice\" --jobs 1 & done; wait"
# Exit status 1 only says that some numbers found nothing. Rows go to
# /dev/null, so the figures leave out the disk. Every --batch run but the
# one-job one uses the default, one job for each processor.
hyperfine -N -i --warmup 2 --runs 10 --output=null --export-json "$results/batch.json" \
  --command-name "tsv, one job" "$lookup --batch $numbers --jobs 1" \
  --command-name "tsv" "$lookup --batch $numbers" \
  --command-name "jsonl" "$lookup --batch $numbers --format jsonl" \
  --command-name "csv" "$lookup --batch $numbers --format csv" \
  --command-name "light mix, one job" "$lookup --batch $light --jobs 1" \
  --command-name "light mix" "$lookup --batch $light" \
  --command-name "light mix in slices, a process each at once" "sh -c \"$slices_at_once\"" \
  --command-name "lenient, the same numbers" "$lookup --batch --lenient $numbers" \
  --command-name "lenient, written forms" "$lookup --batch --lenient $written" \
  --command-name "one number (process start, table load, lookup)" "$lookup 01058800001" \
  >"$results/hyperfine.txt" 2>&1
rows=$({ "$lookup" --batch "$numbers" || true; } | wc -l)
echo "   ($rows rows a run)"

echo "== --table: a $table_lines-line file read, checked, sorted and indexed, $table_runs runs"
bench/table_load.py "$lookup" "$table_lines" "$table_runs" "$results" >"$results/table.txt"

echo "== --table phone.dat: $phone_dat_entries entries read, converted and indexed, $table_runs runs"
bench/phone_dat_load.py "$lookup" "$phone_dat_entries" "$table_runs" "$results" \
  >"$results/phone-dat.txt"

echo "== Python module: the same numbers, lookup_many and annotate against phonenumbers"
PYTHONPATH=$build/python /usr/bin/python3 bench/python_bench.py "$numbers" 5 >"$results/python.txt"
echo "== Python module: fixed, mobile and invalid numbers against phonenumbers; annotate's memory"
PYTHONPATH=$build/python /usr/bin/python3 bench/python_annotate_bench.py "$numbers" 5 \
  >"$results/python-annotate.txt"

echo "== desktop start-up: $startup_runs fresh processes after 2 warm-up runs, on Xvfb"
startup_json=$results/startup.jsonl
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  for run in $(seq $(($2 + 2))); do "$1" 2>/dev/null | tail -n 1; done | tail -n "$2"
' _ "$build/bench/kelvarin-startup-bench" "$startup_runs" >"$startup_json"

echo "== bulk window: a $bulk_rows-row CSV opened offscreen and exported; $bulk_big_rows rows' memory"
# A CSV as a person exports one: a header, an id column, then the number.
for rows in "$bulk_rows" "$bulk_big_rows"; do
  "$build/bench/kelvarin-benchgen" numbers "$rows" 7 |
    awk 'BEGIN { print "编号,电话" } { print NR "," $0 }' >"$results/bulk-$rows.csv"
done
QT_QPA_PLATFORM=offscreen "$build/bench/kelvarin-bulk-window-bench" "$results/bulk-$bulk_rows.csv" \
  "$results" 2>/dev/null >"$results/bulk-window.json"
QT_QPA_PLATFORM=offscreen "$build/bench/kelvarin-bulk-window-bench" \
  "$results/bulk-$bulk_big_rows.csv" "$results" --no-export 2>/dev/null >>"$results/bulk-window.json"
rm -f "$results"/bulk-*.csv "$results/out.xlsx" "$results/out.csv"

sed -n '/^== Tables from this run/,$p' "$results/benchmark.txt"
python3 - "$results/batch.json" "$batch_numbers" <<'PY'
import json, os, sys
runs = json.load(open(sys.argv[1]))["results"]
count = int(sys.argv[2])
print("\nkelvarin-lookup as a process, median of 10 runs (min in brackets)")
for run in runs:
    median, fastest = run["median"], run["min"]
    if run["command"].startswith("one number"):
        print(f"  {run['command']:<50} {median * 1e3:8.1f} ms ({fastest * 1e3:.1f} ms)")
    else:
        print(f"  --batch {run['command']:<42} {median * 1e3:8.1f} ms ({fastest * 1e3:.1f} ms)"
              f"  {count / median / 1e6:5.2f}M numbers/s ({count / fastest / 1e6:.2f}M)")
medians = {run["command"]: run["median"] for run in runs}
print(f"  --lenient on numbers already in the search's form takes"
      f" {medians['lenient, the same numbers'] / medians['tsv']:.2f} times the strict run")
for mix, one, default in (("heavy", "tsv, one job", "tsv"),
                          ("light", "light mix, one job", "light mix")):
    print(f"  --batch on the {mix} mix with one job for each of the"
          f" {len(os.sched_getaffinity(0))} processors runs"
          f" {medians[one] / medians[default]:.2f} times as fast as --jobs 1")
print(f"  the light mix in {len(os.sched_getaffinity(0))} slices, a process each at once, runs"
      f" {medians['light mix, one job'] / medians['light mix in slices, a process each at once']:.2f}"
      " times as fast as --jobs 1: what the processors give with nothing shared")
PY
cat "$results/table.txt"
cat "$results/phone-dat.txt"
cat "$results/python.txt"
cat "$results/python-annotate.txt"
python3 - "$startup_json" <<'PY'
import json, statistics, sys
runs = [json.loads(line) for line in open(sys.argv[1])]
print(f"\nDesktop start-up before the one-second pause, {len(runs)} fresh processes:"
      " median (min) in ms")
for step in runs[0]:
    times = [run[step] / 1e3 for run in runs]
    print(f"  {step:<28} {statistics.median(times):8.2f} ({min(times):.2f})")
PY
echo
echo "Bulk window, offscreen (targets: 1M rows shown within 3 s, 400 MB; .xlsx 15 s, .csv 2 s):"
cat "$results/bulk-window.json"
