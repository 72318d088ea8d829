#!/usr/bin/env bash
# ThreadSanitizer run of the media core and the media player stand-in:
# KtVoMediaPlayer_tests in the shared ThreadSanitizer tree, with a longer open/release
# loop. About two minutes.
#
#   bash scripts/test.d/mediaplayer.sh <repo root>
# stage: cost 52
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
stage_build "$build" "${tsan_config[@]}" -- KtVoMediaPlayer_tests
stage_built
log=$(mktemp)
echo "mediaplayer.sh: KtVoMediaPlayer_tests under ThreadSanitizer"
if ! KTVO_AUDIO_SINK=null KTVO_MP_STRESS_ROUNDS=40 timeout 900 \
     "$build/bin/KtVoMediaPlayer_tests" --gtest_brief=1 >"$log" 2>&1; then
  grep -v '^\(ktvo\.\|\[mov\|\[http\|\[aac\)' "$log" | tail -n 200 >&2
  rm -f "$log"
  echo "mediaplayer.sh: KtVoMediaPlayer_tests failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$log" || true
rm -f "$log"
