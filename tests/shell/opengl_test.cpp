// The start-up's OpenGL check with a made-up driver version and role file.
#include "glinfo.h"
#include "ktvotest.h"
#include "shelltest.h"
#include "voclientglobal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

TEST(OpenGLCheck, VersionLowerPartByPart) {
    struct Row {
        const char *a, *b;
        bool lower;
    } rows[] = {
        {"1.1.0", "2.0", true},   {"2.0", "2.0", false},   {"4.6.0", "2.0", false},
        {"2", "2.0", true},       {"1.10", "1.9", false},  {"2.0.1", "2.0", false},
        {"1.9", "1.10", true},    {"", "2.0", true},       {"2.0", "", false},
        {"a.1", "b.1", true},     {"b", "a", false},       {"2.x", "2.0", false},
        {"10", "9", false},       {"3.3", "3.30", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(VoClientGlobal::isVersionLower(QString::fromUtf8(r.a), QString::fromUtf8(r.b)), r.lower)
            << r.a << " < " << r.b;
}

TEST(OpenGLCheck, OnlyAStudentInstallationBelowTwoIsInsufficient) {
    // The version is read once per process: each case in a fresh one, the
    // rows side by side, each with an installation folder of its own.
    struct Row {
        const char* what;
        const char* role;  // null: no settings file
        const char* driver;
        bool sufficient;
    } rows[] = {
        {"student, 1.1.0", "STUDENT", "1.1.0 Microsoft", false},
        {"student, 2.0", "STUDENT", "2.0", true},
        {"student, 4.6.0 and vendor words", "STUDENT", "4.6.0 NVIDIA 531.41", true},
        {"student, a bare 2", "STUDENT", "2", false},
        {"student, no version", "STUDENT", "", true},
        {"student, vendor words only", "STUDENT", "Mesa", true},
        {"teacher, 1.1.0", "TEACHER", "1.1.0", true},
        {"role in another case", "student", "1.1.0", true},
        {"no settings file", nullptr, "1.1.0", true},
    };
    QList<KtVoTest::ChildSpec> children;
    int n = 0;
    for (const Row& r : rows) {
        const QString install = KtVoTest::tempRoot() + QStringLiteral("/install%1").arg(n++);
        QDir().mkpath(install + "/config");
        if (r.role) {
            QSettings s(install + "/config/setting_core.ini", QSettings::IniFormat);
            s.setValue("login/role", QString::fromUtf8(r.role));
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("KTVO_GL_VERSION"), QString::fromUtf8(r.driver));
        env.insert(QStringLiteral("KTVO_EXPECT_SUFFICIENT"), r.sufficient ? "1" : "0");
        env.insert(QStringLiteral("KTVO_PROGRAM"), install + QStringLiteral("/KtVoClient"));
        children.append({QStringLiteral("OpenGLCheck.DISABLED_OneCase"), QStringLiteral("gl"), env});
    }
    const QList<KtVoTest::ChildResult> results = KtVoTest::runChildren(children);
    ASSERT_EQ(results.size(), n);
    for (int i = 0; i < n; ++i) {
        const Row& r = rows[i];
        const KtVoTest::ChildResult& c = results[i];
        EXPECT_EQ(c.exitCode, 0) << r.what << "\n" << c.out.toStdString();
        EXPECT_TRUE(c.out.contains("[  PASSED  ] 1 test")) << r.what;
    }
}

// One row of the test above, in a process of its own.
TEST(OpenGLCheck, DISABLED_OneCase) {
    if (KtVoTest::childRole() != QLatin1String("gl")) GTEST_SKIP();
    const QByteArray version = qgetenv("KTVO_GL_VERSION");
    KtVoPlatform::GlInfo::setVersionOverride(&version);
    EXPECT_EQ(VoClientGlobal::isOpenGLSufficient(qEnvironmentVariable("KTVO_PROGRAM")),
              qgetenv("KTVO_EXPECT_SUFFICIENT") == "1");
}

TEST(OpenGLCheck, VersionTextIsKeptOnceRead) {
    KTVO_IN_FRESH_PROCESS();
    const QByteArray none;
    KtVoPlatform::GlInfo::setVersionOverride(&none);
    EXPECT_TRUE(VoClientGlobal::openGLVersion().isEmpty());
    // An empty answer is asked again; a good one is kept.
    const QByteArray first("4.5 (Compatibility Profile) Mesa 22.3.6");
    KtVoPlatform::GlInfo::setVersionOverride(&first);
    EXPECT_EQ(VoClientGlobal::openGLVersion(), QString::fromUtf8(first));
    const QByteArray second("1.1.0");
    KtVoPlatform::GlInfo::setVersionOverride(&second);
    EXPECT_EQ(VoClientGlobal::openGLVersion(), QString::fromUtf8(first));
}
