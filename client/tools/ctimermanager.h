#pragma once

#include "ctimerwidget.h"
#include "limitmoveposwidget.h"
#include "records/rankrecords.h"
#include "webviewrectobserver.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

class QWidget;

// Owns the one class timer window: places it over the courseware area, keeps
// it there while the area moves (a web-view rectangle observer), remembers
// where the user left it and takes the classroom's timer events. Rectangles
// and points are global. Main thread only.
class CTimerManager : public CWebViewRectObserver {
public:
    using Window = CLimitMovePosWidget<CTimerWidget>;

    // The largest time the digits show (59:59).
    static constexpr int kMaxSeconds = 3599;

    static CTimerManager* instance();
    ~CTimerManager() override;

    // The classroom's timer button: the window synchronised with the class.
    void showTimer(const QRect& area, QWidget* parent);
    // The study room's: nothing is sent (a helper already attached stays).
    void showLocalTimer(const QRect& area, QWidget* parent);
    void showTimerWithSeconds(int seconds, const QRect& area, QWidget* parent);
    // The server's timer state after a (re)connect.
    void restoreTimer(TimerInfo info, const QRect& area, QWidget* parent);
    // The seconds of the pause and continue acknowledgements.
    void onTimerPauseAck(int seconds);
    void onTimerContinueAck(int seconds);
    void onTimerComplete();
    // Closes without a request.
    void closeTimer();
    void lowerTimer();

    void setDuration(int seconds) { m_duration = seconds; }
    int duration() const { return m_duration; }
    QPoint offset() const { return m_offset; }
    void onTimerWidgetMoved(const QPoint& globalTopLeft);
    void onWebViewRectChanged(const QRect& rect) override;

    Window* window() const { return m_window.data(); }
    // Back to a new manager's duration and offset, the window closed.
    void reset();

private:
    CTimerManager();
    void place(const QRect& area, QWidget* parent, bool synchronised);
    // An acknowledgement's seconds, or none with a log line when bad.
    static bool readSeconds(int code, const char* field, int& seconds);

    QPointer<Window> m_window;
    int m_duration = 300;
    QPoint m_offset{25, 25};
};
