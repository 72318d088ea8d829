#include "helpchecks.h"

#include "cktagoracontrol.h"
#include "log/logexcerpt.h"
#include "net/netprobesettings.h"
#include "networkinfo.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cmath>

namespace HelpChecks {

namespace {

constexpr int kPingWaitMs = 1500;
constexpr int kDelayDefault = 350;
constexpr int kMemoryDefault = 40;

QString limitText(const QString& key, const char* name) {
    const DeviceRequire& require = CKtVoCore::instance()->m_deviceRequire;
    return require.checkItems.value(key).value(QString::fromLatin1(name));
}

// A figure of a sampler as a number; false (logged) when it is none.
bool readFigure(const char* key, const QString& text, double* value) {
    bool ok = false;
    *value = text.toDouble(&ok);
    if (ok && std::isfinite(*value)) return true;
    qWarning().noquote() << "help check" << key << ": figure" << KtVoCore::logExcerpt(text, 40)
                         << "is no number: Bad";
    return false;
}

bool delayPasses(const char* key, double delayMs) {
    if (!std::isfinite(delayMs)) {
        qWarning() << "help check" << key << ": delay" << delayMs << "is no number: Bad";
        return false;
    }
    return delayMs <= threshold(QString::fromLatin1(key), kDelayDefault);
}

// The hand-over of a ping worker to the end of its own thread: the main
// thread's last touch of a worker comes before it counts a release here, the
// worker's deletion after its ending thread has read the count. Qt's own way
// from quit() to finished is hidden from the race checker; this makes the
// order plain to it. Never freed, so either side may be last.
std::atomic<unsigned> g_pingsReleased{0};

QString programSetting(const char* key) {
    const QString file = CKtVoCore::instance()->getLocalSettingsFilePath();
    if (!QFile::exists(file)) return QString();
    return QSettings(file, QSettings::IniFormat).value(QString::fromLatin1(key)).toString().trimmed();
}

}  // namespace

int threshold(const QString& key, int defaultValue) {
    const QString text = limitText(key, "threshold");
    if (text.isEmpty()) return defaultValue;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || value < 0) {
        // A fraction, a negative, a value beyond int or text: as if unset.
        qWarning().noquote() << "help check" << key << ": threshold"
                             << KtVoCore::logExcerpt(text, 40)
                             << "is no whole number from 0 up, default" << defaultValue << "used";
        return defaultValue;
    }
    return value == 0 ? defaultValue : value;
}

QString suggestion(const QString& key) {
    return limitText(key, "suggest");
}

bool cpuUtility(const QString& usage) {
    double value = 0.0;
    if (!readFigure(kCpu, usage, &value)) return false;
    // No configured limit stays 0: any load above 0 is Bad.
    return value <= threshold(QString::fromLatin1(kCpu), 0);
}

bool memoryOccupancy(const QString& gib) {
    double value = 0.0;
    if (!readFigure(kMemory, gib, &value)) return false;
    return value <= threshold(QString::fromLatin1(kMemory), kMemoryDefault);
}

bool netDelay(double delayMs) {
    return delayPasses(kNetDelay, delayMs);
}

bool serverDelay(double delayMs) {
    return delayPasses(kServerDelay, delayMs);
}

bool microphone(const QStringList& devices) {
    return !devices.isEmpty();
}

bool systemVersion() {
    return true;
}

bool clientVersion(bool updateFound) {
    return !updateFound;
}

QStringList microphones() {
    return CKtAgoraControl::instance()->getDeviceList(KtGlobal::MediaType::MIC);
}

QString webHost() {
    const QString host = programSetting("network_url/help_web_host");
    if (!host.isEmpty()) return host;
    return KtVoCore::Internal::networkProbeSettings().searchHost;
}

QString serviceHost() {
    const QString host = programSetting("network_url/help_service_host");
    if (!host.isEmpty()) return host;
    return QUrl(CKtVoCore::instance()->m_appConfig.urls.apiUrl).host();
}

void startPing(QThread*& thread, QPointer<NetworkInfo>& worker, const QString& host,
               QObject* context, const std::function<void(double)>& onDelay) {
    if (!thread) {
        thread = new QThread;
        // Once told to quit, the thread takes itself and its worker away.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        // On the ending thread, before its worker's deferred deletion.
        QObject::connect(
            thread, &QThread::finished, thread,
            [] { (void)g_pingsReleased.load(std::memory_order_acquire); }, Qt::DirectConnection);
    }
    if (!worker) {
        auto* info = new NetworkInfo(host, kPingWaitMs);
        QObject::connect(thread, &QThread::finished, info, &QObject::deleteLater);
        info->moveToThread(thread);
        QObject::connect(info, &NetworkInfo::sigNetworkDelay, context, onDelay);
        QObject::connect(thread, &QThread::started, info, &NetworkInfo::checkNetworkDelay);
        worker = info;
    }
    thread->start(QThread::InheritPriority);
}

void releasePing(QThread*& thread, QPointer<NetworkInfo>& worker) {
    // The worker may be busy on its own thread: only its connections go here.
    if (worker) QObject::disconnect(worker.data(), nullptr, nullptr, nullptr);
    worker = nullptr;
    g_pingsReleased.fetch_add(1, std::memory_order_release);
    if (thread) thread->quit();
    thread = nullptr;
}

}  // namespace HelpChecks
