#pragma once

// Helpers of the channel-frame, random selection, quiz and competitive answer
// tests: a connected session, the event packets exactly as the server got
// them, canned acknowledgements, raw server events and waits that make sure
// earlier replies and events have been handled.

#include "socket_testutil.h"

#include <functional>
#include <string>
#include <vector>

namespace KtVoSocketTest {

// One Socket.IO event packet of "/" as the server received it.
struct SentPacket {
    std::string json;  // the array: event name, then the arguments
    bool ack = false;  // sent with an acknowledgement id
};

// The message of a JSON text (through the library's conversion).
sio::message::ptr json(const std::string& text);
// An acknowledgement's argument list from a JSON array text.
sio::message::list ackArgs(const std::string& arrayText);

class FeatureChannelTest : public SocketSessionTest {
protected:
    void SetUp() override;

    // The event packets `call` sent (a marker request follows it).
    std::vector<SentPacket> sentBy(const std::function<void()>& call);
    // Every later request `event` is answered with these arguments (JSON array).
    void cannedAck(const std::string& event, const std::string& argsJson, int delayMs = 0);
    // Waits until the replies to the requests sent so far were handled.
    void settleAcks();
    // The server sends the packet [name, args...] as written.
    void rawEvent(const std::string& packetJson);
    // Answers by hand the first request `event` that the server received from
    // record `from` on (arguments as a JSON array text). False when none came.
    bool rawAck(const std::string& event, const std::string& argsJson, size_t from);
    // The codes raised from `from` on by everything sent so far: a barrier
    // event follows, and what came before it has been handled once it is in.
    std::vector<int> codesSince(size_t from);

    // The entry of the first `code` at or after `from` (a test failure when none comes).
    SignalRecorder::Entry expectCode(SignalEventType code, size_t from);
    int indexOf(SignalEventType code, size_t from);

private:
    int m_barriers = 0;
};

}  // namespace KtVoSocketTest
