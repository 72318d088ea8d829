// KtVoCrashChild: a program built like a release of the client (optimised, no
// frame pointers) that installs the crash handler and crashes five calls deep
// under a Qt timer slot.
//
//   KtVoCrashChild <dump folder> null|abort|overflow
#include "crashhandler.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// Each level stays a frame of its own: not inlined, cloned or tail-called.
#if defined(__clang__)
#define KTVO_FRAME __attribute__((noinline, disable_tail_calls))
#else
#define KTVO_FRAME __attribute__((noipa))
#endif

enum Mode { NullWrite, Abort, Overflow };

int* volatile g_null = nullptr;
volatile int g_sink = 0;

KTVO_FRAME int exhaustStack(int depth) {
    volatile char pad[4096];
    pad[0] = char(depth);
    pad[sizeof(pad) - 1] = char(depth);
    return exhaustStack(depth + 1) + pad[0];
}

KTVO_FRAME int crashLevel5(int mode) {
    if (mode == NullWrite) *g_null = mode;
    if (mode == Abort) std::abort();
    if (mode == Overflow) g_sink = exhaustStack(0);
    return g_sink + 1;
}

KTVO_FRAME int crashLevel4(int mode) {
    return crashLevel5(mode) * 3;
}

KTVO_FRAME int crashLevel3(int mode) {
    return crashLevel4(mode) * 5;
}

KTVO_FRAME int crashLevel2(int mode) {
    return crashLevel3(mode) * 7;
}

KTVO_FRAME int crashLevel1(int mode) {
    return crashLevel2(mode) * 11;
}

class Crasher : public QObject {
public:
    explicit Crasher(int mode) : m_mode(mode) {}
    KTVO_FRAME void onTimeout() { g_sink = crashLevel1(m_mode); }

private:
    int m_mode;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: KtVoCrashChild <dump folder> null|abort|overflow\n");
        return 2;
    }
    const char* modes[] = {"null", "abort", "overflow"};
    int mode = -1;
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(argv[2], modes[i]) == 0) mode = i;
    if (mode < 0) return 2;

    // A small stack: the overflow comes after a few hundred frames.
    struct rlimit stack;
    if (mode == Overflow && ::getrlimit(RLIMIT_STACK, &stack) == 0) {
        stack.rlim_cur = 1024 * 1024;
        ::setrlimit(RLIMIT_STACK, &stack);
    }

    // Never removed: the crash below must find it in place.
    new KtVoPlatform::ExceptionHandler(QString::fromLocal8Bit(argv[1]), nullptr, nullptr, nullptr,
                                       KtVoPlatform::ExceptionHandler::HandlerAll,
                                       KtVoPlatform::ExceptionHandler::DumpNormal, "child");

    // A second thread with a name of its own, for the dump's thread list.
    std::atomic<bool> named{false};
    std::thread idle([&named] {
        pthread_setname_np(pthread_self(), "crash-idle");
        named = true;
        for (;;) ::pause();
    });
    idle.detach();
    while (!named) ::usleep(1000);

    Crasher crasher(mode);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &crasher, &Crasher::onTimeout);
    timer.start(1);
    return app.exec();
}
