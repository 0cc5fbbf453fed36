#!/usr/bin/env bash
# Sets up the machine, builds, and runs the whole test suite (headless).
#   scripts/run-tests.sh              normal build in build/
#   scripts/run-tests.sh --ci         what CI runs (.ci/run), in build-ci/: besides the tests, a
#                                     compiler warning fails the build (-DKELVANE_WERROR=ON), and
#                                     a file not formatted as .clang-format says or a clang-tidy
#                                     finding (.clang-tidy, over src/) fails the run
#   scripts/run-tests.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
# The tests run two at a time (JOBS=N for another number); each prints what it took.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in
  "" | --ci | --sanitize) ;;
  *)
    echo "usage: scripts/run-tests.sh [--ci | --sanitize]" >&2
    exit 2
    ;;
esac

failed=()
# Runs one step, says how long it took, and notes it when it fails; the run goes on, so that
# one report names every failing check.
step() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  if "$@"; then
    echo "== $name: passed in $((SECONDS - start)) s"
  else
    echo "== $name: FAILED after $((SECONDS - start)) s"
    failed+=("$name")
  fi
}

bash scripts/install-deps.sh
# The source folders are floors: fail early on an include that runs back up.
python3 scripts/check-layers.py
if [ "$mode" = "--ci" ]; then
  step "format (scripts/check-format.sh)" bash scripts/check-format.sh
fi

start=$SECONDS
case "$mode" in
  --sanitize)
    export BUILD_DIR=build-asan
    bash scripts/build.sh -DKELVANE_SANITIZE=ON -DKELVANE_BENCH=OFF
    # The engine and Qt keep process-lifetime allocations, so leaks are not what this run checks;
    # the engine's own Chromium code frees some objects with a mismatched sized delete.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:new_delete_type_mismatch=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --ci)
    export BUILD_DIR=${BUILD_DIR:-build-ci}
    bash scripts/build.sh -DKELVANE_WERROR=ON
    ;;
  *)
    export BUILD_DIR=${BUILD_DIR:-build}
    bash scripts/build.sh
    ;;
esac
echo "== build: done in $((SECONDS - start)) s"

export QT_QPA_PLATFORM=offscreen
# Chromium refuses to run as root with its sandbox on; tests run as root in CI.
export QTWEBENGINE_DISABLE_SANDBOX=1
step "tests" ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 600 -j "${JOBS:-2}"

if [ "$mode" = "--ci" ]; then
  step "clang-tidy (scripts/check-tidy.sh)" bash scripts/check-tidy.sh
fi

if [ ${#failed[@]} -gt 0 ]; then
  printf 'Failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
