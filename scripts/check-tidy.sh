#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over C++ files the build compiles, several at a
# time, and fails on any finding. Needs a build first (scripts/build.sh): it reads
# compile_commands.json and the generated headers from the build folder ($BUILD_DIR, build/).
#   scripts/check-tidy.sh             the program's sources (src/), as CI runs it
#   scripts/check-tidy.sh --all       src/, tests/, fuzz/ and bench/: everything the build compiles
#   scripts/check-tidy.sh --changed   the .cpp files changed since main (and not yet committed)
#   scripts/check-tidy.sh FILE...     only these .cpp files
# JOBS sets how many run at once (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
database="$BUILD_DIR/compile_commands.json"
if [ ! -f "$database" ]; then
  echo "No $database: build first (scripts/build.sh)" >&2
  exit 2
fi

# The files the build compiles, as paths relative to the top of the tree.
compiled() {
  python3 - "$database" "$PWD" <<'PY'
import json, os, sys
top = sys.argv[2] + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(top) and os.path.exists(path):
        print(path[len(top):])
PY
}

case "${1:-}" in
  "") mapfile -t files < <(compiled | grep '^src/' | sort -u) ;;
  --all) mapfile -t files < <(compiled | grep -E '^(src|tests|fuzz|bench)/' | sort -u) ;;
  --changed)
    mapfile -t files < <({ git diff --name-only main... -- '*.cpp'; git diff --name-only HEAD -- '*.cpp'; } |
                           sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
    ;;
  *) files=("$@") ;;
esac
if [ ${#files[@]} -eq 0 ]; then
  echo "No files to check"
  exit 0
fi
echo "clang-tidy over ${#files[@]} files, $JOBS at a time"
# Each file's findings come out whole (clang-tidy writes them at its end); xargs fails when
# any file has a finding.
if printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$JOBS" clang-tidy -p "$BUILD_DIR" --quiet; then
  echo "clang-tidy: no findings"
else
  echo "clang-tidy found the faults above (.clang-tidy says which checks run, and why)" >&2
  exit 1
fi
