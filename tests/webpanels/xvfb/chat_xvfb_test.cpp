// The chat widget on an X server with the lesson chat test page (CJK font):
// two messages from the server show as two bubbles with their text, where
// the page laid them out. Skipped without DISPLAY.
#include "webpanelstest.h"

#include "ktvotest.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

using namespace WebPanelsTest;

namespace {

const QColor kBubble("#ffffff");
const QColor kPageBackground("#f4f6fa");
const QColor kHeader("#2f6fd6");

class ChatPageXvfb : public XDisplayFixture<ChatFixture> {};

TEST_F(ChatPageXvfb, TwoMessagesFromTheServerShowAsBubbles) {
    CKtVoCore::instance()->m_loginInfo.selfUser.clientRoleText = R"({"data":{"nickname":"小明"}})";
    makeChat(false, http.url("/room/chat"));
    ASSERT_TRUE(listenToPage());
    const auto layouts = [this] { return reportsWith(reports, "heard|layout|"); };
    m_window->setStyleSheet("background:#808080;");
    m_window->show();
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return !reportsWith(reports, "heard|loginInfo|").isEmpty(); }, 60000));

    chat()->onReceivedChatMessageEvent(
        "chat_message",
        R"({"type":"TEXT","content":"同学们好，请打开课本第十页","sender":{"name":"王老师"},"time":1734400800000})");
    chat()->onReceivedChatMessageEvent(
        "chat_message",
        R"({"type":"TEXT","content":"今天讲分数","sender":{"name":"王老师"},"time":1734400860000})");
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] {
            return !layouts().isEmpty() &&
                   QJsonDocument::fromJson(layouts().last().toUtf8()).array().size() == 2;
        },
        20000));
    const QJsonArray bubbles = QJsonDocument::fromJson(layouts().last().toUtf8()).array();

    // The chat's pixels on the X server, once the bubbles are painted.
    const QPoint origin = chat()->mapTo(m_window.get(), QPoint(0, 0));
    QImage shot;
    auto bubbleRect = [&](int i) {
        const QJsonObject b = bubbles.at(i).toObject();
        return QRect(b.value("x").toInt(), b.value("y").toInt(), b.value("w").toInt(),
                     b.value("h").toInt())
            .translated(origin);
    };
    const bool painted = WidgetTest::waitUntil(
        [&] {
            shot = m_window->screen()->grabWindow(m_window->winId()).toImage();
            if (shot.isNull()) return false;
            for (int i = 0; i < 2; ++i) {
                const QRect r = bubbleRect(i);
                // The bubble's own white at its right end, past the text.
                const QRect edge(r.right() - 6, r.top() + 3, 4, r.height() - 6);
                if (WidgetTest::pixelsNear(shot, edge, kBubble, 6) != edge.width() * edge.height())
                    return false;
            }
            return true;
        },
        20000);
    WidgetTest::keepScreenshot(shot, "chat_two_messages");
    ASSERT_TRUE(painted) << "the bubbles never showed";

    const QRect chatRect(origin, chat()->size());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QRect r = bubbleRect(i);
        EXPECT_TRUE(chatRect.contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_GT(r.height(), 30) << "sender line and text";
        // Text drawn inside the bubble: dark ink on the white.
        const QRect inside = r.adjusted(6, 4, -6, -4);
        const int white = WidgetTest::pixelsNear(shot, inside, kBubble, 6);
        const int all = inside.width() * inside.height();
        EXPECT_GT(all - white, all / 40) << "no text in bubble " << i;
    }
    EXPECT_LT(bubbleRect(0).bottom(), bubbleRect(1).top()) << "the second below the first";
    // The page's header is there, the page fills the chat.
    const QRect header(origin + QPoint(2, 2), QSize(20, 10));
    EXPECT_EQ(WidgetTest::pixelsNear(shot, header, kHeader, 12), 200);
    const QRect below(origin.x() + 4, bubbleRect(1).bottom() + 12, 20, 10);
    EXPECT_EQ(WidgetTest::pixelsNear(shot, below, kPageBackground, 6), 200);
}

}  // namespace
