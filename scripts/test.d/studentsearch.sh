#!/usr/bin/env bash
# ThreadSanitizer run of the student list's search: the StudentSearch suites
# of KtVoStudents_tests in the shared ThreadSanitizer tree. The search thread
# reads its copy of the list while the GUI thread types, merges, replaces and
# destroys the panel under it. About a minute once built.
#
#   bash scripts/test.d/studentsearch.sh <repo root>
# stage: cost 20
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
stage_build "$build" "${tsan_config[@]}" -- KtVoStudents_tests
stage_built
log=$(mktemp)
echo "studentsearch.sh: StudentSearch* of KtVoStudents_tests under ThreadSanitizer"
if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/students/tsan_qt.supp" \
     KTVO_AUDIO_SINK=null timeout 900 "$build/bin/KtVoStudents_tests" --gtest_brief=1 \
     --gtest_filter='StudentSearch*' >"$log" 2>&1; then
  grep -v '^\(ktvo\.\|\[sio\|\[http\|CKtVo\|CCamera\|lessonState\)' "$log" | tail -n 200 >&2
  rm -f "$log"
  echo "studentsearch.sh: the student search failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
