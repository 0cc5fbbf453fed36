#!/usr/bin/env bash
# Configures and builds Kelvane Browser into build/ (or the folder given in BUILD_DIR).
# Extra arguments go to CMake, e.g. -DKELVANE_SANITIZE=ON. TARGETS names what to build
# (e.g. TARGETS="kelvane kelvane-tool"); without it everything is built, tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
# shellcheck disable=SC2086 # TARGETS is a list of words
ninja -C "$BUILD_DIR" -j"$(nproc)" ${TARGETS:-}
