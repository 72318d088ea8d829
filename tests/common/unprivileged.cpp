/*
 * Lets a test of permission bits run without root's powers by starting the test binary a second
 * time. The parent hands the test's folders to another uid, runs this one test there through
 * setpriv and turns the child's result into its own expectations. The child enters the same
 * function, is recognised by its role and goes on to the test's body.
 */
#include "unprivileged.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace KtVoTest {

Unprivileged runUnprivileged(QString* why) {
    const QString role = QStringLiteral("unprivileged");
    if (childRole() == role) {
        std::printf("ktvo-unprivileged-child: running as uid %u\n", unsigned(geteuid()));
        // The parent searches the output for this line, so it goes out before the body can crash.
        std::fflush(stdout);
        EXPECT_NE(geteuid(), 0u);
        return Unprivileged::RunHere;
    }
    if (geteuid() != 0) return Unprivileged::RunHere;

    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) {
        *why = "setpriv (util-linux) is missing, so no unprivileged uid can be used";
        return Unprivileged::Unavailable;
    }
    // Used when the machine has no "nobody" entry.
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* pw = getpwnam("nobody")) {
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    if (uid == 0) {
        *why = "no unprivileged uid on this machine";
        return Unprivileged::Unavailable;
    }
    // The child works in this test's folders, so they become its own.
    const QString root = tempRoot();
    QStringList paths = {root};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
    for (const QString& path : paths) {
        // lchown changes a link itself, so a link pointing out of the root leaves its target's
        // owner alone.
        if (lchown(QFile::encodeName(path).constData(), uid, gid) != 0) {
            *why = "cannot hand " + path + " to uid " + QString::number(uid);
            return Unprivileged::Unavailable;
        }
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KTVO_TEST_CHILD", role);
    // Makes TempRootListener in the child reuse these folders instead of creating its own.
    env.insert("KTVO_TEST_KEEP_ROOT", root);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString("%1.%2").arg(info->test_suite_name(), info->name());
    const auto r = runProgram(
        setpriv,
        {"--reuid=" + QString::number(uid), "--regid=" + QString::number(gid), "--clear-groups",
         QCoreApplication::applicationFilePath(), "--gtest_filter=" + filter},
        env, 60000);
    // Without the marker the child never got this far, which is Unavailable and not a failed test.
    if (!r.out.contains("ktvo-unprivileged-child: running")) {
        *why = QString("uid %1 cannot run this test binary: %2")
                   .arg(uid)
                   .arg(QString::fromLocal8Bit(r.err.left(400)));
        return Unprivileged::Unavailable;
    }
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // A filter that matches no test could also exit with 0.
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << r.out.toStdString();
    return Unprivileged::Done;
}

}  // namespace KtVoTest
