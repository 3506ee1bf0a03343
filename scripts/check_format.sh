#!/usr/bin/env bash
# Fails, naming the files, when a C++ file differs from .clang-format.
#   scripts/check_format.sh          check
#   scripts/check_format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "!! these files differ from .clang-format (scripts/check_format.sh --fix formats them):" >&2
  printf '   %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "== formatting: ${#files[@]} files as .clang-format wants them"
