# Debian 12 packages the project needs, and a function that installs the
# missing ones. Sourced by run.sh and test.sh.

KELVARIN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libicu-dev libjpeg62-turbo-dev libphonenumber-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
  qt6-translations-l10n
  xvfb xauth fonts-wqy-zenhei
  clang-14 libclang-rt-14-dev
  help2man man-db desktop-file-utils appstream lintian
  pybind11-dev python3-dev python3-pytest python3-pandas python3-dask python3-distributed
)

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
