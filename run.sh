#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program.
#   ./run.sh                 the desktop program; on a machine without a
#                            display it runs on a virtual one and saves a
#                            screenshot to build/screenshot.png
#   ./run.sh NUMBER...       the command-line lookup of those numbers
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
kelvarin_ensure_packages "${KELVARIN_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build/release >/dev/null

if [ $# -gt 0 ]; then
  exec build/release/cli/kelvarin-lookup "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/kelvarin
fi

kelvarin_ensure_packages imagemagick
screenshot=$PWD/build/screenshot.png
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  build/release/app/kelvarin >/dev/null 2>&1 &
  program=$!
  sleep 5
  # The window opens at 380,188; without a window manager it has no frame.
  import -window root -crop 809x575+380+188 +repage "$1"
  kill "$program"
' _ "$screenshot"
echo "No display here: the program ran on a virtual one. Screenshot: $screenshot"
