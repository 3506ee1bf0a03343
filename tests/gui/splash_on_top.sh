#!/usr/bin/env bash
# The splash window is painted and on top during start-up's pause, under a
# window manager and with another program's window over the middle of the
# screen, where the splash opens. Five starts, as a race shows in some only.
#   tests/gui/splash_on_top.sh BUILD_DIR
set -euo pipefail
build=$1
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  build=$1
  openbox >/dev/null 2>&1 &
  sleep 1
  log=$(mktemp)
  "$build/tests/gui/kelvarin_screenshot_scene" lookup >"$log" 2>/dev/null &
  cover=$!
  trap "kill $cover; rm -f $log" EXIT
  for _ in $(seq 600); do grep -q ready "$log" && break; sleep 0.1; done
  grep -q ready "$log" || { echo "the covering window never came up" >&2; exit 1; }
  for start in 1 2 3 4 5; do
    "$build/tests/gui/kelvarin_splash_probe" 2>/dev/null || { echo "start $start" >&2; exit 1; }
  done
' _ "$build"
