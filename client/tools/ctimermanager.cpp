#include "ctimermanager.h"

#include "core/signaleventtype.h"
#include "ctimersync.h"
#include "webviewrectobservermanager.h"

#include <QDebug>
#include <QWidget>

namespace {

// The template keeps its clamped move protected; the manager's own windows
// are of this class, which opens it to the placement.
class PlacedTimerWindow final : public CTimerManager::Window {
public:
    using CTimerManager::Window::moveToGlobal;
    using CTimerManager::Window::Window;
};

void logBadTimerValue(int code, const char* field, const QString& value) {
    qWarning().noquote() << QStringLiteral("timer: code %1 field %2 has a bad value %3")
                                .arg(code)
                                .arg(QLatin1String(field), value);
}

bool knownTimerStatus(const QString& status) {
    return status == QLatin1String("on") || status == QLatin1String("pause") ||
           status == QLatin1String("complete") || status == QLatin1String("close");
}

}  // namespace

CTimerManager* CTimerManager::instance() {
    static CTimerManager manager;
    return &manager;
}

CTimerManager::CTimerManager() {
    CWebViewRectObserverManager::instance()->addObserver(this);
}

CTimerManager::~CTimerManager() {
    CWebViewRectObserverManager::instance()->removeObserver(this);
}

void CTimerManager::place(const QRect& area, QWidget* parent, bool synchronised) {
    if (!m_window) m_window = new PlacedTimerWindow(parent);
    // Taken before anything moves: every move of the window rewrites it.
    const QPoint offset = m_offset;
    if (synchronised) m_window->setSync(new CTimerSync);
    m_window->setMoveAreaHeight(50);
    m_window->setVideoLimitRect(area);
    m_window->show();
    // From the limit's corner, the corner the offset is kept from: measured
    // from the area's own, a window in an area wider (or taller) than 16:9
    // would reopen half the difference away from where it was left.
    static_cast<PlacedTimerWindow*>(m_window.data())
        ->moveToGlobal(m_window->limitRect().topLeft() + offset);
}

void CTimerManager::showTimer(const QRect& area, QWidget* parent) {
    place(area, parent, true);
}

void CTimerManager::showLocalTimer(const QRect& area, QWidget* parent) {
    place(area, parent, false);
}

void CTimerManager::showTimerWithSeconds(int seconds, const QRect& area, QWidget* parent) {
    showLocalTimer(area, parent);
    m_window->setSeconds(seconds);
}

bool CTimerManager::readSeconds(int code, const char* field, int& seconds) {
    if (seconds > kMaxSeconds) {
        logBadTimerValue(code, field, QString::number(seconds));
        return false;
    }
    if (seconds < 0) {
        logBadTimerValue(code, field, QString::number(seconds));
        seconds = 0;
    }
    return true;
}

void CTimerManager::restoreTimer(TimerInfo info, const QRect& area, QWidget* parent) {
    const int code = int(SignalEventType::CURRENT_TIMER);
    const QString& status = info.timerStatus;
    // A state the window does not know is left alone, window and duration.
    if (!knownTimerStatus(status)) {
        logBadTimerValue(code, "timerStatus", QLatin1Char('"') + status + QLatin1Char('"'));
        return;
    }
    if (!readSeconds(code, "timerRemainSeconds", info.timerRemainSeconds) ||
        !readSeconds(code, "timerSettingDuration", info.timerSettingDuration))
        return;
    const bool ended = status == QLatin1String("complete") || status == QLatin1String("close");
    qInfo().noquote() << QStringLiteral("timer restored: %1, %2 of %3 s")
                             .arg(status)
                             .arg(info.timerRemainSeconds)
                             .arg(info.timerSettingDuration);
    if (ended && !m_window) return;
    m_duration = info.timerSettingDuration;
    place(area, parent, true);
    if (ended) {
        m_window->closeWidget();
        m_window = nullptr;
        return;
    }
    m_window->setSeconds(info.timerRemainSeconds);
    if (status == QLatin1String("pause"))
        m_window->pause();
    else
        m_window->run();
}

void CTimerManager::onTimerPauseAck(int seconds) {
    if (!m_window) return;
    if (readSeconds(int(SignalEventType::TIMER_PAUSE_ACK), "remainTime", seconds))
        m_window->setSeconds(seconds);
}

void CTimerManager::onTimerContinueAck(int seconds) {
    if (!m_window) return;
    if (readSeconds(int(SignalEventType::TIMER_CONTINUE_ACK), "remainTime", seconds))
        m_window->setSeconds(seconds);
}

void CTimerManager::onTimerComplete() {
    if (!m_window) return;
    m_window->setSeconds(0);
    m_window->onTimerComplete();
}

void CTimerManager::closeTimer() {
    if (!m_window) return;
    m_window->closeWidget();
    m_window = nullptr;
}

void CTimerManager::lowerTimer() {
    // Only a window of its own steps back behind the other windows: a child
    // lowered below its siblings would go under the courseware it counts
    // over and not be seen again.
    if (m_window && m_window->isWindow()) m_window->lower();
}

void CTimerManager::onTimerWidgetMoved(const QPoint& globalTopLeft) {
    if (m_window) m_offset = globalTopLeft - m_window->limitRect().topLeft();
}

void CTimerManager::onWebViewRectChanged(const QRect& rect) {
    if (m_window) m_window->setVideoLimitRect(rect);
}

void CTimerManager::reset() {
    closeTimer();
    m_duration = 300;
    m_offset = QPoint(25, 25);
}
