#!/usr/bin/env bash
# Extra stage for event tracking (client/common/tracking): ThreadSanitizer build
# of KtVoTracking_test only, running the whole suite (about a minute). The
# suppression file skips what Qt and GLib do between their own threads.
#
#   bash scripts/test.d/tracking.sh <repo root>
# stage: cost 30
set -euo pipefail

top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
stage_build "$build" "${tsan_config[@]}" -- KtVoTracking_test
stage_built
log=$(mktemp)
echo "tracking.sh: KtVoTracking_test under ThreadSanitizer"
if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/tracking/tsan_qt.supp" \
     timeout 900 "$build/bin/KtVoTracking_test" --gtest_brief=1 >"$log" 2>&1; then
  tail -n 200 "$log" >&2
  rm -f "$log"
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
