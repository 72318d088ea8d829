#pragma once

// Helpers of the classroom interaction tests: an ordered trail of every
// CSocketControl signal those handlers emit, and a fixture with a connected
// session that can tell when the server's events so far have been handled.

#include "records/rankrecords.h"
#include "socket_testutil.h"

#include <QMetaObject>
#include <QString>

#include <mutex>
#include <vector>

namespace KtVoSocketTest {

// Every delivery of the facade's signals, in emission order (direct
// connections, so on the emitting thread). Payload ownership stays with the
// SignalRecorder; the trail keeps only what a test compares.
class SignalTrail {
public:
    struct Item {
        enum Kind { Code, Chat, Whiteboard, VideoStatus, PicChat, UserStatus, Roster };
        explicit Item(Kind k) : kind(k) {}
        Kind kind;
        int code = 0;    // Code
        QString name;    // Chat, Whiteboard: the event name
        QString text;    // Code: the text; Chat, Whiteboard: the JSON text; UserStatus
        int value = 0;   // Code: the integer
        bool flag = false;  // PicChat, UserStatus
        MusterRosterInfo roster;  // Roster
    };

    SignalTrail();
    ~SignalTrail();
    SignalTrail(const SignalTrail&) = delete;
    SignalTrail& operator=(const SignalTrail&) = delete;

    std::vector<Item> items(size_t from = 0) const;
    size_t size() const;
    // Short form of each item ("code 93", "chat praise", "video", ...).
    QStringList describe(size_t from = 0) const;

private:
    void add(Item item);

    mutable std::mutex m_mutex;
    std::vector<Item> m_items;
    std::vector<QMetaObject::Connection> m_connections;
};

class InteractionTest : public SocketSessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits until every server event emitted so far has been handled: a
    // closing "chat_message" went through. Returns the trail from `from` on,
    // without that closing relay.
    std::vector<SignalTrail::Item> settle(size_t from);
    // Emits one event and settles: the trail of that event alone.
    std::vector<SignalTrail::Item> emitAndSettle(const std::string& event,
                                                 const std::string& jsonArg);
    // Sends a request (through `send`) whose acknowledgement the server has
    // canned, waits for the server to get `event` and settles: the trail of
    // the acknowledgement alone.
    std::vector<SignalTrail::Item> requestAndSettle(const std::string& event,
                                                    const std::function<void()>& send);
    // Recorder index of the first `code` at or after `from` (-1 when none).
    int indexOf(SignalEventType code, size_t from) const;
    // Sets a canned acknowledgement for a request event.
    void cannedAck(const std::string& event, const std::string& argsJson);

    std::unique_ptr<SignalTrail> trail;

private:
    int m_settles = 0;
};

// The codes of a trail, in order.
std::vector<int> codesOf(const std::vector<SignalTrail::Item>& items);

}  // namespace KtVoSocketTest
