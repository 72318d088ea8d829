#!/usr/bin/env bash
# ThreadSanitizer run of the device check: KtVoDeviceCheck_tests in the shared
# ThreadSanitizer tree. The bridge's volume, statistics and picture signals
# come from the RTC stand-in's threads and are handled on the main thread; the
# suppressions (tests/devicecheck/tsan.supp) are what Qt and GLib do between
# their own threads, and the hand-overs of the tests' own helpers.
#
#   bash scripts/test.d/devicecheck.sh <repo root>
# stage: cost 35
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
jobs=${KTVO_JOBS:-$(nproc)}
stage_build "$build" "${tsan_config[@]}" -- KtVoDeviceCheck_tests
stage_built
log=$(mktemp)
echo "devicecheck.sh: KtVoDeviceCheck_tests under ThreadSanitizer"
if ! TSAN_OPTIONS="suppressions=$top/tests/devicecheck/tsan.supp" \
     timeout 900 "$build/bin/KtVoDeviceCheck_tests" --gtest_brief=1 >"$log" 2>&1; then
  grep -v '^\(GetSystemVolume\|SetSystemVolume\|CAgoraAudioManager\|SetSystemMute\|CNetworkDetection\)' "$log" |
    tail -n 200 >&2
  grep -E -A4 '^\[  FAILED  \]|: Failure$|^WARNING: ThreadSanitizer' "$log" | head -n 80 >&2 || true
  rm -f "$log"
  echo "devicecheck.sh: KtVoDeviceCheck_tests failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
