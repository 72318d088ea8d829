#!/usr/bin/env bash
# Extra stage for the APNG image plug-in (platform/apng): clang libFuzzer build
# of the reader, run for a bounded time from seeds the ffmpeg program makes.
#
#   bash scripts/test.d/apng.sh <repo root>
# stage: cost 62
set -euo pipefail

top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
jobs=${KTVO_JOBS:-2}
fuzz_seconds=${KTVO_APNG_FUZZ_SECONDS:-60}

if [ "$stage_phase" != run ] && ! command -v clang++ >/dev/null 2>&1; then
  echo "apng.sh: clang++ missing; fuzz run skipped" >&2
  exit 1
fi
# The clang fuzz tree is shared with the other fuzz stages.
fuzz_dir="$top/build-fuzz"
stage_build "$fuzz_dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKTVO_BUILD_FUZZ=ON -DKTVO_BUILD_TESTS=OFF -- KtVoApng_fuzz
stage_built

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
seed() {
  ffmpeg -hide_banner -loglevel error -y "$@"
}
seed -f lavfi -i testsrc=size=16x12:rate=10 -frames:v 4 -pix_fmt rgba -plays 1 -f apng "$work/corpus/rgba.apng"
seed -f lavfi -i testsrc=size=12x8:rate=5 -frames:v 3 -pix_fmt rgb24 -plays 0 -f apng "$work/corpus/rgb.apng"
seed -f lavfi -i testsrc=size=8x8:rate=5 -frames:v 3 -pix_fmt pal8 -plays 2 -f apng "$work/corpus/pal.apng"
seed -f lavfi -i testsrc=size=8x8 -frames:v 1 -pix_fmt gray "$work/corpus/still.png"
echo "apng.sh: fuzzing the APNG reader for ${fuzz_seconds}s"
rc=0
(cd "$work" && QT_QPA_PLATFORM=offscreen "$fuzz_dir/bin/KtVoApng_fuzz" -max_total_time="$fuzz_seconds" \
   -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
   -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/fuzz.log" 2>&1) || rc=$?
tail -n 15 "$work/fuzz.log"
if [ "$rc" -ne 0 ] || ls "$work/artifacts"/* >/dev/null 2>&1; then
  echo "apng.sh: the fuzzer found a crash:" >&2
  for f in "$work/artifacts"/*; do echo "  $(basename "$f"): $(base64 -w0 "$f")" >&2; done
  exit 1
fi
echo "apng.sh: done"
