#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite (headless).
#   scripts/run-tests.sh              normal build in build/
#   scripts/run-tests.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The source folders are floors: fail early on an include that runs back up.
python3 scripts/check-layers.py

if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-asan
  bash scripts/build.sh -DKELVANE_SANITIZE=ON -DKELVANE_BENCH=OFF
  # The engine and Qt keep process-lifetime allocations, so leaks are not what this run checks;
  # the engine's own Chromium code frees some objects with a mismatched sized delete.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  export BUILD_DIR=${BUILD_DIR:-build}
  bash scripts/build.sh
fi

export QT_QPA_PLATFORM=offscreen
# Chromium refuses to run as root with its sandbox on; tests run as root in CI.
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 600
