#!/usr/bin/env bash
# ThreadSanitizer run of the object-storage layer: two uploads at once on one
# client, and disabling requests from the progress callback. About a minute.
# stage: cost 2
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
stage_build "$build" -DKTVO_TSAN=ON -- KtVoObjectStorage_tests
stage_built
"$build/bin/KtVoObjectStorage_tests" \
  --gtest_filter='OssResume.TwoUploadsAtOnce:OssResume.DisableFailsAtOncePauseWaits'
