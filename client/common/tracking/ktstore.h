#pragma once

#include "trackevent.h"

#include <QList>
#include <QString>

#include <mutex>

// The queue of tracking events not yet taken by the server. The client uses
// the one of the process (instance()); a test may own one of its own.
class KtStore {
public:
    static KtStore& instance();

    KtStore();
    ~KtStore();
    KtStore(const KtStore&) = delete;
    KtStore& operator=(const KtStore&) = delete;

    void addEvent(const TrackEvent& event, bool atFront);
    // Appends a copy of every queued node, in send order; the queue keeps them.
    void takeAll(QList<TrackEventNode>& out) const;
    void clearNodesByIds(const QList<int>& rowIds, bool success);
    // Success removes the node; a failure raises its retry count, and the
    // second failure drops it with a log line.
    void clearNodeDataById(int rowId, bool success);

private:
    mutable std::mutex m_mutex;
    QList<TrackEventNode*> m_queue;  // front first
};
