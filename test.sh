#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs the
# whole suite twice: a Debug build, and one with AddressSanitizer and
# UndefinedBehaviorSanitizer; builds the benchmarks; last, builds the fuzzers
# with clang and runs each for 20 seconds.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
kelvarin_ensure_packages "${KELVARIN_RUN_PACKAGES[@]}" "${KELVARIN_TEST_PACKAGES[@]}" \
  "${KELVARIN_FUZZ_BENCH_PACKAGES[@]}"

scripts/check_format.sh

for preset in dev asan; do
  echo "== $preset build"
  kelvarin_quiet_build cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
echo "== all tests passed in both builds"

echo "== bench build"
kelvarin_quiet_build cmake --preset bench
kelvarin_quiet_build cmake --build --preset bench

fuzz/run.sh 20
