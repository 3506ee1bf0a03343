#!/usr/bin/env bash
# A screenshot of the bulk window with its rows and charts, taken on a
# virtual display with a window manager, as a person sees it: the real
# program opens a generated list of customers' numbers.
#   tests/gui/bulk_screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
source "$(dirname "$0")/../../scripts/packages.sh"
kelvarin_ensure_packages xvfb xauth xdotool imagemagick openbox
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Mobile numbers of many prefixes and fixed lines of a few cities, some
# written as people write them, a few that are no numbers at all.
/usr/bin/python3 - "$work/客户名单.csv" <<'PY'
import random, sys
random.seed(23)
prefixes = [130, 131, 132, 133, 135, 136, 137, 138, 139, 150, 151, 152, 155, 156,
            158, 159, 166, 176, 177, 180, 181, 182, 183, 186, 187, 188, 189, 199]
areas = ["010", "021", "020", "0755", "0571", "028", "027", "025", "029", "0532"]
with open(sys.argv[1], "w", encoding="utf-8", newline="") as out:
    out.write("姓名,电话,备注\r\n")
    for i in range(20000):
        pick = random.random()
        if pick < 0.75:
            number = f"{random.choice(prefixes)}{random.randrange(10**8):08d}"
            if pick < 0.1:
                number = f"+86 {number[:3]} {number[3:7]} {number[7:]}"
        elif pick < 0.97:
            area = random.choice(areas)
            number = f"{area}-{random.randrange(2 * 10**7, 9 * 10**7)}"
        else:
            number = random.choice(["无", "待补", "12345"])
        out.write(f"客户{i + 1},{number},\r\n")
PY

xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  cd "$1"
  export XDG_CONFIG_HOME=$1/config HOME=$1
  "$2/app/kelvarin" "$1/客户名单.csv" >/dev/null 2>&1 &
  program=$!
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --name "^批量查询 - 客户名单.csv$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no bulk window" >&2; kill "$program"; exit 1; }
  xdotool windowactivate --sync "$window"
  sleep 8  # the rows, then the charts drawn by the web view
  import -frame -window "$window" "$3/bulk-window.png"
  kill "$program"
' _ "$work" "$build" "$out"
echo "$out/bulk-window.png"
