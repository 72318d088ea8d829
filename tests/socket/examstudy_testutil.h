#pragma once

// Helpers of the classroom exam, fill-in-blank correction and self-study room
// channel tests: a connected session, canned replies, the requests the server
// received as key-sorted JSON, and an ordered trail of the codes and page
// messages that the server's events raised.

#include "socket_testutil.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace KtVoSocketTest {

// Codes and page messages in emission order (direct connections, on the
// emitting thread). Payloads stay with the SignalRecorder.
class CodePageTrail {
public:
    struct Item {
        bool page = false;  // a sigWhiteboardDataEvent, else a code
        int code = 0;
        QString name;  // page: the event name
        QString text;  // page: the JSON text; code: the text
        int value = 0;
        // "page <name> <text>" or "code <n> <text> <value>".
        QString describe() const;
    };

    CodePageTrail();
    ~CodePageTrail();
    CodePageTrail(const CodePageTrail&) = delete;
    CodePageTrail& operator=(const CodePageTrail&) = delete;

    std::vector<Item> items(size_t from = 0) const;
    size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Item> m_items;
    std::vector<QMetaObject::Connection> m_connections;
};

QStringList describe(const std::vector<CodePageTrail::Item>& items);

// The JSON text with every object's keys in ascending order, compact.
std::string sortedJson(const std::string& json);

class ExamStudyTest : public SocketSessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The server answers every later `event` with these arguments (a JSON array text).
    void cannedAck(const std::string& event, const std::string& argsJson);
    // Makes the server emit `event` with the arguments of a JSON array text
    // ("[]" for an event without argument).
    void emitArgs(const std::string& event, const std::string& argsJson);

    // Names of the events the server received from record `from` on.
    std::vector<std::string> receivedNames(size_t from) const;
    // The argument array of each `event` received from `from` on, key-sorted.
    std::vector<std::string> receivedArgs(const std::string& event, size_t from) const;
    // Sends a request that is always sent ("doorexam_record") and waits until
    // it has arrived: every request made before it has arrived too.
    void flushRequests(size_t from);
    // Waits until the acknowledgements of every request made so far were
    // handled (a request answered by a canned reply raises its code).
    void flushAcks();
    // Waits until the server events emitted so far were handled, then gives
    // the trail from `from` on without the closing marker.
    std::vector<CodePageTrail::Item> settle(size_t from);

    // One acknowledgement case: the server answers `event` with `reply`,
    // `call` sends the request, which raises `code` with `text` and `value`.
    using Check = std::function<void(const SignalRecorder&, int)>;
    struct AckRow {
        const char* what;
        const char* event;
        const char* reply;
        std::function<void(CSocketControl*)> call;
        SignalEventType code;
        const char* text;
        int value;
        Check check;  // null: no payload
    };
    // Runs every row. A row whose code is `nothing` must raise no code at all.
    void runAckRows(const std::vector<AckRow>& rows,
                    std::optional<SignalEventType> nothing = std::nullopt);

    std::unique_ptr<CodePageTrail> trail;

private:
    int m_marker = 0;
};

}  // namespace KtVoSocketTest
