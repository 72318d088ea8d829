#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs
# every test suite with CTest. Extra stages (other sanitizers, fuzzing) live in
# scripts/test.d/ and run after the main suite. Every stage prints its wall
# time and the run ends with a table of them.
#
#   scripts/test.sh [ctest arguments...]
#
# KTVO_TEST_TIME_SCALE (default 1) stretches the tests' timing ceilings on a
# slow or loaded machine.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$top/build-asan"
run_start=$(date +%s)
times=()
stage_done() {  # name start
  local took=$(( $(date +%s) - $2 ))
  times+=("$1 $took")
  echo "test.sh: stage $1 took ${took}s"
}
report() {
  local total=$(( $(date +%s) - run_start ))
  echo "test.sh: stage times (total ${total}s)"
  local entry
  for entry in "${times[@]}"; do
    local name=${entry% *} took=${entry##* }
    printf 'test.sh:   %-28s %6ss %5s%%\n' "$name" "$took" "$(( total > 0 ? took * 100 / total : 0 ))"
  done
}
trap report EXIT

KTVO_STAGE_LOG=$(mktemp)
export KTVO_STAGE_LOG
"$top/scripts/setup.sh" --sanitize --build-dir "$build_dir"
while read -r name took; do times+=("$name $took"); done <"$KTVO_STAGE_LOG"
rm -f "$KTVO_STAGE_LOG"
unset KTVO_STAGE_LOG

# CTest runs one process per suite; twice the cores keeps them busy while
# suites wait on peers and child processes.
jobs=$(( $(nproc) * 2 ))
# A failing stage is noted and the others still run, so one log shows every
# failure and every stage's time; the run fails at the end.
failed=()
t=$(date +%s)
ctest --test-dir "$build_dir" -j"$jobs" --output-on-failure --no-tests=error "$@" || failed+=(ctest)
stage_done ctest "$t"

for stage in "$top"/scripts/test.d/*.sh; do
  [ -f "$stage" ] || continue
  name=$(basename "$stage" .sh)
  echo "test.sh: stage $name"
  t=$(date +%s)
  bash "$stage" "$top" || failed+=("$name")
  stage_done "$name" "$t"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failed stages: ${failed[*]}" >&2
  exit 1
fi
