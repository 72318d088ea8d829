/*
 * Exports C functions that answer open and close calls with results set beforehand and record the
 * calls. One State, guarded by its mutex, joins both sides: the KTTest functions write the results
 * and read the counts, while KTOpen and KTClose use them. KTOpen can also be delayed or held, and
 * a condition variable wakes it when the hold ends.
 */
#include "kttablet.h"

#include "kttablet_codes.h"
#include "kttablet_testcontrol.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable released;
    int openResult = KtTabletCodes::kNoDevice;
    int closeResult = 0;
    int delayMs = 0;
    bool hold = false;
    int openCalls = 0;
    // openCalls minus openEnded is the number of opens still waiting, as long as no reset came in
    // between.
    int openEnded = 0;
    int closeCalls = 0;
    std::string lastOpenCode;
    std::string lastCloseCode;
};

// Built on first use; the language makes that first use thread-safe.
State& state() {
    static State s;
    return s;
}

// Cuts to fit and always terminates: "abcdef" into size 4 gives "abc". A null buffer or a size of
// 0 writes nothing.
void copyOut(const std::string& text, char* out, int size) {
    if (!out || size <= 0) return;
    std::strncpy(out, text.c_str(), size_t(size) - 1);
    out[size - 1] = '\0';
}

}  // namespace

extern "C" {

int KTOpen(const char* code) {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    ++s.openCalls;
    s.lastOpenCode = code ? code : "";
    const int delay = s.delayMs;
    // Both waits give up the mutex, so the KTTest functions and KTClose can run meanwhile. A
    // notify also ends this delay early.
    if (delay > 0) s.released.wait_for(lock, std::chrono::milliseconds(delay));
    s.released.wait(lock, [&] { return !s.hold; });
    const bool ours = code && std::strcmp(code, KtTabletCodes::kOpenCode) == 0;
    // Read after the waits, so a result set while the call was waiting is the one returned. A
    // wrong code waits just as long.
    const int result = ours ? s.openResult : KtTabletCodes::kBadCode;
    ++s.openEnded;
    return result;
}

#if !defined(KTVO_KTTABLET_NO_CLOSE)
// Pays no heed to the delay or the hold, so it can return while a KTOpen is still waiting.
int KTClose(const char* code) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.closeCalls;
    s.lastCloseCode = code ? code : "";
    if (!code || std::strcmp(code, KtTabletCodes::kCloseCode) != 0) return KtTabletCodes::kBadCode;
    return s.closeResult;
}
#endif

// Wakes nobody: a call already waiting keeps its old delay but returns the new result.
void KTTest_setOpen(int result, int delayMs) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().openResult = result;
    state().delayMs = delayMs;
}

void KTTest_hold(bool hold) {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().hold = hold;
    }
    // Notified after the lock is released, so a woken KTOpen can take the mutex at once.
    state().released.notify_all();
}

int KTTest_openCalls() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().openCalls;
}

int KTTest_openEnded() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().openEnded;
}

int KTTest_closeCalls() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().closeCalls;
}

void KTTest_lastOpenCode(char* out, int size) {
    std::lock_guard<std::mutex> lock(state().mutex);
    copyOut(state().lastOpenCode, out, size);
}

void KTTest_lastCloseCode(char* out, int size) {
    std::lock_guard<std::mutex> lock(state().mutex);
    copyOut(state().lastCloseCode, out, size);
}

void KTTest_setCloseResult(int result) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().closeResult = result;
}

void KTTest_reset() {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        State& s = state();
        s.openResult = KtTabletCodes::kNoDevice;
        s.closeResult = 0;
        s.delayMs = 0;
        // Lets held opens go. They finish after the reset, so each still adds one to the cleared
        // openEnded.
        s.hold = false;
        s.openCalls = s.openEnded = s.closeCalls = 0;
        s.lastOpenCode.clear();
        s.lastCloseCode.clear();
    }
    state().released.notify_all();
}

}  // extern "C"
