#!/usr/bin/env bash
# Screenshots of the main window with the web view in front and of the about
# box, taken on a virtual display with a window manager, as a person sees them.
#   tests/gui/screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
source "$(dirname "$0")/../../scripts/packages.sh"
kelvarin_ensure_packages xvfb xauth xdotool imagemagick openbox
mkdir -p "$out"
scene=$build/tests/gui/kelvarin_screenshot_scene

# shoot SCENE WINDOW_TITLE: the window of that title, with its frame.
shoot() {
  xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
    openbox >/dev/null 2>&1 &
    sleep 1
    log=$(mktemp)
    "$1" "$2" >"$log" 2>/dev/null &
    program=$!
    for _ in $(seq 300); do grep -q ready "$log" && break; sleep 0.1; done
    import -frame -window "$(xdotool search --name "$3" | head -1)" "$4"
    kill "$program"
    rm -f "$log"
  ' _ "$scene" "$1" "$2" "$out/$1.png"
  echo "$out/$1.png"
}

shoot web '^Kelvarin 2\.20$'
shoot about '^关于 Kelvarin$'
