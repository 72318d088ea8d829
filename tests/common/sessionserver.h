#pragma once

// Only for test binaries linked with the core, the session and the scripted
// Socket.IO server.
#include "core/csocketcontrol.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QString>

#include <string>

namespace KtVoTest {

// Starts the scripted Socket.IO server a core session is to connect to: it
// acknowledges the client's leave, and the core's signalling address names it.
template <typename Server, typename Options>
bool startSessionServer(Server& server, const Options& options, std::string& error) {
    if (!server.start(options, error)) return false;
    if (!server.command(R"({"cmd":"ack","event":"normal_disconnect","args":[{"success":true}]})")) {
        error = "the server took no command";
        return false;
    }
    CKtVoCore::instance()->m_appConfig.urls.socketIoUrl = QString::fromStdString(server.url());
    return true;
}

// Starts the server and opens the session of lesson `lessonId` on it with a
// test token; false, with `error`, when it does not open in time.
template <typename Server, typename Options>
bool openSession(Server& server, const Options& options, qint64 lessonId, std::string& error) {
    if (!startSessionServer(server, options, error)) return false;
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.lessonId = lessonId;
    core->m_loginInfo.accessToken = QStringLiteral("tok");
    CSocketControl::instance()->connectServer();
    if (!waitFor([] { return CSocketControl::instance()->isSocketOpened(); }, 10000)) {
        error = "the session did not open";
        return false;
    }
    return true;
}

// Leaves the session and stops its server.
template <typename Server>
void closeSession(Server& server) {
    CSocketControl::instance()->quit(SocketQuitType::MANUAL);
    waitFor([] { return !CSocketControl::instance()->isSocketOpened(); }, 5000);
    server.stop();
}

}  // namespace KtVoTest
