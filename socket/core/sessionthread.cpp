#include "core/sessionthread.h"

#include "session/ktvocore.h"

#include <QDebug>
#include <QMetaObject>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace KtVoSocket {

namespace {

// The queue is guarded by a standard mutex and the session thread is woken
// through an eventfd it watches: a network thread never enters Qt's event
// machinery, and the thread sanitizer sees every hand-over.
struct Handover {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    bool wakeSent = false;  // one wake per batch
    std::atomic<bool> started{false};
    std::thread::id sessionThread;            // set once, before started
    int wakeFd = -1;                          // -1: woken by a queued call instead
    QSocketNotifier* wakeNotifier = nullptr;  // the session thread's, for good
};

// Never freed: a network thread may still hand over while the process ends.
Handover& handover() {
    static Handover* h = new Handover;
    return *h;
}

// Runs the batch that is there now; work handed over meanwhile wakes again,
// so a busy network thread never keeps the event loop from its other events.
void runPending() {
    Handover& h = handover();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        batch.swap(h.pending);
        h.wakeSent = false;
    }
    for (std::function<void()>& work : batch) work();
}

void wake(Handover& h) {
    if (h.wakeFd >= 0) {
        const std::uint64_t one = 1;
        if (::write(h.wakeFd, &one, sizeof one) == sizeof one) return;
        // EAGAIN: the counter is full, so a wake is pending anyway.
        if (errno == EAGAIN) return;
        qWarning() << "session hand-over: wake failed:" << std::strerror(errno);
    }
    QMetaObject::invokeMethod(
        CKtVoCore::instance(), [] { runPending(); }, Qt::QueuedConnection);
}

}  // namespace

void startSessionThread() {
    Handover& h = handover();
    if (h.started.load(std::memory_order_acquire)) return;
    h.sessionThread = std::this_thread::get_id();
    h.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (h.wakeFd >= 0) {
        // Lives as long as the process, like the queue.
        h.wakeNotifier = new QSocketNotifier(h.wakeFd, QSocketNotifier::Read);
        QObject::connect(h.wakeNotifier, &QSocketNotifier::activated, [fd = h.wakeFd] {
            std::uint64_t count = 0;
            if (::read(fd, &count, sizeof count) < 0 && errno != EAGAIN)
                qWarning() << "session hand-over: read failed:" << std::strerror(errno);
            runPending();
        });
    } else {
        qWarning() << "session hand-over: no eventfd, queued calls instead:"
                   << std::strerror(errno);
    }
    h.started.store(true, std::memory_order_release);
}

bool onSessionThread() {
    Handover& h = handover();
    // Before the session exists nothing runs on another thread.
    if (!h.started.load(std::memory_order_acquire)) return true;
    return std::this_thread::get_id() == h.sessionThread;
}

void inSession(std::function<void()> work) {
    if (onSessionThread()) {
        work();
        return;
    }
    Handover& h = handover();
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        h.pending.push_back(std::move(work));
        first = !h.wakeSent;
        h.wakeSent = true;
    }
    if (first) wake(h);
}

}  // namespace KtVoSocket
