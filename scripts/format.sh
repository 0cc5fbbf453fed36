#!/usr/bin/env bash
# Formats C++ files in place with the tree's .clang-format.
#   scripts/format.sh           every tracked .cpp and .h file
#   scripts/format.sh FILE...   only these
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" clang-format --style=file -i
