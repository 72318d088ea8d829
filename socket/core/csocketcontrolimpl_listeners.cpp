// Connection listeners of the signalling session.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/sessionthread.h"

#include <QDebug>

using KtVoSocket::raiseCode;

namespace {

constexpr unsigned kOpenedReconnectDelayMs = 5000;
// Upper bound of m_sessionIds, which on_handshake keeps in order of arrival. With ids a, b, c
// stored, a fourth id d pushes out a and leaves b, c, d.
constexpr int kKeptSessionIds = 3;

}  // namespace

// The lock covers only the store of the name and is released before bindEvents and raiseCode, so
// neither runs with m_mutex held.
void CSocketControlImpl::on_namespace_open(const std::string& nsp) {
    m_opened = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nsp = nsp;
    }
    // The handlers are in place before the classroom hears of the connection.
    bindEvents();
    const QString text = QString::fromStdString(nsp);
    qDebug() << "Signal server connected,nsp:" << text;
    raiseCode(SignalEventType::SERVER_CONNECTED, text);
}

// Only the namespace that opened last counts. If "/" is stored and another namespace closes,
// m_opened stays true.
void CSocketControlImpl::on_namespace_close(const std::string& nsp) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (nsp == m_nsp) m_opened = false;
}

void CSocketControlImpl::on_open() {
    qDebug() << "Signal server opened";
    raiseCode(SignalEventType::SERVER_OPENED);
    // Only the first connection of a client retries sooner.
    if (std::shared_ptr<sio::client> client = currentClient())
        client->set_reconnect_delay(kOpenedReconnectDelayMs);
}

void CSocketControlImpl::on_close(const sio::client::close_reason& reason) {
    qDebug() << "Signal server closed";
    raiseCode(SignalEventType::SERVER_CLOSED);
}

// Counterpart of on_close for a closure the classroom should not hear about: it logs and raises no
// code.
void CSocketControlImpl::on_close_silent(const sio::client::close_reason& reason) {
    qDebug() << "Signal server closed with no notify";
}

void CSocketControlImpl::on_fail() {
    qDebug() << "Signal server failed";
    raiseCode(SignalEventType::SERVER_FAILED);
}

void CSocketControlImpl::on_reconnect(unsigned attempt, unsigned delayMs) {
    m_lastReconnectDelay = delayMs;
    qDebug() << "Signal server reconnect";
    raiseCode(SignalEventType::SERVER_RECONNECTING);
}

// A missing client or an empty id leaves the list as it was. An id that is already stored is
// appended again, since no comparison is made.
void CSocketControlImpl::on_handshake() {
    std::shared_ptr<sio::client> client = currentClient();
    if (!client) return;
    const QString sid = QString::fromStdString(client->get_sessionid());
    if (sid.isEmpty()) return;
    qDebug() << "new sid:" << sid;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessionIds.append(sid);
    while (m_sessionIds.size() > kKeptSessionIds) m_sessionIds.removeFirst();
}

void CSocketControlImpl::on_socket_error(const sio::message::ptr& message) {
    qDebug() << "Signal server error";
    raiseCode(SignalEventType::SERVER_ERROR);
}
