#!/usr/bin/env bash
# ThreadSanitizer run of the recorder link (client/studyroom): the reading
# thread and the sending worker against an in-process peer, start/stop
# rounds with the stand-in recorder program (platform/recorder), and one of
# its recordings with a push and one with the microphone of a private
# PulseAudio server (its capture thread, built in the same tree, exits with
# the checker's code on a race). Only these
# targets, in the shared ThreadSanitizer tree. About a minute. The link's
# queued signals go through Qt's and GLib's own event machinery, whose locks
# the checker cannot see: tests/studyroom/tsan_qt.supp skips that hand-over.
#
#   bash scripts/test.d/recorder.sh <repo root>
# stage: cost 30
set -euo pipefail

top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
suppressions="$top/tests/studyroom/tsan_qt.supp"

# The test target depends on the stand-in, so both are built.
stage_build "$build" "${tsan_config[@]}" -- KtVoStudyRoom_tests
stage_built
log=$(mktemp)
pulse=$(mktemp -d)
trap 'rm -f "$log"; "$top/cmake/ktvo_pulse.sh" stop "$pulse" >/dev/null 2>&1 || true' EXIT
"$top/cmake/ktvo_pulse.sh" start "$pulse" >/dev/null

echo "recorder.sh: the recorder link under ThreadSanitizer"
start=$(date +%s)
if ! PULSE_SERVER="unix:$pulse/native" \
     TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=7:suppressions=$suppressions" \
     timeout 900 "$build/bin/KtVoStudyRoom_tests" --gtest_brief=1 \
       --gtest_filter='RecordReadLink.*:RecordSendLink.*:RecorderProcess.ReadyThen*:RecorderProcess.StartAndStopAgain*:RecorderRecording.APushToAFile*:RecorderRecordingPulse.*' \
       >"$log" 2>&1; then
  grep -vE '^(received|stub) ' "$log" | tail -n 200 >&2
  echo "recorder.sh: the recorder link failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|SKIPPED|FAILED) ' "$log" || true
echo "recorder.sh: done in $(( $(date +%s) - start ))s"
