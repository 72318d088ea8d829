// Page relays and their callbacks: a page's request goes out with its JSON
// array as arguments, its acknowledgement comes back as (event, compact JSON
// of the first argument, callback id); the chat screenshot gets its own reply
// built from the recorded screenshot.
#include "corerequests_testutil.h"

#include "session/ktvocore.h"

using namespace KtVoSocketTest;

namespace {

class PageCallbacks : public CoreRequestsTest {
protected:
    QStringList linesOf(const std::function<void()>& request) {
        const int from = trail->size();
        request();
        settle();
        return trail->lines(from);
    }
};

ScreenshotImageInfo shot(const char* id, const char* url, int w, int h) {
    ScreenshotImageInfo s;
    s.imageId = QLatin1String(id);
    s.imageUrl = QLatin1String(url);
    s.width = w;
    s.height = h;
    return s;
}

}  // namespace

TEST_F(PageCallbacks, ThreeTextAcknowledgements) {
    CSocketControl* c = control();
    const QString cb = QStringLiteral("cb-1");
    auto wb = [&] {
        c->whiteboardDataWhithCallback(QStringLiteral("wb_ev"), QStringLiteral("[1]"), cb);
    };
    struct Case {
        const char* label;
        const char* answer;
        QStringList lines;
    };
    const Case cases[] = {
        {"object",
         R"([{"b":[true,null],"a":"x y"},2])",
         {QStringLiteral(R"(sigWhiteboardDataAck|wb_ev|{"a":"x y","b":[true,null]}|cb-1)")}},
        {"array", R"([[1,"2"]])", {QStringLiteral(R"(sigWhiteboardDataAck|wb_ev|[1,"2"]|cb-1)")}},
        {"a text", R"(["ok"])", {QStringLiteral("sigWhiteboardDataAck|wb_ev||cb-1")}},
        {"no arguments", "[]", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        cannedAck("wb_ev", k.answer);
        EXPECT_EQ(linesOf(wb), k.lines);
    }

    // The little blackboard hands back the first of two arguments.
    cannedAck("lb_ev", R"([{"a":1},{"b":2}])");
    EXPECT_EQ(linesOf([&] {
                  c->littleBlackBoardDataWhithCallback(
                      QStringLiteral("lb_ev"), QStringLiteral("[]"), QStringLiteral("cb-2"));
              }),
              QStringList{QStringLiteral(R"(sigLittleBlackBoardAck|lb_ev|{"a":1}|cb-2)")});
    EXPECT_TRUE(log->contains(QStringLiteral("== back from socket ===blackboard")));
}

TEST_F(PageCallbacks, AFailedChatMessageReachesThePageThenTheClassroom) {
    CSocketControl* c = control();
    auto chat = [&] {
        c->chatMessageWhithCallback(QStringLiteral("chat_message"),
                                    QStringLiteral(R"([{"content":"hi"}])"),
                                    QStringLiteral("cb-3"));
    };
    cannedAck("chat_message", R"([{"success":false,"desc":"muted","msg":"m"}])");
    EXPECT_EQ(
        linesOf(chat),
        (QStringList{
            QStringLiteral(
                R"(sigChatMessageAck|chat_message|{"desc":"muted","msg":"m","success":false}|cb-3)"),
            QStringLiteral("code 63|muted|-1")}));
    // No fallback to "msg" here.
    cannedAck("chat_message", R"([{"success":false,"desc":"","msg":"m"}])");
    EXPECT_EQ(linesOf(chat).value(1), QStringLiteral("code 63||-1"));
    cannedAck("chat_message", R"([{"success":true}])");
    EXPECT_EQ(linesOf(chat).size(), 1);
    cannedAck("chat_message", R"(["text"])");
    EXPECT_EQ(linesOf(chat), QStringList{QStringLiteral("sigChatMessageAck|chat_message||cb-3")});
}

TEST_F(PageCallbacks, GoodsListRelayShowsTheListBeforeSending) {
    CSocketControl* c = control();
    cannedAck("set_spu_list", R"([{"success":true}])");
    const size_t mark = recorder->size();
    const QStringList lines = linesOf([&] {
        c->setSpuListCallback(QStringLiteral("set_spu_list"),
                              QStringLiteral(R"([{"spuIds":["a",5]},{"x":1}])"),
                              QStringLiteral("cb-4"));
    });
    EXPECT_EQ(
        lines,
        (QStringList{QStringLiteral("code 157||1"), QStringLiteral("code 156||0"),
                     QStringLiteral("code 158||0"),
                     QStringLiteral(R"(sigSetSpuListAck|set_spu_list|{"success":true}|cb-4)")}));
    const QStringList* ids = recorder->payload<QStringList>(mark + 1);
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (QStringList{QStringLiteral("a"), QString()}));
    ASSERT_TRUE(waitServerEvent("set_spu_list"));
    const auto sent = serverEvents("set_spu_list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].line.find(R"("args":[{"spuIds":["a",5]},{"x":1}])"), std::string::npos)
        << sent[0].line;
}

TEST_F(PageCallbacks, ScreenshotAnswersMergeTheRecordedPicture) {
    CSocketControl* c = control();
    QList<ScreenshotImageInfo>& images = CKtVoCore::instance()->m_screenshotImages;
    images = {shot("id-1", "http://127.0.0.1/a.png", 640, 480),
              shot("id-2", "http://127.0.0.1/b.png", 10, 20)};
    auto send = [&](const char* id) {
        return linesOf([&] {
            c->chatScreenshotWhithCallback(QStringLiteral("chat_message"), QStringLiteral("[{}]"),
                                           QLatin1String(id));
        });
    };

    cannedAck("chat_message", R"([{"success":true,"data":{"msgId":"m1","id":"server-id"}}])");
    EXPECT_EQ(
        send("id-1"),
        QStringList{QStringLiteral(
            R"(sigScreenshot|chatScreenShot_done|{"data":{"height":480,"id":"id-1","imageUrl":"http://127.0.0.1/a.png","msgId":"m1","success":true,"width":640},"name":"chatScreenShot_done"})")});
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].imageId, QStringLiteral("id-2"));

    // A failed one stays for the page to send again; "data" that is no object adds nothing.
    cannedAck("chat_message", R"([{"success":false,"data":[1]}])");
    EXPECT_EQ(
        send("id-2"),
        QStringList{QStringLiteral(
            R"(sigScreenshot|chatScreenShot_done|{"data":{"height":20,"id":"id-2","imageUrl":"http://127.0.0.1/b.png","success":false,"width":10},"name":"chatScreenShot_done"})")});
    EXPECT_EQ(images.size(), 1);

    cannedAck("chat_message", R"([{"success":true}])");
    EXPECT_EQ(
        send("unknown"),
        QStringList{QStringLiteral(
            R"(sigScreenshot|chatScreenShot_done|{"data":{"height":0,"id":"unknown","imageUrl":"","success":true,"width":0},"name":"chatScreenShot_done"})")});
    EXPECT_EQ(images.size(), 1);

    // Not an object, or no answer at all: only logged.
    cannedAck("chat_message", R"(["x"])");
    EXPECT_TRUE(send("id-2").isEmpty());
    cannedAck("chat_message", "[]");
    EXPECT_TRUE(send("id-2").isEmpty());
    EXPECT_EQ(images.size(), 1);
    EXPECT_TRUE(log->contains(QStringLiteral("==back from socket id is: \"id-2\"")));
}
