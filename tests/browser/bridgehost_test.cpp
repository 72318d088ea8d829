// The host end of the bridge without a browser: entry codec, page messages,
// frames, the pairing of answers, and which pages may use the bridge.
#include "bridgehost.h"
#include "browser.h"
#include "qcefevent.h"

#include "logcapture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <cmath>
#include <limits>

using cef::Internal::BridgeHost;

namespace {

// The brackets make any single value parseable, because the parser takes just an array or object
// at the top level. Text that does not parse gives an empty array, and at(0) of that is an
// undefined value, not an error.
QJsonValue json(const char* text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// For text that is an array already. Malformed text becomes an empty array, so a typing slip in a
// literal looks like a message with no entries.
QJsonArray jsonArray(const char* text) { return QJsonDocument::fromJson(text).array(); }

// The reverse of json(): the value is written inside a one-element array and the outer brackets
// are cut off, so ["s"] gives "s". Objects are written with sorted keys, which is why the expected
// strings have "type" before "value".
QString compact(const QJsonValue& value) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Plays the browser's side of the host. Each hook leaves one text line in calls, so a test can
// compare order and content at once.
struct FakeSink : BridgeHost::Sink {
    bool allowed = true;
    // Counts the permission questions, which lets a test show that the host no longer consults its
    // sink.
    int asked = 0;
    QStringList calls;
    // Holds the decoded values, since the text lines lose their types. Only plain calls add to it,
    // so its indexes do not follow those of calls.
    QList<QVariantList> arguments;
    // Runs inside a hook, after the call was recorded, so that a test can re-enter the host from
    // there. Empty unless a test sets it.
    std::function<void()> duringCall;

    bool bridgeAllowed() override {
        ++asked;
        return allowed;
    }
    void bridgeInvoke(int frameId, const QString& method, const QVariantList& args) override {
        // An empty method leaves a trailing space: frame 7 without a method gives "invoke 7 ".
        calls << QString("invoke %1 %2").arg(frameId).arg(method);
        arguments << args;
        if (duringCall) duringCall();
    }
    void bridgeInvokeWithCallback(int frameId, int callId, const QString& name, const QString& method,
                                  const QString& param, int withoutCallback) override {
        // The three strings are filled in by one arg() call, so a percent sequence in the name
        // cannot swallow the method or the param.
        calls << QString("callback %1 %2 %3 %4 %5 %6")
                     .arg(frameId).arg(callId).arg(name, method, param).arg(withoutCallback);
        if (duringCall) duringCall();
    }
};

// What the host sent to the page, one line per message.
QStringList sent(const QSignalSpy& spy) {
    // Each spy record holds the signal's arguments: frame id, message name, entries. The entries
    // keep their own brackets, because compact() strips just the pair it added.
    QStringList lines;
    for (const QList<QVariant>& args : spy) {
        lines << QString("%1 %2 %3").arg(args.at(0).toInt()).arg(args.at(1).toString(),
                                                                  compact(args.at(2).toJsonArray()));
    }
    return lines;
}

TEST(BridgeEntryCodec, EncodesHostValuesWithTheirTypes) {
    struct Row {
        QVariant value;
        const char* entry;
    };
    // The tag carries what JSON cannot: 2.0 is written as 2 and only "double" tells it from an
    // int. NaN and the infinities have no JSON number and travel as strings. A null QString stays
    // a string, while a list has no entry form and becomes null. The smallest int is spelled as a
    // subtraction because 2147483648 does not fit an int.
    const Row rows[] = {
        {true, R"({"type":"bool","value":true})"},
        {0, R"({"type":"int","value":0})"},
        {-2147483647 - 1, R"({"type":"int","value":-2147483648})"},
        {2.5, R"({"type":"double","value":2.5})"},
        {2.0, R"({"type":"double","value":2})"},
        {std::numeric_limits<double>::quiet_NaN(), R"({"type":"double","value":"NaN"})"},
        {-std::numeric_limits<double>::infinity(), R"({"type":"double","value":"-Infinity"})"},
        {QString("s"), R"({"type":"string","value":"s"})"},
        {QString(), R"({"type":"string","value":""})"},
        {QVariant(), R"({"type":"null","value":null})"},
        {QVariantList{1}, R"({"type":"null","value":null})"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(compact(cef::Internal::encodeEntry(row.value)), row.entry) << row.entry;
    }
    // The pairs form an array, not a JSON object, so their order survives: "name" stays ahead of
    // "data", which sorted keys would reverse.
    EXPECT_EQ(compact(cef::Internal::encodeDictionary({{"name", "ev"}, {"data", "{\"a\":1}"}})),
              R"({"type":"dictionary","value":[["name",{"type":"string","value":"ev"}],)"
              R"(["data",{"type":"string","value":"{\"a\":1}"}]]})");
}

TEST(BridgeEntryCodec, DecodesPageEntriesAndRefusesMalformedOnes) {
    struct Row {
        const char* entry;
        bool valid;
        // Checked apart from the value, because QVariant comparison may convert between numeric
        // types and would let an int 2 pass for a double 2.0.
        int type;  // QMetaType of the value, UnknownType for null
        QVariant value;
    };
    // An int must be whole and in range, so 2147483647 passes while 2147483648 and 2.5 do not.
    // Nothing is converted: "2" is no int and 1 is no bool. Tags and the special double names are
    // case-sensitive. A null entry needs no value, and a dictionary is refused in this direction.
    const Row rows[] = {
        {R"({"type":"bool","value":false})", true, QMetaType::Bool, false},
        {R"({"type":"int","value":2})", true, QMetaType::Int, 2},
        {R"({"type":"int","value":2147483647})", true, QMetaType::Int, 2147483647},
        {R"({"type":"int","value":-2147483648})", true, QMetaType::Int, -2147483647 - 1},
        {R"({"type":"double","value":2.5})", true, QMetaType::Double, 2.5},
        {R"({"type":"double","value":2})", true, QMetaType::Double, 2.0},
        {R"({"type":"double","value":"Infinity"})", true, QMetaType::Double,
         std::numeric_limits<double>::infinity()},
        {R"({"type":"string","value":"x"})", true, QMetaType::QString, QString("x")},
        {R"({"type":"null","value":null})", true, QMetaType::UnknownType, QVariant()},
        {R"({"type":"null"})", true, QMetaType::UnknownType, QVariant()},
        {R"({"type":"int","value":2.5})", false, 0, {}},
        {R"({"type":"int","value":2147483648})", false, 0, {}},
        {R"({"type":"int","value":"2"})", false, 0, {}},
        {R"({"type":"bool","value":1})", false, 0, {}},
        {R"({"type":"double","value":"nan"})", false, 0, {}},
        {R"({"type":"string","value":5})", false, 0, {}},
        {R"({"type":"String","value":"x"})", false, 0, {}},
        {R"({"type":"dictionary","value":[]})", false, 0, {}},
        {R"({"value":1})", false, 0, {}},
        {R"("x")", false, 0, {}},
        {R"(null)", false, 0, {}},
        {R"([1])", false, 0, {}},
    };
    for (const Row& row : rows) {
        const auto decoded = cef::Internal::decodeEntry(json(row.entry));
        // Has to stop the test on a mismatch, since the lines below dereference the optional.
        ASSERT_EQ(decoded.has_value(), row.valid) << row.entry;
        if (!row.valid) continue;
        EXPECT_EQ(decoded->userType(), row.type) << row.entry;
        EXPECT_EQ(*decoded, row.value) << row.entry;
    }
    // Kept out of the table because NaN is not equal to itself, so the comparison there would
    // fail.
    const auto nan = cef::Internal::decodeEntry(json(R"({"type":"double","value":"NaN"})"));
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->toDouble()));
}

class BridgeHostTest : public ::testing::Test {
protected:
    // The order of these three members matters: the host keeps a pointer to the sink and the spy
    // watches the host, so each is built after, and destroyed before, what it depends on.
    FakeSink sink;
    BridgeHost host{&sink};
    QSignalSpy toPage{&host, &BridgeHost::pageMessage};

    // Builds the frame id, the function name and then whatever rest adds. The text of rest is
    // pasted in before the closing bracket, so it must be empty or begin with a comma. Its first
    // entry is taken as the method and the others as arguments.
    static QJsonArray invokeEntries(int frameId, const char* rest = "") {
        return jsonArray(QString(R"([{"type":"int","value":%1},{"type":"string","value":"invokeMethod"}%2])")
                             .arg(frameId).arg(rest).toUtf8());
    }
    // The five entries of a call with callback: an int 0, the name, the method, the param and an
    // int flag.
    static QJsonArray callEntries(const QString& name, const QString& method,
                                  const QString& param = "p", int without = 0) {
        return QJsonArray{cef::Internal::encodeEntry(0), cef::Internal::encodeEntry(name),
                          cef::Internal::encodeEntry(method), cef::Internal::encodeEntry(param),
                          cef::Internal::encodeEntry(without)};
    }
    // From a frame that is up, this leaves one more call waiting for an answer.
    void call(int frameId, const QString& name, const QString& method, const QString& param = "p") {
        host.postMessage(frameId, cef::Internal::kJSInvokeCNotify, callEntries(name, method, param));
    }
};

TEST_F(BridgeHostTest, PageMessagesReachTheHooksOrAreDropped) {
    struct Row {
        const char* what;
        QString name;
        QJsonArray entries;
        const char* call;  // nullptr: dropped
    };
    const QString invoke = cef::Internal::kInvokeMethodNotify;
    const QString withCallback = cef::Internal::kJSInvokeCNotify;
    // A method that is not a string still lets the call through with an empty method, but one
    // malformed argument drops the whole message. A call with callback needs all five entries,
    // each of its own type. Message names match by case, and a name meant for the other direction
    // is refused. The hook is told the frame id in the entries, 7, although the message came from
    // frame 1.
    const Row rows[] = {
        {"plain call", invoke, invokeEntries(7, R"(,{"type":"string","value":"sendMessageToQt"},{"type":"string","value":"a"})"),
         "invoke 7 sendMessageToQt"},
        {"no arguments", invoke, invokeEntries(7), "invoke 7 "},
        {"a number as the method", invoke, invokeEntries(7, R"(,{"type":"int","value":5})"), "invoke 7 "},
        {"a malformed argument", invoke, invokeEntries(7, R"(,{"type":"int","value":"x"})"), nullptr},
        {"no function entry", invoke, jsonArray(R"([{"type":"int","value":7}])"), nullptr},
        {"frame entry not an int", invoke,
         jsonArray(R"([{"type":"string","value":"7"},{"type":"string","value":"invokeMethod"}])"), nullptr},
        {"call with callback", withCallback, callEntries("aulin_socket", "m", "{}", 1),
         "callback 1 0 aulin_socket m {} 1"},
        {"call with 4 entries", withCallback,
         jsonArray(R"([{"type":"int","value":0},{"type":"string","value":"n"},{"type":"string","value":"m"},{"type":"string","value":"p"}])"),
         nullptr},
        {"call with a mistyped flag", withCallback,
         jsonArray(R"([{"type":"int","value":0},{"type":"string","value":"n"},{"type":"string","value":"m"},{"type":"string","value":"p"},{"type":"bool","value":true}])"),
         nullptr},
        {"case-changed name", "qcefclient#invokemethodnotify", invokeEntries(7), nullptr},
        {"host-to-page name", cef::Internal::kTriggerEventNotify, invokeEntries(7), nullptr},
        {"empty name", QString(), invokeEntries(7), nullptr},
    };
    // Without a frame that is up, the good rows would be dropped too.
    host.frameCreated(1, true);
    for (const Row& row : rows) {
        // The sink serves all rows, so it is emptied for each one. The log capture is new in each
        // round, so one row's warning cannot vouch for the next.
        sink.calls.clear();
        KtVoTest::LogCapture log;
        host.postMessage(1, row.name, row.entries);
        if (row.call) {
            EXPECT_EQ(sink.calls, QStringList{row.call}) << row.what;
        } else {
            EXPECT_TRUE(sink.calls.isEmpty()) << row.what;
            EXPECT_TRUE(log.contains("browser bridge:")) << row.what;
        }
    }
    // Just one row is a well-formed call with callback. A count of 1 shows that the refused ones
    // were not left waiting.
    EXPECT_EQ(host.waitingCalls(), 1);
    EXPECT_TRUE(toPage.isEmpty());
}

TEST_F(BridgeHostTest, InvokeArgumentsKeepTheirTypes) {
    host.frameCreated(3, true);
    host.postMessage(3, cef::Internal::kInvokeMethodNotify,
                     invokeEntries(3, R"(,{"type":"string","value":"m"},{"type":"bool","value":true},)"
                                      R"({"type":"int","value":2},{"type":"double","value":2.5},)"
                                      R"({"type":"string","value":"s"},{"type":"null","value":null})"));
    ASSERT_EQ(sink.arguments.size(), 1);
    const QVariantList args = sink.arguments.first();
    // Six entries follow the function name; "m" is taken as the method, which leaves five
    // arguments.
    ASSERT_EQ(args.size(), 5);
    const int types[] = {QMetaType::Bool, QMetaType::Int, QMetaType::Double, QMetaType::QString,
                         QMetaType::UnknownType};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(args.at(i).userType(), types[i]) << i;
    EXPECT_TRUE(args.at(4).isNull());
}

TEST_F(BridgeHostTest, AnswersGoToTheOldestWaitingCallAsTheHostSawThemArrive) {
    host.frameCreated(10, true);
    host.frameCreated(20, false);
    call(10, "aulin_socket", "m", "first");
    call(20, "aulin_socket", "m", "second");
    call(20, "aulin_socket", "other");

    // Names and methods match by case, and a failed answer uses up no waiting call: "B" below
    // still reaches the first one.
    EXPECT_FALSE(host.answer("aulin_socket", "M", "x"));
    EXPECT_FALSE(host.answer("Aulin_socket", "m", "x"));
    // Frames 10 and 20 both wait for the same name and method. Frame 10 called first, so it gets
    // "B" and frame 20 gets "A"; the third answer finds nobody.
    EXPECT_TRUE(host.answer("aulin_socket", "m", "B"));
    EXPECT_TRUE(host.answer("aulin_socket", "m", "A"));
    EXPECT_FALSE(host.answer("aulin_socket", "m", "C"));
    // An empty text is still an answer and is delivered as an empty string.
    EXPECT_TRUE(host.answer("aulin_socket", "other", ""));
    EXPECT_EQ(sent(toPage), (QStringList{
        R"(10 QCefClient#TriggerJSInvokeC [{"type":"int","value":0},{"type":"string","value":"aulin_socket"},{"type":"string","value":"m"},{"type":"string","value":"B"}])",
        R"(20 QCefClient#TriggerJSInvokeC [{"type":"int","value":0},{"type":"string","value":"aulin_socket"},{"type":"string","value":"m"},{"type":"string","value":"A"}])",
        R"(20 QCefClient#TriggerJSInvokeC [{"type":"int","value":0},{"type":"string","value":"aulin_socket"},{"type":"string","value":"other"},{"type":"string","value":""}])",
    }));
    EXPECT_EQ(host.waitingCalls(), 0);
}

TEST_F(BridgeHostTest, AHookMayAnswerAtOnce) {
    host.frameCreated(5, true);
    bool answered = false;
    // The answer is given before postMessage() has returned, so the host has to register the call
    // as waiting before it runs the hook.
    sink.duringCall = [&] { answered = host.answer("n", "m", "now"); };
    call(5, "n", "m");
    EXPECT_TRUE(answered);
    EXPECT_EQ(toPage.size(), 1);
    EXPECT_EQ(host.waitingCalls(), 0);
}

TEST_F(BridgeHostTest, EventsGoToEveryFrameThatIsUp) {
    QCefEvent event;
    EXPECT_FALSE(host.broadcastEvent("sendMessageToJs", event.data()));  // nobody up yet
    host.frameCreated(1, true);
    host.frameCreated(2, false);
    event.setEventName("onX");
    event.setStringProperty("data", "d");
    // True means that at least one frame was up to receive the event. Each frame gets its own
    // message, in the order the frames came up.
    EXPECT_TRUE(host.broadcastEvent("sendMessageToJs", event.data()));
    const QString entries =
        R"([{"type":"string","value":"sendMessageToJs"},{"type":"dictionary","value":[["name",{"type":"string","value":"onX"}],["data",{"type":"string","value":"d"}]]}])";
    EXPECT_EQ(sent(toPage), (QStringList{"1 QCefClient#TriggerEventNotify " + entries,
                                         "2 QCefClient#TriggerEventNotify " + entries}));
}

TEST_F(BridgeHostTest, FramesComeAndGoWithTheirWaitingCalls) {
    host.frameCreated(1, true);
    host.frameCreated(2, false);
    // Announcing a frame twice does not list it twice, or later events would reach it double.
    host.frameCreated(2, false);
    EXPECT_EQ(host.liveFrames(), (QList<int>{1, 2}));
    call(1, "n", "m");
    call(2, "n", "m");

    // A released frame takes its own waiting calls with it; the one from frame 2 stays.
    host.frameReleased(1);
    EXPECT_EQ(host.liveFrames(), QList<int>{2});
    EXPECT_EQ(host.waitingCalls(), 1);

    // A new top document (a reload or navigation) replaces every earlier frame.
    host.frameCreated(3, true);
    EXPECT_EQ(host.liveFrames(), QList<int>{3});
    EXPECT_EQ(host.waitingCalls(), 0);
    EXPECT_FALSE(host.answer("n", "m", "late"));

    {
        KtVoTest::LogCapture log;
        sink.calls.clear();
        // Frame 2 went away with the old document, so its call is dropped with a log line instead
        // of reaching the hook.
        call(2, "n", "m");
        // Id 0 is refused before it can act as a new top document: frame 3 is still listed
        // afterwards.
        host.frameCreated(0, true);
        EXPECT_TRUE(sink.calls.isEmpty());
        EXPECT_TRUE(log.contains("not up"));
        EXPECT_TRUE(log.contains("without an id"));
    }
    EXPECT_EQ(host.liveFrames(), QList<int>{3});

    host.reset();
    EXPECT_TRUE(host.liveFrames().isEmpty());
}

TEST_F(BridgeHostTest, NothingCrossesWhileThePageMayNotUseTheBridge) {
    sink.allowed = false;
    // A frame announced while the page is not allowed is not remembered, so it has to be announced
    // again once permission is there.
    host.frameCreated(1, true);
    EXPECT_TRUE(host.liveFrames().isEmpty());
    sink.allowed = true;
    host.frameCreated(1, true);
    call(1, "n", "m");
    sink.calls.clear();

    sink.allowed = false;
    call(1, "n", "m");
    host.postMessage(1, cef::Internal::kInvokeMethodNotify, invokeEntries(1));
    EXPECT_TRUE(sink.calls.isEmpty());
    EXPECT_FALSE(host.broadcastEvent("ev", {}));
    // The refusal does not use up the waiting call, which is why the same call can be answered
    // below once the page is allowed again.
    EXPECT_FALSE(host.answer("n", "m", "secret"));
    EXPECT_TRUE(toPage.isEmpty());

    sink.allowed = true;
    EXPECT_TRUE(host.answer("n", "m", "ok"));
}

TEST_F(BridgeHostTest, ADetachedHostIsSilent) {
    host.frameCreated(1, true);
    host.detach();
    // Read after detach(), so any later question to the sink would change the count.
    const int asked = sink.asked;
    host.frameCreated(1, true);
    host.postMessage(1, cef::Internal::kInvokeMethodNotify, invokeEntries(1));
    EXPECT_FALSE(host.broadcastEvent("ev", {}));
    EXPECT_TRUE(sink.calls.isEmpty());
    EXPECT_EQ(sink.asked, asked);
    EXPECT_TRUE(toPage.isEmpty());
}

TEST(BrowserPageUrl, OnlyServicePagesAndQrcPagesMayUseTheBridge) {
    // Names are listed without a port and loopback hosts with one, the form in which
    // setAllowedHosts() stores them.
    const QStringList hosts{"api.ktvo.example", "courseware.ktvo.example", "127.0.0.1:5000",
                            "localhost:80"};
    struct Row {
        const char* url;
        bool allowed;
    };
    const Row rows[] = {
        {"https://api.ktvo.example/home?token=t", true},
        {"http://courseware.ktvo.example:8080/page", true},
        {"HTTPS://API.KTVO.EXAMPLE/", true},
        {"qrc:/pages/main.html", true},
        {"qrc:///x.html", true},
        // A loopback page only from the configured server's port.
        {"http://127.0.0.1:5000/test.html", true},
        {"http://localhost/test.html", true},
        {"http://localhost:80/test.html", true},
        {"http://127.0.0.1:5001/test.html", false},
        {"http://127.0.0.1/test.html", false},
        {"https://127.0.0.1:5000/test.html", true},
        {"http://localhost:5000/test.html", false},
        {"http://[::1]:5000/test.html", false},
        {"https://evil.example/", false},
        {"https://api.ktvo.example.evil.example/", false},
        {"https://evil.example/api.ktvo.example", false},
        {"https://api.ktvo.example@evil.example/", false},
        {"https://sub.api.ktvo.example/", false},
        {"https://ktvo.example/", false},
        {"http://127.0.0.2/", false},
        {"http://127.0.0.1.evil.example/", false},
        {"ftp://api.ktvo.example/", false},
        {"ws://api.ktvo.example/", false},
        {"file:///tmp/page.html", false},
        {"data:text/html,<script>1</script>", false},
        {"about:blank", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"http:///path", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(cef::isAllowedPageUrl(QUrl(row.url), hosts), row.allowed) << row.url;
    }
    // With no hosts configured even loopback pages are refused; qrc pages do not depend on the
    // list.
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("https://api.ktvo.example/"), {}));
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("http://127.0.0.1:5000/"), {}));
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("http://localhost/"), {}));
    EXPECT_TRUE(cef::isAllowedPageUrl(QUrl("qrc:/a.html"), {}));
}

TEST(BrowserPageUrl, AllowedHostsTakeNamesOrAddresses) {
    // The list belongs to the process, so it is saved here and put back for the tests that follow.
    const QStringList before = cef::allowedHosts();
    cef::setAllowedHosts({"https://API.ktvo.example:8443/v1?x=1", " courseware.ktvo.example ",
                          "cdn.ktvo.example:81", "", "api.ktvo.example", "http://",
                          "http://127.0.0.1:8123/home?x=1", "127.0.0.1:8123/room",
                          "https://LOCALHOST/login", "localhost"});
    EXPECT_EQ(cef::allowedHosts(),
              (QStringList{"api.ktvo.example", "courseware.ktvo.example", "cdn.ktvo.example",
                           "127.0.0.1:8123", "localhost:443", "localhost:80"}));
    cef::setAllowedHosts(before);
}

TEST(BrowserEvent, DataStartsWithTheNameAndKeepsTheOrderSet) {
    QCefEvent event;
    event.setEventName("onX");
    event.setStringProperty("data", "1");
    event.setStringProperty("b", "2");
    // Setting a key again replaces the value in place, so "data" stays ahead of "b".
    event.setStringProperty("data", "3");
    using Pairs = QVector<QPair<QString, QString>>;
    EXPECT_EQ(event.data(), (Pairs{{"name", "onX"}, {"data", "3"}, {"b", "2"}}));
    // A property called "name" replaces the leading pair made from the event name, and stands
    // where it was set.
    event.setStringProperty("name", "own");
    EXPECT_EQ(event.data(), (Pairs{{"data", "3"}, {"b", "2"}, {"name", "own"}}));
    EXPECT_EQ(QCefEvent().data(), (Pairs{{"name", ""}}));
}

TEST(BrowserLibrary, KeepsWhatItIsGiven) {
    cef::setDeviceScaleFactor(1.5f);
    EXPECT_EQ(cef::deviceScaleFactor(), 1.5f);
    // The number goes through a cast to show that the mode is kept exactly as given.
    cef::initializeCef(static_cast<cef::RendererMode>(7));
    EXPECT_EQ(static_cast<int>(cef::rendererMode()), 7);
    cef::initializeCef(cef::RendererMode::CLIENT_DEFAULT);
    EXPECT_EQ(cef::rendererMode(), cef::RendererMode::CLIENT_DEFAULT);
    // Both settings outlive the test, so it ends by setting plain values again.
    cef::setDeviceScaleFactor(1.0f);
}

}  // namespace
