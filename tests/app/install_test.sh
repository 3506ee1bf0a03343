#!/usr/bin/env bash
# Installs the build into a scratch prefix whose name has a space, checks
# what lands there, validates the desktop files, and runs both installed
# programs as a user would; with the Python module, imports it from there.
#   install_test.sh BUILD_DIR APP_ID [PYTHON_DIR MODULE_FILE PYTHON_COMMAND...]
# with KELVARIN_PRIVATE_LIBDIR the folder of the private modules under the prefix.
set -euo pipefail
build=$1
app_id=$2
python_dir=${3:-}
module_file=${4:-}
python=("${@:5}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/pre fix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

# Exactly these files; nothing of the tests, benchmarks or fuzzers.
expected="bin/kelvarin
bin/kelvarin-lookup
$KELVARIN_PRIVATE_LIBDIR/kelvarin-phone-parser.so
share/applications/$app_id.desktop
share/doc/kelvarin/LICENSE
share/doc/kelvarin/NOTICE
share/doc/kelvarin/README.md
share/doc/kelvarin/changelog.Debian.gz
share/doc/kelvarin/copyright
share/icons/hicolor/256x256/apps/$app_id.png
share/icons/hicolor/48x48/apps/$app_id.png
share/icons/hicolor/scalable/apps/$app_id.svg
share/man/man1/kelvarin-lookup.1.gz
share/man/man1/kelvarin.1.gz
share/metainfo/$app_id.metainfo.xml"
if [ -n "$python_dir" ]; then
  for file in __init__.py _core.pyi dask.py py.typed "$module_file"; do
    expected+=$'\n'"$python_dir/kelvarin/$file"
  done
fi
expected=$(LC_ALL=C sort <<<"$expected")
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$installed"))"

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
# "Open with Kelvarin" in a file manager: the files it is given, of the types it reads.
for line in 'Exec=kelvarin %F' \
  'MimeType=text/plain;text/csv;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;'; do
  grep -qxF "$line" "$prefix/share/applications/$app_id.desktop" ||
    fail "the desktop entry lacks: $line"
done
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
  fail "appstreamcli: $(appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml")"
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done

answer=$("$prefix/bin/kelvarin-lookup" 075512345678)
[[ $answer == *广东省深圳市* ]] || fail "installed kelvarin-lookup answered: $answer"
# A written form only libphonenumber reads, from the module installed beside it.
answer=$("$prefix/bin/kelvarin-lookup" --lenient '0755 1234 5678 转 2')
[[ $answer == *075512345678*广东省深圳市* ]] ||
  fail "installed kelvarin-lookup --lenient answered: $answer"

if [ -n "$python_dir" ]; then
  # From the scratch folder, so that nothing but the install can be imported.
  answer=$(cd "$scratch" && PYTHONPATH="$prefix/$python_dir" "${python[@]}" -c '
import sys, kelvarin
assert kelvarin.__file__.startswith(sys.argv[1]), kelvarin.__file__
print(kelvarin.lookup("075512345678").locations)' "$prefix") ||
    fail "the installed Python module did not import"
  [[ $answer == *广东省深圳市* ]] || fail "the installed Python module answered: $answer"
fi

# The installed desktop program keeps user.ini in the user's configuration
# folder, never beside itself.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME"
settings="$XDG_CONFIG_HOME/kelvarin/user.ini"
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 "$prefix/bin/kelvarin" \
  >"$scratch/program.log" 2>&1 &
program=$!
for _ in $(seq 300); do
  [ -s "$settings" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill "$program" 2>/dev/null || fail "the installed program ended early: $(cat "$scratch/program.log")"
wait "$program" 2>/dev/null || true
[ "$(cat "$settings" 2>/dev/null)" = $'[softinfo]\r\nver=220\r' ] ||
  fail "no settings in $settings: $(find "$scratch" -name user.ini)"
[ ! -e "$prefix/bin/user.ini" ] || fail "user.ini was written beside the installed executable"
echo "installed and ran from $prefix"
