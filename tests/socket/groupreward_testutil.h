#pragma once

// Helpers of the team class, video PK, drill room and red packet channel
// tests: canned and hand-written acknowledgements, the JSON text of what the
// server received, and a wait for the codes that a batch of server messages
// raised.

#include "socket_testutil.h"

#include <QString>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace KtVoSocketTest {

// A JSON string literal of `text`.
std::string jsonQuote(const std::string& text);

class ChannelWireTest : public SocketSessionTest {
protected:
    void SetUp() override;

    // The server answers every later `event` with these arguments (a JSON
    // array text); `delayMs` holds the answer back.
    void cannedAck(const std::string& event, const std::string& argsJson, int delayMs = 0);
    // Answers the first `event` received from record `from` on by hand with
    // the raw argument text (a JSON array, numbers kept as written, so 64-bit
    // values arrive whole). False when no such request arrived.
    bool rawAck(const std::string& event, const std::string& argsJson, size_t from);
    // Makes the server send the raw event packet `[name, args...]`.
    bool rawEmit(const std::string& packetJson);

    // Waits for the first delivery of `code` at or after `from`; its index or -1.
    int next(SignalEventType code, size_t from);
    // The arguments of the server's records of `event` from `from` on, each
    // as compact JSON text of the argument array.
    std::vector<std::string> receivedArgs(const std::string& event, size_t from = 0) const;
    // The raw Socket.IO packet text of the first request `event` from `from` on.
    std::string rawRequest(const std::string& event, size_t from = 0) const;
    std::vector<std::string> rawRequests(const std::string& event, size_t from = 0) const;

    // Codes raised from `from` on, once the delivery of `barrier` has arrived.
    std::vector<int> codesUntil(SignalEventType barrier, size_t from);
};

// Collects sigChatMessageEvent on the raising thread.
class ChatMessages {
public:
    ChatMessages();
    ~ChatMessages();
    ChatMessages(const ChatMessages&) = delete;
    ChatMessages& operator=(const ChatMessages&) = delete;

    std::vector<std::pair<QString, QString>> all() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<QString, QString>> m_messages;
    QMetaObject::Connection m_connection;
};

}  // namespace KtVoSocketTest
