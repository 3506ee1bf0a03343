#!/usr/bin/env bash
# Screenshots of the main window with the web view in front, of the about
# box and of the main window after a lookup, taken on a virtual display with
# a window manager, as a person sees them.
#   tests/gui/screenshots.sh BUILD_DIR OUT_DIR [SCENE...]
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
    for _ in $(seq 600); do grep -q ready "$log" && break; sleep 0.1; done
    window=$(xdotool search --name "$3" | head -1)
    # import would wait for a click on a window of its own choosing.
    [ -n "$window" ] || { echo "no window named $3" >&2; kill "$program"; exit 1; }
    import -frame -window "$window" "$4"
    kill "$program"
    rm -f "$log"
  ' _ "$scene" "$1" "$2" "$out/$1.png"
  echo "$out/$1.png"
}

names=("${@:3}")
[ ${#names[@]} -gt 0 ] || names=(web about lookup)
for name in "${names[@]}"; do
  case $name in
    about) shoot about '^关于 Kelvarin$' ;;
    *) shoot "$name" '^Kelvarin 2\.20$' ;;
  esac
done
