#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, build/fuzz) and runs each of them.
#
#   tools/fuzz.sh                 every target for 20 s (what ./tools/test.sh runs)
#   tools/fuzz.sh SECONDS [T...]  every target (or the named ones) for SECONDS each, then
#                                 merges each corpus to a minimal one and minimises every
#                                 input that found a fault
#
# Fails on any crash, sanitizer report, leak, timeout (10 s per input) or out-of-memory
# (2 GB). Corpora grow in build/fuzz/corpus/<target>, findings land in
# build/fuzz/findings/<target>/, logs in build/fuzz/logs/. FUZZ_JOBS targets run at once
# (default: half the processors, at most 6).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
ensure_packages "${DARVO_PACKAGES[@]}" "${DARVO_FUZZ_PACKAGES[@]}"
if ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 &&
   ! clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a | grep -q /; then
  echo "fuzz.sh: the libFuzzer runtime is missing (install ${DARVO_FUZZ_PACKAGES[*]})" >&2
  exit 1
fi

long=0
budget=20
if [ $# -gt 0 ]; then
  budget=$1
  long=1
  shift
fi
case "$budget" in '' | *[!0-9]*) echo "fuzz.sh: budget must be whole seconds" >&2; exit 2 ;; esac

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${DARVO_JOBS:-$(nproc)}"

out=build/fuzz
mapfile -t targets < "$out/fuzz/targets.txt"
[ $# -gt 0 ] && targets=("$@")
[ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no targets" >&2; exit 1; }
jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 ))}
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le 6 ] || jobs=6
mkdir -p "$out/logs"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

run_one() {
  local t=$1 exe="$out/fuzz/$1" corpus="$out/corpus/$1" found="$out/findings/$1"
  local log="$out/logs/$1.log"
  [ -x "$exe" ] || { echo "$t: no such target" > "$log.status"; return 1; }
  mkdir -p "$corpus" "$found"
  local rc=0
  "$exe" -max_total_time="$budget" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$found/" "$corpus" "$out/fuzz/seeds/$t" \
    > "$log" 2>&1 || rc=$?
  local execs cov
  # A target that fails on its seeds prints no statistics: the lookups may find nothing.
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1) || true
  cov=$( (grep -o 'cov: [0-9]*' "$log" || true) | tail -1 | sed 's/cov: //')
  if [ "$rc" -ne 0 ] || grep -qE '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error:)' "$log"; then
    echo "$t: FAILED (exit $rc), ${execs:-?} runs, cov ${cov:-?}; see $log" > "$log.status"
    return 1
  fi
  echo "$t: ok, ${execs:-?} runs, cov ${cov:-?}" > "$log.status"
}

minimise_one() {
  local t=$1 exe="$out/fuzz/$1" corpus="$out/corpus/$1" found="$out/findings/$1"
  local merged="$corpus.merged"
  rm -rf "$merged" && mkdir -p "$merged"
  "$exe" -merge=1 "$merged" "$corpus" "$out/fuzz/seeds/$t" > "$out/logs/$t.merge.log" 2>&1 &&
    rm -rf "$corpus" && mv "$merged" "$corpus"
  local a
  rm -f "$found"/step-*
  for a in "$found"/crash-* "$found"/leak-* "$found"/timeout-* "$found"/oom-*; do
    [ -f "$a" ] || continue
    case "$a" in *.min) continue ;; esac
    # The steps of the minimisation land beside the finding, the result in <finding>.min.
    "$exe" -minimize_crash=1 -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$found/step-" -exact_artifact_path="$a.min" "$a" > "$out/logs/$t.minimise.log" 2>&1 || true
  done
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  rm -f "$out/logs/$t.log.status"
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done
for t in "${targets[@]}"; do
  cat "$out/logs/$t.log.status" 2>/dev/null || { echo "$t: did not run"; status=1; }
done
if [ "$long" -eq 1 ]; then
  for t in "${targets[@]}"; do minimise_one "$t"; done
  ls -l "$out"/findings/*/ 2>/dev/null | grep -E 'crash|leak|timeout|oom' || true
fi
exit $status
