// Events both ways: emits with and without acknowledgement, acknowledgements
// the server asks for, binary payloads, both binding forms, connect errors
// and the server's payload limit.
#include "sio_testutil.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <random>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "sio_json.h"

using namespace KtVoSioTest;
using sio::message;

namespace {

// The attachments that to_json puts in buffers are dropped on return, so a comparison through this
// helper covers the JSON text and not the bytes of binary values.
std::string json(const message::ptr& m) {
    std::string out;
    std::vector<message::binary_ptr> buffers;
    sio::to_json(m, out, buffers);
    return out;
}

// Goes through an array message, so the text keeps the outer brackets: a list holding one object
// with b = 2 reads [{"b":2}].
std::string json(const message::list& l) { return json(l.to_array_message()); }

// The JSON text of a record's member.
std::string memberText(const Record& r, const char* key) {
    const rapidjson::Value* v = r.get(key);
    // An absent member gives an empty string, which no written JSON value can be: an empty array
    // is [] and an empty string still has its two quotes.
    if (!v) return std::string();
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    // Writing the parsed value out again drops any whitespace of the record and keeps its member
    // order, so expected texts in the tests have to be compact.
    v->Accept(w);
    return sb.GetString();
}

class SioEmit : public ServerTest {
protected:
    // Listeners go in before connect() so that the first events are recorded too. Tests bind their
    // own handlers before calling this for the same reason. The return type must stay void,
    // because ASSERT_GE leaves the function with a plain return.
    void connect() {
        recordListeners(client, ev);
        client.connect(server.url());
        ASSERT_GE(ev.waitFor("nsp_open:/"), 0) << ::testing::PrintToString(ev.names());
    }

    // The event's arguments as the server received them.
    std::string serverArgs(const std::string& name) {
        // A timeout yields a text that is not JSON, so the caller's EXPECT_EQ fails and shows the
        // reason in its output.
        Record r;
        if (!waitServerEvent(name, &r)) return "<not received>";
        return memberText(r, "args");
    }

    // Must stay declared before client: members are destroyed in reverse order, so the client goes
    // first and its destructor can still report the close to ev.
    ClientEvents ev;
    sio::client client;
};

message::ptr obj(std::initializer_list<std::pair<const char*, message::ptr>> items) {
    auto o = sio::object_message::create();
    // The cast is needed to reach insert(), and it holds because o was created as an
    // object_message just above.
    for (const auto& kv : items) static_cast<sio::object_message&>(*o).insert(kv.first, kv.second);
    return o;
}

}  // namespace

TEST_F(SioEmit, EmitWithoutAndWithAcknowledgement) {
    connect();
    // The server is told its replies before the events go out, otherwise it would have nothing
    // prepared when they arrive.
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"none","args":[]})"));
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"many","args":[1,"two",{"x":true,"y":null},[2.5]]})"));

    auto s = client.socket();
    // The keys are inserted as b, a but expected as a, b: objects are written in key order, not in
    // order of insertion.
    s->emit("plain", obj({{"b", sio::int_message::create(2)}, {"a", sio::string_message::create("x")}}));
    EXPECT_EQ(serverArgs("plain"), R"([{"a":"x","b":2}])");
    s->emit("noargs");
    EXPECT_EQ(serverArgs("noargs"), "[]");

    // A second set_value on a promise throws, so these also rely on each callback running once.
    // Taking the futures after the emits is fine, since a promise keeps a value that was set
    // earlier.
    std::promise<message::list> zero, several;
    s->emit("none", message::list("q"), [&](const message::list& args) { zero.set_value(args); });
    // A null argument list means no arguments at all: the packet is 21["many"], without a null in
    // the array.
    s->emit("many", nullptr, [&](const message::list& args) { several.set_value(args); });
    auto z = zero.get_future();
    auto m = several.get_future();
    ASSERT_EQ(z.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(m.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(z.get().size(), 0u);
    message::list got = m.get();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0]->get_flag(), message::flag_integer);
    EXPECT_EQ(got[1]->get_string(), "two");
    EXPECT_EQ(json(got), R"([1,"two",{"x":true,"y":null},[2.5]])");

    // Acknowledgement ids count per socket from 0.
    for (const char* packet : {R"(20["none","q"])", R"(21["many"])"}) {
        // The leading 2 is Socket.IO's type for an event and the next digit is the id, so 20 is an
        // event with id 0 and 21 one with id 1. The emits of "plain" and "noargs" had no callback
        // and used up no id.
        EXPECT_TRUE(server.waitFor([&](const Record& r) { return r.isPacket("in", "message") && r.str("data") == packet; },
                                   5000ms))
            << packet;
    }
}

TEST_F(SioEmit, ServerAskedAcknowledgementIsAnsweredAfterTheHandler) {
    std::atomic<bool> handlerDone{false};
    // This form hands over the first argument alone, here "hello" out of ["hello",2]. What the
    // handler pushes to ack becomes the reply once it has returned.
    client.socket()->on("ask_first", sio::socket::event_listener_aux(
        [&](const std::string& name, const message::ptr& m, bool needAck, message::list& ack) {
            EXPECT_EQ(name, "ask_first");
            EXPECT_TRUE(needAck);
            ASSERT_TRUE(m);
            ack.push(std::string("got:" + m->get_string()));
            ack.push(sio::int_message::create(7));
            // Set as the handler's last step. The test reads it after the reply has come in, so
            // true there means the handler had run through.
            handlerDone = true;
        }));
    // Leaves ack untouched. The server asked for an acknowledgement and still gets one, with an
    // empty argument list.
    client.socket()->on("ask_nothing", sio::socket::event_listener_aux(
        [](const std::string&, const message::ptr&, bool, message::list&) {}));
    client.socket()->on("ask_list", sio::socket::event_listener([](sio::event& e) {
        EXPECT_TRUE(e.need_ack());
        // This form sees the whole argument list and sets the reply in one call: for [1,2,3] the
        // size is 3 and the server receives [3].
        e.put_ack_message(message::list{sio::int_message::create(static_cast<int64_t>(e.get_messages().size()))});
    }));
    connect();

    auto reply = [&](const char* event) {
        Record r;
        // The search begins at record 0 on every call, so the event name is what tells this reply
        // from those of earlier calls.
        if (!server.waitFor([&](const Record& x) { return x.ev() == "ack_reply" && x.str("event") == event; },
                            5000ms, 0, &r))
            return std::string("<no reply>");
        return memberText(r, "args");
    };
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"ask_first","args":["hello",2],"ack":true})"));
    EXPECT_EQ(reply("ask_first"), R"(["got:hello",7])");
    EXPECT_TRUE(handlerDone);
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"ask_nothing","args":[],"ack":true})"));
    EXPECT_EQ(reply("ask_nothing"), "[]");
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"ask_list","args":[1,2,3],"ack":true})"));
    EXPECT_EQ(reply("ask_list"), "[3]");
}

TEST_F(SioEmit, BothBindingFormsAndRebinding) {
    std::promise<std::string> first, whole, empty;
    auto s = client.socket();
    s->on("multi", sio::socket::event_listener_aux(
        [&](const std::string&, const message::ptr& m, bool needAck, message::list&) {
            // None of the commands below asks for an acknowledgement, so the expected text without
            // " ack" also checks that needAck is false.
            first.set_value(json(m) + (needAck ? " ack" : ""));
        }));
    s->on("multi_list", sio::socket::event_listener([&](sio::event& e) {
        // Joins name, namespace, full list and first argument into one string, so a single
        // comparison checks that get_message() is the first element of get_messages().
        whole.set_value(e.get_name() + " " + e.get_nsp() + " " + json(e.get_messages()) + " first=" +
                        json(e.get_message()));
    }));
    s->on("bare", sio::socket::event_listener_aux(
        [&](const std::string&, const message::ptr& m, bool, message::list&) {
            // With no arguments there is no first one to pass, and m arrives null. Handlers of
            // this form have to test it before use.
            empty.set_value(m ? "message" : "empty");
        }));
    std::atomic<int> oldCalls{0}, newCalls{0};
    s->on("rebound", sio::socket::event_listener([&](sio::event&) { ++oldCalls; }));
    // Binding a name again replaces the earlier handler instead of adding a second one: oldCalls
    // must end at 0 and newCalls at 1.
    s->on("rebound", sio::socket::event_listener([&](sio::event&) { ++newCalls; }));
    std::atomic<int> removed{0};
    s->on("removed", sio::socket::event_listener([&](sio::event&) { ++removed; }));
    s->off("removed");
    connect();

    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"multi","args":[{"k":1},"two",[3]]})"));
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"multi_list","args":[{"k":1},"two",[3]]})"));
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"bare","args":[]})"));
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"removed","args":[]})"));
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"rebound","args":[]})"));
    // Nothing is bound to this name. The event has to be dropped quietly, and "last", sent further
    // down, shows that later events still get through.
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"unbound","args":[1]})"));
    auto f = first.get_future(), w = whole.get_future(), e = empty.get_future();
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(w.wait_for(5s), std::future_status::ready);
    ASSERT_EQ(e.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(f.get(), R"({"k":1})");
    EXPECT_EQ(w.get(), R"(multi_list / [{"k":1},"two",[3]] first={"k":1})");
    EXPECT_EQ(e.get(), "empty");
    // The rebound handler counts and fulfils no promise, so its call is polled for.
    EXPECT_TRUE(eventually([&] { return newCalls.load() == 1; }));

    // Handlers run in arrival order: once this one ran, the earlier ones have.
    std::promise<void> last;
    s->on("last", sio::socket::event_listener([&](sio::event&) { last.set_value(); }));
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"last","args":[]})"));
    ASSERT_EQ(last.get_future().wait_for(5s), std::future_status::ready);
    // A count of 0 proves something here because "last" was sent after both events and has already
    // been handled.
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(removed, 0);

    s->off_all();
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"rebound","args":[]})"));
    // With every handler gone nothing can signal that the event came in, so a stray call is given
    // 200 ms to show itself.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(newCalls, 1);
}

TEST_F(SioEmit, BinaryEventsAndAcknowledgementsAreReceived) {
    std::promise<message::list> evt;
    client.socket()->on("pic", sio::socket::event_listener([&](sio::event& e) { evt.set_value(e.get_messages()); }));
    connect();
    // In the harness's commands and records {"$bin": ...} stands for a buffer written in base64.
    // One is an argument by itself and one sits inside an object, so both placements of an
    // attachment are covered.
    ASSERT_TRUE(server.command(
        R"({"cmd":"emit","event":"pic","args":["name",{"$bin":"AAEC/w=="},{"nested":{"$bin":"aGVsbG8="},"n":1}]})"));
    auto f = evt.get_future();
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    message::list args = f.get();
    ASSERT_EQ(args.size(), 3u);
    ASSERT_EQ(args[1]->get_flag(), message::flag_binary);
    // The length 4 is required: the literal starts with a zero byte, and without a length the
    // string would end there and be empty.
    EXPECT_EQ(*args[1]->get_binary(), std::string("\x00\x01\x02\xff", 4));
    EXPECT_EQ(*args[2]->get_map().at("nested")->get_binary(), "hello");
    EXPECT_EQ(args[2]->get_map().at("n")->get_int(), 1);

    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"getbin","args":[{"$bin":"YmluYXJ5"},"t"]})"));
    // The acknowledgement takes the same route back with a buffer in it, so attachments are
    // checked for replies as well as for events.
    std::promise<message::list> ack;
    client.socket()->emit("getbin", nullptr, [&](const message::list& a) { ack.set_value(a); });
    auto a = ack.get_future();
    ASSERT_EQ(a.wait_for(5s), std::future_status::ready);
    message::list got = a.get();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(*got[0]->get_binary(), "binary");
    EXPECT_EQ(got[1]->get_string(), "t");

    // And our binary emits arrive as buffers.
    client.socket()->emit("upload", message::list(std::make_shared<const std::string>("\x01\x02", 2)));
    // A shared pointer to a const string is sent as a binary value, whereas a plain std::string
    // goes out as text.
    EXPECT_EQ(serverArgs("upload"), R"([{"$bin":"AQI="}])");
}

TEST_F(SioEmit, ConnectErrorReachesTheErrorListener) {
    ASSERT_TRUE(server.command(R"({"cmd":"reject","message":"not allowed"})"));
    std::promise<std::string> err;
    std::atomic<int> calls{0};
    client.socket()->on_error([&](const message::ptr& m) {
        // Further calls are counted but must not touch the promise, since setting it twice would
        // throw.
        if (++calls == 1) err.set_value(json(m));
    });
    // The fixture's connect() can't be used here: it waits for the namespace to open, which a
    // rejected client does not get to see.
    recordListeners(client, ev);
    client.connect(server.url());
    auto f = err.get_future();
    ASSERT_EQ(f.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(f.get(), R"({"data":{"reason":"test"},"message":"not allowed"})");
    EXPECT_FALSE(client.socket()->is_connected());
    EXPECT_EQ(ev.count("nsp_open"), 0u);
    client.sync_close();

    // Without an error listener nothing is called.
    client.socket()->off_error();
    ClientEvents ev2;
    client.connect(server.url());
    // Type 4 is Socket.IO's connect error, and rfind with position 0 is a starts-with test. The
    // search starts at the current record count so that the rejection of the first connection
    // doesn't match.
    ASSERT_TRUE(server.waitFor([](const Record& r) { return r.isPacket("out", "message") &&
                                                            r.str("data").rfind("4", 0) == 0; },
                               5000ms, server.recordCount()));
    // The record shows that the server sent the packet, not that the client has handled it, hence
    // the short wait before checking that calls is still 1.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(calls, 1);
}

TEST_F(SioEmit, EmitOverTheServersLimitIsRefusedAndTheConnectionStays) {
    // The fixture's server already runs with other options. It is replaced before connect()
    // because Engine.IO announces the limit in the handshake.
    server.stop();
    ServerOptions o;
    o.maxHttpBufferSize = 10000;
    startServer(o);
    LogCapture log;
    connect();
    struct Row {
        const char* what;
        message::list args;
        const char* size;  // in the error line
    } rows[] = {
        {"text", message::list(std::string(20000, 'x')), " bytes exceed the server's limit of 10000"},
        // The attachment is over the limit, not the small text frame before it.
        {"attachment", message::list(std::make_shared<const std::string>(20000, 'b')), "(20000 bytes)"},
    };
    std::atomic<int> ackCalls{0};
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        client.socket()->emit("big", rows[i].args, [&](const message::list&) { ++ackCalls; });
        // Sent after "big" on the same connection, so once it has arrived an accepted "big" would
        // have arrived too. The number in the text keeps the rounds apart.
        client.socket()->emit("small", message::list("ok" + std::to_string(i)));
        ASSERT_TRUE(server.waitFor([&](const Record& r) {
            return r.ev() == "event" && r.str("name") == "small" && memberText(r, "args") == "[\"ok" + std::to_string(i) + "\"]";
        }, 5000ms));
        auto errors = log.errors();
        // The capture is not cleared between rounds, so round i expects i + 1 lines and looks at
        // the newest, errors[i].
        ASSERT_EQ(errors.size(), i + 1) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[i].find("\"big\" refused"), std::string::npos) << errors[i];
        // A text frame also holds the event name, quotes and brackets, so its size is more than
        // 20000 and the row matches the words after the number. An attachment is the bare bytes,
        // which makes its size exact.
        EXPECT_NE(errors[i].find(rows[i].size), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find("10000"), std::string::npos) << errors[i];
    }
    EXPECT_EQ(server.countIf([](const Record& r) { return r.ev() == "event" && r.str("name") == "big"; }), 0u);
    EXPECT_EQ(ev.count("nsp_close"), 0u);
    EXPECT_EQ(ev.count("reconnect"), 0u);
    // A refused emit gets no acknowledgement, not even an empty one.
    EXPECT_EQ(ackCalls, 0);
}

namespace {

// Arrays in arrays, `levels` of them; the innermost is empty.
message::ptr nested(int levels) {
    // The empty array is level 1 and the loop wraps it levels - 1 times: nested(3) is [[[]]]. A
    // value of 1 or less gives [].
    message::ptr m = sio::array_message::create();
    for (int i = 1; i < levels; ++i) {
        auto a = sio::array_message::create();
        a->get_vector().push_back(m);
        m = a;
    }
    return m;
}

}  // namespace

// A value nested deeper than a receiver takes (the limit our own decoder
// keeps) is refused whole, as an oversize one is: one error line naming the
// event, the acknowledgement callback let go, the link kept. At the limit
// itself it goes out, and its echo comes back.
TEST_F(SioEmit, EmitsAndAcknowledgementsNestedBeyondTheLimitAreRefused) {
    LogCapture log;
    client.socket()->on("ask", sio::socket::event_listener([](sio::event& e) {
        // The server's argument picks the depth of the reply, so one handler serves both the
        // refused case and the accepted one.
        e.put_ack_message(message::list(nested(static_cast<int>(e.get_message()->get_int()))));
    }));
    connect();
    ASSERT_TRUE(server.command(R"({"cmd":"ack","event":"deep","echo":true})"));
    const int limit = sio::json_max_depth;  // the arguments sit inside the event's array

    // The callback captures a copy, so the count is above 1 for as long as the client holds the
    // callback. It is read right after emit() returns, which requires the refusal to release it
    // before returning.
    auto held = std::make_shared<int>(0);
    std::atomic<int> tooDeepAcked{0};
    client.socket()->emit("deep", message::list(nested(limit + 1)), [held, &tooDeepAcked](const message::list&) {
        ++tooDeepAcked;
    });
    EXPECT_EQ(held.use_count(), 1) << "the refused emit's callback is still held";
    std::promise<message::list> echo;
    // Together with the emit before it this pins the boundary: limit levels pass and limit + 1 are
    // refused, counted per argument, without the event's own array around it.
    client.socket()->emit("deep", message::list(nested(limit)), [&](const message::list& a) { echo.set_value(a); });
    auto f = echo.get_future();
    ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(json(f.get()), json(message::list(nested(limit))));
    // The echo can come back before the harness has read the server's record of it.
    ASSERT_TRUE(waitServerEvent("deep"));
    // Both emits used the name "deep", so a count of 1 means that the refused one did not reach
    // the server in any form.
    EXPECT_EQ(server.countIf([](const Record& r) { return r.ev() == "event" && r.str("name") == "deep"; }), 1u);
    EXPECT_EQ(tooDeepAcked, 0);
    auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("emit of \"deep\" refused"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("deeper than the limit"), std::string::npos) << errors[0];

    // The acknowledgement the server asked for, likewise: the first is never
    // sent (acknowledgements go out in order, so once the second's reply is
    // in, the first would be too).
    ASSERT_TRUE(server.command("{\"cmd\":\"emit\",\"event\":\"ask\",\"args\":[" + std::to_string(limit + 1) +
                               "],\"ack\":true}"));
    ASSERT_TRUE(server.command(R"({"cmd":"emit","event":"ask","args":[3],"ack":true})"));
    Record reply;
    // Takes the first reply of any kind. Had the refused one been sent, it would be found here and
    // its depth would not match.
    ASSERT_TRUE(server.waitFor([](const Record& r) { return r.ev() == "ack_reply"; }, 5000ms, 0, &reply));
    // Four pairs of brackets: the argument list itself and the three levels of nested(3).
    EXPECT_EQ(memberText(reply, "args"), "[[[[]]]]");
    EXPECT_EQ(server.countIf([](const Record& r) { return r.ev() == "ack_reply"; }), 1u);
    errors = log.errors();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[1].find("acknowledgement of \"ask\" refused"), std::string::npos) << errors[1];
    EXPECT_EQ(ev.count("nsp_close"), 0u);
    EXPECT_EQ(ev.count("reconnect"), 0u);
}

// What a Node server really sends: JSON.stringify writes the numbers from
// 2^63 up to 1e21 as plain integers. Every event arrives, each number as
// its exact double.
TEST_F(SioEmit, ServerNumbersArriveAsTheirExactDoubles) {
    // Includes the first values past the 64-bit integer types: 2^63 is one above the largest int64
    // and 2^64 one above the largest uint64.
    std::vector<std::vector<double>> events = {{1e19}, {1e20}, {9223372036854775808.0}, {18446744073709551616.0},
                                               {-9223372036854775809.0}};
    // A fixed seed repeats the same generator sequence on every run, so a failing number can be
    // met again.
    std::mt19937_64 rng(20261220);
    std::vector<double> random;
    while (random.size() < 1000) {
        const uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Random bits cover the whole range of exponents. Infinities and NaN have no JSON form,
        // and zero is left out because JSON.stringify writes -0 as 0, which would fail the
        // comparison of bits.
        if (std::isfinite(d) && d != 0) random.push_back(d);
    }
    // The range JavaScript writes as integers beyond 64 bits.
    std::uniform_real_distribution<double> big(9223372036854775808.0, 1e21);
    while (random.size() < 2000) random.push_back(rng() % 2 ? big(rng) : -big(rng));
    // Splits the 2000 numbers into 20 events of 100, which with the five fixed ones makes 25.
    for (size_t i = 0; i < random.size(); i += 100)
        events.emplace_back(random.begin() + static_cast<std::ptrdiff_t>(i),
                            random.begin() + static_cast<std::ptrdiff_t>(i + 100));

    LogCapture log;
    std::mutex m;
    std::condition_variable cv;
    std::map<int64_t, message::list> got;
    client.socket()->on("nums", sio::socket::event_listener([&](sio::event& e) {
        std::lock_guard<std::mutex> l(m);
        // Filed under the index sent as first argument, so the checks don't depend on arrival
        // order. The mutex is needed because the test's thread reads the map.
        got[e.get_message()->get_int()] = e.get_messages();
        cv.notify_all();
    }));
    connect();
    for (size_t i = 0; i < events.size(); ++i) {
        rapidjson::StringBuffer sb;
        rapidjson::Writer<rapidjson::StringBuffer> w(sb);
        w.StartObject();
        w.Key("cmd");
        w.String("emit");
        w.Key("event");
        w.String("nums");
        w.Key("args");
        w.StartArray();
        // The index goes first, which shifts the numbers by one: events[i][k] comes back as args[k
        // + 1], and the list is one longer than events[i].
        w.Int64(static_cast<int64_t>(i));
        for (double d : events[i]) w.Double(d);
        w.EndArray();
        w.EndObject();
        ASSERT_TRUE(server.command(sb.GetString()));
    }
    std::unique_lock<std::mutex> l(m);
    // The predicate is tested before waiting, so events that came in while commands were still
    // being sent count too. The lock is held again afterwards, which keeps the handler out of the
    // map during the checks.
    ASSERT_TRUE(cv.wait_for(l, 10s, [&] { return got.size() == events.size(); }))
        << got.size() << " of " << events.size() << " events; " << ::testing::PrintToString(log.errors());
    for (size_t i = 0; i < events.size(); ++i) {
        const message::list& args = got[static_cast<int64_t>(i)];
        ASSERT_EQ(args.size(), events[i].size() + 1) << i;
        for (size_t k = 0; k < events[i].size(); ++k) {
            const message::ptr& v = args[k + 1];
            // A whole number may be delivered under either flag; get_double() is read in both
            // cases.
            ASSERT_TRUE(v->get_flag() == message::flag_double || v->get_flag() == message::flag_integer);
            uint64_t a, b;
            const double want = events[i][k], read = v->get_double();
            // Comparing the bits allows no tolerance: a result one unit off in the last place
            // fails. The hexfloat output shows such a difference, which rounded decimals could
            // hide.
            std::memcpy(&a, &want, sizeof a);
            std::memcpy(&b, &read, sizeof b);
            EXPECT_EQ(a, b) << std::hexfloat << want << " arrived as " << read;
        }
    }
    EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
}
