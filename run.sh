#!/usr/bin/env bash
# Installs what is missing, builds the two programs in Release and starts one.
#   ./run.sh                 the desktop program; on a machine without a
#                            display it runs on a virtual one and saves a
#                            screenshot to build/screenshot.png
#   ./run.sh NUMBER...       the command-line lookup of those numbers
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
kelvarin_ensure_packages "${KELVARIN_RUN_PACKAGES[@]}"

kelvarin_quiet_build cmake --preset release
kelvarin_quiet_build cmake --build --preset release

if [ $# -gt 0 ]; then
  exec build/release/cli/kelvarin-lookup "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/kelvarin
fi

kelvarin_ensure_packages "${KELVARIN_HEADLESS_PACKAGES[@]}"
screenshot=$PWD/build/screenshot.png
xvfb-run -a -s "-screen 0 1280x900x24" scripts/screenshot_window.sh \
  '^Kelvarin 2\.20$' "$screenshot" build/release/app/kelvarin
echo "No display here: the program ran on a virtual one. Screenshot: $screenshot"
