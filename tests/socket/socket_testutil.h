#pragma once

// Shared helpers of the signalling library's tests: the reference Socket.IO
// server (tests/sio/harness), a capture of every log line, the lesson in
// CKtVoCore that the connection query is built from, and a fixture with a
// connected facade and a SignalRecorder.

#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "sessionpump.h"
#include "signalrecorder.h"
#include "sio_harness.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <ostream>

using namespace std::chrono_literals;

// Readable Qt texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

// Reaches the facade's session.
class CSocketControlTestAccess {
public:
    static CSocketControlImpl* impl() { return CSocketControl::instance()->m_impl; }
    static QTimer& clockTimer() { return CSocketControl::instance()->m_syncTimer; }
};

namespace KtVoSocketTest {

// Every Qt log line of the process while alive (the Socket.IO client's lines
// come through Qt too). Set KTVO_TEST_LOG=1 to also print them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    int count(const QString& part) const;
    bool contains(const QString& part) const { return count(part) > 0; }
    // Waits until `part` occurs at least `n` times.
    bool waitFor(const QString& part, int n = 1, std::chrono::milliseconds timeout = 5000ms) const;
};

// The lesson the connection query is built from.
struct LessonSetup {
    QString url;
    int lessonId = 4242;
    QString role = QStringLiteral("TEACHER");
    QString token = QStringLiteral("tok-Secret+/=&x");
    QString version = QStringLiteral("2.3.0");
    QString deviceId = QStringLiteral("dev-1");
};
void applyLesson(const LessonSetup& lesson);

// Polls a condition with a bound.
bool eventually(const std::function<bool()>& cond, std::chrono::milliseconds timeout = 5000ms);

class SocketSessionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void TearDownTestSuite();

    CSocketControl* control() const { return CSocketControl::instance(); }
    CSocketControlImpl* impl() const { return CSocketControlTestAccess::impl(); }

    // Connects the facade to `url` (the server unless told otherwise) and
    // waits for SignalEventType::SERVER_CONNECTED.
    void connectTo(const QString& url = QString());
    // Skips a test that needs the session as the process made it.
    bool sessionIsFresh() const { return impl()->sessionIds().isEmpty(); }

    // Server records of one kind from index `from` on.
    // The server's records once every line it wrote so far has been read.
    std::vector<KtVoSioTest::Record> syncedRecords() const;
    std::vector<KtVoSioTest::Record> recordsOf(const std::string& ev, size_t from = 0) const;
    // Socket.IO events the server received, from record `from` on.
    std::vector<KtVoSioTest::Record> serverEvents(const std::string& name, size_t from = 0) const;
    bool waitServerEvent(const std::string& name, size_t from = 0,
                         std::chrono::milliseconds timeout = 5000ms);
    // Makes the server emit `event` with one JSON argument.
    bool serverEmit(const std::string& event, const std::string& jsonArg);

    // One server serves a suite's cases, reset between them (a Node start is
    // a fifth of a second); reading its records syncs with it first.
    static KtVoSioTest::NodeServer& suiteServer();
    KtVoSioTest::NodeServer& server = suiteServer();
    KtVoSioTest::ServerOptions serverOptions;  // set before SetUp
    LessonSetup lesson;
    std::unique_ptr<SignalRecorder> recorder;
    std::unique_ptr<LogCapture> log;
};

}  // namespace KtVoSocketTest
