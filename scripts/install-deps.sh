#!/usr/bin/env bash
# Installs every Debian package Kelvane Browser needs to build, run and test.
#   scripts/install-deps.sh          what the build, the program, the tests and CI's checks need
#   scripts/install-deps.sh --fuzz   that, and clang with libFuzzer for scripts/fuzz.sh
# Safe to run again: it does nothing (quietly) when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-declarative-dev qt6-webengine-dev
  qt6-webengine-dev-tools
  libqt6opengl6-dev qt6-svg-dev
  qt6-qpa-plugins libgl-dev libxkbcommon-dev
  libsqlite3-dev libsodium-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev poppler-utils
  xdg-utils fonts-dejavu-core ccache bc python3 desktop-file-utils
  clang-format clang-tidy
)
# Only for fuzzing: clang 14 and its runtimes (libFuzzer, the sanitizers), llvm-symbolizer for
# readable stacks.
FUZZ_PACKAGES=(clang libclang-rt-14-dev llvm-14)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=("${FUZZ_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
