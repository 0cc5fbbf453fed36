#!/usr/bin/env bash
# Start-up time: process start to the start page painted and saved, for the browser
# (`kelvane --screenshot`) and for a bare engine window loading the same page (the floor).
# Each is run RUNS times (default 10) in a private program folder and settings store; the
# medians and their ratio are printed.
#   bash bench/startup.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${RUNS:-10}
PAGE=${PAGE:-res://kv30plus.dll/gohome.htm}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog" "$work/run" && chmod 700 "$work/run"
export KELVANE_HOME=$work/prog KELVANE_CONFIG=$work/registry.db XDG_RUNTIME_DIR=$work/run
export XDG_STATE_HOME=$work/state
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} QTWEBENGINE_DISABLE_SANDBOX=1
"$BUILD/src/kelvane-tool" settings set '\KelvaneBrowser\Main' 'App Path' "$work/prog/"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
timeit() {
  local s e
  s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
  echo "$e - $s" | bc -l
}

# One warm-up run of each so that both read the libraries from the page cache.
"$BUILD/bench/floor_window" "$work/floor.png" "$PAGE" >/dev/null 2>&1 || true
"$BUILD/src/kelvane" --screenshot "$work/kv.png" "$PAGE" >/dev/null 2>&1 || true

floor=$(for _ in $(seq "$RUNS"); do timeit "$BUILD/bench/floor_window" "$work/floor.png" "$PAGE"; done | median)
browser=$(for _ in $(seq "$RUNS"); do timeit "$BUILD/src/kelvane" --screenshot "$work/kv.png" "$PAGE"; done | median)
printf 'bare engine window: %.3f s\nkelvane:            %.3f s\nratio:              %.2f\n' \
  "$floor" "$browser" "$(echo "$browser / $floor" | bc -l)"
