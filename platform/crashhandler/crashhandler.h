#pragma once

#include <QString>

#include <cstdint>

// Crash-dump handler of the client. On a fatal signal the signal handler only
// records the registers and wakes a handler thread; that thread writes the dump
// ("<id>.dmp" in the dump folder) and runs the callback, then the signal takes
// its default course. Only one handler may be installed per process.
namespace KtVoPlatform {

// What the handler knows about a crash.
struct CrashContext {
    int signalNumber = 0;
    int signalCode = 0;
    std::uintptr_t faultAddress = 0;
    long threadId = 0;
    std::uintptr_t instructionPointer = 0;
};

// Reserved for assertion details; always null here.
struct AssertionInfo;

// Runs on the handler thread before the dump; false skips the dump and the
// callback, and the crash takes its default course.
using FilterCallback = bool (*)(void* context, const CrashContext* info, const AssertionInfo*);

// Runs on the handler thread after the dump (succeeded tells whether the file
// was written completely). dumpFolder and dumpId are UTF-8. The return value is
// handed back to the caller of the handler and has no further effect.
using MinidumpCallback = bool (*)(const char* dumpFolder, const char* dumpId, void* context,
                                  const CrashContext* info, const AssertionInfo* assertion,
                                  bool succeeded);

class ExceptionHandler {
public:
    enum HandlerType {
        HandlerNone = 0,
        HandlerException = 1,         // faults: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP
        HandlerInvalidParameter = 2,  // SIGABRT (failed checks end in abort())
        HandlerPureCall = 4,          // SIGABRT (a pure virtual call aborts)
        HandlerAll = 7
    };
    enum DumpType { DumpNormal = 0 };

    // Installs the handler for the given kinds. `serverName` names the crash
    // service the client registers with; the dump is written in process here,
    // so it is only kept for the record. The dump folder must exist.
    ExceptionHandler(const QString& dumpFolder, FilterCallback filter, MinidumpCallback callback,
                     void* callbackContext, int handlerTypes, int dumpType,
                     const QString& serverName);
    // Restores the previous signal handling and stops the handler thread.
    ~ExceptionHandler();

    ExceptionHandler(const ExceptionHandler&) = delete;
    ExceptionHandler& operator=(const ExceptionHandler&) = delete;

    // False when another handler is already installed or the set-up failed.
    bool isInstalled() const { return m_installed; }
    QString dumpFolder() const { return m_dumpFolder; }
    QString serverName() const { return m_serverName; }

    // Gives the calling thread an alternate signal stack (the installing thread
    // gets one automatically), so a stack overflow there is still handled.
    static bool installAlternateStackForCurrentThread();

private:
    bool m_installed = false;
    QString m_dumpFolder;
    QString m_serverName;
};

// Ends the current process at once with `exitCode`, running no exit handlers.
[[noreturn]] void terminateCurrentProcess(int exitCode);

}  // namespace KtVoPlatform
