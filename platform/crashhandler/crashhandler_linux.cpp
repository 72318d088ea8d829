#include "crashhandler.h"

#include "crashdump_linux.h"
#include "crashmodules_linux.h"
#include "crashstack_linux.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace KtVoPlatform {

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
// The crashed thread waits this long for the dump and the callback; a handler
// thread stuck on a lock the crashed thread holds must not hang the process.
constexpr int kHandlerWaitMs = 30000;
constexpr int kExitWhenStuck = 70;
// How often the idle handler thread asks the loader whether libraries came or
// went, to keep the build-id table current without touching it after a crash.
constexpr int kLibraryCheckMs = 1000;

// Everything the signal handler touches lives here, set up before installation.
struct HandlerState {
    std::atomic<bool> owned{false};      // an ExceptionHandler holds the state
    std::atomic<bool> installed{false};  // the signal handlers are in place
    std::atomic<int> claimed{0};
    std::atomic<long> handlerThreadId{0};
    bool handles[NSIG] = {};
    struct sigaction previous[NSIG];
    int wakePipe[2] = {-1, -1};
    int donePipe[2] = {-1, -1};
    pthread_t thread;
    char folder[4096] = {0};
    FilterCallback filter = nullptr;
    MinidumpCallback callback = nullptr;
    void* context = nullptr;
    Internal::CrashRecord record;
};
HandlerState g_state;

long currentThreadId() {
    return long(::syscall(SYS_gettid));
}

void writeByte(int fd, char c) {
    while (::write(fd, &c, 1) < 0 && errno == EINTR) {
    }
}

// Gives the signal its default action and sends it again to this thread; it is
// blocked while the handler runs and ends the process once the handler returns.
void resendWithDefaultAction(int sig) {
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof(dfl));
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::syscall(SYS_tgkill, ::getpid(), currentThreadId(), sig);
}

void signalHandler(int sig, siginfo_t* info, void* uc) {
    const int savedErrno = errno;
    // A stack walk that read a bad address goes on by frame pointers.
    if (currentThreadId() == g_state.handlerThreadId.load()) Internal::leaveFaultedStackWalk();
    if (!g_state.installed.load() || currentThreadId() == g_state.handlerThreadId.load()) {
        // A crash of the handler thread itself, or after removal: no second dump.
        resendWithDefaultAction(sig);
        errno = savedErrno;
        return;
    }
    int expected = 0;
    if (!g_state.claimed.compare_exchange_strong(expected, 1)) {
        // Another thread is already being handled; the process ends with it.
        for (;;) {
            struct timespec ts = {1, 0};
            ::nanosleep(&ts, nullptr);
        }
    }

    Internal::CrashRecord& r = g_state.record;
    r.signalNumber = sig;
    r.signalCode = info ? info->si_code : 0;
    r.faultAddress = info ? std::uintptr_t(info->si_addr) : 0;
    r.processId = ::getpid();
    r.threadId = pid_t(currentThreadId());
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    r.unixTime = now.tv_sec;
    if (uc) {
        // Field by field: the kernel's frame is smaller than glibc's ucontext_t.
        const ucontext_t* from = static_cast<const ucontext_t*>(uc);
        std::memset(static_cast<void*>(&r.context), 0, sizeof(r.context));
        r.context.uc_flags = from->uc_flags;
        r.context.uc_stack = from->uc_stack;
        r.context.uc_mcontext = from->uc_mcontext;
        r.haveContext = true;
    }

    writeByte(g_state.wakePipe[1], 'c');
    struct pollfd pfd = {g_state.donePipe[0], POLLIN, 0};
    struct timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        struct timespec t;
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        const long long elapsed =
            (t.tv_sec - start.tv_sec) * 1000LL + (t.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= kHandlerWaitMs) ::_exit(kExitWhenStuck);
        const int n = ::poll(&pfd, 1, int(kHandlerWaitMs - elapsed));
        if (n > 0) break;
        if (n < 0 && errno != EINTR) break;
    }
    resendWithDefaultAction(sig);
    errno = savedErrno;
}

void handleCrash() {
    const Internal::CrashRecord& r = g_state.record;
    CrashContext info;
    info.signalNumber = r.signalNumber;
    info.signalCode = r.signalCode;
    info.faultAddress = r.faultAddress;
    info.threadId = r.threadId;
    info.instructionPointer = Internal::instructionPointer(r);

    if (g_state.filter && !g_state.filter(g_state.context, &info, nullptr)) return;
    char dumpId[37];
    Internal::makeDumpId(dumpId);
    const bool ok = Internal::writeCrashDump(g_state.folder, dumpId, r);
    if (g_state.callback)
        g_state.callback(g_state.folder, dumpId, g_state.context, &info, nullptr, ok);
}

void* handlerThreadMain(void*) {
    g_state.handlerThreadId.store(currentThreadId());
    Internal::prepareStackWalks();
    for (;;) {
        struct pollfd pfd = {g_state.wakePipe[0], POLLIN, 0};
        const int ready = ::poll(&pfd, 1, kLibraryCheckMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            // Never once a crash is claimed: the crashed thread may hold the loader's lock.
            if (!g_state.claimed.load() && Internal::loadedObjectsChanged())
                Internal::refreshLoadedObjects();
            continue;
        }
        char c = 0;
        const ssize_t n = ::read(g_state.wakePipe[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == 'q') return nullptr;
        if (c == 'c') {
            handleCrash();
            writeByte(g_state.donePipe[1], 'd');
        }
    }
}

void closePipe(int fds[2]) {
    for (int i = 0; i < 2; ++i) {
        if (fds[i] >= 0) ::close(fds[i]);
        fds[i] = -1;
    }
}

}  // namespace

bool ExceptionHandler::installAlternateStackForCurrentThread() {
    stack_t current;
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return true;
    // Kept for the thread's life: a signal may arrive at any moment until then.
    const std::size_t size = 256 * 1024;
    void* mem = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) return false;
    stack_t ss;
    std::memset(&ss, 0, sizeof(ss));
    ss.ss_sp = mem;
    ss.ss_size = size;
    if (::sigaltstack(&ss, nullptr) != 0) {
        ::munmap(mem, size);
        return false;
    }
    return true;
}

ExceptionHandler::ExceptionHandler(const QString& dumpFolder, FilterCallback filter,
                                   MinidumpCallback callback, void* callbackContext,
                                   int handlerTypes, int dumpType, const QString& serverName)
    : m_dumpFolder(dumpFolder), m_serverName(serverName) {
    (void)dumpType;  // one dump format
    const QByteArray folder = QFile::encodeName(dumpFolder);
    if (folder.isEmpty() || std::size_t(folder.size()) >= sizeof(g_state.folder)) return;
    if (handlerTypes == HandlerNone) return;
    bool expected = false;
    if (!g_state.owned.compare_exchange_strong(expected, true)) return;  // one per process

    if (::pipe2(g_state.wakePipe, O_CLOEXEC) != 0) {
        g_state.owned.store(false);
        return;
    }
    if (::pipe2(g_state.donePipe, O_CLOEXEC) != 0) {
        closePipe(g_state.wakePipe);
        g_state.owned.store(false);
        return;
    }
    std::memcpy(g_state.folder, folder.constData(), std::size_t(folder.size()) + 1);
    g_state.filter = filter;
    g_state.callback = callback;
    g_state.context = callbackContext;
    g_state.claimed.store(0);
    g_state.handlerThreadId.store(0);
    // Read now, while no crash holds the loader; the handler thread keeps it current.
    Internal::refreshLoadedObjects();

    if (::pthread_create(&g_state.thread, nullptr, handlerThreadMain, nullptr) != 0) {
        closePipe(g_state.wakePipe);
        closePipe(g_state.donePipe);
        g_state.owned.store(false);
        return;
    }
    installAlternateStackForCurrentThread();

    std::memset(g_state.handles, 0, sizeof(g_state.handles));
    for (int sig : kSignals) {
        const bool wanted = sig == SIGABRT
                                ? (handlerTypes & (HandlerInvalidParameter | HandlerPureCall))
                                : (handlerTypes & HandlerException);
        if (!wanted) continue;
        struct sigaction sa;
        std::memset(&sa, 0, sizeof(sa));
        sa.sa_sigaction = signalHandler;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        // Other crash signals wait while one is being handled.
        for (int other : kSignals) sigaddset(&sa.sa_mask, other);
        if (::sigaction(sig, &sa, &g_state.previous[sig]) == 0) g_state.handles[sig] = true;
    }
    g_state.installed.store(true);
    m_installed = true;
}

ExceptionHandler::~ExceptionHandler() {
    if (!m_installed) return;
    for (int sig : kSignals)
        if (g_state.handles[sig]) ::sigaction(sig, &g_state.previous[sig], nullptr);
    g_state.installed.store(false);
    writeByte(g_state.wakePipe[1], 'q');
    ::pthread_join(g_state.thread, nullptr);
    closePipe(g_state.wakePipe);
    closePipe(g_state.donePipe);
    g_state.owned.store(false);
}

void terminateCurrentProcess(int exitCode) {
    ::_exit(exitCode);
}

}  // namespace KtVoPlatform
