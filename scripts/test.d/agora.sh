#!/usr/bin/env bash
# ThreadSanitizer run of the media bridge: KtVoAgora_tests in the shared
# ThreadSanitizer tree. The engine's callbacks run on the stand-in's threads; no race of
# the bridge's own is allowed (tests/agora/tsan.supp skips only Qt's queue).
#
#   bash scripts/test.d/agora.sh <repo root>
# stage: cost 35
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
jobs=${KTVO_JOBS:-$(nproc)}
stage_build "$build" "${tsan_config[@]}" -- KtVoAgora_tests
stage_built
log=$(mktemp)
echo "agora.sh: KtVoAgora_tests under ThreadSanitizer"
if ! TSAN_OPTIONS="suppressions=$top/tests/agora/tsan.supp" \
     timeout 900 "$build/bin/KtVoAgora_tests" --gtest_brief=1 >"$log" 2>&1; then
  grep -v '^\(GetSystemVolume\|SetSystemVolume\|CAgoraAudioManager\|SetSystemMute\)' "$log" |
    tail -n 200 >&2
  # The failed cases and their failures, wherever they are in the log.
  grep -E -A4 '^\[  FAILED  \]|: Failure$|^WARNING: ThreadSanitizer' "$log" | head -n 80 >&2 || true
  rm -f "$log"
  echo "agora.sh: KtVoAgora_tests failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
