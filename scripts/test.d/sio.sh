#!/usr/bin/env bash
# Extra stage for the Socket.IO client (socket/sio):
#  1. ThreadSanitizer build of KtVoSio_tests only, running the suite;
#  2. clang libFuzzer build of the packet and message decoder, run for a
#     bounded time from the small seed corpus.
#
#   bash scripts/test.d/sio.sh <repo root>
# stage: cost 95
set -euo pipefail

top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
jobs=${KTVO_JOBS:-$(nproc)}
fuzz_seconds=${KTVO_SIO_FUZZ_SECONDS:-60}

# 1. ThreadSanitizer. The tests start their own loopback Node server.
tsan_dir="$top/build-tsan"
# The clang fuzz tree is shared with the other fuzz stages.
fuzz_dir="$top/build-fuzz"
stage_build "$tsan_dir" "${tsan_config[@]}" -- KtVoSio_tests
if [ "$stage_phase" != run ] && ! command -v clang++ >/dev/null 2>&1; then
  echo "sio.sh: clang++ missing; fuzz run skipped" >&2
  exit 1
fi
stage_build "$fuzz_dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKTVO_BUILD_FUZZ=ON -DKTVO_BUILD_TESTS=OFF -- KtVoSio_fuzz_packet
stage_built
echo "sio.sh: KtVoSio_tests under ThreadSanitizer"
tsan_log=$(mktemp)
if ! TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
     timeout 900 "$tsan_dir/bin/KtVoSio_tests" --gtest_brief=1 >"$tsan_log" 2>&1; then
  grep -v '^\[sio ' "$tsan_log" | tail -n 200 >&2
  rm -f "$tsan_log"
  echo "sio.sh: KtVoSio_tests failed under ThreadSanitizer" >&2
  exit 1
fi
grep -E '^\[  (PASSED|FAILED) ' "$tsan_log" || true
rm -f "$tsan_log"

# 2. libFuzzer (clang only), built above.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
cp "$top"/socket/sio/fuzz/corpus/* "$work/corpus/"
echo "sio.sh: fuzzing the packet decoder for ${fuzz_seconds}s"
rc=0
(cd "$work" && "$fuzz_dir/bin/KtVoSio_fuzz_packet" -max_total_time="$fuzz_seconds" \
   -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
   -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/fuzz.log" 2>&1) || rc=$?
tail -n 15 "$work/fuzz.log"
if [ "$rc" -ne 0 ] || ls "$work/artifacts"/* >/dev/null 2>&1; then
  echo "sio.sh: the fuzzer found a crash:" >&2
  for f in "$work/artifacts"/*; do echo "  $(basename "$f"): $(base64 -w0 "$f")" >&2; done
  exit 1
fi
echo "sio.sh: done"
