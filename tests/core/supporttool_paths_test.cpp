#include <gtest/gtest.h>

#include "internal/programdir.h"
#include "session/ktvocore.h"

#include <QDir>
#include <QStandardPaths>

#if defined(KTVO_HAVE_SUPPORTTOOL_PATHS)
#include "supporttoolpaths.h"

// The support tool must edit exactly the files the client reads.
TEST(SupportToolPaths, NameTheClientsSettingsFiles) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    CKtVoCore* core = CKtVoCore::instance();
    EXPECT_EQ(QDir::cleanPath(KtVoSupportToolPaths::userInfoFilePath(data)),
              QDir::cleanPath(core->getUserInfoFilePath()));
    EXPECT_EQ(QDir::cleanPath(
                  KtVoSupportToolPaths::localSettingsFilePath(KtVoCore::Internal::programDir())),
              QDir::cleanPath(core->getLocalSettingsFilePath()));
}
#endif
