// Shared main of every test binary: the Qt application object and a fresh
// temporary root per test (XDG folders and the core's program folder).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#if defined(KTVO_TEST_APP_WIDGETS)
#include <QApplication>
using TestApp = QApplication;
#define KTVO_TEST_APP_HAS_SCREENS 1
#elif defined(KTVO_TEST_APP_GUI)
#include <QGuiApplication>
using TestApp = QGuiApplication;
#define KTVO_TEST_APP_HAS_SCREENS 1
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

#include "ktvotest.h"

#if defined(KTVO_TEST_WITH_CORE)
#include "internal/programdir.h"
#endif

#if defined(KTVO_TEST_APP_HAS_SCREENS)
#include <QScreen>

// Qt's offscreen platform never deletes its screen. Held here to the end of
// the process, it is no leak for the check at exit to match against the
// suppressions, a match that starts a symbolizer over this binary (a tenth of
// a CPU second and a third of a second in every test program). A plain array:
// no destructor of its own runs before that check.
void* volatile g_platformScreens[16];
#endif

namespace {

class TempRootListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        // A child process keeps the folders of the test that started it.
        QString root = qEnvironmentVariable("KTVO_TEST_KEEP_ROOT");
        if (root.isEmpty()) {
            m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/ktvo-test-XXXXXX");
            root = m_dir->path();
        }
        for (const char* sub : {"data", "config", "cache", "program", "runtime"})
            QDir(root).mkpath(sub);
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner);
        qputenv("KTVO_TEST_ROOT", root.toUtf8());
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
#if defined(KTVO_TEST_WITH_CORE)
        KtVoCore::Internal::setProgramDirForTests(root + "/program");
#endif
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
#if defined(KTVO_TEST_WITH_CORE)
        KtVoCore::Internal::setProgramDirForTests(QString());
#endif
        m_dir.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

}  // namespace

int main(int argc, char** argv) {
    KtVoTest::adoptSharedDisplay();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fixed locale: tests must not depend on the machine's language.
    qputenv("LC_ALL", "C");
    static QTemporaryDir runtimeDir(QDir::tempPath() + "/ktvo-runtime-XXXXXX");
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    // No session bus here. Without an address libdbus forks to start one (its
    // autolaunch); under the sanitizers that child can hang on the allocator's
    // lock before its exec, and the program that forked it waits for it.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                ("unix:path=" + runtimeDir.path() + "/no-session-bus").toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery) needs no application object.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    TestApp app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempRootListener);
    const int result = RUN_ALL_TESTS();
#if defined(KTVO_TEST_APP_HAS_SCREENS)
    int held = 0;
    for (QScreen* screen : QGuiApplication::screens())
        if (held < 16) g_platformScreens[held++] = screen->handle();
#endif
    return result;
}
