#include "core/sessionthread.h"

#include "session/ktvocore.h"

#include <QMetaObject>
#include <QThread>

#include <mutex>
#include <vector>

namespace KtVoSocket {

namespace {

// The queue itself is guarded by a standard mutex, so the hand-over of the
// captured values is visible to the thread sanitizer as well; the event only
// wakes the session thread, one per batch.
struct Handover {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    bool wakePosted = false;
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
        h.wakePosted = false;
    }
    for (std::function<void()>& work : batch) work();
}

}  // namespace

bool onSessionThread() {
    return QThread::currentThread() == CKtVoCore::instance()->thread();
}

void inSession(std::function<void()> work) {
    CKtVoCore* core = CKtVoCore::instance();
    if (QThread::currentThread() == core->thread()) {
        work();
        return;
    }
    Handover& h = handover();
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        h.pending.push_back(std::move(work));
        wake = !h.wakePosted;
        h.wakePosted = true;
    }
    if (wake)
        QMetaObject::invokeMethod(
            core, [] { runPending(); }, Qt::QueuedConnection);
}

}  // namespace KtVoSocket
