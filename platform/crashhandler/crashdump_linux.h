#pragma once

#include <sys/types.h>
#include <ucontext.h>
#include <csignal>
#include <cstdint>

// Not a public header: the dump writer of the crash handler. Everything here
// works with fixed buffers and plain system calls (no heap, no locks), because
// the crashed thread may hold the allocator's lock.
namespace KtVoPlatform {
namespace Internal {

struct CrashRecord {
    int signalNumber = 0;
    int signalCode = 0;
    std::uintptr_t faultAddress = 0;
    pid_t processId = 0;
    pid_t threadId = 0;
    long long unixTime = 0;
    bool haveContext = false;
    ucontext_t context;  // the crashed thread's signal context (its registers)
};

std::uintptr_t instructionPointer(const CrashRecord& record);
std::uintptr_t stackPointer(const CrashRecord& record);
std::uintptr_t framePointer(const CrashRecord& record);

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" and a terminating zero.
void makeDumpId(char out[37]);

// Writes "<folder>/<dumpId>.dmp" (created new, mode 0600). False when the file
// could not be created or a write failed.
bool writeCrashDump(const char* folder, const char* dumpId, const CrashRecord& record);

}  // namespace Internal
}  // namespace KtVoPlatform
