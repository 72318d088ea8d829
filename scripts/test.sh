#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs
# every test suite with CTest. Extra stages (other sanitizers, fuzzing) live in
# scripts/test.d/: their builds run beside the main build and the CTest run at
# the lowest CPU priority (they take only the cores those leave idle), and
# after the main suite each stage runs as soon as its build is in, several at
# a time. Every stage prints its wall time and the run ends with a table of
# them.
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
fail_dir=$(mktemp -d)
finish() {
  [ -z "$side_pid" ] || kill_tree "$side_pid"
  rm -rf "${KTVO_ARTWORK_SHARE:-}"
  report
  # A failed stage's last lines again, last: a log cut in the middle still shows them.
  local tail_file
  for tail_file in "$fail_dir"/*; do
    [ -f "$tail_file" ] || continue
    echo "test.sh: the end of failed stage ${tail_file##*/}:"
    cat "$tail_file"
  done
  rm -rf "$fail_dir"
}
trap finish EXIT

# Mesa's software rasterizer draws in the thread that asks: its worker
# threads cost the scenes and window tests about a seventh more CPU (a full
# window composed some 25 times a second) and save no time when the tests
# already keep every core busy.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}

KTVO_STAGE_LOG=$(mktemp)
export KTVO_STAGE_LOG
# The build trees of this run draw their pictures and animations once
# (scripts/artwork/share.py): the later tree copies them.
KTVO_ARTWORK_SHARE=$(mktemp -d)
export KTVO_ARTWORK_SHARE
setup_times() {
  while read -r name took; do times+=("$name $took"); done <"$KTVO_STAGE_LOG"
  : >"$KTVO_STAGE_LOG"
}
"$top/scripts/setup.sh" --no-build
setup_times

# The stages, costliest first (a script's "# stage: cost <seconds>" line, a
# two-core run's figure): they are built and run in this order.
stages=()
for stage in "$top"/scripts/test.d/*.sh; do
  [ -f "$stage" ] && stages+=("$stage")
done
if [ ${#stages[@]} -gt 0 ]; then
  mapfile -t stages < <(for stage in "${stages[@]}"; do
    cost=$(sed -n 's/^# stage: cost \([0-9]*\)$/\1/p' "$stage")
    echo "${cost:-0} $stage"
  done | sort -s -k1,1nr | cut -d' ' -f2-)
fi

# The extra stages build their own targets one stage after another (their
# trees are shared), in the background, while the main tree builds and its
# tests run: in the idle scheduling class where the system offers it (such a
# task runs only on a core nothing else wants), else at nice 19. Output and
# results go to files: a stage's path joins "built" once its build is done.
side_prio=(nice -n 19)
if chrt --idle 0 true 2>/dev/null; then side_prio=(chrt --idle 0); fi
side_dir=$(mktemp -d)
side_start=$(date +%s)
(
  for stage in "${stages[@]}"; do
    name=$(basename "$stage" .sh)
    echo "test.sh: building stage $name"
    start=$(date +%s)
    ok=0
    "${side_prio[@]}" bash "$stage" "$top" build >"$side_dir/build.out" 2>&1 || ok=$?
    cat "$side_dir/build.out"
    echo "build:$name $(( $(date +%s) - start ))" >>"$side_dir/times"
    if [ "$ok" -eq 0 ]; then
      echo "$stage" >>"$side_dir/built"
    else
      tail -n 30 "$side_dir/build.out" >"$fail_dir/$name (build)"
    fi
  done
  : >"$side_dir/done"
) >"$side_dir/log" 2>&1 &
side_pid=$!

"$top/scripts/setup.sh" --sanitize --build-dir "$build_dir" --no-install
setup_times
rm -f "$KTVO_STAGE_LOG"
unset KTVO_STAGE_LOG

# CTest runs one process per suite; twice the cores keeps them busy while
# suites wait on peers and child processes.
cores=${KTVO_JOBS:-$(nproc)}  # KTVO_JOBS=N holds the run to N cores
jobs=$(( cores * 2 ))
# A failing stage is noted and the others still run, so one log shows every
# failure and every stage's time; the run fails at the end.
failed=()
t=$(date +%s)
ctest --test-dir "$build_dir" -j"$jobs" --output-on-failure --no-tests=error "$@" || failed+=(ctest)
stage_done ctest "$t"

# After CTest each stage runs as soon as its build is in, in the order
# above, at most stage_jobs at a time (half the cores, at least two, or
# KTVO_STAGE_JOBS); the builds still going keep their low priority. A stage's
# output is printed whole when it ends. stage-runs is the wall time from the
# end of CTest to the last run's end.
stage_jobs=${KTVO_STAGE_JOBS:-$(( cores > 4 ? cores / 2 : 2 ))}
t=$(date +%s)
declare -A run_name=() run_began=()
run_dir=$(mktemp -d)
side_reported=0
report_builds() {  # once the background builds are over: their log and times
  [ "$side_reported" -eq 0 ] && [ -f "$side_dir/done" ] || return 0
  side_reported=1
  wait "$side_pid" || true
  side_pid=""
  stage_done stage-builds "$side_start"
  cat "$side_dir/log"
  [ ! -f "$side_dir/times" ] || while read -r name took; do times+=("$name $took"); done <"$side_dir/times"
}
reap_runs() {  # reports the runs that have ended
  local id rc
  for id in "${!run_name[@]}"; do
    [ -f "$run_dir/$id.rc" ] || continue
    rc=$(cat "$run_dir/$id.rc")
    echo "test.sh: stage ${run_name[$id]}"
    cat "$run_dir/$id.out"
    if [ "$rc" != 0 ]; then
      failed+=("${run_name[$id]}")
      tail -n 30 "$run_dir/$id.out" >"$fail_dir/${run_name[$id]}"
    fi
    stage_done "run:${run_name[$id]}" "${run_began[$id]}"
    unset "run_name[$id]" "run_began[$id]"
  done
}
pending=("${stages[@]}")
while [ ${#pending[@]} -gt 0 ] || [ ${#run_name[@]} -gt 0 ]; do
  report_builds
  reap_runs
  if [ ${#run_name[@]} -lt "$stage_jobs" ] && [ ${#pending[@]} -gt 0 ]; then
    next=-1
    for i in "${!pending[@]}"; do
      if grep -qxF "${pending[$i]}" "$side_dir/built" 2>/dev/null; then next=$i; break; fi
    done
    if [ "$next" -ge 0 ]; then
      stage=${pending[$next]}
      unset "pending[$next]"
      pending=("${pending[@]}")
      id=$(date +%s%N)
      run_name[$id]=$(basename "$stage" .sh)
      run_began[$id]=$(date +%s)
      ( rc=0; bash "$stage" "$top" run >"$run_dir/$id.out" 2>&1 || rc=$?; echo "$rc" >"$run_dir/$id.rc" ) &
      continue
    fi
    if [ "$side_reported" -eq 1 ]; then
      # The builds are over: a stage still waiting did not build.
      for stage in "${pending[@]}"; do failed+=("$(basename "$stage" .sh)"); done
      pending=()
      continue
    fi
  fi
  sleep 1
done
if [ -n "$side_pid" ]; then wait "$side_pid" || true; fi
report_builds
stage_done stage-runs "$t"
rm -rf "$side_dir" "$run_dir"

if [ ${#failed[@]} -gt 0 ]; then
  echo "test.sh: failed stages: ${failed[*]}" >&2
  exit 1
fi
