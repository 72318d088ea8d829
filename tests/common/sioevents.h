#pragma once

#include <QJsonArray>

#include <string>
#include <vector>

// Reading what the scripted Socket.IO test server received.
namespace KtVoTest {

// One event packet of namespace "/" as it reached the server.
struct SioEvent {
    std::string json;  // the JSON array: event name, then the arguments
    bool ack = false;  // an acknowledgement id was sent with it

    QJsonArray array() const;
};

// Engine.IO message text of a Socket.IO event: "2", the optional
// acknowledgement id, then the array. False for any other packet.
bool parseSioEvent(const std::string& data, SioEvent& out);

// The event packets among the server's records from `from` on, in order.
template <typename Records>
std::vector<SioEvent> sioEvents(const Records& records, size_t from = 0) {
    std::vector<SioEvent> out;
    for (size_t i = from; i < records.size(); ++i) {
        if (!records[i].isPacket("in", "message")) continue;
        SioEvent event;
        if (parseSioEvent(records[i].str("data"), event)) out.push_back(event);
    }
    return out;
}

}  // namespace KtVoTest
