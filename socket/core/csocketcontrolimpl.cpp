#include "core/csocketcontrolimpl.h"

#include "channels/canswerquestionsocket.h"
#include "channels/cclassroomexamsocket.h"
#include "channels/ccompetitiveanswersocket.h"
#include "channels/cdrillroomsocket.h"
#include "channels/crandomselectionsocket.h"
#include "channels/credpacketssocket.h"
#include "channels/cselfstudyroomsocket.h"
#include "channels/cteamclasssocket.h"
#include "channels/cvideopksocket.h"
#include "core/siologsink.h"
#include "core/socketquittype.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>

#include <chrono>
#include <condition_variable>

namespace {

constexpr int kReconnectAttempts = 5;
constexpr unsigned kFirstClientDelayMs = 5000;
constexpr unsigned kReplacedClientDelayMs = 2500;

// Set on every thread that runs a callback of one of our clients that only a
// network thread runs: those threads must never wait for their own replies.
thread_local bool t_networkThread = false;

void markNetworkThread() {
    t_networkThread = true;
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

CSocketControlImpl::CSocketControlImpl() {
    KtVoSocket::installSioLogSink();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        makeClientLocked(kFirstClientDelayMs);
    }
    m_redPacketsSocket = new CRedPacketsSocket(this);
    m_randomSelectionSocket = new CRandomSelectionSocket(this);
    m_competitiveAnswerSocket = new CCompetitiveAnswerSocket(this);
    m_answerQuestionSocket = new CAnswerQuestionSocket(this);
    m_classroomExamSocket = new CClassroomExamSocket(this);
    m_drillRoomSocket = new CDrillRoomSocket(this);
    m_selfStudyRoomSocket = new CSelfStudyRoomSocket(this);
    m_videoPKSocket = new CVideoPKSocket(this);
    m_teamClassSocket = new CTeamClassSocket(this);
}

CSocketControlImpl::~CSocketControlImpl() {
    std::shared_ptr<sio::client> client;
    sio::socket::ptr socket;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        client = std::move(m_client);
        socket = std::move(m_socket);
        ++m_generation;
    }
    if (client) {
        // Nothing may call into this object once it is gone.
        client->clear_con_listeners();
        client->clear_socket_listeners();
        if (socket) {
            socket->off_all();
            socket->off_error();
        }
        // On its own network thread a client cannot be joined: let it end by itself.
        if (onNetworkThread() && !client->canIDeleteIt()) client->forceClear();
        client.reset();
    }
    delete m_redPacketsSocket;
    m_redPacketsSocket = nullptr;
    delete m_randomSelectionSocket;
    m_randomSelectionSocket = nullptr;
    delete m_competitiveAnswerSocket;
    m_competitiveAnswerSocket = nullptr;
    delete m_answerQuestionSocket;
    m_answerQuestionSocket = nullptr;
    delete m_classroomExamSocket;
    m_classroomExamSocket = nullptr;
    delete m_drillRoomSocket;
    m_drillRoomSocket = nullptr;
    delete m_selfStudyRoomSocket;
    m_selfStudyRoomSocket = nullptr;
    delete m_videoPKSocket;
    m_videoPKSocket = nullptr;
    delete m_teamClassSocket;
    m_teamClassSocket = nullptr;
}

void CSocketControlImpl::makeClientLocked(unsigned firstReconnectDelayMs) {
    m_client = std::make_shared<sio::client>();
    m_client->set_reconnect_attempts(kReconnectAttempts);
    m_client->set_reconnect_delay(firstReconnectDelayMs);
    ++m_generation;
    bindListenersLocked(*m_client, m_generation);
    m_socket = m_client->socket(m_nsp);
    // Bound from the start: a refused first connect must reach the classroom.
    bindErrorHandler(m_socket);
}

void CSocketControlImpl::bindListenersLocked(sio::client& client, unsigned generation) {
    // Every listener is dropped once its client is no longer the current one.
    const unsigned g = generation;
    client.set_socket_open_listener([this, g](const std::string& nsp) {
        markNetworkThread();
        if (isCurrent(g)) on_namespace_open(nsp);
    });
    // Not a mark of the network thread: forceClear reports the close on the caller's thread.
    client.set_socket_close_listener([this, g](const std::string& nsp) {
        if (isCurrent(g)) on_namespace_close(nsp);
    });
    client.set_open_listener([this, g] {
        markNetworkThread();
        if (isCurrent(g)) on_open();
    });
    client.set_close_listener([this, g](const sio::client::close_reason& reason) {
        markNetworkThread();
        if (isCurrent(g)) on_close(reason);
    });
    client.set_fail_listener([this, g] {
        markNetworkThread();
        if (isCurrent(g)) on_fail();
    });
    client.set_reconnect_listener([this, g](unsigned attempt, unsigned delayMs) {
        markNetworkThread();
        if (isCurrent(g)) on_reconnect(attempt, delayMs);
    });
    client.set_handshake_listener([this, g] {
        markNetworkThread();
        if (isCurrent(g)) on_handshake();
    });
}

void CSocketControlImpl::bindErrorHandler(const sio::socket::ptr& socket) {
    if (!socket) return;
    socket->on_error([this](const sio::message::ptr& message) {
        markNetworkThread();
        on_socket_error(message);
    });
}

bool CSocketControlImpl::isCurrent(unsigned generation) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return generation == m_generation && m_client;
}

std::shared_ptr<sio::client> CSocketControlImpl::currentClient() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_client;
}

sio::socket::ptr CSocketControlImpl::socket() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_socket;
}

std::map<std::string, std::string> CSocketControlImpl::connectQuery() const {
    CKtVoCore* core = CKtVoCore::instance();
    std::map<std::string, std::string> query;
    query["lessonUID"] = std::to_string(core->m_courseInfo.lessonId);
    query["role"] = utf8(core->m_loginInfo.selfUser.role);
    query["token"] = utf8(core->m_loginInfo.accessToken);
    query["version"] = utf8(core->m_appConfig.demandVersion);
    query["ua"] = "QT_PC";
    query["bu"] = "VO";
    if (!core->m_loginInfo.deviceId.isEmpty()) query["deviceId"] = utf8(core->m_loginInfo.deviceId);
    return query;
}

void CSocketControlImpl::connectServer() {
    std::shared_ptr<sio::client> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_client && !m_client->get_sessionid().empty()) {
            old = std::move(m_client);
            m_socket.reset();
            ++m_generation;
        }
    }
    if (old) {
        const bool canDelete = old->canIDeleteIt();
        qDebug() << "connectServer:delete old io:" << QString::fromStdString(old->get_sessionid())
                 << canDelete;
        // A client whose loop still runs is cleared and let go, never waited for;
        // it is reclaimed when its loop ends.
        if (!canDelete) old->forceClear();
        old.reset();
    }

    std::shared_ptr<sio::client> client;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_client) {
            makeClientLocked(kReplacedClientDelayMs);
        } else {
            // Reused: its listeners again, in case a network-recovery quit
            // silenced its close or removed its error handler.
            bindListenersLocked(*m_client, m_generation);
            bindErrorHandler(m_socket);
        }
        client = m_client;
    }
    m_opened = false;

    CKtVoCore* core = CKtVoCore::instance();
    const QString url = core->m_appConfig.urls.socketIoUrl;
    const std::map<std::string, std::string> query = connectQuery();
    qDebug() << "SocketIO connectServer:" << KtVoCore::redactAccessToken(url)
             << core->m_courseInfo.lessonId << core->m_loginInfo.selfUser.role;
    client->connect(utf8(url), query);
}

bool CSocketControlImpl::isOpened() const {
    return m_opened.load();
}

void CSocketControlImpl::close(int type) {
    std::shared_ptr<sio::client> client;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        client = m_client;
        generation = m_generation;
    }
    if (!client) return;
    if (type == SocketQuitType::QUIT_NET_RECOVER) {
        unbindEvents();
        const unsigned g = generation;
        client->set_close_listener([this, g](const sio::client::close_reason& reason) {
            markNetworkThread();
            if (isCurrent(g)) on_close_silent(reason);
        });
    }
    if (socketQuitClosesSynchronously(type))
        client->sync_close();  // on the network thread itself it does not wait
    else
        client->close();
}

void CSocketControlImpl::normalDisconnect(const QString& reason) {
    qDebug() << "socket request: normalDisconnect-" << reason;
    emitEvent("normal_disconnect", sio::message::list(utf8(reason)),
              [this](const sio::message::list& ack) { on_common_ack(ack); });
}

bool CSocketControlImpl::normalDisconnectAndWait(const QString& reason, int timeoutMs) {
    struct Reply {
        std::mutex mutex;
        std::condition_variable cv;
        bool arrived = false;
    };
    auto reply = std::make_shared<Reply>();
    qDebug() << "socket request: normalDisconnect-" << reason;
    emitEvent("normal_disconnect", sio::message::list(utf8(reason)),
              [this, reply](const sio::message::list& ack) {
                  on_common_ack(ack);
                  {
                      std::lock_guard<std::mutex> lock(reply->mutex);
                      reply->arrived = true;
                  }
                  // After the unlock: woken under it, the caller would only block again on it.
                  reply->cv.notify_all();
              });
    if (onNetworkThread()) return false;
    std::unique_lock<std::mutex> lock(reply->mutex);
    return reply->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return reply->arrived; });
}

void CSocketControlImpl::emitEvent(const std::string& event, const sio::message::list& args,
                                   const sio::socket::ack_callback& ack) {
    sio::socket::ptr s = socket();
    if (!s) {
        qWarning() << "socket request dropped, no client:" << QString::fromStdString(event);
        return;
    }
    sio::socket::ack_callback callback;
    if (ack) {
        callback = [ack](const sio::message::list& reply) {
            markNetworkThread();
            ack(reply);
        };
    }
#pragma push_macro("emit")
#undef emit
    s->emit(event, args, callback);
#pragma pop_macro("emit")
}

void CSocketControlImpl::on_common_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    parseCommonAck("on_common_ack", ack, success, desc);
}

QStringList CSocketControlImpl::sessionIds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessionIds;
}

bool CSocketControlImpl::networkLoopRunning() const {
    std::shared_ptr<sio::client> client = currentClient();
    return client && !client->canIDeleteIt();
}

bool CSocketControlImpl::onNetworkThread() {
    return t_networkThread;
}
