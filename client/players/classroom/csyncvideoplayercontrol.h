#pragma once

#include <QtGlobal>

class CVideoPlayerWidget;
struct MediaInfo;

// Teacher-side sync of a video player window: tells the class what the
// teacher's player does. The requests are not sent yet; the window already
// calls every hook at its place.
class CSyncVideoPlayerControl {
public:
    CSyncVideoPlayerControl(const MediaInfo* info, CVideoPlayerWidget* window);
    virtual ~CSyncVideoPlayerControl();

    virtual void syncOpenMedia(int positionMs, double left, double top, double width, double height,
                               bool fullScreen, bool paused);
    virtual void syncPlayState(bool resume, int positionMs);
    virtual void syncPlayEnd(int positionMs);
    virtual void syncClose();
    virtual void syncPosition(double left, double top, double width, double height,
                              bool fullScreen);
    virtual void syncProgress(int positionMs, bool broadcast, bool forceExec);

private:
    CVideoPlayerWidget* m_window;
};
