#!/bin/sh
# kelvarin --help and --version print to standard output and end with
# status 0, without a display: creating the application would need one.
set -eu
program=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

help=$("$program" --help)
case $help in
  用法：kelvarin*--table*--add-table*--help*--version*) ;;
  *) echo "unexpected help text: $help" >&2; exit 1 ;;
esac
printed=$("$program" --version)
if [ "$printed" != "kelvarin $version" ]; then
  echo "unexpected version: $printed" >&2
  exit 1
fi
