#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs
# every test suite with CTest. Extra stages (other sanitizers, fuzzing) live in
# scripts/test.d/ and run after the main suite.
#
#   scripts/test.sh [ctest arguments...]
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$top/build-asan"
"$top/scripts/setup.sh" --sanitize --build-dir "$build_dir"

jobs=$(( $(nproc) * 2 ))
ctest --test-dir "$build_dir" -j"$jobs" --output-on-failure --no-tests=error "$@"

for stage in "$top"/scripts/test.d/*.sh; do
  [ -f "$stage" ] || continue
  echo "test.sh: stage $(basename "$stage")"
  bash "$stage" "$top"
done
