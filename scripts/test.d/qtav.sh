#!/usr/bin/env bash
# ThreadSanitizer run of the QtAV-shaped engine, Config, the AvPlayer widget
# and the player settings code: KtVoQtAV_tests in the shared ThreadSanitizer tree (the X display suites skip
# without DISPLAY). About a minute.
#
#   bash scripts/test.d/qtav.sh <repo root>
# stage: cost 21
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
stage_build "$build" "${tsan_config[@]}" -- KtVoQtAV_tests
stage_built
log=$(mktemp)
echo "qtav.sh: KtVoQtAV_tests under ThreadSanitizer"
if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/qtav/tsan_qt.supp" \
     KTVO_AUDIO_SINK=null timeout 900 "$build/bin/KtVoQtAV_tests" --gtest_brief=1 >"$log" 2>&1; then
  grep -v '^\(ktvo\.\|\[mov\|\[http\|\[aac\)' "$log" | tail -n 200 >&2
  rm -f "$log"
  echo "qtav.sh: KtVoQtAV_tests failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
