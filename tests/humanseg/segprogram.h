#pragma once

// The plug-in and the engine keep one state per process and find their files
// beside the program, so tests that load them run a copy of their own binary
// from a program folder laid out as the client ships it.
#include <QProcessEnvironment>
#include <QString>

namespace SegTest {

// A copy of this test binary in `folder`, the plug-in file, the engine file
// unless empty, and the models in "<folder>/<modelsFolder>". Returns the
// copy's path, empty on failure.
QString installProgram(const QString& folder, const QString& pluginFile, const QString& engineFile,
                       const QString& modelsFolder = QStringLiteral("models"));

// Runs the test `filter` names (disabled ones too) in the installed copy as
// `role`, in this test's folders, and checks that it passed.
void runInstalled(const QString& program, const QString& filter, const QString& role,
                  QProcessEnvironment env, const QString& workDir = QString(), int timeoutMs = 120000);

}  // namespace SegTest
