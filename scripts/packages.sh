# Debian 12 packages the project needs, in three sets, and a function that
# installs the missing ones. Sourced by run.sh, test.sh and the scripts under
# bench/, fuzz/ and tests/.

# Building and starting the programs (kelvarin-serve needs libmicrohttpd;
# bulk lookup reads .xlsx with libzip and writes it with libxlsxwriter).
KELVARIN_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libicu-dev libphonenumber-dev libmicrohttpd-dev libzip-dev libxlsxwriter-dev
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
  qt6-translations-l10n fonts-wqy-zenhei
)

# What run.sh adds on a machine without a display, for its screenshot.
KELVARIN_HEADLESS_PACKAGES=(xvfb xauth xdotool imagemagick)

# Building and running every test suite: GoogleTest, a virtual display for
# the windows, the install checks, the Python module's tests, wrk for
# kelvarin-serve's tests under load, openpyxl to read exported workbooks and
# xclip to paste into the bulk window on a virtual display.
KELVARIN_TEST_PACKAGES=(
  libgtest-dev libgmock-dev clang-format qt6-base-private-dev
  xvfb xauth openbox fonts-noto-cjk
  help2man man-db desktop-file-utils appstream lintian wrk
  pybind11-dev python3-dev python3-pytest python3-pandas python3-dask python3-distributed
  python3-openpyxl xclip
)

# The fuzzers (clang with libFuzzer and the sanitizers' runtime) and the
# benchmarks.
KELVARIN_FUZZ_BENCH_PACKAGES=(clang-14 libclang-rt-14-dev libbenchmark-dev)

kelvarin_missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
      printf '%s\n' "$package"
  done
}

# Installs what is missing with apt-get as root; otherwise prints the one
# command to run and stops.
kelvarin_ensure_packages() {
  local missing
  mapfile -t missing < <(kelvarin_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Run this, then start again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Runs a build command quietly; when it fails, shows what it printed from
# Ninja's first failed step on (Ninja prints the compiler's errors on
# standard output), or all of it, and fails.
kelvarin_quiet_build() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    if grep -q '^FAILED: ' "$log"; then
      sed -n '/^FAILED: /,$p' "$log" >&2
    else
      cat "$log" >&2
    fi
  fi
  rm -f "$log"
  return "$status"
}
