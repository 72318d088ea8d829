#include "groupreward_testutil.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>
#include <cstdio>
#include <thread>

namespace KtVoSocketTest {

std::string jsonQuote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {
// The server reads one command per line: JSON written over several lines in
// the tests becomes one line (only whitespace between tokens is affected).
std::string oneLine(std::string json) {
    for (char& c : json)
        if (c == '\n' || c == '\r') c = ' ';
    return json;
}
}  // namespace

void ChannelWireTest::SetUp() {
    SocketSessionTest::SetUp();
    connectTo();
}

void ChannelWireTest::cannedAck(const std::string& event, const std::string& argsJson,
                                int delayMs) {
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":)" + jsonQuote(event) +
                               R"(,"args":)" + oneLine(argsJson) +
                               R"(,"delayMs":)" + std::to_string(delayMs) + "}"));
}

std::vector<std::string> ChannelWireTest::rawRequests(const std::string& event,
                                                      size_t from) const {
    std::vector<std::string> out;
    const std::string marker = "[" + jsonQuote(event);
    const auto all = syncedRecords();
    for (size_t i = from; i < all.size(); ++i) {
        if (!all[i].isPacket("in", "message")) continue;
        const std::string data = all[i].str("data");
        // A Socket.IO event of "/": "2", the acknowledgement id, the array.
        if (data.size() > 1 && data[0] == '2' && data.find(marker) != std::string::npos)
            out.push_back(data);
    }
    return out;
}

std::string ChannelWireTest::rawRequest(const std::string& event, size_t from) const {
    const std::vector<std::string> all = rawRequests(event, from);
    return all.empty() ? std::string() : all.front();
}

bool ChannelWireTest::rawAck(const std::string& event, const std::string& argsJson,
                             size_t from) {
    std::string packet;
    const bool arrived =
        eventually([&] { return !(packet = rawRequest(event, from)).empty(); }, 5000ms);
    if (!arrived) return false;
    size_t end = 1;
    while (end < packet.size() && std::isdigit(static_cast<unsigned char>(packet[end]))) ++end;
    if (end == 1) return false;  // asked for no acknowledgement
    const std::string id = packet.substr(1, end - 1);
    // Engine.IO message "4", Socket.IO acknowledgement "3".
    return server.command(R"({"cmd":"raw","text":)" + jsonQuote("43" + id + oneLine(argsJson)) + "}");
}

bool ChannelWireTest::rawEmit(const std::string& packetJson) {
    return server.command(R"({"cmd":"raw","text":)" + jsonQuote("42" + oneLine(packetJson)) + "}");
}

int ChannelWireTest::next(SignalEventType code, size_t from) {
    return recorder->waitFor(code, 10000ms, from);
}

std::vector<std::string> ChannelWireTest::receivedArgs(const std::string& event,
                                                       size_t from) const {
    std::vector<std::string> out;
    for (const auto& r : serverEvents(event, from)) {
        const rapidjson::Value* args = r.get("args");
        if (!args) {
            out.emplace_back();
            continue;
        }
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        args->Accept(writer);
        out.emplace_back(buffer.GetString(), buffer.GetSize());
    }
    return out;
}

std::vector<int> ChannelWireTest::codesUntil(SignalEventType barrier, size_t from) {
    const int at = next(barrier, from);
    EXPECT_GE(at, 0) << "no " << qPrintable(signalEventName(barrier)) << "; raised "
                     << qPrintable(SignalRecorder::describe(recorder->codes(from)));
    // Nothing after the barrier belongs to the batch.
    std::vector<int> codes = recorder->codes(from);
    if (at >= 0) codes.resize(static_cast<size_t>(at) - from + 1);
    return codes;
}

ChatMessages::ChatMessages() {
    m_connection = QObject::connect(
        CSocketControl::instance(), &CSocketControl::sigChatMessageEvent,
        CSocketControl::instance(), [this](QString event, QString json) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.emplace_back(event, json);
        },
        Qt::DirectConnection);
}

ChatMessages::~ChatMessages() {
    QObject::disconnect(m_connection);
}

std::vector<std::pair<QString, QString>> ChatMessages::all() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

}  // namespace KtVoSocketTest
