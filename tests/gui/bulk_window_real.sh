#!/usr/bin/env bash
# The bulk window as a person uses it, on a virtual display, once under a
# window manager and once without: `kelvarin numbers.xlsx` opens it, Ctrl+S
# and a typed name in the real save dialog write out.xlsx and out.csv, which
# must hold the rows kelvarin-lookup --batch --lenient --format csv gives;
# the same for a column pasted from the clipboard; a damaged .xlsx gets a
# box and the program lives on.
#   tests/gui/bulk_window_real.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/packages.sh"
kelvarin_ensure_packages xvfb xauth xdotool openbox xclip python3-openpyxl

session() {
  local manager=$1 work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  xvfb-run -a -s "-screen 0 1280x900x24" bash "$here/bulk_window_real_session.sh" \
    "$build" "$here" "$work" "$manager"
}

session openbox
session none
echo "bulk window checked under Xvfb, with and without a window manager"
