#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for SECONDS (default
# 600), or only the NAMEs given: table_file, phone_dat, search_differential,
# gbk_roundtrip, profile_text, written_number, serve_request, bulk_text,
# bulk_xlsx.
#
#   fuzz/run.sh [SECONDS] [NAME...]
#
# A run starts from the committed seeds in fuzz/corpus/NAME and keeps the
# inputs it finds in build/fuzz/corpus/NAME, so that the committed corpus
# stays as it is. A crash leaves its input in build/fuzz/artifacts/NAME/ and
# makes the script fail after the remaining fuzzers have run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
[ $# -gt 0 ] && shift
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(table_file phone_dat search_differential gbk_roundtrip profile_text written_number serve_request
  bulk_text bulk_xlsx)
build=build/fuzz

source scripts/packages.sh
kelvarin_ensure_packages "${KELVARIN_RUN_PACKAGES[@]}" "${KELVARIN_FUZZ_BENCH_PACKAGES[@]}"

echo "== fuzz build"
kelvarin_quiet_build cmake --preset fuzz
kelvarin_quiet_build cmake --build --preset fuzz

run_fuzzer() {
  local name=$1
  local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name" log="$build/logs/$name.log"
  local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
    -artifact_prefix="$artifacts/")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  echo "== fuzzing $name for ${seconds}s"
  if UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$name" "${options[@]}" "$corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::average_exec_per_sec' "$log" || true
    return 0
  fi
  tail -n 60 "$log"
  echo "!! $name failed; the input is in $artifacts/, the whole log in $log" >&2
  return 1
}

# One fuzzer a processor at a time: each still gets a whole processor for
# SECONDS, and CI waits half as long on a two-processor machine.
run_in_background() {
  local name=$1 report="$build/logs/$1.report"
  mkdir -p "$build/logs"
  (
    status=0
    run_fuzzer "$name" >"$report" 2>&1 || status=$?
    echo "$status" >"$report.status"
  ) &
}

processors=$(nproc)
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$processors" ]; do sleep 1; done
  run_in_background "$name"
done
wait

failed=()
for name in "${names[@]}"; do
  cat "$build/logs/$name.report"
  [ "$(cat "$build/logs/$name.report.status")" = 0 ] || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "!! fuzzers that failed: ${failed[*]}" >&2
  exit 1
fi
echo "== fuzzing found nothing"
