#!/bin/sh
# Fetches the pinned Apache ECharts again with npm and checks it: the
# committed copy keeps builds offline, this script shows where it came from.
# Usage: resources/charts/fetch_echarts.sh   (run from anywhere)
set -eu

version=5.6.0
min_js_sha256=bf4a223524e40b77c304bec67e1222cf551f14880cf42c69dc046558e11c07b1
license_sha256=634293835b43a6dd2094fa39182a3d9a6b9ca43b7fdb9ac354e8037af2a3093a

target=$(cd "$(dirname "$0")" && pwd)/echarts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "echarts@$version" >/dev/null)
tar -xzf "$work/echarts-$version.tgz" -C "$work"

check() {
    actual=$(sha256sum "$1" | cut -d' ' -f1)
    if [ "$actual" != "$2" ]; then
        echo "fetch_echarts.sh: $1 has sha256 $actual, expected $2" >&2
        exit 1
    fi
}
check "$work/package/dist/echarts.min.js" "$min_js_sha256"
check "$work/package/LICENSE" "$license_sha256"

mkdir -p "$target"
cp "$work/package/dist/echarts.min.js" "$work/package/LICENSE" "$work/package/NOTICE" \
    "$work/package/licenses/LICENSE-d3" "$target/"
echo "echarts $version in $target"
