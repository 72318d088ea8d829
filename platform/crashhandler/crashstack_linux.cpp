#include "crashstack_linux.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include <setjmp.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

namespace KtVoPlatform {
namespace Internal {

namespace {

// A stack whose frames never end (a corrupt chain that still climbs) stops here.
constexpr int kMaxDepth = 1 << 20;

#if defined(__x86_64__)
constexpr int kFramePointerRegister = UNW_X86_64_RBP;
#elif defined(__aarch64__)
constexpr int kFramePointerRegister = UNW_AARCH64_X29;
#endif
// The unwinder starts from the signal's context as it is.
constexpr bool kContextIsUcontext = std::is_same<unw_context_t, ucontext_t>::value;

sigjmp_buf g_escape;
std::atomic<long> g_walker{0};

long currentThreadId() {
    return long(::syscall(SYS_gettid));
}

// Keeps the innermost frames, then a ring of the outermost ones.
class Collector {
public:
    explicit Collector(StackWalk* walk) : m_walk(walk) {}
    bool full() const { return m_walk->depth >= kMaxDepth; }
    int depth() const { return m_walk->depth; }
    void add(std::uintptr_t pc) {
        StackWalk& w = *m_walk;
        const StackFrame frame{pc, w.depth++};
        if (w.count < StackWalk::kHead) {
            w.frames[w.count++] = frame;
            return;
        }
        w.frames[StackWalk::kHead + m_ringNext] = frame;
        m_ringNext = (m_ringNext + 1) % StackWalk::kTail;
        if (m_ringCount < StackWalk::kTail) ++m_ringCount;
    }
    void finish() {
        StackFrame* ring = m_walk->frames + StackWalk::kHead;
        if (m_ringCount == StackWalk::kTail)
            std::rotate(ring, ring + m_ringNext, ring + m_ringCount);
        m_walk->count += m_ringCount;
    }

private:
    StackWalk* m_walk;
    int m_ringNext = 0;
    int m_ringCount = 0;
};

// The last frame the tables gave, where frame pointers take over.
struct Resume {
    std::uintptr_t sp = 0;
    std::uintptr_t fp = 0;
};

// Steps by the unwind tables; true when they led to the outermost frame. A
// fault inside the unwinder (a corrupt stack sends it to a bad address) comes
// back here through leaveFaultedStackWalk() as false.
bool walkByTables(const CrashRecord& r, Collector& collector, volatile Resume* resume) {
#if defined(__x86_64__) || defined(__aarch64__)
    if (!kContextIsUcontext) return false;
    static unw_context_t context;
    static unw_cursor_t cursor;
    std::memcpy(static_cast<void*>(&context), &r.context, sizeof(context));
    if (sigsetjmp(g_escape, 1) != 0) return false;
    g_walker.store(currentThreadId());
    bool ended = false;
    // The context is the crashing instruction itself, not a return address.
    if (unw_init_local2(&cursor, &context, UNW_INIT_SIGNAL_FRAME) == 0) {
        std::uintptr_t lastSp = resume->sp;
        while (!collector.full()) {
            const bool fromSignalFrame = unw_is_signal_frame(&cursor) > 0;
            const int step = unw_step(&cursor);
            if (step == 0) {
                ended = true;
                break;
            }
            if (step < 0) break;
            unw_word_t ip = 0, sp = 0, fp = 0;
            if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 ||
                unw_get_reg(&cursor, UNW_REG_SP, &sp) != 0)
                break;
            if (!ip) {
                ended = true;
                break;
            }
            // Callers lie above their callees; only a signal frame may jump back.
            if (sp <= lastSp && !fromSignalFrame) break;
            lastSp = sp;
            collector.add(ip);
            unw_get_reg(&cursor, kFramePointerRegister, &fp);
            resume->sp = sp;
            resume->fp = fp;
        }
    }
    g_walker.store(0);
    return ended || collector.full();
#else
    (void)r;
    (void)collector;
    (void)resume;
    return false;
#endif
}

// Follows the frame-pointer chain; every read stays inside [lo, hi), and
// without frame pointers the walk just ends early.
__attribute__((no_sanitize("address"))) void walkByFramePointers(std::uintptr_t fp,
                                                                 std::uintptr_t lo,
                                                                 std::uintptr_t hi,
                                                                 Collector& collector) {
    while (!collector.full() && fp >= lo && fp + 2 * sizeof(std::uintptr_t) <= hi &&
           fp % sizeof(std::uintptr_t) == 0) {
        const volatile std::uintptr_t* slot = reinterpret_cast<const volatile std::uintptr_t*>(fp);
        const std::uintptr_t next = slot[0];
        const std::uintptr_t ret = slot[1];
        if (!ret) break;
        collector.add(ret);
        if (next <= fp) break;
        fp = next;
    }
}

}  // namespace

void prepareStackWalks() {
    unw_set_caching_policy(unw_local_addr_space, UNW_CACHE_PER_THREAD);
    unw_context_t context;
    unw_cursor_t cursor;
    if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0) return;
    for (int i = 0; i < 64 && unw_step(&cursor) > 0; ++i) {
    }
}

void walkCrashedStack(const CrashRecord& r, StackBounds bounds, StackWalk* walk) {
    *walk = StackWalk();
    if (!r.haveContext) return;
    Collector collector(walk);
    collector.add(instructionPointer(r));
    volatile Resume resume;
    resume.sp = stackPointer(r);
    resume.fp = framePointer(r);
    const int tablesFrom = collector.depth();
    if (walkByTables(r, collector, &resume)) {
        walk->method = StackWalk::Tables;
    } else {
        const bool anyByTables = collector.depth() > tablesFrom;
        const int from = collector.depth();
        std::uintptr_t lo = 0, hi = 0;
        if (bounds && bounds(resume.sp, &lo, &hi))
            walkByFramePointers(resume.fp, lo, hi, collector);
        if (collector.depth() > from) {
            walk->framePointersFrom = from;
            walk->method =
                anyByTables ? StackWalk::TablesThenFramePointers : StackWalk::FramePointers;
        } else {
            walk->method = anyByTables ? StackWalk::Tables : StackWalk::None;
        }
    }
    collector.finish();
}

void leaveFaultedStackWalk() {
    long expected = currentThreadId();
    if (g_walker.compare_exchange_strong(expected, 0)) siglongjmp(g_escape, 1);
}

}  // namespace Internal
}  // namespace KtVoPlatform
