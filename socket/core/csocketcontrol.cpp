#include "core/csocketcontrol.h"

#include "core/csocketcontrolimpl.h"
#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QDateTime>
#include <QDebug>
#include <QMetaType>

namespace {
// How long a synchronous quit waits for the reply to "normal_disconnect": a
// Socket.IO server drops an event that arrives together with the disconnect.
constexpr int kQuitReplyWaitMs = 500;
}  // namespace

CSocketControl* CSocketControl::instance() {
    static CSocketControl control;
    return &control;
}

CSocketControl::CSocketControl() : QObject(nullptr), m_syncTimer(this) {
    // The session object first: it is created on this (the main) thread, the
    // thread the handlers hand their results to, and outlives this object.
    CKtVoCore::instance();
    KtVoSocket::startSessionThread();
    m_impl = new CSocketControlImpl();
    qRegisterMetaType<SignalEventType>("SignalEventType");
    // Also queued to the classroom window.
    qRegisterMetaType<MusterRosterInfo>("MusterRosterInfo");
    m_serverTime = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    m_syncTimer.setInterval(1000);
    m_syncTimer.setTimerType(Qt::PreciseTimer);
    m_syncTimer.setSingleShot(false);
    connect(&m_syncTimer, &QTimer::timeout, this, &CSocketControl::onSyncTimeout);
    m_syncTimer.start();
}

CSocketControl::~CSocketControl() {
    m_syncTimer.stop();
    delete m_impl;
    m_impl = nullptr;
}

void CSocketControl::connectServer() {
    m_impl->connectServer();
}

bool CSocketControl::isSocketOpened() {
    return m_impl->isOpened();
}

void CSocketControl::quit(int type) {
    const QString text = socketQuitReason(type);
    qDebug() << "int CSocketControl::quit, strQuitType" << text << type;
    if (!isSocketOpened()) {
        // Nothing to tell the server, but a reconnection under way must not
        // bring back a session the classroom has left.
        m_impl->close(type);
        return;
    }
    if (socketQuitSendsReason(type)) {
        if (socketQuitClosesSynchronously(type))
            m_impl->normalDisconnectAndWait(text, kQuitReplyWaitMs);
        else
            m_impl->normalDisconnect(text);
    }
    m_impl->close(type);
}

quint64 CSocketControl::getServerTime() {
    return m_serverTime.load();
}

void CSocketControl::updateServerTime(quint64 ms) {
    if (ms != 0) m_serverTime = ms;
}

void CSocketControl::onSyncTimeout() {
    m_serverTime += 1000;
}

void CSocketControl::whiteboardDataNoCallback(const QString& event, const QString& argsJson,
                                              const QString& callbackId) {
    m_impl->whiteboardDataNoCallback(event, argsJson, callbackId);
}
