#!/usr/bin/env bash
# ThreadSanitizer run of the RTC engine stand-in: KtVoRtcSdk_tests in the shared
# ThreadSanitizer tree, with a longer join/leave/release stress loop, and the
# threads of the machine's devices (camera capture, microphone feed, speaker
# test, device events) against a private PulseAudio server. About a minute.
#
#   bash scripts/test.d/rtcsdk.sh <repo root>
# stage: cost 20
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
stage_build "$build" "${tsan_config[@]}" -- KtVoRtcSdk_tests
stage_built
log=$(mktemp)
pulse=$(mktemp -d)
trap '"$top/cmake/ktvo_pulse.sh" stop "$pulse" >/dev/null 2>&1 || true' EXIT
"$top/cmake/ktvo_pulse.sh" start "$pulse" >/dev/null
echo "rtcsdk.sh: KtVoRtcSdk_tests under ThreadSanitizer"
# Without a display: the screenshot child runs Qt's X11 platform, whose own
# uninstrumented threads are no business of this stage.
# The suites of the machine's sound devices see the private server; the
# others the stand-in devices, as under CTest.
run() {
  if ! env -u DISPLAY "$@" KTVO_RTC_STRESS_ROUNDS=200 TSAN_OPTIONS="suppressions=$top/tests/rtcsdk/tsan.supp" \
       timeout 900 "$build/bin/KtVoRtcSdk_tests" --gtest_brief=1 "$filter" >>"$log" 2>&1; then
    grep -v '^\[\(mp3\|http\|rtmp\)' "$log" | tail -n 200 >&2
    rm -f "$log"
    echo "rtcsdk.sh: KtVoRtcSdk_tests failed under ThreadSanitizer" >&2
    exit 1
  fi
}
filter='--gtest_filter=-*Pulse*'
run -u PULSE_SERVER
filter='--gtest_filter=*Pulse*'
run PULSE_SERVER="unix:$pulse/native"
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
