#include "featurechannel_testutil.h"

#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "ktvotest.h"

#include <atomic>
#include <cctype>

namespace KtVoSocketTest {

namespace {
const char kFeatureMarker[] = "zz_feature_channel_marker";
const char kFeatureSettle[] = "zz_feature_channel_settle";

// The ceiling of a wait for what comes eventually: it ends once it is there.
std::chrono::milliseconds eventualMs() {
    return std::chrono::milliseconds(KtVoTest::scaledMs(30000));
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

sio::message::ptr json(const std::string& text) {
    return KtVoSocket::jsonTextToMessage(text);
}

sio::message::list ackArgs(const std::string& arrayText) {
    return sio::message::list(
        std::vector<sio::message::ptr>(KtVoSocket::elements(json(arrayText))));
}

void FeatureChannelTest::SetUp() {
    SocketSessionTest::SetUp();
    if (HasFatalFailure()) return;
    connectTo();
    if (HasFatalFailure()) return;
    // The tests count from here: a fresh recorder without the connection's codes.
    EXPECT_TRUE(recorder->problems().isEmpty()) << qPrintable(recorder->problems().join('\n'));
    recorder = std::make_unique<SignalRecorder>();
    cannedAck(kFeatureSettle, R"([{"settled":true}])");
}

std::vector<SentPacket> FeatureChannelTest::sentBy(const std::function<void()>& call) {
    const size_t mark = server.recordCount();
    call();
    impl()->emitEvent(kFeatureMarker);
    const std::string markerText = std::string("[\"") + kFeatureMarker + "\"]";
    std::vector<SentPacket> out;
    bool done = false;
    eventually(
        [&] {
            out.clear();
            const auto all = server.records();
            for (size_t i = mark; i < all.size(); ++i) {
                if (!all[i].isPacket("in", "message")) continue;
                const std::string data = all[i].str("data");
                if (data.size() < 2 || data[0] != '2') continue;  // an event of "/"
                size_t start = 1;
                while (start < data.size() && std::isdigit(static_cast<unsigned char>(data[start])))
                    ++start;
                SentPacket p{data.substr(start), start > 1};
                if (p.json == markerText) {
                    done = true;
                    return true;
                }
                out.push_back(p);
            }
            return false;
        },
        eventualMs());
    EXPECT_TRUE(done) << "the marker never reached the server";
    return out;
}

void FeatureChannelTest::cannedAck(const std::string& event, const std::string& argsJson,
                                   int delayMs) {
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":)" + quoted(event) + R"(,"args":)" +
                                   argsJson + R"(,"delayMs":)" + std::to_string(delayMs) + "}",
                               eventualMs()));
}

void FeatureChannelTest::settleAcks() {
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // The handlers of the earlier replies ran before this one on the network
    // thread and handed their work to the session thread: the answer is
    // counted behind that work, once it has run.
    impl()->emitEvent(kFeatureSettle, nullptr, [answered](const sio::message::list&) {
        KtVoSocket::inSession([answered] { answered->store(true); });
    });
    ASSERT_TRUE(eventually([&] { return answered->load(); }, eventualMs())) << "no settle answer";
}

void FeatureChannelTest::rawEvent(const std::string& packetJson) {
    ASSERT_TRUE(
        server.command(R"({"cmd":"raw","text":)" + quoted("42" + packetJson) + "}", eventualMs()));
}

bool FeatureChannelTest::rawAck(const std::string& event, const std::string& argsJson,
                                size_t from) {
    const std::string head = "[" + quoted(event);
    std::string id;
    const bool arrived = eventually(
        [&] {
            const auto all = server.records();
            for (size_t i = from; i < all.size(); ++i) {
                if (!all[i].isPacket("in", "message")) continue;
                const std::string data = all[i].str("data");
                size_t end = 1;
                while (end < data.size() && std::isdigit(static_cast<unsigned char>(data[end])))
                    ++end;
                if (data.empty() || data[0] != '2' || end == 1) continue;
                if (data.compare(end, head.size(), head) != 0) continue;
                id = data.substr(1, end - 1);
                return true;
            }
            return false;
        },
        eventualMs());
    if (!arrived) return false;
    // Engine.IO message "4", Socket.IO acknowledgement "3".
    return server.command(R"({"cmd":"raw","text":)" + quoted("43" + id + argsJson) + "}",
                          eventualMs());
}

std::vector<int> FeatureChannelTest::codesSince(size_t from) {
    // Events are handled in arrival order: once the barrier's code is in, so is
    // everything the earlier events raised.
    const QString tag = QStringLiteral("zz-barrier-%1").arg(++m_barriers);
    rawEvent(R"(["selector_close",{"desc":")" + tag.toStdString() + R"("}])");
    int at = -1;
    const bool arrived = eventually(
        [&] {
            const auto all = recorder->entries();
            for (size_t i = from; i < all.size(); ++i)
                if (all[i].code == SignalEventType::SELECTOR_CLOSE && all[i].text == tag) {
                    at = static_cast<int>(i);
                    return true;
                }
            return false;
        },
        eventualMs());
    EXPECT_TRUE(arrived) << "the barrier event was not handled";
    std::vector<int> codes = recorder->codes(from);
    if (at >= 0) codes.resize(static_cast<size_t>(at) - from);
    return codes;
}

int FeatureChannelTest::indexOf(SignalEventType code, size_t from) {
    return recorder->waitFor(code, eventualMs(), from);
}

SignalRecorder::Entry FeatureChannelTest::expectCode(SignalEventType code, size_t from) {
    const int at = indexOf(code, from);
    EXPECT_GE(at, 0) << "no " << qPrintable(signalEventName(code)) << "; got "
                     << qPrintable(SignalRecorder::describe(recorder->codes(from)));
    if (at < 0) return SignalRecorder::Entry{SignalEventType::ACK_ERROR, {}, 0, nullptr, {}};
    return recorder->entries()[static_cast<size_t>(at)];
}

}  // namespace KtVoSocketTest
