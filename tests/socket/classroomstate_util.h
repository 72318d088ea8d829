#pragma once

// Message trees for driving the core handlers directly: JSON text to a
// Socket.IO message, an acknowledgement list of one element, an event handler
// call with the first-argument form; and canned acknowledgements of the server.

#include "core/csocketcontrolimpl.h"
#include "core/messageconvert.h"
#include "sio_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace KtVoSocketTest {

// The message of a JSON text; the test fails on text that is not JSON.
inline sio::message::ptr msg(const std::string& json) {
    sio::message::ptr m = KtVoSocket::jsonTextToMessage(json);
    EXPECT_TRUE((m && m->get_flag() != sio::message::flag_null) || json == "null") << json;
    return m;
}

// An acknowledgement whose only argument is the JSON value.
inline sio::message::list ackOf(const std::string& json) {
    return sio::message::list(std::vector<sio::message::ptr>{msg(json)});
}

// Calls a first-argument event handler as the registration would.
inline void callEvent(CSocketControlImpl* impl, CSocketControlImpl::EventHandler handler,
                      const std::string& name, const std::string& json) {
    sio::message::list ackResp;
    (impl->*handler)(name, msg(json), false, ackResp);
}

// Makes the server answer every `event` with these acknowledgement
// arguments (a JSON array text; line breaks are dropped).
inline bool cannedAck(KtVoSioTest::NodeServer& server, const std::string& event,
                      std::string argsJson) {
    argsJson.erase(std::remove(argsJson.begin(), argsJson.end(), '\n'), argsJson.end());
    return server.command(R"({"cmd":"ack","event":")" + event + R"(","args":)" + argsJson + "}");
}

}  // namespace KtVoSocketTest
