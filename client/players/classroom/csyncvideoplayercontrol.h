#pragma once

#include "records/coursewarerecords.h"

#include <QObject>
#include <QTimer>

class CVideoPlayerWidget;

// Teacher-side sync of a video player window: turns what the teacher's player
// does into signalling requests, so every student's window follows. Nothing
// is sent unless the user is the teacher of a running lesson.
class CSyncVideoPlayerControl : public QObject {
    Q_OBJECT

public:
    CSyncVideoPlayerControl(const MediaInfo* info, CVideoPlayerWidget* window);
    ~CSyncVideoPlayerControl() override;

    virtual void syncOpenMedia(int positionMs, double left, double top, double width, double height,
                               bool fullScreen, bool paused);
    virtual void syncPlayState(bool resume, int positionMs);
    virtual void syncPlayEnd(int positionMs);
    virtual void syncClose();
    virtual void syncPosition(double left, double top, double width, double height,
                              bool fullScreen);
    virtual void syncProgress(int positionMs, bool broadcast, bool forceExec);

    // The teacher's rule for every request.
    static bool canSync();

    // For tests.
    const MediaInfo& info() const { return m_info; }
    const QTimer& progressTimer() const { return m_progressTimer; }

public slots:
    void onSyncVideoProgess();

private:
    void storePosition(int positionMs);

    MediaInfo m_info;
    QTimer m_progressTimer;
    CVideoPlayerWidget* m_window;
};
