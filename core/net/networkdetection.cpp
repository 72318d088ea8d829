#include "net/networkdetection.h"

#include "api/requestconventions.h"
#include "net/boundednetworkaccessmanager.h"

#include "net.h"
#include "net/networkping.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

namespace {
constexpr int kStopWaitMs = 5000;

// The probe thread gets no events once the application object is gone, so
// the process-wide detection stops while it is being destroyed.
void stopProcessWideDetection() {
    CNetworkDetection::instance()->stopDetection();
}
}  // namespace

CNetworkDetection* CNetworkDetection::instance() {
    static CNetworkDetection detection(KtVoCore::Internal::networkProbeSettings());
    static const bool stopsWithApplication = [] {
        qAddPostRoutine(&stopProcessWideDetection);
        return true;
    }();
    Q_UNUSED(stopsWithApplication);
    return &detection;
}

CNetworkDetection::CNetworkDetection(const KtVoCore::Internal::NetworkProbeSettings& settings)
    : m_settings(settings) {
    m_thread = new QThread;
    m_ping = new CNetworkPing(m_settings.searchHost, m_settings.imageHost, m_settings.intervalMs);
    connect(m_ping, &CNetworkPing::sigPingFinished, this, &CNetworkDetection::onPingFinished);
    connect(m_thread, &QThread::started, m_ping, &CNetworkPing::onStart);
    connect(m_thread, &QThread::finished, m_ping, &QObject::deleteLater);
    connect(this, &CNetworkDetection::sigStopNetworkPing, m_ping, &CNetworkPing::onStop);
    m_ping->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

CNetworkDetection::~CNetworkDetection() {
    stopDetection();
    if (m_manager) {
        // Deleted at once where possible: at process exit no event loop is
        // left to run a deferred delete.
        if (m_manager->thread() == QThread::currentThread() || !QCoreApplication::instance())
            delete m_manager;
        else
            m_manager->deleteLater();
        m_manager = nullptr;
    }
}

bool CNetworkDetection::getCurNetworkStatus() const {
    return m_online;
}

void CNetworkDetection::setCurNetworkStatus(bool online) {
    qDebug().nospace() << "CNetworkDetection::setCurNetworkStatus-bPauseDetection:"
                       << m_pauseDetection << " set_online:" << online
                       << " cur_online:" << m_online;
    if (m_pauseDetection) m_online = online;
}

void CNetworkDetection::pauseDetection(bool pause) {
    if (!m_thread || !m_thread->isRunning() || !m_ping) return;
    m_pauseDetection = pause;
    qDebug().nospace() << "CNetworkDetection::pauseDetection-bPauseDetection:" << pause
                       << " cur online:" << m_online;
    emit m_ping->sigPauseDetect(pause);
}

void CNetworkDetection::stopDetection() {
    if (!m_thread || !m_thread->isRunning()) return;
    emit sigStopNetworkPing();
    m_thread->quit();
    if (!m_thread->wait(kStopWaitMs)) {
        qWarning() << "CNetworkDetection: the probe thread did not stop within" << kStopWaitMs
                   << "ms";
        return;
    }
    // The worker went with the thread's finished signal.
    delete m_thread;
    m_thread = nullptr;
    m_ping = nullptr;
}

bool CNetworkDetection::isNetworkOnline() const {
    const bool alive = KtVoPlatform::Net::isNetworkAlive();
    qDebug().nospace() << "in isNetworkOnline IsNetworkAlive, bConnected:" << alive;
    if (!alive) return false;
    const bool connected = KtVoPlatform::Net::checkConnection(m_settings.confirmationUrl,
                                                              m_settings.connectionCheckMs);
    qDebug().nospace() << "in isNetworkOnline InternetCheckConnectionA, bConnected:" << connected;
    return connected;
}

void CNetworkDetection::onPingFinished(bool ok) {
    // While paused the status comes from outside; a probe that ends late changes nothing.
    if (m_pauseDetection) return;
    countProbe(ok);
}

void CNetworkDetection::countProbe(bool ok) {
    if (ok) {
        if (!m_online) {
            qInfo() << "Network OK";
            m_online = true;
            emit sigNetworkStatusChanged(true);
        }
        m_failCount = 0;
        return;
    }
    ++m_failCount;
    if (m_failCount == 2) {
        requestNetwork();
    } else if (m_failCount >= 4 && m_online) {
        m_online = false;
        qInfo() << "No network";
        emit sigNetworkStatusChanged(false);
    }
}

void CNetworkDetection::requestNetwork() {
    if (!m_manager) {
        // Only the status counts: a body is never read, nor held past the limit.
        m_manager = new KtVoCore::BoundedNetworkAccessManager(KtVoCore::kJsonReplyLimit);
        qDebug() << "CNetworkDetection:new QNetworkAccessManager";
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (m_manager->networkAccessible() == QNetworkAccessManager::NotAccessible)
        m_manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP
    // Timed: a server that takes the request and never answers would hold one
    // reply more at every probe.
    QNetworkReply* reply =
        m_manager->get(KtVoCore::Api::directRequest(QUrl(m_settings.confirmationUrl)));
    connect(reply, &QNetworkReply::finished, this, &CNetworkDetection::onRequestNetworkFinished);
}

void CNetworkDetection::onRequestNetworkFinished() {
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    const bool ok = reply && reply->error() == QNetworkReply::NoError;
    if (reply) {
        if (!ok) {
            qWarning().noquote() << "CNetworkDetection: confirmation request failed:"
                                 << reply->errorString();
        }
        reply->deleteLater();
    }
    if (m_pauseDetection) return;
    if (ok) {
        m_failCount = 0;
    } else if (m_failCount >= 2) {
        ++m_failCount;
        countProbe(false);
    }
}

void CNetworkDetection::lookedUpHostInfo(const QHostInfo& info) {
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        qWarning().noquote() << "CNetworkDetection Lookup failed:" << info.errorString()
                             << info.hostName();
        return;
    }
    const QString address = info.addresses().first().toString();
    networkDetectInfo& stored = CKtVoCore::instance()->m_networkDetectInfo;
    if (info.hostName().compare(m_settings.searchHost, Qt::CaseInsensitive) == 0)
        stored.searchHostAddress = address;
    else if (info.hostName().compare(m_settings.imageHost, Qt::CaseInsensitive) == 0)
        stored.imageHostAddress = address;
    qDebug().noquote() << "CNetworkDetection Found address:" << address << info.hostName()
                       << stored.searchHostAddress << stored.imageHostAddress;
}
