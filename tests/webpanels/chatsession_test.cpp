// The chat tied to a live session: the real signalling facade against the npm
// Socket.IO server, the page over the sink recorder. Relays reach the server
// as the page sent them, acknowledgements come back in the form the page
// waits for, chat and user events reach the page, the stage lists follow the
// voice acknowledgements, screenshots go through the chat, and bad page input
// is logged and dropped.
#include "webpanelstest.h"

#include "core/csocketcontrol.h"
#include "session/ktvocore.h"

#include <QPointer>
#include <QUuid>

using namespace WebPanelsTest;

namespace {

// Follows a message through the whole chain: the page's call enters at the sink, the widget checks
// it and hands it to the signalling facade, the server records it and answers from a script, and
// the answer returns through the facade to the sink. Scripts are loaded with command() before the
// request they answer. Arrivals at the server are read between mark() and sentinel(), while
// answers to the page are waited for, since they come back later through the event loop.
// Screenshot records live in the session core and are created, completed and removed along the
// way.
class ChatSession : public ChatSessionFixture {};

TEST_F(ChatSession, RelaysReachTheServerAsThePageSentThem) {
    struct Row {
        const char* label;
        bool withCallback;
        const char* action;
        const char* data;
        // The arguments arrive as the page's array, with keys sorted for the comparison, and the
        // server is asked for an acknowledgement even when the page gave no callback. Missing
        // arguments arrive as an empty array.
        const char* atServer;  // with signalling on; empty: nothing
        QStringList page;      // what the page got at once
    } rows[] = {
        {"plain",
         false,
         "chat_message",
         R"([{"type":"TEXT","content":"hi"}])",
         R"(chat_message (ack) [{"content":"hi","type":"TEXT"}])",
         {}},
        {"no arguments", false, "off_chat_list", "", "off_chat_list (ack) []", {}},
        {"two arguments",
         true,
         "on_chat",
         R"([{"userId":"u9"},"ALL"])",
         R"(on_chat (ack) [{"userId":"u9"},"ALL"])",
         {}},
        {"picture switch",
         true,
         "stu_pic_chat_switch",
         R"([{"stuPicChatSwitchOn":false}])",
         R"(stu_pic_chat_switch (ack) [{"stuPicChatSwitchOn":false}])",
         {}},
        {"stage lists",
         true,
         "stuOnTableAndMic",
         "",
         "",
         {R"(sendMessageToJsWithCallback|aulin_socket|stuOnTableAndMic|{"onMic":[],"onTable":[]}|m-5)"}},
    };
    // The same table runs for a chat without signalling: nothing may reach the server then, while
    // what the page gets at once stays the same.
    for (bool socketEnabled : {true, false}) {
        SCOPED_TRACE(socketEnabled ? "signalling" : "no signalling");
        makeChat(socketEnabled);
        // Starts again for each chat, so the fourth row has the id m-4 both times. The check after
        // the loop names that id, so moving the picture-switch row means changing it there.
        int n = 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.label);
            sink()->clear();
            // Taken per row, so each row is compared with its own traffic only.
            const size_t from = mark();
            const QString id = QStringLiteral("m-%1").arg(++n);
            if (r.withCallback)
                sink()->pageCall("aulin_socket", r.action, r.data, id);
            else
                sink()->page("aulin_socket", r.action, r.data);
            sentinel();
            // Dereferencing the text tests for an empty one: no signalling or no expected request
            // both give an empty list.
            const std::vector<std::string> want = socketEnabled && *r.atServer
                                                      ? std::vector<std::string>{r.atServer}
                                                      : std::vector<std::string>{};
            EXPECT_EQ(receivedBeforeSentinel(from), want);
            EXPECT_EQ(sink()->texts(), r.page);
        }
        // The picture switch is kept either way, and so is every callback action.
        EXPECT_TRUE(CScreenShotManager::instance()->hasPendingSwitch("m-4"));
        // Only relayed calls with a callback are listed. The plain ones are missing, and so is
        // "stuOnTableAndMic", which had a callback but was answered on the spot.
        EXPECT_EQ(chat()->callbackActions(), (QStringList{"on_chat", "stu_pic_chat_switch"}));
    }
}

TEST_F(ChatSession, AcknowledgementsComeBackAsThePageWaitsForThem) {
    ASSERT_TRUE(command(
        R"({"cmd":"ack","event":"chat_message","args":[{"success":true,"data":{"msgId":"srv-1"}}]})"));
    ASSERT_TRUE(
        command(R"({"cmd":"ack","event":"stu_pic_chat_switch","args":[{"success":true}]})"));
    makeChat();
    clearTrace();
    const QString ack = R"({"data":{"msgId":"srv-1"},"success":true})";
    // Each step waits for its own answer before the next request goes out, so the order compared
    // at the end is fixed and the effect of the first callback falls exactly between the first and
    // second answers.
    auto waitAnswers = [this](int n) {
        return KtVoTest::waitFor([this, n] { return sink()->calls().size() >= n; }, 5000);
    };
    // Never sent with a callback: a plain message.
    sink()->page("aulin_socket", "chat_message", "[]");
    ASSERT_TRUE(waitAnswers(1));
    // Once with a callback, every later acknowledgement of that name answers
    // one, with the id its call carried.
    sink()->pageCall("aulin_socket", "chat_message", "[]", "m-1");
    ASSERT_TRUE(waitAnswers(2));
    // Sent without a callback, yet answered in the callback form, because "chat_message" has been
    // called with one before. The id is empty, so the expected text ends in a bare separator.
    sink()->page("aulin_socket", "chat_message", "[]");
    ASSERT_TRUE(waitAnswers(3));
    sink()->pageCall("aulin_socket", "stu_pic_chat_switch", R"([{"stuPicChatSwitchOn":true}])",
                     "m-2");
    ASSERT_TRUE(waitAnswers(4));
    EXPECT_EQ(
        orderedTexts(sink()->calls()),
        (QStringList{
            "sendMessageToJs|aulin_socket|chat_message|" + ack,
            "sendMessageToJsWithCallback|aulin_socket|chat_message|" + ack + "|m-1",
            "sendMessageToJsWithCallback|aulin_socket|chat_message|" + ack + "|",
            R"(sendMessageToJsWithCallback|aulin_socket|stu_pic_chat_switch|{"success":true}|m-2)"}));
    // The switch was kept until its acknowledgement, which took it.
    EXPECT_FALSE(CScreenShotManager::instance()->hasPendingSwitch("m-2"));
    // An acknowledgement is not an incoming chat message: none of these four may raise a signal
    // such as sigReceivedChatMessage.
    EXPECT_TRUE(raised.isEmpty());
    EXPECT_TRUE(sink()->allOnMainThread());
}

TEST_F(ChatSession, ChatAndUserEventsReachThePage) {
    makeChat();
    clearTrace();
    struct Row {
        const char* event;
        const char* json;
        bool message;  // raises sigReceivedChatMessage
    } rows[] = {
        {"chat_message", R"({"content":"上课了","sender":{"name":"王老师"},"time":1})", true},
        {"update_reputation", R"({"userId":"s1","reputation":3})", false},
        {"remove_chat_message", R"({"msgId":"a"})", false},
        {"off_chat", R"({"userId":"s1"})", false},
        {"on_chat", R"({"userId":"s1"})", false},
        {"stu_pic_chat_switch", R"({"stuPicChatSwitchOn":false})", false},
        {"refresh_virtual_commodity", R"({"userVirtualCommodities":[]})", false},
        {"auto_forbid_chat", R"({"forbid":true})", true},
    };
    // Filled in the order of sending and compared in that order, so events overtaking one another
    // would fail as well.
    QStringList want;
    QStringList wantRaised;
    for (const Row& r : rows) {
        // The server emits an argument list, so the object is wrapped in an array here, and the
        // page is expected to get it without the array.
        ASSERT_TRUE(serverEmit(r.event, std::string("[") + r.json + "]"));
        want << QStringLiteral("sendMessageToJs|sendMessageToJs|%1|%2")
                    .arg(r.event, orderedJson(r.json));
        // Two of the eight events also raise the signal. The others reach the page without telling
        // the rest of the client.
        if (r.message) wantRaised << "sigReceivedChatMessage";
    }
    const QString user = R"({"userId":"s2","username":"小明","role":"STUDENT"})";
    ASSERT_TRUE(serverEmit("user_connect", "[" + user.toStdString() + "]"));
    ASSERT_TRUE(serverEmit("user_disconnect", "[" + user.toStdString() + "]"));
    // Eight events from the table and the two user events, ten calls in all.
    const int total = want.size() + 2;
    ASSERT_TRUE(KtVoTest::waitFor([&] { return sink()->calls().size() >= total; }, 5000));
    QStringList got = orderedTexts(sink()->calls());
    ASSERT_EQ(got.size(), total) << got.join('\n').toStdString();
    for (const char* e : {"user_connect", "user_disconnect"}) {
        // The user events are the last two. Taking the entry at index 8 moves the second into its
        // place, so the same index serves both, and what remains is exactly the table's eight.
        // Only the name and the user's id are checked in these two.
        const QString call = got.takeAt(want.size());
        EXPECT_TRUE(call.startsWith(QStringLiteral("sendMessageToJs|sendMessageToJs|%1|").arg(e)))
            << call.toStdString();
        EXPECT_TRUE(call.contains(R"("userId":"s2")")) << call.toStdString();
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(raised, wantRaised);
    EXPECT_TRUE(sink()->allOnMainThread());
}

TEST_F(ChatSession, TheStageListsFollowEachVoiceAcknowledgement) {
    ASSERT_TRUE(command(R"({"cmd":"ack","event":"close_rt_voice","args":[{"success":true}]})"));
    StuStatusStatistics& status = CKtVoCore::instance()->m_courseInfo.stuStatus;
    // One user on stage and another on voice, so that a mix-up of the two lists would show.
    status.updateOnTableUserList("s1", true);
    status.updateLianmaiUserList("s3", true);
    makeChat();
    clearTrace();
    // Asked of the facade directly, without a page request: the push has to follow from the
    // acknowledgement alone.
    CSocketControl::instance()->closeRTVoice("s3");
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !sink()->withAction("updateStuOnTableAndMic").isEmpty(); }, 5000));
    sentinel();
    // The first push has already arrived. The sentinel's round trip and this short wait give a
    // second one time to show up before they are counted.
    KtVoTest::runEventsFor(KtVoTest::scaledMs(50));
    const QVector<SinkCall> pushes = sink()->withAction("updateStuOnTableAndMic");
    ASSERT_EQ(pushes.size(), 1);
    // Built from the session's lists as they stand now, so the push has to match them after the
    // acknowledgement, whatever it changed. The line after next pins the stage list to s1
    // separately, since both sides would agree on a wrong one.
    const QString lists =
        PageBridge::toJson({{"onTable", status.onTableUserIds}, {"onMic", status.rtVoiceUserIds}});
    EXPECT_EQ(pushes[0].text(), "sendMessageToJs|sendMessageToJs|updateStuOnTableAndMic|" + lists);
    EXPECT_TRUE(lists.contains(R"("onTable":["s1"])")) << lists.toStdString();
}

TEST_F(ChatSession, ScreenshotsGoThroughTheChat) {
    struct Row {
        bool success;
        // A sent picture no longer needs its record. After a failure the record stays, because a
        // resend looks it up by id and address.
        bool kept;
    } rows[] = {{true, false}, {false, true}};
    makeChat();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.success);
        // Loaded again in each row, so the second shot is answered with a failure.
        ASSERT_TRUE(command(
            QStringLiteral(
                R"({"cmd":"ack","event":"chat_message","args":[{"success":%1,"data":{"msgId":"srv-2"}}]})")
                .arg(r.success ? "true" : "false")
                .toStdString()));
        CKtVoCore::instance()->m_screenshotImages.clear();
        clearTrace();
        CScreenShotManager* shots = CScreenShotManager::instance();
        // Emitted as the overlay would do when a shot is taken. The record and the page's message
        // are expected at once, without waiting.
        emit shots->sigStartScreenshot("/tmp/shot.png", 640, 360);

        // A reference to the live list, not a copy, so the last check in this row sees whether the
        // record was removed.
        QList<ScreenshotImageInfo>& images = CKtVoCore::instance()->m_screenshotImages;
        ASSERT_EQ(images.size(), 1);
        const QString id = images[0].imageId;
        // A UUID written without braces has 36 characters; with them it would have 38.
        EXPECT_EQ(id.size(), 36);
        EXPECT_FALSE(QUuid::fromString(id).isNull()) << id.toStdString();
        EXPECT_EQ(images[0].localPath, "/tmp/shot.png");
        EXPECT_EQ(images[0].width, 640);
        EXPECT_EQ(images[0].height, 360);
        // The page is told of the picture before it has an address. It gets only the id, and the
        // later "done" message carries the same id so that the two can be matched.
        EXPECT_EQ(
            sink()->texts(),
            QStringList{
                QStringLiteral(
                    R"(sendMessageToJs|sendMessageToJs|chatScreenShot_do|{"data":{"id":"%1"},"name":"chatScreenShot_do"})")
                    .arg(id)});

        // The manager has uploaded it.
        images[0].imageUrl = QStringLiteral("http://127.0.0.1:9/shots/a.png");
        // Two arguments, the message and its target. The content is a JSON text of its own, hence
        // the escaped quotes.
        const QString message =
            R"([{"type":"CHAT_SCREENSHOT","target":"TEACHER","content":"{\"img_url\":\"http://127.0.0.1:9/shots/a.png\",\"img_size\":{\"width\":640,\"height\":360}}"},"TEACHER"])";
        sink()->clear();
        const size_t from = mark();
        emit shots->sigScreenshotFinished(message, id);
        ASSERT_TRUE(waitReceived("chat_message", from));
        // Everything since the mark is compared, so the picture must go out once and unchanged
        // apart from the order of keys.
        EXPECT_EQ(received(from), std::vector<std::string>{"chat_message (ack) " +
                                                           orderedJson(message).toStdString()});
        ASSERT_TRUE(KtVoTest::waitFor(
            [&] { return !sink()->withAction("chatScreenShot_done").isEmpty(); }, 5000));
        // Joins both sources: id, address and size come from the stored record, msgId and success
        // from the acknowledgement. A failure is reported in the same form with success false.
        const QString done =
            QStringLiteral(
                R"({"data":{"height":360,"id":"%1","imageUrl":"http://127.0.0.1:9/shots/a.png","msgId":"srv-2","success":%2,"width":640},"name":"chatScreenShot_done"})")
                .arg(id, r.success ? "true" : "false");
        // The only call since the sink was cleared: the acknowledgement of a screenshot is not
        // also passed on as a plain "chat_message" answer.
        EXPECT_EQ(orderedTexts(sink()->calls()),
                  QStringList{"sendMessageToJs|sendMessageToJs|chatScreenShot_done|" + done});
        EXPECT_EQ(images.size(), r.kept ? 1 : 0);
    }
}

TEST_F(ChatSession, BadPageInputIsLoggedAndDropped) {
    // Well past any sensible message. It tests that long input is refused and also that it is not
    // copied into the log.
    const QString megabytes(2 * 1024 * 1024, QLatin1Char('x'));
    struct Row {
        const char* label;
        const char* method;
        bool withCallback;
        QString action;
        QString data;
        // A part of the log line, enough to tell which check refused the input. "characters"
        // stands for the refusal by length.
        const char* reason;
    };
    const std::vector<Row> rows = {
        {"not JSON", "sendMessageToQt", false, "userPraise", "{id:", "not a JSON object"},
        {"an array", "sendMessageToQt", false, "previewImage", R"(["http://x/p.png"])",
         "not a JSON object"},
        {"a number for a text", "sendMessageToQt", false, "previewImage", R"({"imgUrl":5})",
         R"("imgUrl" is not a text)"},
        {"a text for a flag", "sendMessageToQt", false, "stuOnTable",
         R"({"id":"s1","onTable":"yes"})", R"("onTable" is not a true or false)"},
        {"a text for a number", "sendMessageToQt", false, "userSendRedPacket",
         R"({"id":"s1","userName":"n","posX":"1","posY":2})", R"("posX" is not a number)"},
        {"a key missing", "sendMessageToQt", false, "userPraise", R"({"name":"s1"})", R"(no "id")"},
        {"one user without a user", "sendMessageToQt", false, "offChatAck", R"({"type":"ONE"})",
         "no user"},
        {"a tracking event that is no object", "sendMessageToQt", false, "track", "[1]",
         "not a JSON object"},
        {"megabytes", "sendMessageToQt", false, "userPraise", R"({"id":")" + megabytes + R"("})",
         "characters"},
        {"an unknown action", "sendMessageToQt", false, "sendGift", R"({"id":"s1"})",
         "no such action"},
        {"an unknown method", "getUserInfo", false, "userPraise", R"({"id":"s1"})",
         "no such method"},
        {"arguments that are an object", "aulin_socket", false, "chat_message", R"({"a":1})",
         "not a JSON array"},
        {"arguments that are a text", "aulin_socket", true, "chat_message", R"("hi")",
         "not a JSON array"},
        {"arguments that are no JSON", "aulin_socket", true, "stu_pic_chat_switch", "[1,",
         "not a JSON array"},
        {"megabytes of arguments", "aulin_socket", true, "chat_message", "[\"" + megabytes + "\"]",
         "characters"},
        {"no event name", "aulin_socket", false, "", "[]", "without an event name"},
        {"a login that is no action", "sendMessageToQt", false, "loginSubmit",
         R"({"password":"pw-Secret-9"})", "no such action"},
        {"a token in bad data", "sendMessageToQt", false, "userPraise",
         "access_token=tok-Secret-8&id=1", "not a JSON object"},
    };
    makeChat();
    clearTrace();
    // Taken once before the loop: one comparison at the end covers all rows, as none of them may
    // send anything.
    const size_t from = mark();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        KtVoTest::LogCapture log;
        if (r.withCallback)
            sink()->pageCall(r.method, r.action, r.data, "m-bad");
        else
            sink()->page(r.method, r.action, r.data);
        const QStringList lines = log.lines().filter("page message dropped");
        // Exactly one line for each refusal, and lines[0] is read only after this holds. The log
        // is cut to 2000 characters so that a failure does not print megabytes.
        ASSERT_EQ(lines.size(), 1) << log.text().left(2000).toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(r.reason))) << lines[0].toStdString();
        // Only the first 50 characters of the action are looked for. In the row without an event
        // name this is the empty text, which is always found.
        EXPECT_TRUE(lines[0].contains(r.action.left(50))) << lines[0].toStdString();
        // Holds for the rows with 2 MiB of data too, so the line must be cut before it is written.
        EXPECT_LT(lines[0].size(), 600);
        // Data is shown cut short, unless it may carry a login.
        const bool shown = r.data.size() < 100 && !r.data.contains("Secret");
        // Checked both ways. The four characters "{id:" must appear in the line, while the long
        // inputs and those containing "Secret" must not appear even in part.
        EXPECT_EQ(lines[0].contains("data: " + r.data.left(20)), shown && !r.data.isEmpty())
            << lines[0].toStdString();
        EXPECT_FALSE(log.contains("pw-Secret-9"));
        EXPECT_FALSE(log.contains("tok-Secret-8"));
        // Refused means without effect: no push to the page, no answer to the callback and no
        // signal.
        EXPECT_EQ(trace(), QStringList());
    }
    sentinel();
    EXPECT_EQ(receivedBeforeSentinel(from), std::vector<std::string>{});
    // Rows with a callback were refused before their action was remembered, so a later answer of
    // that name is not turned into the callback form by them.
    EXPECT_TRUE(chat()->callbackActions().isEmpty());
}

TEST_F(ChatSession, TheLogKeepsNoLoginText) {
    ASSERT_TRUE(command(R"({"cmd":"ack","event":"chat_message","args":[{"success":true}]})"));
    // Opened before the login is filled in and the chat is built, so that lines written during
    // construction are searched as well.
    KtVoTest::LogCapture log;
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.accessToken = QStringLiteral("tok-Secret-1");
    core->m_loginInfo.password = QStringLiteral("pw-Secret-2");
    core->m_loginInfo.selfUser.clientRoleText =
        R"({"data":{"nickname":"Login-Text-3","access_token":"tok-Secret-1"}})";
    makeChat();
    sink()->pageToQt("onLoadSuccess");
    // The token is hidden in the query of an address inside the page's message, where a filter
    // looking only at key names would not find it.
    sink()->pageCall("aulin_socket", "chat_message",
                     R"([{"content":"x","url":"http://h/a?access_token=tok-Secret-1"}])", "m-1");
    ASSERT_TRUE(
        KtVoTest::waitFor([&] { return sink()->withAction("chat_message").size() == 1; }, 5000));
    emit CScreenShotManager::instance()->sigStartScreenshot("/tmp/s.png", 1, 1);
    // value(0) gives an empty record if none was stored, so a missing record shows up as a failed
    // wait below and not as a crash here.
    const QString id = core->m_screenshotImages.value(0).imageId;
    // The same kind of address once more, nested inside the content text and sent from the
    // client's side.
    emit CScreenShotManager::instance()->sigScreenshotFinished(
        R"([{"type":"CHAT_SCREENSHOT","content":"{\"img_url\":\"http://h/s.png?access_token=tok-Secret-1\"}"},"TEACHER"])",
        id);
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !sink()->withAction("chatScreenShot_done").isEmpty(); }, 5000));
    // Proves that the capture was working. On an empty log the checks below would pass without
    // meaning anything.
    ASSERT_TRUE(log.contains("onLoadSuccess::::"));
    for (const char* secret : {"tok-Secret-1", "pw-Secret-2", "Login-Text-3"})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret;
}

TEST_F(ChatSession, AChatDeletedWithAnAcknowledgementInFlight) {
    // The delay of 200 ms holds the answer back long enough for the chat to be deleted between
    // request and acknowledgement.
    ASSERT_TRUE(
        command(R"({"cmd":"ack","event":"chat_message","args":[{"success":true}],"delayMs":200})"));
    int acks = 0;
    // Counts at the facade, independently of any chat, to show that the acknowledgement did
    // arrive.
    QObject::connect(CSocketControl::instance(), &CSocketControl::sigChatMessageAck,
                     [&acks] { ++acks; });
    makeChat();
    sink()->pageCall("aulin_socket", "chat_message", "[]", "m-1");
    // The chat is deleted only after the server has the request; deleted earlier, there might be
    // no acknowledgement under way.
    ASSERT_TRUE(waitReceived("chat_message", 0));
    QPointer<CChatWidget> gone = chat();
    m_window.reset();
    m_chat = nullptr;
    ASSERT_TRUE(gone.isNull());
    // The acknowledgement reaches the facade with no chat left to answer.
    EXPECT_TRUE(KtVoTest::waitFor([&acks] { return acks == 1; }, 5000));
    // The counting lambda has no context object and refers to a local of this test, while the
    // facade lives on, so the connection must be cut by hand. With no receiver named, this drops
    // everything connected to the signal.
    QObject::disconnect(CSocketControl::instance(), &CSocketControl::sigChatMessageAck, nullptr,
                        nullptr);
}

}  // namespace
