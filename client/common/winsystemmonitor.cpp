#include "winsystemmonitor.h"

#include "power.h"

#include <QCoreApplication>
#include <QPointer>

WINSystemMonitor::WINSystemMonitor(QObject* parent) : QObject(parent) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
    // The power notices reach us from the system's power service, not as
    // window messages.
    QPointer<WINSystemMonitor> self(this);
    m_powerListener = KtVoPlatform::Power::addListener([self](int event) {
        if (self) self->handlePowerEvent(event);
    });
}

WINSystemMonitor::~WINSystemMonitor() {
    KtVoPlatform::Power::removeListener(m_powerListener);
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WINSystemMonitor::nativeEventFilter(const QByteArray& eventType, void* message, long* result) {
    // X11 and Wayland carry no power broadcasts; nothing here to look at.
    Q_UNUSED(eventType)
    Q_UNUSED(message)
    Q_UNUSED(result)
    return false;
}

void WINSystemMonitor::handlePowerEvent(int event) {
    if (event == KtVoPlatform::Power::kSuspend && !m_systemSleeping) {
        m_systemSleeping = true;
        emit sigSystemWillSleep();
    } else if (event == KtVoPlatform::Power::kResumeAutomatic && m_systemSleeping) {
        m_systemSleeping = false;
        emit sigSystemWakeUp();
    }
}
