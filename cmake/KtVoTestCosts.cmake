# The known-long CTest entries: "<target>.<suite> <seconds> [<shards>]".
#
# CTest starts the costliest tests first, but it learns the costs only from
# an earlier run in the same tree (Testing/Temporary/CTestCostData.txt); a
# fresh clone would start them in the order they were added and end on a
# long tail. The seconds here are of a loaded 8-core run, as a COST; a suite
# of many independent cases may also run as <shards> CTest entries, its
# cases dealt out in turn (a shard's COST is its share). Suites on the shared
# X server take turns anyway: they get a COST only, so their chain starts
# early. Refresh the figures from CTestCostData.txt when the order drifts.
set(KTVO_SUITE_COSTS
  "KtVoReport_tests.CoordinatorTest 138 2"
  "KtVoClassroom_tests.ClassroomInitConnect 135 3"
  "KtVoCore_tests.SessionLogin 125 2"
  "KtVoClassroomTiles_tests.TileDragXvfb 115"
  "KtVoReport_tests.ProgramTest 114 2"
  "KtVoClassroom_tests.ClassroomConnection 108 2"
  "KtVoQtAV_tests.PlayerCommonTest 85"
  "KtVoObjectStorage_tests.OssResume 78 2"
  "KtVoShell_tests.OpenGLCheck 74"
  "KtHumanSeg_test.SegProcessTest 100"
  "KtVoClassroom_tests.Operations 64 2"
  "KtVoClassroom_tests.ClassroomQuit 60 2"
  "KtVoObjectStorage_tests.OssPut 60 2"
  "KtVoClassroom_tests.LayoutXvfb 58"
  "KtVoClassroomTiles_tests.TileMirrorBeauty 57"
  "KtVoClassroomOverlays_tests.OverlaysXvfb 57"
)
