#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs
# every test suite with CTest. Extra stages (other sanitizers, fuzzing) live in
# scripts/test.d/: their builds run beside the main build and the CTest run at
# the lowest CPU priority (they take only the cores those leave idle), and
# their runs follow the main suite, several at a time. Every stage prints its
# wall time and the run ends with a table of them.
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
side_pid=""
kill_tree() {  # pid: the process and everything it started
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
finish() {
  [ -z "$side_pid" ] || kill_tree "$side_pid"
  report
}
trap finish EXIT

KTVO_STAGE_LOG=$(mktemp)
export KTVO_STAGE_LOG
setup_times() {
  while read -r name took; do times+=("$name $took"); done <"$KTVO_STAGE_LOG"
  : >"$KTVO_STAGE_LOG"
}
"$top/scripts/setup.sh" --no-build
setup_times

stages=()
for stage in "$top"/scripts/test.d/*.sh; do
  [ -f "$stage" ] && stages+=("$stage")
done

# The extra stages build their own targets one stage after another (their
# trees are shared), in the background, while the main tree builds and its
# tests run: in the idle scheduling class where the system offers it (such a
# task runs only on a core nothing else wants), else at nice 19. Output and
# results go to files, read after CTest.
side_prio=(nice -n 19)
if chrt --idle 0 true 2>/dev/null; then side_prio=(chrt --idle 0); fi
side_dir=$(mktemp -d)
side_start=$(date +%s)
(
  for stage in "${stages[@]}"; do
    name=$(basename "$stage" .sh)
    echo "test.sh: building stage $name"
    start=$(date +%s)
    if "${side_prio[@]}" bash "$stage" "$top" build; then echo "$stage" >>"$side_dir/built"; fi
    echo "build:$name $(( $(date +%s) - start ))" >>"$side_dir/times"
  done
) >"$side_dir/log" 2>&1 &
side_pid=$!

"$top/scripts/setup.sh" --sanitize --build-dir "$build_dir" --no-install
setup_times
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

# The stage builds' own times overlap the main build and CTest;
# stage-builds-wait is what the run waited for them after CTest.
t=$(date +%s)
wait "$side_pid" || true
side_pid=""
stage_done stage-builds-wait "$t"
stage_done stage-builds "$side_start"
cat "$side_dir/log"
built=()
if [ -f "$side_dir/built" ]; then mapfile -t built <"$side_dir/built"; fi
for stage in "${stages[@]}"; do
  grep -qxF "$stage" "$side_dir/built" 2>/dev/null || failed+=("$(basename "$stage" .sh)")
done
[ ! -f "$side_dir/times" ] || while read -r name took; do times+=("$name $took"); done <"$side_dir/times"
rm -rf "$side_dir"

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
run_stages() {  # limit stage...: at most `limit` at a time, each printed whole when it ends
  local limit=$1 stage out
  shift
  for stage in "$@"; do
    while [ ${#stage_name[@]} -ge "$limit" ]; do finish_stage; done
    out=$(mktemp)
    bash "$stage" "$top" run >"$out" 2>&1 &
    stage_name[$!]=$(basename "$stage" .sh)
    stage_start[$!]=$(date +%s)
    stage_out[$!]=$out
  done
  while [ ${#stage_name[@]} -gt 0 ]; do finish_stage; done
}
# A stage whose script says "# stage: alone" runs first, by itself. The
# others start costliest first ("# stage: cost <seconds>", a two-core run's
# figure), so the longest do not start last.
alone=() parallel=()
for stage in "${built[@]}"; do
  if grep -qx '# stage: alone' "$stage"; then alone+=("$stage"); else parallel+=("$stage"); fi
done
if [ ${#parallel[@]} -gt 0 ]; then
  mapfile -t parallel < <(for stage in "${parallel[@]}"; do
    cost=$(sed -n 's/^# stage: cost \([0-9]*\)$/\1/p' "$stage")
    echo "${cost:-0} $stage"
  done | sort -s -k1,1nr | cut -d' ' -f2-)
fi
run_stages 1 "${alone[@]}"
run_stages "$stage_jobs" "${parallel[@]}"
stage_done stage-runs "$t"

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failed stages: ${failed[*]}" >&2
  exit 1
fi
