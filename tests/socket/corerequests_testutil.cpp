#include "corerequests_testutil.h"

#include <QCoreApplication>

#include "sioevents.h"

#include <atomic>

namespace KtVoSocketTest {

namespace {
const char kMarker[] = "zz_core_requests_marker";
const char kSettle[] = "zz_core_requests_settle";
}  // namespace

FacadeTrail::FacadeTrail() {
    CSocketControl* c = CSocketControl::instance();
    auto three = [this](const char* name) {
        return [this, name](const QString& a, const QString& b, const QString& d) {
            add(QStringLiteral("%1|%2|%3|%4").arg(QLatin1String(name), a, b, d));
        };
    };
    auto two = [this](const char* name) {
        return [this, name](const QString& a, const QString& b) {
            add(QStringLiteral("%1|%2|%3").arg(QLatin1String(name), a, b));
        };
    };
    auto ints = [this](const char* name) {
        return [this, name](int a, int b) {
            add(QStringLiteral("%1|%2|%3").arg(QLatin1String(name)).arg(a).arg(b));
        };
    };
    const auto direct = Qt::DirectConnection;
    m_connections = {
        QObject::connect(
            c, &CSocketControl::sigSignalResponse, c,
            [this](SignalEventType code, QString text, int value, void*) {
                // Connection codes race with the fixture's own wait for them.
                if (code >= SignalEventType::SERVER_CONNECTED &&
                    code <= SignalEventType::SERVER_ERROR)
                    return;
                add(QStringLiteral("code %1|%2|%3").arg(int(code)).arg(text).arg(value));
            },
            direct),
        QObject::connect(c, &CSocketControl::sigWhiteboardDataAck, c, three("sigWhiteboardDataAck"),
                         direct),
        QObject::connect(c, &CSocketControl::sigChatMessageAck, c, three("sigChatMessageAck"),
                         direct),
        QObject::connect(c, &CSocketControl::sigLittleBlackBoardAck, c,
                         three("sigLittleBlackBoardAck"), direct),
        QObject::connect(c, &CSocketControl::sigSetSpuListAck, c, three("sigSetSpuListAck"),
                         direct),
        QObject::connect(c, &CSocketControl::sigScreenshot, c, two("sigScreenshot"), direct),
        QObject::connect(c, &CSocketControl::sigWhiteboardDataEvent, c,
                         two("sigWhiteboardDataEvent"), direct),
        QObject::connect(c, &CSocketControl::sigUserConnectStatusEvent, c,
                         two("sigUserConnectStatusEvent"), direct),
        QObject::connect(c, &CSocketControl::sigSendOrxMessage, c, two("sigSendOrxMessage"),
                         direct),
        QObject::connect(c, &CSocketControl::sigGetSliderPangeNum, c, ints("sigGetSliderPangeNum"),
                         direct),
        QObject::connect(c, &CSocketControl::slgUpdateDraftPageNum, c,
                         ints("slgUpdateDraftPageNum"), direct),
        QObject::connect(
            c, &CSocketControl::slgUpdateCourseItem, c,
            [this](QString key) { add(QStringLiteral("slgUpdateCourseItem|") + key); }, direct),
        QObject::connect(
            c, &CSocketControl::sigStuPicChatSwitch, c,
            [this](bool on) { add(QStringLiteral("sigStuPicChatSwitch|%1").arg(on)); }, direct),
    };
}

FacadeTrail::~FacadeTrail() {
    for (const auto& connection : m_connections) QObject::disconnect(connection);
}

QStringList FacadeTrail::lines(int from) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.mid(from);
}

int FacadeTrail::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines.size();
}

void FacadeTrail::add(const QString& line) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.append(line);
}

void CoreRequestsTest::SetUp() {
    SocketSessionTest::SetUp();
    if (HasFatalFailure()) return;
    trail = std::make_unique<FacadeTrail>();
    connectTo();
    cannedAck(kSettle, "[{\"settled\":true}]");
}

void CoreRequestsTest::TearDown() {
    trail.reset();
    SocketSessionTest::TearDown();
}

std::string CoreRequestsTest::jsonQuote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::vector<WirePacket> CoreRequestsTest::sentBy(const std::function<void()>& call) {
    const size_t mark = server.recordCount();
    call();
    impl()->emitEvent(kMarker);
    std::vector<WirePacket> out;
    const std::string markerText = std::string("[\"") + kMarker + "\"]";
    bool done = false;
    const bool arrived = eventually(
        [&] {
            out.clear();
            for (const KtVoTest::SioEvent& event : KtVoTest::sioEvents(server.records(), mark)) {
                WirePacket p;
                p.json = event.json;
                p.ack = event.ack;
                if (p.json == markerText) {
                    done = true;
                    return true;
                }
                out.push_back(p);
            }
            return false;
        },
        5000ms);
    EXPECT_TRUE(arrived && done) << "the marker never reached the server";
    return out;
}

void CoreRequestsTest::cannedAck(const std::string& event, const std::string& argsJson) {
    // The server reads one command a line.
    std::string oneLine = argsJson;
    for (char& c : oneLine)
        if (c == '\n' || c == '\r') c = ' ';
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":)" + jsonQuote(event) + R"(,"args":)" +
                               oneLine + "}"));
}

void CoreRequestsTest::settle() {
    auto answered = std::make_shared<std::atomic<bool>>(false);
    impl()->emitEvent(kSettle, nullptr,
                      [answered](const sio::message::list&) { answered->store(true); });
    ASSERT_TRUE(eventually([&] { return answered->load(); }, 5000ms)) << "no settle answer";
    // What the earlier answers posted to this thread was posted before the
    // settle answer came: one more pass delivers it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace KtVoSocketTest
