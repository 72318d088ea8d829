#!/usr/bin/env bash
# ThreadSanitizer run of the object-storage layer: two uploads at once on one
# client, and disabling requests from the progress callback. About a minute.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
build="$top/build-tsan"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKTVO_TSAN=ON >/dev/null
cmake --build "$build" --target KtVoObjectStorage_tests -j"$(nproc)"
"$build/bin/KtVoObjectStorage_tests" \
  --gtest_filter='OssResume.TwoUploadsAtOnce:OssResume.DisableFailsAtOncePauseWaits'
