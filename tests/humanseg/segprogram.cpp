/*
 * Builds a program folder around a copy of the running test binary and runs a single test of that
 * copy as a child process. installProgram comes first and returns the path that runInstalled
 * starts; the role travels to the child in an environment variable. The child's result becomes
 * expectations of the calling test, with its output attached.
 */
#include "segprogram.h"

#include "segtestutil.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SegTest {

QString installProgram(const QString& folder, const QString& pluginFile, const QString& engineFile,
                       const QString& modelsFolder) {
    const QString program = folder + '/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The chain stops at the first failed step. QFile::copy does not overwrite, so a folder that
    // already holds a program makes this fail; use a new one each time.
    const bool ok = QDir().mkpath(folder) && QFile::copy(QCoreApplication::applicationFilePath(), program) &&
                    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
                    QFile::copy(pluginFile, folder + "/libKtHumanSegPlugin.so") &&
                    (engineFile.isEmpty() || QFile::copy(engineFile, folder + "/libKtHumanSeg.so")) &&
                    copyModels(folder + '/' + modelsFolder, allModelFiles());
    return ok ? program : QString();
}

void runInstalled(const QString& program, const QString& filter, const QString& role,
                  QProcessEnvironment env, const QString& workDir, int timeoutMs) {
    env.insert("KTVO_TEST_CHILD", role);
    env.insert("KTVO_TEST_KEEP_ROOT", KtVoTest::tempRoot());
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        program, {"--gtest_filter=" + filter, "--gtest_also_run_disabled_tests"}, env, timeoutMs, workDir);
    const std::string output = (r.out + "\n" + r.err).toStdString();
    ASSERT_TRUE(r.started) << program.toStdString();
    EXPECT_TRUE(r.finished) << "child timed out\n" << output;
    EXPECT_FALSE(r.crashed) << output;
    EXPECT_EQ(r.exitCode, 0) << output;
    // Some sanitizer reports leave the exit code at 0, so the text is searched as well.
    EXPECT_FALSE(r.err.contains("Sanitizer")) << output;
    // A skipped or filtered-out child would pass without running anything.
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << output;
}

}  // namespace SegTest
