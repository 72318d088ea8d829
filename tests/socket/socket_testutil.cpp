#include "socket_testutil.h"

#include "session/ktvocore.h"
#include "sessionpump.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>
#include <thread>

namespace KtVoSocketTest {

namespace {

struct LogSink {
    std::mutex mutex;
    QStringList lines;
    bool active = false;
    bool echo = false;
};

// Never freed: network threads may log while the process ends.
LogSink& sink() {
    static LogSink* s = new LogSink;
    return *s;
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    LogSink& s = sink();
    bool echo = false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.active) s.lines.append(msg);
        echo = s.echo;
    }
    if (echo) std::fprintf(stderr, "%s\n", qPrintable(msg));
}

}  // namespace

LogCapture::LogCapture() {
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lines.clear();
    s.active = true;
    s.echo = qEnvironmentVariableIntValue("KTVO_TEST_LOG") == 1;
    qInstallMessageHandler(handler);
}

LogCapture::~LogCapture() {
    LogSink& s = sink();
    // The handler stays installed (network threads may still log); it only stops recording.
    std::lock_guard<std::mutex> lock(s.mutex);
    s.active = false;
    s.lines.clear();
}

// A list of its own: a shared copy that the test detaches while a network
// thread appends to the original would race inside the list's sharing.
QStringList LogCapture::lines() const {
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    QStringList copy;
    copy.reserve(s.lines.size());
    for (const QString& l : qAsConst(s.lines)) copy.append(l);
    return copy;
}

int LogCapture::count(const QString& part) const {
    LogSink& s = sink();
    std::lock_guard<std::mutex> lock(s.mutex);
    int n = 0;
    for (const QString& l : qAsConst(s.lines))
        if (l.contains(part)) ++n;
    return n;
}

bool LogCapture::waitFor(const QString& part, int n, std::chrono::milliseconds timeout) const {
    // Some lines are written where the session hands its results over.
    return pumpUntil([&] { return count(part) >= n; }, timeout);
}

void applyLesson(const LessonSetup& lesson) {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.urls.socketIoUrl = lesson.url;
    core->m_courseInfo.lessonId = lesson.lessonId;
    core->m_loginInfo.selfUser.role = lesson.role;
    core->m_loginInfo.accessToken = lesson.token;
    core->m_appConfig.demandVersion = lesson.version;
    core->m_loginInfo.deviceId = lesson.deviceId;
}

bool eventually(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
    return pumpUntil(cond, timeout);
}

KtVoSioTest::NodeServer& SocketSessionTest::suiteServer() {
    static KtVoSioTest::NodeServer shared;
    return shared;
}

void SocketSessionTest::TearDownTestSuite() {
    suiteServer().stop();
}

void SocketSessionTest::SetUp() {
    log = std::make_unique<LogCapture>();
    std::string error;
    ASSERT_TRUE(server.startOrReset(serverOptions, error)) << error;
    // Quits return at once instead of waiting for a reply.
    ASSERT_TRUE(
        server.command(R"({"cmd":"ack","event":"normal_disconnect","args":[{"success":true}]})"));
    lesson.url = QString::fromStdString(server.url());
    applyLesson(lesson);
    CSocketControl::instance();
    recorder = std::make_unique<SignalRecorder>();
}

void SocketSessionTest::TearDown() {
    // Leaves the process's session closed for the next test, and its last
    // codes delivered here rather than in the next test.
    control()->quit(SocketQuitType::MANUAL);
    pumpUntil([&] { return !impl()->networkLoopRunning(); }, 5000ms);
    QCoreApplication::processEvents();
    if (recorder) {
        EXPECT_TRUE(recorder->problems().isEmpty()) << qPrintable(recorder->problems().join('\n'));
        recorder.reset();
    }
    log.reset();
}

void SocketSessionTest::connectTo(const QString& url) {
    if (!url.isEmpty()) {
        lesson.url = url;
        applyLesson(lesson);
    }
    const size_t mark = recorder->size();
    control()->connectServer();
    ASSERT_GE(recorder->waitFor(SignalEventType::SERVER_CONNECTED, 10000ms, mark), 0)
        << qPrintable(SignalRecorder::describe(recorder->codes(mark)));
    ASSERT_TRUE(control()->isSocketOpened());
}

std::vector<KtVoSioTest::Record> SocketSessionTest::syncedRecords() const {
    // The server writes its record before it answers; a no-op command's
    // round trip makes sure our reader has taken every earlier line.
    server.command(R"({"cmd":"ack","event":"","remove":true})");
    return server.records();
}

std::vector<KtVoSioTest::Record> SocketSessionTest::recordsOf(const std::string& ev,
                                                              size_t from) const {
    std::vector<KtVoSioTest::Record> out;
    const auto all = syncedRecords();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].ev() == ev) out.push_back(all[i]);
    return out;
}

std::vector<KtVoSioTest::Record> SocketSessionTest::serverEvents(const std::string& name,
                                                                 size_t from) const {
    std::vector<KtVoSioTest::Record> out;
    for (const auto& r : recordsOf("event", from))
        if (r.str("name") == name) out.push_back(r);
    return out;
}

bool SocketSessionTest::waitServerEvent(const std::string& name, size_t from,
                                        std::chrono::milliseconds timeout) {
    return server.waitFor(
        [&](const KtVoSioTest::Record& r) { return r.ev() == "event" && r.str("name") == name; },
        timeout, from);
}

bool SocketSessionTest::serverEmit(const std::string& event, const std::string& jsonArg) {
    return server.command(R"({"cmd":"emit","event":")" + event + R"(","args":[)" + jsonArg + "]}");
}

}  // namespace KtVoSocketTest
