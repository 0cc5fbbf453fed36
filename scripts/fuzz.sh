#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ and runs them.
#   scripts/fuzz.sh                     every target, 60 seconds each
#   scripts/fuzz.sh TARGET [SECONDS]    one target (e.g. bookmark_file), 60 seconds by default
#   scripts/fuzz.sh all SECONDS         every target, SECONDS each
# Each target works on its own copy of its seeds (build-fuzz/corpus/TARGET, kept between runs,
# so the seeds in fuzz/corpus are never flooded); a finding is kept as
# build-fuzz/findings/TARGET/crash-... and replayed with: build-fuzz/fuzz/fuzz_TARGET FILE
# Exit status 1 when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

TARGET=${1:-all}
SECONDS_EACH=${2:-60}
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}

mapfile -t ALL < <(ls fuzz/corpus)
if [ "$TARGET" = "all" ]; then
  TARGETS=("${ALL[@]}")
elif [ -d "fuzz/corpus/$TARGET" ]; then
  TARGETS=("$TARGET")
else
  echo "fuzz.sh: no target '$TARGET'; the targets are: ${ALL[*]}" >&2
  exit 2
fi
if ! [[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || [ "$SECONDS_EACH" -lt 1 ]; then
  echo "fuzz.sh: SECONDS must be a whole number of seconds" >&2
  exit 2
fi

bash scripts/install-deps.sh --fuzz

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DKELVANE_FUZZ=ON -DKELVANE_BENCH=OFF -DKELVANE_TESTS=OFF \
  >/dev/null
ninja -C "$BUILD_DIR" "${TARGETS[@]/#/fuzz_}"

# The files the targets write (history files, shortcuts, a settings store) go to memory when
# it can be had, and never outlive the run.
TMP_ROOT=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && TMP_ROOT=/dev/shm
TMPDIR=$(mktemp -d "$TMP_ROOT/kelvane-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

found=0
summary=()
for t in "${TARGETS[@]}"; do
  corpus="$BUILD_DIR/corpus/$t"
  findings="$BUILD_DIR/findings/$t"
  log="$BUILD_DIR/logs/$t.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  echo "== $t: ${SECONDS_EACH}s (log: $log)"
  set +e
  "$BUILD_DIR/fuzz/fuzz_$t" "$corpus" -max_total_time="$SECONDS_EACH" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1
  status=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ $status -ne 0 ]; then
    found=1
    artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    summary+=("$t: FINDING after ${runs:-?} runs: ${artifact:-see $log}")
    grep -m 3 -E "ERROR|fuzz check failed|runtime error|deadly signal" "$log" | sed 's/^/    /'
  else
    summary+=("$t: ${runs:-?} runs, no finding")
  fi
  echo "   ${summary[-1]}"
done

echo
echo "Fuzzing summary (${SECONDS_EACH}s per target):"
printf '  %s\n' "${summary[@]}"
exit $found
