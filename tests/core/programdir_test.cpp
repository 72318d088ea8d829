#include <gtest/gtest.h>

#include "internal/programdir.h"
#include "ktvotest.h"

#include <QStandardPaths>

// Every test runs in its own folders, never beside the build output.
TEST(TestIsolation, ProgramAndDataFoldersAreTemporary) {
    EXPECT_EQ(KtVoCore::Internal::programDir(), KtVoTest::programDir());
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                    .startsWith(KtVoTest::tempRoot()));
    EXPECT_FALSE(KtVoTest::programDir().startsWith(KtVoTest::binaryDir()));
}
