#!/usr/bin/env bash
# ThreadSanitizer run of the object-storage layer: two uploads at once on one
# client, and disabling requests from the progress callback; then the log
# uploader's worker and its coordinator (their locks are standard ones, which
# the checker sees), uploading, failing and ended while stuck; then the
# client's image uploads (credentials handed to the worker, its queue, the
# acceleration retry and its library log, a release with an upload in
# flight) and the lesson uploads (two uploaders at once, a pause in the
# progress callback, a lesson of two files, the application's end while
# paused). About two minutes; the study room's tests share the tree with the
# recorder stage.
# stage: cost 6
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/stage.bash"
build="$top/build-tsan"
stage_build "$build" "${tsan_config[@]}" -- KtVoObjectStorage_tests KtVoReport_tests KtVoStudyRoom_tests
stage_built
"$build/bin/KtVoObjectStorage_tests" \
  --gtest_filter='OssResume.TwoUploadsAtOnce:OssResume.DisableFailsAtOncePauseWaits'
# Qt's queued calls between the two threads are Qt's own business (not built
# with the sanitizer); every access of the uploader's code stays checked.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/report/tsan.supp" \
  "$build/bin/KtVoReport_tests" --gtest_brief=1 \
  --gtest_filter='CoordinatorTest.CompleteCredentialsUploadEveryFileInOrder:CoordinatorTest.FailedPutDoesNotStopTheNextFile:CoordinatorTest.DestructorEndsAStuckUploadWithin5000ms:CoordinatorTest.VanishedFileIsSkippedWithoutResult'
# The image uploads' hand-over by queued signals is Qt's, as for the recorder link.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tests/studyroom/tsan_qt.supp" \
  "$build/bin/KtVoStudyRoom_tests" --gtest_brief=1 \
  --gtest_filter='ImageUploadQueue.*:ImageUploadFailures.AnExpiredKey*:ImageUploadFailures.AnotherError*:ImageUploadCut.AReleaseWithAnUploadInFlight*:LessonUploadFixture.TwoUploadersAtOnce:LessonUploadFixture.PauseHoldsTheTransferUntilContinue:ManagerFixture.AllFilesUploadedEndTheLessonWell:ManagerFixture.PauseContinueAndTheEndWhilePaused'
