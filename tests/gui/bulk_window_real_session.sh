#!/usr/bin/env bash
# One session of bulk_window_real.sh, on the display xvfb-run gives.
#   bulk_window_real_session.sh BUILD_DIR SCRIPT_DIR WORK_DIR openbox|none
set -euo pipefail
build=$1 here=$2 work=$3 manager=$4
kelvarin=$build/app/kelvarin
lookup=$build/cli/kelvarin-lookup
export XDG_CONFIG_HOME=$work/config HOME=$work
cd "$work"

fail() { echo "bulk window, $manager: $*" >&2; exit 1; }

if [ "$manager" = openbox ]; then
  openbox >/dev/null 2>&1 &
  sleep 1
fi

# numbers.xlsx: a header, numbers as text as people write them, and a
# number stored as a number; numbers.txt: the same cells, one a line. (A
# stored number that lost its leading 0 is looked up as it stands, where
# the lenient reading of its text would add the 0: the GUI tests cover it.)
/usr/bin/python3 - <<'PY'
import openpyxl
cells = ["13800138000", "+86 139 0013 9000", "(010) 5880-0001", "075512345678",
         "abc", "12345", 13700137000, "057487136814", "19999999999"]
book = openpyxl.Workbook()
sheet = book.active
sheet.append(["姓名", "电话"])
for i, cell in enumerate(cells):
    sheet.append([f"客户{i}", cell])
book.save("numbers.xlsx")
with open("numbers.txt", "w", encoding="utf-8") as out:
    out.writelines(f"{cell}\n" for cell in cells)
with open("damaged.xlsx", "wb") as out:
    out.write(open("numbers.xlsx", "rb").read()[:900])
PY
printf '%s\n' 13800138000 '021 6888 8888' 10000000000 > pasted.txt
"$lookup" --batch --lenient --format csv numbers.txt >expected.csv 2>/dev/null || true
"$lookup" --batch --lenient --format csv pasted.txt >expected-pasted.csv 2>/dev/null || true

# window_named PATTERN: the id of the first window whose name matches, waiting up to 30 s.
window_named() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

focus() {
  if [ "$manager" = openbox ]; then
    xdotool windowactivate --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
  sleep 0.3
}

# export_as WINDOW PATH: Ctrl+S, the path typed into the save dialog, Enter;
# waits until the file is there.
export_as() {
  focus "$1"
  xdotool key ctrl+s
  sleep 1.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
  for _ in $(seq 300); do [ -s "$2" ] && return 0; sleep 0.1; done
  fail "no $2 after Ctrl+S"
}

"$kelvarin" numbers.xlsx >kelvarin.log 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
bulk=$(window_named '^批量查询 - numbers.xlsx$') || fail "no bulk window for numbers.xlsx"
sleep 2  # ten rows are looked up at once; the window fills on its next turn

export_as "$bulk" "$work/out.xlsx"
/usr/bin/python3 "$here/../bulk/xlsx_matches_csv.py" out.xlsx expected.csv || fail "out.xlsx differs"
export_as "$bulk" "$work/out.csv"
[ "$(head -c 3 out.csv | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "out.csv has no BOM"
cmp -s out.csv expected.csv || fail "out.csv differs: $(diff expected.csv out.csv)"

# A column pasted with Ctrl+V takes the window's rows.
xclip -selection clipboard -i pasted.txt 2>/dev/null
focus "$bulk"
xdotool key ctrl+v
sleep 2
bulk=$(window_named '^批量查询$') || fail "the pasted rows did not retitle the window"
export_as "$bulk" "$work/out-pasted.csv"
cmp -s out-pasted.csv expected-pasted.csv ||
  fail "pasted rows differ: $(diff expected-pasted.csv out-pasted.csv)"

# A damaged workbook: a box, and the program goes on.
"$kelvarin" damaged.xlsx >damaged.log 2>&1 &
damaged=$!
trap 'kill $program $damaged 2>/dev/null || true' EXIT

for _ in $(seq 300); do
  box=$(xdotool search --onlyvisible --name '^批量查询$' 2>/dev/null | grep -vx "$bulk" | head -1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no box for damaged.xlsx"
kill -0 "$damaged" 2>/dev/null || fail "kelvarin ended on damaged.xlsx"
focus "$box"
xdotool key Return
sleep 1
kill -0 "$damaged" 2>/dev/null || fail "kelvarin ended after the box for damaged.xlsx"
kill -0 "$program" 2>/dev/null || fail "the first kelvarin ended"
echo "ok: $manager"
