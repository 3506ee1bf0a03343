#!/usr/bin/env bash
# kelvarin-serve against a bare libmicrohttpd server (kelvarin-serve-baseline,
# one fixed JSON body), side by side in one run, with Debian's wrk:
#   1. GET: wrk -t2 -c64 with keep-alive and bench/serve_get.lua, which draws
#      numbers at random from a million-number file, against the baseline
#      and then against GET /v1/lookup: requests a second, their ratio, p99;
#   2. POST /v1/lookup with 10,000 numbers a request (bench/serve_post.lua,
#      wrk -t2 -c4): numbers looked up a second;
#   3. kelvarin-serve's resident memory: at rest, and its peak (VmHWM) after
#      both loads.
#
#   bench/serve_bench.sh [SECONDS [ROUNDS]]   (default 10 s a run, 3 rounds)
#
# Builds the bench preset's programs it needs in build/bench (or in
# $KELVARIN_BENCH_BUILD), keeps the numbers and wrk's output in
# BUILD/serve-bench-results/ and prints a summary at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
kelvarin_ensure_packages "${KELVARIN_RUN_PACKAGES[@]}" "${KELVARIN_FUZZ_BENCH_PACKAGES[@]}" wrk

seconds=${1:-10}
rounds=${2:-3}
build=${KELVARIN_BENCH_BUILD:-build/bench}
results=$build/serve-bench-results
threads=$(nproc)

kelvarin_quiet_build cmake --preset bench -B "$build"
kelvarin_quiet_build cmake --build "$build" --target kelvarin-serve kelvarin-serve-baseline \
  kelvarin-benchgen
mkdir -p "$results"

numbers=$results/numbers.txt
[ -s "$numbers" ] || "$build/bench/kelvarin-benchgen" numbers 1000000 5 >"$numbers"

servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

# Waits for a line that names the port in FILE, and prints the port.
port_from() {
  local file=$1 pattern=$2 port=""
  for _ in $(seq 100); do
    port=$(grep -oE "$pattern" "$file" | grep -oE '[0-9]+$' | head -1 || true)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "!! no port in $file: $(cat "$file")" >&2; exit 1; }
  echo "$port"
}

requests_per_second() { awk '/^Requests\/sec:/ { print $2 }' "$1"; }
p99() { awk '$1 == "99%" { print $2 }' "$1"; }
kib() { awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"; }

"$build/bench/kelvarin-serve-baseline" 0 "$threads" >"$results/baseline.log" 2>&1 &
servers+=($!)
baseline_port=$(port_from "$results/baseline.log" 'listening on port [0-9]+')

"$build/serve/kelvarin-serve" --listen 127.0.0.1:0 --threads "$threads" \
  2>"$results/serve.log" &
serve_pid=$!
servers+=($serve_pid)
serve_port=$(port_from "$results/serve.log" 'http://127\.0\.0\.1:[0-9]+')
resting_kib=$(kib "$serve_pid" VmRSS)

# Each measured run follows a warm-up of 3 s, so that neither server is
# measured while its pages are first touched; the two servers take turns,
# ROUNDS times, so that what else the machine does weighs on both alike.
warm_then_measure() {
  local url=$1 out=$2 connections=$3 script=$4
  wrk -t2 -c"$connections" -d3s -s "$script" "$url" -- "$numbers" >/dev/null
  wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$script" "$url" -- "$numbers" >"$out"
  if grep -qE 'Socket errors|Non-2xx' "$out"; then
    echo "!! errors in $out:" >&2
    grep -E 'Socket errors|Non-2xx' "$out" >&2
    exit 1
  fi
}

for round in $(seq "$rounds"); do
  echo "== round $round of $rounds: GET on the baseline, GET and POST on kelvarin-serve, $seconds s each"
  warm_then_measure "http://127.0.0.1:$baseline_port/v1/lookup" "$results/get-baseline-$round.txt" \
    64 bench/serve_get.lua
  warm_then_measure "http://127.0.0.1:$serve_port/v1/lookup" "$results/get-serve-$round.txt" \
    64 bench/serve_get.lua
  warm_then_measure "http://127.0.0.1:$serve_port/v1/lookup" "$results/post-serve-$round.txt" \
    4 bench/serve_post.lua
done
peak_kib=$(kib "$serve_pid" VmHWM)

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
{
  echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end;" \
    "wrk -t2, $seconds s a run after 3 s of warm-up; $threads server threads"
  printf '%-6s %14s %9s %14s %9s %7s %16s %9s\n' round "baseline GET/s" p99 "serve GET/s" p99 ratio \
    "POST numbers/s" p99
  for round in $(seq "$rounds"); do
    b=$results/get-baseline-$round.txt s=$results/get-serve-$round.txt p=$results/post-serve-$round.txt
    awk -v r="$round" -v b="$(requests_per_second "$b")" -v bp="$(p99 "$b")" \
      -v s="$(requests_per_second "$s")" -v sp="$(p99 "$s")" \
      -v n="$(requests_per_second "$p")" -v np="$(p99 "$p")" \
      'BEGIN { printf "%-6s %14.0f %9s %14.0f %9s %7.2f %16.0f %9s\n", r, b, bp, s, sp, s / b, n * 10000, np }'
  done
  ratios=$(for round in $(seq "$rounds"); do
    awk -v s="$(requests_per_second "$results/get-serve-$round.txt")" \
      -v b="$(requests_per_second "$results/get-baseline-$round.txt")" 'BEGIN { print s / b }'
  done | median)
  posts=$(for round in $(seq "$rounds"); do
    awk -v n="$(requests_per_second "$results/post-serve-$round.txt")" 'BEGIN { print n * 10000 }'
  done | median)
  awk -v r="$ratios" -v n="$posts" \
    'BEGIN { printf "median: kelvarin-serve / baseline %.2f; POST %.2f million numbers/s\n", r, n / 1e6 }'
  awk -v rest="$resting_kib" -v peak="$peak_kib" \
    'BEGIN { printf "kelvarin-serve resident memory: %.1f MB at rest, %.1f MB at most under load\n", rest / 1024, peak / 1024 }'
} | tee "$results/summary.txt"
