#!/usr/bin/env bash
# ThreadSanitizer run of the AI-lesson player layer: KtVoPlayersAi_tests in the
# shared ThreadSanitizer tree. The manager's worker thread reads the back ends'
# states while the GUI thread commands and deletes them; the X display suite
# skips without DISPLAY. About a minute.
#
#   bash scripts/test.d/playersai.sh <repo root>
# stage: cost 16
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
stage_build "$build" "${tsan_config[@]}" -- KtVoPlayersAi_tests
stage_built
log=$(mktemp)
echo "playersai.sh: KtVoPlayersAi_tests under ThreadSanitizer"
if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/playersai/tsan_qt.supp" \
     KTVO_AUDIO_SINK=null timeout 900 "$build/bin/KtVoPlayersAi_tests" --gtest_brief=1 >"$log" 2>&1; then
  grep -v '^\(ktvo\.\|\[mov\|\[http\|\[aac\|into \|PMgr\|CKtVo\)' "$log" | tail -n 200 >&2
  rm -f "$log"
  echo "playersai.sh: KtVoPlayersAi_tests failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
