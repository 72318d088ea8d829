#!/usr/bin/env bash
# Extra stage for the annotation records (client/board/annotation): clang
# libFuzzer build of the record readers, the scene's restore and its draw
# actions, run for a bounded time from seeds that the real writers make,
# under a memory limit per allocation and in all.
#
#   bash scripts/test.d/annotation.sh <repo root>
# stage: cost 70
set -euo pipefail

top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
jobs=${KTVO_JOBS:-2}
fuzz_seconds=${KTVO_ANNOTATION_FUZZ_SECONDS:-60}

if [ "$stage_phase" != run ] && ! command -v clang++ >/dev/null 2>&1; then
  echo "annotation.sh: clang++ missing; fuzz run skipped" >&2
  exit 1
fi
# The clang fuzz tree is shared with the other fuzz stages.
fuzz_dir="$top/build-fuzz"
stage_build "$fuzz_dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKTVO_BUILD_FUZZ=ON -DKTVO_BUILD_TESTS=OFF -- KtVoAnnotation_fuzz KtVoAnnotation_fuzz_seeds
stage_built

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/artifacts"
QT_QPA_PLATFORM=offscreen "$fuzz_dir/bin/KtVoAnnotation_fuzz_seeds" "$work/corpus"
echo "annotation.sh: fuzzing the record readers, scenes and draw actions for ${fuzz_seconds}s"
# A record of at most 4 KiB may make room for a small multiple of itself:
# no allocation above 16 MiB, and the whole run within 1.5 GiB.
rc=0
(cd "$work" && QT_QPA_PLATFORM=offscreen "$fuzz_dir/bin/KtVoAnnotation_fuzz" \
   -max_total_time="$fuzz_seconds" -max_len=4096 -timeout=10 -malloc_limit_mb=16 \
   -rss_limit_mb=1536 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
   "$work/corpus" >"$work/fuzz.log" 2>&1) || rc=$?
tail -n 15 "$work/fuzz.log"
if [ "$rc" -ne 0 ] || ls "$work/artifacts"/* >/dev/null 2>&1; then
  echo "annotation.sh: the fuzzer found a fault:" >&2
  for f in "$work/artifacts"/*; do echo "  $(basename "$f"): $(base64 -w0 "$f")" >&2; done
  exit 1
fi
echo "annotation.sh: done"
