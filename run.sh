#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program.
#   ./run.sh                 the desktop program
#   ./run.sh NUMBER...       the command-line lookup of those numbers
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
kelvarin_ensure_packages "${KELVARIN_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release >/dev/null

exec build/release/cli/kelvarin-lookup "$@"
