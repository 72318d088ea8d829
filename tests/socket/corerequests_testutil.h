#pragma once

// Helpers of the core request tests: the Socket.IO event packets that reach
// the server, exactly as sent, and canned acknowledgements.

#include "socket_testutil.h"

#include <QMetaObject>
#include <QStringList>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace KtVoSocketTest {

// Every text signal of the facade that the core handlers emit, and every code
// but the connection codes,
// as one line each in emission order ("code 63 |nope|-1", "sigChatMessageAck
// |ev|{...}|cb"). Direct connections: recorded on the emitting thread.
class FacadeTrail {
public:
    FacadeTrail();
    ~FacadeTrail();
    FacadeTrail(const FacadeTrail&) = delete;
    FacadeTrail& operator=(const FacadeTrail&) = delete;

    QStringList lines(int from = 0) const;
    int size() const;

private:
    void add(const QString& line);

    mutable std::mutex m_mutex;
    QStringList m_lines;
    std::vector<QMetaObject::Connection> m_connections;
};

// One Socket.IO event packet of namespace "/" as the server received it.
struct WirePacket {
    std::string json;  // the JSON array: event name, then the arguments
    bool ack = false;  // an acknowledgement id was sent with it
};

class CoreRequestsTest : public SocketSessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The event packets that `call` sent: a marker event follows the call on
    // the same socket, so every packet before it belongs to the call.
    std::vector<WirePacket> sentBy(const std::function<void()>& call);
    // The server answers every later `event` with these arguments (a JSON array).
    void cannedAck(const std::string& event, const std::string& argsJson);
    // Waits until the replies to the requests sent so far are handled: the
    // server answers canned requests in order, so once a marker request sent
    // last has its answer, the earlier answers went through their handlers.
    void settle();

    static std::string jsonQuote(const std::string& text);

    std::unique_ptr<FacadeTrail> trail;
};

}  // namespace KtVoSocketTest
