#pragma once

#include "crashdump_linux.h"

#include <cstdint>

// Not a public header: the walk of the crashed thread's stack. It runs on the
// handler thread while the crashed thread waits in its signal handler, so that
// stack holds still; no heap, no locks of ours.
namespace KtVoPlatform {
namespace Internal {

struct StackFrame {
    std::uintptr_t pc = 0;
    int depth = 0;  // 0: the crashing instruction; then one per caller
};

struct StackWalk {
    // The innermost frames, and once they are full the outermost ones: a stack
    // overflow's recursion leaves out its middle, not the way down to main.
    static constexpr int kHead = 128;
    static constexpr int kTail = 64;
    enum Method { None, Tables, TablesThenFramePointers, FramePointers };

    StackFrame frames[kHead + kTail];
    int count = 0;  // frames listed
    int depth = 0;  // frames walked: more than count when the middle is left out
    Method method = None;
    int framePointersFrom = -1;  // depth of the first frame found by frame pointers
};

// Sets the unwinder's caching on the calling thread (the handler thread) and
// warms it with a walk of its own stack: the first walk allocates and takes
// the unwinder's set-up lock, so it must not be the one after a crash.
void prepareStackWalks();

// Gives the readable mapping that holds a stack pointer; false when none does.
using StackBounds = bool (*)(std::uintptr_t sp, std::uintptr_t* low, std::uintptr_t* high);

// Walks the crashed thread's stack from its signal context, by the unwind
// tables and, where they give out, by frame pointers; the frame-pointer walk
// reads nothing outside the mapping `bounds` gives for the stack pointer it
// starts from.
void walkCrashedStack(const CrashRecord& record, StackBounds bounds, StackWalk* walk);

// For the signal handler, when the thread it runs on faulted: a stack walk in
// progress on this thread is left (it goes on by frame pointers). Returns only
// when this thread runs no walk.
void leaveFaultedStackWalk();

}  // namespace Internal
}  // namespace KtVoPlatform
