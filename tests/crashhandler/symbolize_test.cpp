/*
 * Crashes a child program in several modes, runs scripts/symbolize-dump on the dump it leaves and
 * checks the stack that comes out. crash() returns the child's result and the dump's path,
 * symbolize() turns that path into output lines, framesOf() parses the lines into frames, and
 * indexOf() finds a frame by the start of its function name. The first test checks names, order
 * and modules on an intact dump and also reads the dump's own text. The second edits the dump's
 * bytes and moves the program file about, to see when names are still given and when they are
 * withheld.
 */
#include <gtest/gtest.h>

#include "crashdumptext.h"
#include "ktvotest.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

// A release-built child crashes under a Qt timer slot; scripts/symbolize-dump
// turns its dump back into names.
namespace {

QString childProgram() {
    return KtVoTest::binaryDir() + "/bin/KtVoCrashChild";
}

// The path stays empty both when the folder holds no dump and when it holds more than one, so the
// tests assert on it before they read the file.
struct Crash {
    KtVoTest::ChildResult child;
    QString dump;  // the one dump it left, or empty
};

// The folder is named after the mode and emptied first, so an old dump can't pass for the new one.
// A second call with the same mode under the same temporary root therefore deletes the first
// call's dump.
Crash crash(const QString& program, const char* mode) {
    const QString folder = KtVoTest::tempRoot() + "/dumps-" + mode;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    Crash c;
    c.child = KtVoTest::runProgram(program, {folder, QString::fromLatin1(mode)});
    const QStringList dumps = QDir(folder).entryList({"*.dmp"}, QDir::Files);
    if (dumps.size() == 1) c.dump = folder + "/" + dumps.first();
    return c;
}

// An empty build folder is left off the command line, not passed as an empty argument. A non-zero
// exit is recorded as a non-fatal failure, and whatever was printed is still returned without its
// blank lines.
QStringList symbolize(const QString& dump, const QString& buildDir = QString()) {
    QStringList args = {KtVoTest::sourceDir() + "/scripts/symbolize-dump", dump};
    if (!buildDir.isEmpty()) args << buildDir;
    const auto run = KtVoTest::runProgram("/usr/bin/python3", args);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
}

// The whole output line is kept because the checks for file and line number and for the "
// (missing)" ending need text that the other fields drop.
struct Frame {
    int depth = -1;
    QString function;  // "??" when unknown
    QString module;
    QString line;
};

// "#<depth> 0x<pc> <function> at <file:line> in <module>" or "... ?? in <module> (...)".
QList<Frame> framesOf(const QStringList& out) {
    // The lazy function group ends at the first " at ", while the greedy part after it runs to the
    // last " in /". So "#3 0x1f f(int) at a.cpp:9 in /t/app" gives depth 3, function "f(int)" and
    // module "/t/app".
    static const QRegularExpression named("^#(\\d+) 0x[0-9a-f]+ (.*?) at .* in (/.*)$");
    // The module group is lazy so that an ending " (missing)" falls into the optional group. A
    // greedy group would take it into the path, and comparing the module with a file path would
    // fail.
    static const QRegularExpression unknown(
        "^#(\\d+) 0x[0-9a-f]+ \\?\\? in (/.*?)( \\(missing\\))?$");
    QList<Frame> frames;
    for (const QString& line : out) {
        Frame f;
        f.line = line;
        const auto n = named.match(line);
        const auto u = unknown.match(line);
        if (u.hasMatch()) {
            f.depth = u.captured(1).toInt();
            f.function = "??";
            f.module = u.captured(2);
        } else if (n.hasMatch()) {
            f.depth = n.captured(1).toInt();
            f.function = n.captured(2);
            f.module = n.captured(3);
        } else {
            // Headings, module lines and the "frames left out" marker match neither form and are
            // dropped. An index into the result therefore need not equal the printed depth.
            continue;
        }
        frames << f;
    }
    return frames;
}

// Searches from the innermost frame outwards and compares only the start of the name, so callers
// add "(" where a longer name could match too. The result is -1 if nothing fits, and must be
// checked before it is used as an index.
int indexOf(const QList<Frame>& frames, const QString& functionStart) {
    for (int i = 0; i < frames.size(); ++i)
        if (frames[i].function.startsWith(functionStart)) return i;
    return -1;
}

QString dumpText(const QList<Frame>& frames) {
    QString all;
    for (const Frame& f : frames) all += f.line + "\n";
    return all;
}

}  // namespace

// Each mode puts a different number of frames above crashLevel5, so the later positions are
// counted from its index. Outwards from there come the five levels at +0 to +4, the timer slot at
// +5, Qt's and GLib's frames from +6, and main.
TEST(CrashDumpSymbolized, ReleaseChildListsTheWholeStackDownToMain) {
    struct Row {
        const char* mode;
        const char* signalLine;
        const char* innerFunction;  // what lies above the five levels, or null
    };
    const Row rows[] = {
        {"null", "\nsignal: 11 SIGSEGV\n", nullptr},
        {"abort", "\nsignal: 6 SIGABRT\n", nullptr},
        // The handler runs on its alternate stack; the recursion's middle is left out.
        {"overflow", "\nsignal: 11 SIGSEGV\n", "exhaustStack("},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        const Crash c = crash(childProgram(), row.mode);
        ASSERT_TRUE(c.child.finished);
        EXPECT_TRUE(c.child.crashed) << c.child.exitCode << c.child.err.toStdString();
        ASSERT_FALSE(c.dump.isEmpty()) << c.child.err.toStdString();
        const QByteArray dump = CrashDumpText::fileBytes(c.dump);
        // The expected text includes the newline on both sides, so it has to be a whole line of
        // the dump.
        EXPECT_TRUE(dump.contains(row.signalLine));
        EXPECT_TRUE(dump.contains("\nversion: 2\nunwinder: unwind tables\nframes: "));
        EXPECT_TRUE(dump.endsWith("\nend\n"));

        const QStringList out = symbolize(c.dump, KtVoTest::binaryDir());
        const QList<Frame> frames = framesOf(out);
        const int level5 = indexOf(frames, "crashLevel5(");
        ASSERT_GE(level5, 0) << out.join('\n').toStdString();
        // The five levels in order, one frame each, then the slot.
        for (int i = 0; i < 5; ++i) {
            ASSERT_LT(level5 + i, frames.size());
            const Frame& f = frames[level5 + i];
            // The level number falls as the index rises: with level5 at 2, frames 2 to 6 must be
            // crashLevel5 down to crashLevel1.
            EXPECT_TRUE(f.function.startsWith(QString("crashLevel%1(").arg(5 - i)))
                << f.line.toStdString();
            // The list could close up over a line that framesOf() dropped. Depths that rise by
            // exactly one show that nothing is missing between the levels.
            EXPECT_EQ(f.depth, frames[level5].depth + i) << f.line.toStdString();
            EXPECT_TRUE(f.line.contains("crashchild.cpp:")) << f.line.toStdString();
            EXPECT_EQ(f.module, childProgram());
        }
        ASSERT_LT(level5 + 5, frames.size());
        EXPECT_TRUE(frames[level5 + 5].function.startsWith("Crasher::onTimeout()"))
            << dumpText(frames).toStdString();
        // Then Qt's timer and event loop, down to main.
        const int mainAt = indexOf(frames, "main");
        // A strict comparison leaves at least one frame between the slot and main, which the
        // checks on mainAt - 1 and level5 + 6 rely on. With level5 at 0 the slot is frame 5 and
        // main is frame 7 or later.
        ASSERT_GT(mainAt, level5 + 6) << dumpText(frames).toStdString();
        EXPECT_EQ(frames[mainAt].module, childProgram());
        for (int i = level5 + 6; i < mainAt; ++i)
            EXPECT_TRUE(frames[i].module.contains("/libQt5Core.so") ||
                        frames[i].module.contains("/libglib-2.0.so"))
                << frames[i].line.toStdString();
        EXPECT_TRUE(frames[mainAt - 1].function.startsWith("QCoreApplication::exec()"))
            << frames[mainAt - 1].line.toStdString();
        EXPECT_TRUE(frames[level5 + 6].module.contains("/libQt5Core.so"));

        if (row.innerFunction) {
            // At least one recursion frame must have survived, and nothing else may lie above the
            // levels. The marker for the omitted middle is no frame, so it is looked for in the
            // raw output.
            ASSERT_GT(level5, 0);
            for (int i = 0; i < level5; ++i)
                EXPECT_TRUE(frames[i].function.startsWith(row.innerFunction))
                    << frames[i].line.toStdString();
            EXPECT_TRUE(out.filter(QRegularExpression("^\\.\\.\\. \\d+ frames left out \\.\\.\\.$"))
                            .size() == 1)
                << out.join('\n').toStdString();
        } else if (QByteArray(row.mode) == "abort") {
            // Only the module is checked here, because the number and names of libc's internal
            // frames differ between its releases.
            for (int i = 0; i < level5; ++i)
                EXPECT_TRUE(frames[i].module.contains("/libc.so")) << frames[i].line.toStdString();
        } else {
            // The faulting access is in crashLevel5 itself, so no frame lies above it.
            EXPECT_EQ(level5, 0);
        }

        if (QByteArray(row.mode) == "null") {
            // Every code mapping's build id is the file's own.
            const QMap<QString, QString> ids = CrashDumpText::buildIds(dump);
            EXPECT_TRUE(ids.contains(childProgram()));
            EXPECT_GE(ids.size(), 5);
            for (auto it = ids.cbegin(); it != ids.cend(); ++it)
                EXPECT_EQ(it.value(), CrashDumpText::readelfBuildId(it.key()))
                    << it.key().toStdString();
            // The other threads by id, state and name.
            const QString text = QString::fromUtf8(dump);
            // The id from the dump's header goes into the pattern below, so the crashed thread
            // must be in the thread list under its own id: "thread: 4321" needs a row such as "
            // 4321 R KtVoCrashChild".
            const QString tid = QRegularExpression("\\nthread: (\\d+)\\n").match(text).captured(1);
            EXPECT_TRUE(
                text.contains(QRegularExpression("\\nthreads:\\n(  \\d+ [A-Za-z] .*\\n)+end\\n$")));
            EXPECT_TRUE(
                text.contains(QRegularExpression("\\n  " + tid + " [A-Za-z] KtVoCrashChild\\n")));
            EXPECT_TRUE(text.contains(QRegularExpression("\\n  \\d+ [A-Za-z] crash-idle\\n")));
        }
    }
}

TEST(CrashDumpSymbolized, MissingOrRebuiltModuleIsNamedMissing) {
    // The dump names a copy of the child; the rows take the copy away, swap its
    // build id or drop the build ids.
    const QString copyDir = KtVoTest::tempRoot() + "/release";
    const QString copy = copyDir + "/KtVoCrashChild";
    QDir().mkpath(copyDir);
    ASSERT_TRUE(QFile::copy(childProgram(), copy));
    QFile(copy).setPermissions(QFile(childProgram()).permissions());
    // The child crashes only once. The rows below work on edited bytes of this one dump, which is
    // why the copy's path has to stay the same in all of them.
    const Crash c = crash(copy, "null");
    ASSERT_FALSE(c.dump.isEmpty()) << c.child.err.toStdString();
    const QByteArray dump = CrashDumpText::fileBytes(c.dump);
    const QString id = CrashDumpText::buildIds(dump).value(copy);
    ASSERT_FALSE(id.isEmpty());
    // The copy and the original share one build id. That is what lets the script accept the
    // original from the build folder once the copy is gone.
    ASSERT_EQ(id, CrashDumpText::readelfBuildId(childProgram()));
    QString otherId = id;
    // Changes one hex digit, so the id keeps its length and form but is sure to differ: "3fa"
    // becomes "0fa", and "0fa" becomes "1fa".
    otherId[0] = id[0] == QChar('0') ? QChar('1') : QChar('0');
    const QString emptyDir = KtVoTest::tempRoot() + "/empty-build";
    QDir().mkpath(emptyDir);

    struct Row {
        const char* name;
        bool copyPresent;
        QByteArray dump;
        QString buildDir;
        const char* moduleNote;  // in the module summary; null: symbolized from `found`
        QString found;
    };
    QByteArray swapped = dump;
    // Id and path are matched together with the blanks and the newline round them, so each line
    // naming the copy changes and other modules keep their ids.
    swapped.replace(" " + id.toUtf8() + " " + copy.toUtf8() + "\n",
                    " " + otherId.toUtf8() + " " + copy.toUtf8() + "\n");
    // Cuts the dump just after the newline that precedes "version: 2" and closes it with "end". If
    // that newline is at offset 120, left(121) keeps it, so the last line before the cut stays
    // complete.
    const QByteArray firstFormat = dump.left(dump.indexOf("\nversion: 2\n") + 1) + "end\n";
    const Row rows[] = {
        {"gone, no build folder", false, dump, QString(), "is gone (no build folder given", {}},
        {"gone, in the build folder by its build id", false, dump, KtVoTest::binaryDir(), nullptr,
         childProgram()},
        {"another build id than the file at the path", true, swapped, emptyDir, "has build id", {}},
        {"gone, and not in the build folder either",
         false,
         swapped,
         emptyDir,
         "is gone, and no file in",
         {}},
        {"first format, no build ids: the path, unverified", true, firstFormat, QString(), nullptr,
         copy},
    };
    const QString edited = KtVoTest::tempRoot() + "/edited.dmp";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row sets up the file anew. The removal has to come first, since QFile::copy() won't
        // overwrite an existing file.
        QFile::remove(copy);
        if (row.copyPresent) ASSERT_TRUE(QFile::copy(childProgram(), copy));
        QFile f(edited);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(row.dump);
        f.close();

        const QStringList out = symbolize(edited, row.buildDir);
        const QList<Frame> frames = framesOf(out);
        ASSERT_FALSE(frames.isEmpty()) << out.join('\n').toStdString();
        // The path is escaped because its dots would otherwise match any character. The two
        // leading blanks pick the module summary, as frame lines begin with "#".
        const QStringList summary =
            out.filter(QRegularExpression("^  " + QRegularExpression::escape(copy) + " "));
        ASSERT_EQ(summary.size(), 1) << out.join('\n').toStdString();
        // Qt's frames are named whatever became of the child.
        EXPECT_GE(indexOf(frames, "QCoreApplication::exec()"), 0) << out.join('\n').toStdString();
        if (row.moduleNote) {
            EXPECT_TRUE(summary.first().contains(": missing: ")) << summary.first().toStdString();
            EXPECT_TRUE(summary.first().contains(row.moduleNote)) << summary.first().toStdString();
            // In this mode the innermost frame is crashLevel5 in the copy, so the first frame
            // shows how the script treated that very module.
            EXPECT_EQ(frames.first().function, "??");
            EXPECT_EQ(frames.first().module, copy);
            EXPECT_TRUE(frames.first().line.endsWith(" (missing)"))
                << frames.first().line.toStdString();
            EXPECT_LT(indexOf(frames, "crashLevel"), 0) << "a missing module's names were guessed";
        } else {
            EXPECT_TRUE(summary.first().contains(": " + row.found))
                << summary.first().toStdString();
            // Comparing two booleans checks both directions: the first format has to be marked
            // unverified, and a module found by its build id must not be.
            EXPECT_EQ(summary.first().contains("unverified"), row.dump == firstFormat)
                << summary.first().toStdString();
            EXPECT_TRUE(frames.first().function.startsWith("crashLevel5("))
                << frames.first().line.toStdString();
        }
    }
}
