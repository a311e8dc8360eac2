#!/usr/bin/env bash
# Builds the engine with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test suite. Installs the Debian packages it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages
./tools/check_format.sh
jobs=$(nproc)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
# The number-formatting tests switch the process to a decimal-comma locale; build one
# into the build folder when the system has none installed.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  mkdir -p build/asan/locale
  if localedef -i de_DE -f UTF-8 build/asan/locale/de_DE.UTF-8 >/dev/null 2>&1; then
    export LOCPATH="$PWD/build/asan/locale"
  fi
fi
ctest --preset asan -j "$jobs"
# Every fuzz target for a short budget (fails when clang or libFuzzer are missing).
./tools/fuzz.sh
