#!/usr/bin/env bash
# Starts PROGRAM on the current X display, waits until its window named by
# TITLE (a regular expression) is shown and has stopped changing, saves a
# picture of it to OUT and ends the program.
#   scripts/screenshot_window.sh TITLE OUT PROGRAM [ARGUMENT...]
set -euo pipefail
title=$1
out=$2
shift 2

"$@" >/dev/null 2>&1 &
program=$!
pixels=$(mktemp -d)
trap 'kill "$program" 2>/dev/null || true; rm -rf "$pixels"' EXIT

window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -1) || {
  echo "no window named $title appeared within a minute" >&2
  exit 1
}
# Shown is not yet painted: wait until two captures in a row have the same
# pixels (raw pixels, since a PNG also records when it was written).
for attempt in $(seq 100); do
  sleep 0.2
  import -window "$window" "rgb:$pixels/$attempt"
  if [ "$attempt" -gt 1 ] && cmp -s "$pixels/$attempt" "$pixels/$((attempt - 1))"; then
    import -window "$window" "$out"
    exit 0
  fi
done
echo "the window named $title kept changing for 20 seconds" >&2
exit 1
