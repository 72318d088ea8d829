// A page's calls with a callback: whiteboard data goes straight to the
// classroom connection (checked at the reference Socket.IO server on
// loopback), every other call reaches the owner as a signal.
#include "webview_testutil.h"

#include "core/csocketcontrol.h"
#include "core/socketquittype.h"
#include "forward/csocketforwardemitter.h"
#include "session/ktvocore.h"
#include "sio_harness.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

using namespace KtVoWebViewTest;

namespace {

// Where a page call must end up: Signal means it is recorded in the owner's calls; Acknowledged
// and Unacknowledged mean a direct event whose ack flag is set or clear; Forwarder means it is
// held until the forwarder is started and then arrives without an ack.
enum class Route { Signal, Acknowledged, Unacknowledged, Forwarder };

// One call and the switches in force when it is made. Signal rows are run by a test that leaves
// the switches alone, so their noCb and optimize values have no effect there.
struct Call {
    const char* label;
    const char* method;
    const char* action;
    int withoutCallback;
    bool noCb;      // ServerAppConfig::whiteboardNoCb
    bool optimize;  // ServerAppConfig::whiteboardMsgOptimize
    Route route;
};

// The method must match exactly, the action in any case. A withoutCallback of 0 gives an
// acknowledged event whatever the switches say. With a non-zero flag noCb decides first: without
// it the event is still acknowledged, even with optimize on; with it, optimize chooses between the
// forwarder and a plain event.
const Call kCalls[] = {
    {"other name", "getUserInfo", "whiteboard_data", 1, true, false, Route::Signal},
    {"method is matched with its case", "AULIN_SOCKET", "whiteboard_data", 1, true, false,
     Route::Signal},
    {"other action", "aulin_socket", "chat_message", 1, true, false, Route::Signal},
    {"no callback wanted, switches off", "aulin_socket", "whiteboard_data", 1, false, false,
     Route::Acknowledged},
    {"no callback wanted, only optimize", "aulin_socket", "whiteboard_data", 1, false, true,
     Route::Acknowledged},
    {"no callback wanted, noCb", "aulin_socket", "WHITEBOARD_DATA", 1, true, false,
     Route::Unacknowledged},
    {"no callback wanted, noCb and optimize", "aulin_socket", "Whiteboard_Data", 1, true, true,
     Route::Forwarder},
    {"callback wanted, switches off", "aulin_socket", "whiteboard_data", 0, false, false,
     Route::Acknowledged},
    {"callback wanted, noCb", "aulin_socket", "WhiteBoard_DATA", 0, true, false,
     Route::Acknowledged},
    {"callback wanted, only optimize", "aulin_socket", "whiteboard_data", 0, false, true,
     Route::Acknowledged},
    {"callback wanted, both switches", "aulin_socket", "whiteboard_data", 0, true, true,
     Route::Acknowledged},
    {"any non-zero flag", "aulin_socket", "whiteboard_data", -1, true, true, Route::Forwarder},
};

class WebViewPageCalls : public WebViewTest {
protected:
    // The server has to be running before its URL is copied into the core, and its replies are set
    // up before any test connects. The values written to the core belong to a singleton, so they
    // outlive the fixture.
    void SetUp() override {
        WebViewTest::SetUp();
        std::string error;
        ASSERT_TRUE(server.start(KtVoSioTest::ServerOptions(), error)) << error;
        ASSERT_TRUE(server.command(
            R"({"cmd":"ack","event":"normal_disconnect","args":[{"success":true}]})"));
        ASSERT_TRUE(server.command(
            R"({"cmd":"ack","event":"whiteboard_data","args":[{"success":true,"data":{}}]})"));
        CKtVoCore* core = CKtVoCore::instance();
        core->m_appConfig.urls.socketIoUrl = QString::fromStdString(server.url());
        core->m_courseInfo.lessonId = 4242;
        core->m_loginInfo.selfUser.role = QStringLiteral("TEACHER");
        core->m_loginInfo.accessToken = QStringLiteral("tok");
        core->m_appConfig.demandVersion = QStringLiteral("2.3.0");
        core->m_loginInfo.deviceId = QStringLiteral("dev-1");
    }
    // Stops from the sender down: first the forwarder, whose events travel over the connection,
    // then the connection while the server is still up, and the server last. GoogleTest also runs
    // this when an assertion in SetUp has failed.
    void TearDown() override {
        CSocketForwardEmitter::instance()->stop();
        CSocketControl::instance()->quit(SocketQuitType::MANUAL);
        server.stop();
        WebViewTest::TearDown();
    }

    // The whiteboard events the server received from record `from` on, by
    // any spelling of their name (a wrong one is a failure, not another event).
    std::vector<KtVoSioTest::Record> boardEvents(size_t from = 0) const {
        std::vector<KtVoSioTest::Record> found;
        // A single copy is walked, so a record that arrives meanwhile is left for the next call
        // and cannot change the size under the loop.
        const auto records = server.records();
        for (size_t i = from; i < records.size(); ++i) {
            const QString name = QString::fromStdString(records[i].str("name"));
            if (records[i].ev() == "event" &&
                name.compare(QLatin1String("whiteboard_data"), Qt::CaseInsensitive) == 0)
                found.push_back(records[i]);
        }
        return found;
    }
    // Writes the arguments as compact JSON without spaces. Expected payloads are compared as text,
    // so they must be spelled the same way, as in [{"row":4}].
    static std::string argsOf(const KtVoSioTest::Record& r) {
        const rapidjson::Value* args = r.get("args");
        if (!args) return "(no arguments)";
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        args->Accept(writer);
        return text.GetString();
    }

    KtVoSioTest::NodeServer server;
};

TEST_F(WebViewPageCalls, OtherCallsReachTheOwnerUnchanged) {
    Probe& p = open(QString());
    CKtVoWebViewTestAccess a = p.access();
    QStringList want;
    for (const Call& c : kCalls) {
        // The whiteboard rows are left out here; the next test takes exactly those.
        if (c.route != Route::Signal) continue;
        SCOPED_TRACE(c.label);
        a.pageCall(c.method, c.action, R"({"k":1})", QString(), c.withoutCallback);
        // The same form in which the probe records a call. The empty id leaves two bars side by
        // side, as in getUserInfo|whiteboard_data|{"k":1}||1.
        want << QStringList{c.method, c.action, R"({"k":1})", "",
                            QString::number(c.withoutCallback)}
                    .join('|');
    }
    // Comparing the whole list also checks the order and that no call is reported twice. There is
    // no wait, so the signals must have been delivered by the time pageCall returns.
    EXPECT_EQ(p.calls, want);
}

TEST_F(WebViewPageCalls, WhiteboardDataGoesToTheClassroomConnection) {
    CSocketControl* control = CSocketControl::instance();
    control->connectServer();
    // Rows are sent only on an open connection, so that a missing event points to the routing and
    // not to a connection still being set up.
    ASSERT_TRUE(waitFor([control] { return control->isSocketOpened(); }, 10000));
    CSocketForwardEmitter* forwarder = CSocketForwardEmitter::instance();
    forwarder->stop();

    Probe& p = open(QString());
    CKtVoWebViewTestAccess a = p.access();
    // A reference to the live configuration: each row's values must be written before its
    // pageCall, and the next row overwrites them.
    ServerAppConfig& switches = CKtVoCore::instance()->m_appConfig.serverConfig;
    // Events recorded while connecting lie before this mark and are not counted.
    const size_t mark = server.recordCount();
    std::vector<std::string> direct;  // arguments, in the order sent
    std::vector<bool> acknowledged;
    std::vector<std::string> forwarded;  // held while the forwarder is stopped
    int row = 0;
    for (const Call& c : kCalls) {
        // Counted before the skip, so the number is the position in the table. The first three
        // rows are signals, which makes the first payload [{"row":4}].
        ++row;
        if (c.route == Route::Signal) continue;
        SCOPED_TRACE(c.label);
        switches.whiteboardNoCb = c.noCb;
        switches.whiteboardMsgOptimize = c.optimize;
        // The row number makes each payload unique, so a lost, repeated or swapped event shows up
        // in the comparison.
        const std::string args = "[{\"row\":" + std::to_string(row) + "}]";
        a.pageCall(c.method, c.action, QString::fromStdString(args), "id-" + QString::number(row),
                   c.withoutCallback);
        if (c.route == Route::Forwarder) {
            forwarded.push_back(args);
        } else {
            direct.push_back(args);
            acknowledged.push_back(c.route == Route::Acknowledged);
        }
    }
    EXPECT_TRUE(p.calls.isEmpty()) << "whiteboard data is no business of the owner";

    // A last direct call: once it is in, every direct one before it is too,
    // and a forwarded row sent directly would be among them.
    switches.whiteboardNoCb = false;
    // The last table row leaves optimize on, so this call repeats the case of flag 1 with only
    // optimize set, which is sent directly and acknowledged.
    a.pageCall("aulin_socket", "whiteboard_data", R"(["last"])", "id-last", 1);
    direct.push_back(R"(["last"])");
    acknowledged.push_back(true);
    // Seven table rows go directly, and the last call makes eight.
    ASSERT_TRUE(waitFor([&] { return boardEvents(mark).size() == direct.size(); }, 10000));
    auto events = boardEvents(mark);
    for (size_t i = 0; i < direct.size(); ++i) {
        SCOPED_TRACE(events[i].line);
        EXPECT_EQ(events[i].str("name"), "whiteboard_data");
        EXPECT_EQ(argsOf(events[i]), direct[i]);
        EXPECT_EQ(events[i].flag("ack"), acknowledged[i]);
    }

    // Starting the forwarder releases the two held rows, 7 and 12, for ten events in all.
    forwarder->start();
    const size_t total = direct.size() + forwarded.size();
    ASSERT_TRUE(waitFor([&] { return boardEvents(mark).size() == total; }, 10000));
    events = boardEvents(mark);
    for (size_t i = 0; i < forwarded.size(); ++i) {
        // The held events must follow the eight direct ones, at indexes 8 and 9, in the order in
        // which the page made the calls.
        const auto& e = events[direct.size() + i];
        SCOPED_TRACE(e.line);
        EXPECT_EQ(e.str("name"), "whiteboard_data");
        EXPECT_EQ(argsOf(e), forwarded[i]);
        EXPECT_FALSE(e.flag("ack"));
    }
}

}  // namespace
