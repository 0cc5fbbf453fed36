#!/usr/bin/env bash
# Fails when a C++ file of the tree is not as clang-format writes it with the tree's
# .clang-format, naming each such file. scripts/format.sh rewrites them.
#   scripts/check-format.sh           every tracked .cpp and .h file
#   scripts/check-format.sh FILE...   only these
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
# One clang-format per file, one per processor at a time: each prints its file's name when
# the file differs from what clang-format makes of it.
# shellcheck disable=SC2016 # $1 is the inner shell's
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --style=file "$1" | cmp -s - "$1" || echo "$1"' _ {} |
  sort >"${TMPDIR:-/tmp}/kelvane-format.$$"
mapfile -t unformatted <"${TMPDIR:-/tmp}/kelvane-format.$$"
rm -f "${TMPDIR:-/tmp}/kelvane-format.$$"
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'Not formatted (scripts/format.sh FILE... formats them):\n' >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
