#!/usr/bin/env bash
# Extra stage for the benchmarks of bench/: every program built and run once
# with its shortest setting (KTVO_BENCH_QUICK=1). Each checks that both sides
# of each of its comparisons came to the same result and exits 1 when not;
# that, a crash or an error of the AddressSanitizer fails the stage. Their
# times and bars are printed, never checked.
#
# They build in the AddressSanitizer tree, whose libraries are all there by
# then (only the benchmark programs compile), so after CTest, in this
# stage's run phase: while the stages build, the main tree is being built
# and tested. In that tree they are left out of "all".
#
#   bash scripts/test.d/bench.sh <repo root>
# stage: cost 40
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-asan"
jobs=${KTVO_JOBS:-$(nproc)}
stage_built
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "bench.sh: no AddressSanitizer tree in $build (scripts/setup.sh --sanitize first)" >&2
  exit 1
fi
work=$(mktemp -d)
xvfb_file="$work/xvfb/display"
cleanup() {
  bash "$top/cmake/ktvo_xvfb.sh" stop "$xvfb_file" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

t=$(date +%s)
if ! cmake -S "$top" -B "$build" -DKTVO_BUILD_BENCH=ON >"$work/configure.log" 2>&1; then
  tail -n 40 "$work/configure.log" >&2
  echo "bench.sh: the tree does not configure with the benchmarks" >&2
  exit 1
fi
# The programs: Kt*_bench (their helpers, such as a peer program, build with them).
mapfile -t targets < <(ninja -C "$build" -t targets all | sed -n 's/^\(Kt[A-Za-z0-9]*_bench\): phony$/\1/p' | sort -u)
if [ ${#targets[@]} -eq 0 ]; then
  echo "bench.sh: no benchmark programs (is Google Benchmark installed?)" >&2
  exit 1
fi
if ! cmake --build "$build" --target "${targets[@]}" -j"$jobs" >"$work/build.log" 2>&1; then
  grep -E 'error|FAILED' "$work/build.log" | head -n 40 >&2
  echo "bench.sh: the benchmarks do not build" >&2
  exit 1
fi
echo "bench.sh: ${#targets[@]} benchmark programs built in $(( $(date +%s) - t ))s"

# The start-up benchmark starts the client on a display of its own.
if ! bash "$top/cmake/ktvo_xvfb.sh" start "$xvfb_file" >/dev/null; then
  echo "bench.sh: no X server for the start-up benchmark" >&2
  exit 1
fi
display=$(cat "$xvfb_file")

failed=()
for target in "${targets[@]}"; do
  program="$build/bin/$target"
  log="$work/$target.log"
  t=$(date +%s)
  rc=0
  # Benchmarks are no leak checks; every other finding of the sanitizers stays.
  KTVO_BENCH_QUICK=1 ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" DISPLAY="$display" \
    timeout 600 "$program" --quick >"$log" 2>&1 || rc=$?
  echo "bench.sh: $target exit $rc in $(( $(date +%s) - t ))s"
  grep -a -E '^(bar: |DISAGREE: )' "$log" | sed 's/^/  /' || true
  if [ "$rc" -ne 0 ]; then
    failed+=("$target")
    grep -a -v '^bar: ' "$log" | tail -n 30 >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench.sh: failed: ${failed[*]}" >&2
  exit 1
fi
echo "bench.sh: done"
