#!/usr/bin/env bash
# ThreadSanitizer run of the signalling library's suite (KtVoSocket_tests):
# handlers on the Socket.IO network thread hand their results to the main
# thread, tests drive both. Only this target, in the shared ThreadSanitizer tree. Reports
# inside Qt's own code are suppressed by name in tsan-qt.supp, none of ours.
#
#   bash scripts/test.d/socket.sh <repo root>
# stage: cost 72
set -euo pipefail

top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
suppressions="$top/scripts/test.d/tsan-qt.supp"

stage_build "$build" "${tsan_config[@]}" -- KtVoSocket_tests
stage_built
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "socket.sh: KtVoSocket_tests under ThreadSanitizer"
start=$(date +%s)
if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions" \
     timeout 1200 "$build/bin/KtVoSocket_tests" --gtest_brief=1 >"$log" 2>&1; then
  tail -n 200 "$log" >&2
  echo "socket.sh: KtVoSocket_tests failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|SKIPPED|FAILED) ' "$log" || true
echo "socket.sh: done in $(( $(date +%s) - start ))s"
