#!/usr/bin/env bash
# Builds the engine with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test suite, then does the same in an optimised build (-O2, assertions kept), where
# faults that only show with optimisation or without the sanitizers' memory quarantine
# come out; then builds and runs the demo host and every fuzz target for a short budget.
# Fails when any of them fails. Installs the Debian packages it needs when they are
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages
./tools/check_format.sh
jobs=${DARVO_JOBS:-$(nproc)}  # a shared machine may ask for fewer
cmake --preset asan
cmake --build --preset asan -j "$jobs"
status=0
# Test names must be stable for `ctest -R`: a parameter without a printer shows its bytes.
# (The listing is taken whole first: under pipefail a grep that stops early would make
# the listing fail and hide the finding.)
listing=$(ctest --preset asan -N)
if grep -q 'object <' <<<"$listing"; then
  echo "test names with raw parameter bytes (give the case struct a PrintTo):" >&2
  grep 'object <' <<<"$listing" | head -5 >&2
  status=1
fi
ctest --preset asan -j "$jobs" || status=1
cmake --preset release-tests
cmake --build --preset release-tests -j "$jobs"
ctest --preset release-tests -j "$jobs" || status=1
# The demo host as the quick start builds it (-O3, where the compiler warns differently),
# run into a scratch folder.
cmake --preset release
cmake --build --preset release -j "$jobs" --target darvo_demo
demo_out=$(mktemp -d)
./build/release/examples/darvo_demo "$demo_out" >/dev/null || status=1
rm -rf "$demo_out"
# Every fuzz target for a short budget (fails when clang or libFuzzer are missing).
./tools/fuzz.sh || status=1
exit $status
