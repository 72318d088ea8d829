#!/usr/bin/env bash
# Extra stage for event tracking (client/shell/tracking): ThreadSanitizer build
# of KtVoTracking_test only, running the whole suite (about a minute). The
# suppression file skips what Qt and GLib do between their own threads.
#
#   bash scripts/test.d/tracking.sh <repo root>
set -euo pipefail

top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
build="$top/build-tsan"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKTVO_TSAN=ON >/dev/null
log=$(mktemp)
if ! cmake --build "$build" --target KtVoTracking_test -j"$(nproc)" >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  rm -f "$log"
  exit 1
fi
echo "tracking.sh: KtVoTracking_test under ThreadSanitizer"
if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/tracking/tsan_qt.supp" \
     timeout 900 "$build/bin/KtVoTracking_test" --gtest_brief=1 >"$log" 2>&1; then
  tail -n 200 "$log" >&2
  rm -f "$log"
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
