// The driver's OpenGL version through EGL, with no display server and no GUI
// application object (the test binary only has a core application).
#include "glinfo.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace GlInfo = KtVoPlatform::GlInfo;

TEST(GlInfo, ReadsTheDriversVersionWithoutADisplay) {
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const QByteArray version = GlInfo::openGLVersion();
    if (version.isEmpty()) GTEST_SKIP() << "no OpenGL driver for EGL on this machine";
    // "<major>.<minor>" first, vendor words may follow.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+")).match(QString::fromUtf8(version)).hasMatch())
        << version.constData();
    EXPECT_EQ(GlInfo::openGLVersion(), version) << "each call makes its own context";
}

TEST(GlInfo, AFixedAnswerReplacesTheDriver) {
    const QByteArray fixed("1.1.0 Old Vendor");
    GlInfo::setVersionOverride(&fixed);
    EXPECT_EQ(GlInfo::openGLVersion(), fixed);
    const QByteArray none;
    GlInfo::setVersionOverride(&none);
    EXPECT_TRUE(GlInfo::openGLVersion().isEmpty());
    GlInfo::setVersionOverride(nullptr);
}
