#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs
# every test suite with CTest. Extra stages (other sanitizers, fuzzing) live in
# scripts/test.d/ and run after the main suite, several at a time. Every
# stage prints its wall time and the run ends with a table of them.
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

# The extra stages build their own targets one stage after another (their
# trees are shared), then run side by side: most of them run one sanitized
# process or a fuzzer on one core. Each stage's output is printed whole when
# it ends.
stages=()
for stage in "$top"/scripts/test.d/*.sh; do
  [ -f "$stage" ] && stages+=("$stage")
done
t=$(date +%s)
built=()
for stage in "${stages[@]}"; do
  name=$(basename "$stage" .sh)
  echo "test.sh: building stage $name"
  if bash "$stage" "$top" build; then built+=("$stage"); else failed+=("$name"); fi
done
stage_done stage-builds "$t"

# The runs' times overlap; stage-runs is their wall time.
stage_jobs=${KTVO_STAGE_JOBS:-$(( $(nproc) > 4 ? $(nproc) / 2 : 2 ))}
t=$(date +%s)
declare -A stage_name=() stage_start=() stage_out=()
finish_stage() {  # waits for one stage to end and reports it
  local pid rc=0
  wait -n -p pid || rc=$?
  echo "test.sh: stage ${stage_name[$pid]}"
  cat "${stage_out[$pid]}"
  rm -f "${stage_out[$pid]}"
  [ "$rc" -eq 0 ] || failed+=("${stage_name[$pid]}")
  stage_done "run:${stage_name[$pid]}" "${stage_start[$pid]}"
  unset "stage_name[$pid]"
}
# A stage whose script says "# stage: alone" runs first, by itself.
parallel=()
for stage in "${built[@]}"; do
  if grep -qx '# stage: alone' "$stage"; then
    name=$(basename "$stage" .sh)
    echo "test.sh: stage $name (alone)"
    start=$(date +%s)
    bash "$stage" "$top" run || failed+=("$name")
    stage_done "run:$name" "$start"
  else
    parallel+=("$stage")
  fi
done
for stage in "${parallel[@]}"; do
  while [ ${#stage_name[@]} -ge "$stage_jobs" ]; do finish_stage; done
  out=$(mktemp)
  start=$(date +%s)
  bash "$stage" "$top" run >"$out" 2>&1 &
  stage_name[$!]=$(basename "$stage" .sh)
  stage_start[$!]=$start
  stage_out[$!]=$out
done
while [ ${#stage_name[@]} -gt 0 ]; do finish_stage; done
stage_done stage-runs "$t"

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failed stages: ${failed[*]}" >&2
  exit 1
fi
