#pragma once

#include <QtGlobal>

// Teacher-side sync of a video player window: tells the class what the
// teacher's player does. The hooks do nothing yet; the sync itself is built on
// top of them.
class CSyncVideoPlayerControl {
public:
    CSyncVideoPlayerControl() = default;
    virtual ~CSyncVideoPlayerControl() = default;

    virtual void syncPlay(qint64 positionMs) { Q_UNUSED(positionMs) }
    virtual void syncPause(qint64 positionMs) { Q_UNUSED(positionMs) }
    virtual void syncProgress(qint64 positionMs, bool broadcast, bool force) {
        Q_UNUSED(positionMs)
        Q_UNUSED(broadcast)
        Q_UNUSED(force)
    }
    virtual void syncPosition() {}
    virtual void syncClose() {}
    virtual void syncCompleted() {}
};
