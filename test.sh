#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice:
# a normal build, and one with AddressSanitizer and UndefinedBehaviorSanitizer;
# last, builds the fuzzers with clang and runs each for 30 seconds.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
kelvarin_ensure_packages "${KELVARIN_PACKAGES[@]}"

jobs=$(nproc)

run_suite() {
  local name=$1
  shift
  echo "== $name build"
  cmake -S . -B "build/$name" -G Ninja -DKELVARIN_WERROR=ON -DKELVARIN_BUILD_GUI=ON "$@" >/dev/null
  cmake --build "build/$name"
  ctest --test-dir "build/$name" --output-on-failure -j "$jobs"
}

run_suite test -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite asan -DCMAKE_BUILD_TYPE=Debug -DKELVARIN_SANITIZERS=address,undefined
echo "== all tests passed in both builds"
fuzz/run.sh 30
