/*
 * Keeps events as heap nodes owned by the queue, with one mutex around every access to it. A
 * sender copies the nodes with takeAll(), posts them without holding the lock, then reports the
 * outcome by row id, which removes a node or leaves it for another try.
 */
#include "ktstore.h"

#include <QDebug>

KtStore& KtStore::instance() {
    static KtStore store;
    return store;
}

KtStore::KtStore() = default;

KtStore::~KtStore() {
    // Events still queued at exit are not kept anywhere.
    qDeleteAll(m_queue);
}

void KtStore::addEvent(const TrackEvent& event, bool atFront) {
    auto* node = new TrackEventNode{event.counter(), event};
    std::lock_guard<std::mutex> lock(m_mutex);
    if (atFront)
        m_queue.prepend(node);
    else
        m_queue.append(node);
}

void KtStore::takeAll(QList<TrackEventNode>& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const TrackEventNode* node : m_queue) out.append(*node);
}

void KtStore::clearNodesByIds(const QList<int>& rowIds, bool success) {
    // The lock is taken anew for each id, because the mutex is not recursive and
    // clearNodeDataById() locks it itself; other threads may add events in between.
    for (int id : rowIds) clearNodeDataById(id, success);
}

void KtStore::clearNodeDataById(int rowId, bool success) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < m_queue.size(); ++i) {
        TrackEventNode* node = m_queue.at(i);
        if (node->rowId != rowId) continue;
        TrackEvent& event = node->event;
        // The count starts at 1, so a first failure makes it 2 and the node keeps its place; at 2
        // the next failure falls through to the removal.
        if (!success && event.retryCount() < 2) {
            event.setRetryCount(event.retryCount() + 1);
            return;
        }
        if (!success) {
            qDebug().noquote() << "KtStore clearNodeDataById, track request failed even http retrans, and event info:"
                               << event.ctid() << event.detail().event_code;
        }
        m_queue.removeAt(i);
        delete node;
        return;
    }
}
