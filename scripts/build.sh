#!/usr/bin/env bash
# Configures and builds Kelvane Browser into build/ (or the folder given in BUILD_DIR).
# Extra arguments go to CMake, e.g. -DKELVANE_SANITIZE=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
ninja -C "$BUILD_DIR" -j"$(nproc)"
