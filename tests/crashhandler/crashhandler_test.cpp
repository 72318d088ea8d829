/*
 * Checks how crash handling is installed and removed, what a crash leaves on disk, and how dumps
 * and build ids are written and read. Real crashes happen in a child process that runs the same
 * test again with a row number as its role. Parent and child share the files under the temp root:
 * the dumps and the "callback" and "filter" markers, which are cleared before each child starts.
 * The writer tests stay in the test process and call the Internal functions directly. There a
 * library's build id shows up in a dump only after refreshLoadedObjects has run with the library
 * loaded.
 */
#include <gtest/gtest.h>

#include "crashdump_linux.h"
#include "crashdumptext.h"
#include "crashhandler.h"
#include "crashmodules_linux.h"
#include "ktvotest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

using KtVoPlatform::AssertionInfo;
using KtVoPlatform::CrashContext;
using KtVoPlatform::ExceptionHandler;

namespace {

QString dumpDir() {
    return KtVoTest::tempRoot() + "/dumps";
}

// Gives bare file names without the folder. A folder that doesn't exist gives an empty list, so
// rows that expect no dump need no special case.
QStringList dumps() {
    return QDir(dumpDir()).entryList({"*.dmp"}, QDir::Files);
}

// A file that can't be opened reads as empty, so an absent marker and an empty one look the same
// to the tests.
QByteArray readAll(const QString& path) {
    return CrashDumpText::fileBytes(path);
}

// A library none of the tests' code links.
QString probeLibrary() {
    return KtVoTest::binaryDir() + "/bin/KtVoCrashProbe.so";
}

// Replaces what an earlier call wrote. It runs inside the crashing process, where a failed open
// can't be reported, so the parent sees it as an empty marker.
void writeMarker(const char* name, const QByteArray& text) {
    QFile f(KtVoTest::tempRoot() + "/" + name);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

// Leaves the signal, the outcome and the dump's path without its extension, such as "11 ok
// <folder>/<id>" for a fault. Handing succeeded back unchanged keeps the callback from altering
// the outcome.
bool recordingCallback(const char* folder, const char* dumpId, void*, const CrashContext* info,
                       const AssertionInfo*, bool succeeded) {
    writeMarker("callback", QByteArray::number(info->signalNumber) + " " +
                                (succeeded ? "ok " : "failed ") + folder + "/" + dumpId);
    return succeeded;
}

// The pointer itself is volatile, so the compiler can't know it is null and drop the write or the
// code after it. The sanitizer check is off so that a real SIGSEGV is raised instead of a report.
__attribute__((noinline, no_sanitize("undefined"))) void writeThroughNull() {
    volatile int* volatile p = nullptr;
    *p = 7;
}

// A fault with the stack and frame pointers sent where nothing is mapped: the walk of that
// stack reads bad addresses and must still end in a whole dump.
__attribute__((noinline)) void faultWithSmashedStack() {
#if defined(__x86_64__)
    // Both registers point into the unmapped first pages before the write to address 0 faults. The
    // kernel can't put a signal frame there, so the handler has to run on an alternate stack.
    // Control never comes back from here.
    asm volatile("movq $0x1000, %%rsp\n\tmovq $0x1000, %%rbp\n\tmovl $0, 0\n\t" ::: "memory");
#else
    // Elsewhere the fault is an ordinary one, with the stack left intact.
    writeThroughNull();
#endif
}

// The marker is written before the second fault, so the parent can tell that the callback was
// entered.
bool crashingCallback(const char*, const char*, void*, const CrashContext*, const AssertionInfo*,
                      bool) {
    writeMarker("callback", "entered");
    writeThroughNull();
    return true;
}

// Returning false declines the crash: the row that uses it expects the "filter" marker, but no
// dump and no callback.
bool decliningFilter(void*, const CrashContext* info, const AssertionInfo*) {
    writeMarker("filter", QByteArray::number(info->signalNumber));
    return false;
}

// Never meant to run. Its address only marks "the handling from before", to be recognised by
// currentAction.
void otherHandler(int) {}

// With a null new action sigaction only reports the current one. On Linux sa_handler shares its
// storage with sa_sigaction, so the comparison works for both kinds of handler.
void* currentAction(int sig) {
    struct sigaction now;
    std::memset(&now, 0, sizeof(now));
    ::sigaction(sig, nullptr, &now);
    return reinterpret_cast<void*>(now.sa_handler);
}

// The returned pointer owns the installation: destroying it gives the signals back. A child that
// has to crash under the handler must therefore release it.
std::unique_ptr<ExceptionHandler> install(KtVoPlatform::FilterCallback filter,
                                          KtVoPlatform::MinidumpCallback callback, int kinds) {
    QDir().mkpath(dumpDir());
    return std::make_unique<ExceptionHandler>(dumpDir(), filter, callback, nullptr, kinds,
                                              ExceptionHandler::DumpNormal, "test-service");
}

}  // namespace

// Puts a known handler under both signals first, so that "taken over", "left alone" and "restored"
// can each be read from the current action.
TEST(CrashHandler, OnePerProcessAndThePreviousHandlingComesBack) {
    struct sigaction mine;
    std::memset(&mine, 0, sizeof(mine));
    mine.sa_handler = otherHandler;
    struct sigaction savedSegv, savedAbrt;
    ASSERT_EQ(::sigaction(SIGSEGV, &mine, &savedSegv), 0);
    ASSERT_EQ(::sigaction(SIGABRT, &mine, &savedAbrt), 0);

    // Refused set-ups install nothing.
    EXPECT_FALSE(ExceptionHandler(QString(), nullptr, recordingCallback, nullptr,
                                  ExceptionHandler::HandlerAll, 0, "s")
                     .isInstalled());
    // The refused object dies at the end of this statement, so the check after it covers its
    // destructor as well as its constructor.
    EXPECT_FALSE(install(nullptr, recordingCallback, ExceptionHandler::HandlerNone)->isInstalled());
    EXPECT_EQ(currentAction(SIGSEGV), reinterpret_cast<void*>(otherHandler));

    auto first = install(nullptr, recordingCallback, ExceptionHandler::HandlerAll);
    ASSERT_TRUE(first->isInstalled());
    EXPECT_EQ(first->dumpFolder(), dumpDir());
    EXPECT_EQ(first->serverName(), "test-service");
    EXPECT_NE(currentAction(SIGSEGV), reinterpret_cast<void*>(otherHandler));
    {
        // A second one is refused, and its end leaves the first in place.
        auto second = install(nullptr, recordingCallback, ExceptionHandler::HandlerAll);
        EXPECT_FALSE(second->isInstalled());
    }
    EXPECT_NE(currentAction(SIGSEGV), reinterpret_cast<void*>(otherHandler));
    EXPECT_NE(currentAction(SIGABRT), reinterpret_cast<void*>(otherHandler));

    first.reset();
    EXPECT_EQ(currentAction(SIGSEGV), reinterpret_cast<void*>(otherHandler));
    EXPECT_EQ(currentAction(SIGABRT), reinterpret_cast<void*>(otherHandler));

    // Only the kinds asked for are taken over; the slot is free again.
    auto faultsOnly = install(nullptr, recordingCallback, ExceptionHandler::HandlerException);
    EXPECT_TRUE(faultsOnly->isInstalled());
    EXPECT_NE(currentAction(SIGSEGV), reinterpret_cast<void*>(otherHandler));
    // HandlerException covers the fault but not abort(), so SIGABRT still has the handler set at
    // the start.
    EXPECT_EQ(currentAction(SIGABRT), reinterpret_cast<void*>(otherHandler));
    // Has to end before the saved actions go back. Its destructor restores otherHandler, which
    // would otherwise replace them again.
    faultsOnly.reset();

    ::sigaction(SIGSEGV, &savedSegv, nullptr);
    ::sigaction(SIGABRT, &savedAbrt, nullptr);
    EXPECT_TRUE(dumps().isEmpty());
}

// Each row crashes a child process; the parent checks what was left behind.
TEST(CrashHandler, CrashesInAChild) {
    // One table serves both processes: the child reads how to crash from its row, the parent what
    // to expect. The row's index is all that passes between them, so both must build the same rows
    // in the same order.
    struct Row {
        const char* name;
        KtVoPlatform::FilterCallback filter;
        KtVoPlatform::MinidumpCallback callback;
        int kinds;
        bool abort;  // abort() instead of a write through null
        int dumps;
        const char* callbackMarker;  // prefix, or null: no callback ran
        bool filterRan;
        bool lateLibrary = false;  // loads a library after the installation, waits, crashes
        bool smashStack = false;   // faults with a stack pointer into nothing
    };
    const Row rows[] = {
        {"fault handled", nullptr, recordingCallback, ExceptionHandler::HandlerAll, false, 1,
         "11 ok ", false},
        {"abort handled as a pure call", nullptr, recordingCallback,
         ExceptionHandler::HandlerPureCall, true, 1, "6 ok ", false},
        {"filter declines", decliningFilter, recordingCallback, ExceptionHandler::HandlerAll, false,
         0, nullptr, true},
        {"abort not among the kinds", nullptr, recordingCallback,
         ExceptionHandler::HandlerException, true, 0, nullptr, false},
        {"fault not among the kinds", nullptr, recordingCallback,
         ExceptionHandler::HandlerInvalidParameter | ExceptionHandler::HandlerPureCall, false, 0,
         nullptr, false},
        // The handler thread itself crashing must end the process, not hang it.
        {"callback crashes", nullptr, crashingCallback, ExceptionHandler::HandlerAll, false, 1,
         "entered", false},
        // The idle handler thread notices the new library and reads its build id.
        {"library loaded after the installation", nullptr, recordingCallback,
         ExceptionHandler::HandlerAll, false, 1, "11 ok ", false, true},
        {"stack pointer into nothing", nullptr, recordingCallback, ExceptionHandler::HandlerAll,
         false, 1, "11 ok ", false, false, true},
    };
    // Empty in the parent, which skips this block and starts the children further down.
    const QString role = KtVoTest::childRole();
    if (!role.isEmpty()) {
        const Row& row = rows[role.toInt()];
        // Never removed: the crash below must find it in place.
        install(row.filter, row.callback, row.kinds).release();
        if (row.lateLibrary) {
            // If the library can't be loaded the child returns without crashing, and the parent's
            // check for a crash then fails the row.
            if (!::dlopen(QFile::encodeName(probeLibrary()).constData(), RTLD_NOW)) return;
            ::usleep(useconds_t(KtVoTest::scaledMs(2500)) * 1000);
        }
        // Doesn't return, so the choice between abort and a write through null is left to the
        // other rows.
        if (row.smashStack) faultWithSmashedStack();
        if (row.abort)
            std::abort();
        else
            writeThroughNull();
        // Keeps a child whose crash didn't end it from running on into the parent's loop and
        // starting children of its own.
        return;
    }
    for (int i = 0; i < int(sizeof(rows) / sizeof(rows[0])); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        // Dumps are counted, and their names differ from run to run, so one left by an earlier row
        // would spoil the count.
        QDir(dumpDir()).removeRecursively();
        QFile::remove(KtVoTest::tempRoot() + "/callback");
        QFile::remove(KtVoTest::tempRoot() + "/filter");

        const auto child = KtVoTest::runChild("CrashHandler.CrashesInAChild", QString::number(i));
        ASSERT_TRUE(child.finished) << "the crashed child did not end";
        // A signal left to the default (or to a sanitizer) still never looks clean.
        EXPECT_TRUE(child.crashed || child.exitCode != 0) << child.err.toStdString();
        // Writing a dump must not turn the crash into a normal exit: the process still has to die
        // by a signal. Rows without a dump may also end with an exit code, which is how a
        // sanitizer stops them.
        if (row.dumps == 1) {
            EXPECT_TRUE(child.crashed) << child.exitCode;
        }
        const QStringList written = dumps();
        // Fatal on a mismatch, because the checks below take the first entry of this list.
        ASSERT_EQ(written.size(), row.dumps) << child.err.toStdString();
        const QByteArray marker = readAll(KtVoTest::tempRoot() + "/callback");
        if (row.callbackMarker) {
            EXPECT_TRUE(marker.startsWith(row.callbackMarker)) << marker.toStdString();
        } else {
            EXPECT_TRUE(marker.isEmpty()) << marker.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(KtVoTest::tempRoot() + "/filter"), row.filterRan);
        // The crashing callback leaves "entered" and no path, so only the recording one can be
        // compared with the file.
        if (row.dumps == 1 && row.callback == recordingCallback) {
            // The callback names the very file that was written.
            EXPECT_TRUE(marker.endsWith(
                (dumpDir() + "/" + QFileInfo(written.first()).completeBaseName()).toUtf8()))
                << marker.toStdString();
            const QByteArray dump = readAll(dumpDir() + "/" + written.first());
            EXPECT_TRUE(
                dump.contains(row.abort ? "\nsignal: 6 SIGABRT\n" : "\nsignal: 11 SIGSEGV\n"));
            // The closing line comes last, so finding it at the end shows that the dump was not
            // cut short.
            EXPECT_TRUE(dump.endsWith("\nend\n"));
            EXPECT_TRUE(dump.contains("\n  #0 0x")) << dump.toStdString();
            EXPECT_TRUE(dump.contains("\nversion: 2\nunwinder: ")) << dump.toStdString();
            if (row.lateLibrary) {
                const QString id = CrashDumpText::buildIds(dump).value(probeLibrary());
                // Checked by itself because two failed lookups would both give an empty text and
                // compare as equal.
                EXPECT_FALSE(id.isEmpty()) << dump.toStdString();
                EXPECT_EQ(id, CrashDumpText::readelfBuildId(probeLibrary()));
            }
        }
    }
}

// Fills the record by hand and sets no registers. The fixed process, thread and time values allow
// the head of the dump to be compared byte for byte.
TEST(CrashDumpWriter, RecordWithoutRegistersAndNoOverwrite) {
    namespace I = KtVoPlatform::Internal;
    ASSERT_TRUE(QDir().mkpath(dumpDir()));
    I::CrashRecord record;
    record.signalNumber = SIGBUS;
    record.signalCode = 2;
    record.faultAddress = 0x1234;
    record.processId = ::getpid();
    record.threadId = pid_t(::syscall(SYS_gettid));
    record.unixTime = 1700000000;
    I::refreshLoadedObjects();

    // Room for 32 hex digits, 4 hyphens and the closing zero: 32 + 4 + 1 = 37.
    char id[37];
    I::makeDumpId(id);
    char other[37];
    I::makeDumpId(other);
    const QRegularExpression idForm(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    EXPECT_TRUE(idForm.match(id).hasMatch()) << id;
    EXPECT_STRNE(id, other);

    const QByteArray folder = QFile::encodeName(dumpDir());
    ASSERT_TRUE(I::writeCrashDump(folder.constData(), id, record));
    const QString path = dumpDir() + "/" + id + ".dmp";
    const QByteArray dump = readAll(path);
    const QByteArray head = QByteArray("KTVO-CRASH-DUMP 1\ndump_id: ") + QByteArray(id) +
                            "\ntime: 1700000000\npid: " + QByteArray::number(record.processId) +
                            "\nthread: " + QByteArray::number(record.threadId) + "\n";
    EXPECT_TRUE(dump.startsWith(head)) << dump.left(300).toStdString();
    EXPECT_TRUE(dump.contains("\nsignal: 7 SIGBUS\ncode: 2\nfault_address: 0x1234\n"));
    // Without registers there is nothing to walk from, so the backtrace heading is followed at
    // once by the modules.
    EXPECT_TRUE(dump.contains("\nregisters:\n  unavailable\nbacktrace:\nmodules:\n"));
    // This very program is among the executable mappings.
    EXPECT_TRUE(dump.contains(QFile::encodeName(QCoreApplication::applicationFilePath()) + "\n"));
    EXPECT_TRUE(dump.endsWith("\nend\n"));
    // The later sections: no stack without registers, this program's build
    // id, this thread among the threads.
    EXPECT_TRUE(dump.contains("\nversion: 2\nunwinder: context only\nframes: 0\nbuild_ids:\n"));
    const QString self = QCoreApplication::applicationFilePath();
    EXPECT_EQ(CrashDumpText::buildIds(dump).value(self), CrashDumpText::readelfBuildId(self));
    // Other threads may be listed first, in whatever state they are in. This one must show R, for
    // running, since it is the thread writing the dump.
    EXPECT_TRUE(QRegularExpression("\nthreads:\n(  \\d+ [A-Za-z] .*\n)*  " +
                                   QString::number(record.threadId) + " R [^\n]+\n")
                    .match(QString::fromUtf8(dump))
                    .hasMatch())
        << dump.mid(dump.indexOf("threads:")).toStdString();
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits from st_mode. What is left allows the owner to read and
    // write and gives group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // An existing file is never overwritten; a missing folder writes nothing.
    record.signalNumber = SIGSEGV;
    // The signal was changed before this second try with the same id, so an overwrite would show
    // as different bytes in the next check.
    EXPECT_FALSE(I::writeCrashDump(folder.constData(), id, record));
    EXPECT_EQ(readAll(path), dump);
    const QByteArray missing = QFile::encodeName(dumpDir() + "/missing");
    // Uses the id that has no file yet, so the missing folder is the only reason left for the
    // write to fail.
    EXPECT_FALSE(I::writeCrashDump(missing.constData(), other, record));
    EXPECT_EQ(dumps(), QStringList{QString::fromLatin1(id) + ".dmp"});
}

namespace {

// Doesn't refresh the loaded objects, so a caller sees what is known at that moment. Each call
// makes a new id, because an existing dump is never overwritten. A failed write gives an empty
// array, in which no build id is found.
QByteArray writeDumpNow() {
    namespace I = KtVoPlatform::Internal;
    QDir().mkpath(dumpDir());
    I::CrashRecord record;
    record.signalNumber = SIGSEGV;
    record.processId = ::getpid();
    record.threadId = pid_t(::syscall(SYS_gettid));
    char id[37];
    I::makeDumpId(id);
    if (!I::writeCrashDump(QFile::encodeName(dumpDir()).constData(), id, record)) return {};
    return readAll(dumpDir() + "/" + id + ".dmp");
}

}  // namespace

// The handler thread runs the same refresh when the loader's counters move.
TEST(CrashDumpWriter, LibraryLoadedLaterGetsItsBuildIdAtTheNextRefresh) {
    namespace I = KtVoPlatform::Internal;
    // Sets the state to compare with. Without it, libraries loaded earlier could already count as
    // a change.
    I::refreshLoadedObjects();
    EXPECT_FALSE(I::loadedObjectsChanged());
    void* probe = ::dlopen(QFile::encodeName(probeLibrary()).constData(), RTLD_NOW);
    ASSERT_TRUE(probe) << ::dlerror();
    // Asking doesn't clear the change: it stands until the next refresh, after which the same
    // question gives false.
    EXPECT_TRUE(I::loadedObjectsChanged());
    // Mapped but not yet read: listed without a build id, never with a wrong one.
    EXPECT_EQ(CrashDumpText::buildIds(writeDumpNow()).value(probeLibrary()), "-");

    I::refreshLoadedObjects();
    EXPECT_FALSE(I::loadedObjectsChanged());
    const QString id = CrashDumpText::buildIds(writeDumpNow()).value(probeLibrary());
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(id, CrashDumpText::readelfBuildId(probeLibrary()));

    ::dlclose(probe);
    // Unloading counts as a change too, not just loading.
    EXPECT_TRUE(I::loadedObjectsChanged());
}

// Notes come from mapped files; a damaged note area yields no id and no read past its end.
TEST(CrashDumpWriter, BuildIdNoteParsing) {
    // Builds one ELF note: a 12-byte head with both sizes and the type, then name and content,
    // each padded to the alignment. The head holds the sizes before padding. The good note below
    // has 12 + 4 + 12 = 28 bytes, its id being 10 bytes padded to 12.
    auto note = [](const QByteArray& name, quint32 type, const QByteArray& desc, int align) {
        auto padded = [align](QByteArray b) {
            while (b.size() % align) b.append('\0');
            return b;
        };
        QByteArray out;
        const quint32 head[3] = {quint32(name.size()), quint32(desc.size()), type};
        out.append(reinterpret_cast<const char*>(head), sizeof(head));
        return out + padded(name) + padded(desc);
    };
    const QByteArray id = QByteArray::fromHex("0123456789abcdef0011");
    // The length is given because the name includes its closing zero, at which a plain conversion
    // from text would stop.
    const QByteArray gnu("GNU\0", 4);
    const QByteArray good = note(gnu, 3, id, 4);
    QByteArray hugeName = good;
    // Replaces the name size, the first field of the head. Summed in 32 bits, 0xfffffff0 + 12 for
    // the head + 12 for the padded id wraps round to 8, which would seem to fit into 28 bytes. The
    // parser must refuse it nonetheless.
    const quint32 huge = 0xfffffff0u;
    std::memcpy(hugeName.data(), &huge, sizeof(huge));
    struct Row {
        const char* name;
        QByteArray notes;
        int align;
        QByteArray expected;  // empty: none found
    };
    // The truncated id keeps 24 of 28 bytes, so 8 of the 10 id bytes are left after the head and
    // name. The truncated header has 10 bytes where the head alone needs 12.
    const Row rows[] = {
        {"the build id note alone", good, 4, id},
        {"after another note", note(gnu, 5, "abcdefgh", 4) + good, 4, id},
        {"eight-byte alignment", note(gnu, 5, "abc", 8) + note(gnu, 3, id, 8), 8, id},
        {"another vendor's note of the same type", note(QByteArray("XYZ\0", 4), 3, id, 4), 4, {}},
        {"empty id", note(gnu, 3, QByteArray(), 4), 4, {}},
        {"truncated id", good.left(good.size() - 4), 4, {}},
        {"truncated header", good.left(10), 4, {}},
        {"name size past the end", hugeName, 4, {}},
        {"nothing", QByteArray(), 4, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An exact-size copy, so a read past the end is the sanitizer's to see.
        std::vector<unsigned char> bytes(row.notes.begin(), row.notes.end());
        const unsigned char* found = nullptr;
        std::size_t length = 0;
        // In the "nothing" row the size is 0 and data() may be null, so the size must be checked
        // before anything is read.
        const bool ok = KtVoPlatform::Internal::findBuildIdNote(
            bytes.data(), bytes.size(), std::size_t(row.align), &found, &length);
        EXPECT_EQ(ok, !row.expected.isEmpty());
        if (ok)
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(found), int(length)), row.expected);
    }
}
