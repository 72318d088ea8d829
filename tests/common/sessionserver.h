#pragma once

// Only for test binaries linked with the core and the scripted Socket.IO server.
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

}  // namespace KtVoTest
