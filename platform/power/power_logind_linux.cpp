// logind announces sleep and wake-up with PrepareForSleep(true/false) on the
// system bus; each becomes a power broadcast event.
#include "power.h"
#include "power_source.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDebug>
#include <QObject>

namespace KtVoPlatform {
namespace Power {
namespace Internal {

namespace {

class LogindWatcher : public QObject {
    Q_OBJECT
public slots:
    void onPrepareForSleep(bool start) { deliver(start ? kSuspend : kResumeAutomatic); }
};

}  // namespace

bool connectSystemNotices() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qInfo() << "power notices: no system bus:" << bus.lastError().message();
        return false;
    }
    // Made on the main thread and kept for the process: the bus calls it there.
    static auto* watcher = new LogindWatcher;
    const bool ok = bus.connect(QStringLiteral("org.freedesktop.login1"),
                                QStringLiteral("/org/freedesktop/login1"),
                                QStringLiteral("org.freedesktop.login1.Manager"),
                                QStringLiteral("PrepareForSleep"), watcher,
                                SLOT(onPrepareForSleep(bool)));
    if (!ok) qInfo() << "power notices: PrepareForSleep not connected:" << bus.lastError().message();
    return ok;
}

}  // namespace Internal
}  // namespace Power
}  // namespace KtVoPlatform

#include "power_logind_linux.moc"
