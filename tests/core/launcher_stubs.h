/*
 * Writes shell scripts under the names of the programs the launcher starts, and reads back what a
 * given run received. A script numbers its run by the lines in a ".runs" file and leaves one
 * record of prefixed lines, which is parsed into a Record. A test writes the stub first, has the
 * program started, then waits for the numbered record, since the script runs in another process.
 */
#pragma once

// Stand-ins for the companion programs: shell scripts in the test's program
// folder that record their arguments and the hand-over variables.
#include "ktvotest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

namespace LauncherStubs {

// The flags stand beside the values because a variable may be set and empty; the script's
// ${VAR+set} test counts that as set.
struct Record {
    bool present = false;
    QStringList args;
    bool tokenSet = false;
    QString token;  // KTVO_ACCESS_TOKEN
    bool keySet = false;
    QString key;  // KTVO_REPORT_REQUEST_KEY
};

inline QString recordDir() {
    return KtVoTest::tempRoot() + "/records";
}

// Writes the program `name` into the program folder (or `folder`). Run n
// leaves "<name>.<n>.record" in recordDir().
inline void writeStub(const QString& name, const QString& folder = KtVoTest::programDir()) {
    QDir().mkpath(recordDir());
    QDir().mkpath(folder);
    const QString rec = recordDir() + "/" + name;
    // The record is built under a temporary name and then moved, so a reader that sees the final
    // name sees the whole text. The run line is appended before counting: the second run finds two
    // lines and writes "<name>.2.record".
    const QString script =
        "#!/bin/sh\n"
        "echo run >> '" +
        rec +
        ".runs'\n"
        "n=$(wc -l < '" +
        rec +
        ".runs' | tr -d ' ')\n"
        "{\n"
        "  for a in \"$@\"; do printf 'arg:%s\\n' \"$a\"; done\n"
        "  if [ \"${KTVO_ACCESS_TOKEN+set}\" = set ]; then printf 'token:%s\\n' "
        "\"$KTVO_ACCESS_TOKEN\"; fi\n"
        "  if [ \"${KTVO_REPORT_REQUEST_KEY+set}\" = set ]; then printf 'key:%s\\n' "
        "\"$KTVO_REPORT_REQUEST_KEY\"; fi\n"
        "} > '" +
        rec + ".tmp'.$$ && mv '" + rec + ".tmp'.$$ '" + rec + "'.$n.record\n";
    QFile f(folder + "/" + name);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(script.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

inline int runs(const QString& name) {
    QFile f(recordDir() + "/" + name + ".runs");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().count('\n');
}

// A missing file gives present = false. An empty argument is kept, as the bare line "arg:". Values
// must be free of line breaks, since parsing goes line by line.
inline Record readRecord(const QString& name, int run = 1) {
    Record r;
    QFile f(recordDir() + "/" + name + "." + QString::number(run) + ".record");
    if (!f.open(QIODevice::ReadOnly)) return r;
    r.present = true;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith("arg:")) {
            r.args << line.mid(4);
        } else if (line.startsWith("token:")) {
            r.tokenSet = true;
            r.token = line.mid(6);
        } else if (line.startsWith("key:")) {
            r.keySet = true;
            r.key = line.mid(4);
        }
    }
    return r;
}

// Waits (bounded) for the record of run `run` of the program.
inline Record waitForRun(const QString& name, int run = 1, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    const QString path = recordDir() + "/" + name + "." + QString::number(run) + ".record";
    while (!QFile::exists(path) && timer.elapsed() < timeoutMs) QThread::msleep(20);
    // After a timeout this still reads, and the absent file comes back as present = false, which
    // callers have to check.
    return readRecord(name, run);
}

}  // namespace LauncherStubs
