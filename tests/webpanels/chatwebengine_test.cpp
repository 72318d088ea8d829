// The chat over a real page in QtWebEngine (offscreen), in one process: the
// test chat page on the loopback HTTP service gets the login without the
// password, its own message goes to the server with a callback whose
// acknowledgement answers it, and a chat event from the server reaches its
// listener.
#include "webpanelstest.h"

#include "cktvowebview.h"
#include "core/csocketcontrol.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace WebPanelsTest;

namespace {

class ChatWebEngine : public WebEngineFixture<ChatFixture> {};

TEST_F(ChatWebEngine, ThePageSpeaksTheBridgeThroughTheChat) {
    ASSERT_TRUE(command(
        R"({"cmd":"ack","event":"chat_message","args":[{"success":true,"data":{"msgId":"srv-7"}}]})"));
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.password = QStringLiteral("pw-Secret-1");
    core->m_loginInfo.role = QStringLiteral("STUDENT");
    core->m_loginInfo.selfUser.role = QStringLiteral("STUDENT");
    core->m_loginInfo.selfUser.clientRoleText =
        R"({"password":"pw-Secret-1","data":{"nickname":"小明"}})";

    makeChat(true, http.url("/room/chat?t=1&os=win"));
    auto* view = chat()->findChild<CKtVoWebView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(listenToPage());
    m_window->show();

    // The login, without the password.
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !reportsWith(reports, "heard|loginInfo|").isEmpty(); }, 60000));
    const QString login = reportsWith(reports, "heard|loginInfo|").first();
    EXPECT_FALSE(login.contains("pw-Secret-1")) << login.toStdString();
    const QJsonObject loginObject = QJsonDocument::fromJson(login.toUtf8()).object();
    EXPECT_EQ(loginObject.value("loginPassword").toString(), QString());
    EXPECT_FALSE(loginObject.value("userInfo").toString().contains("password"));
    EXPECT_TRUE(loginObject.value("userInfo").toString().contains("小明"));

    // The page's own message, as typed: at the server, then its callback.
    const size_t from = mark();
    view->sendMessageToJs("sendMessageToJs", "test_send", "老师好");
    ASSERT_TRUE(waitReceived("chat_message", from, 10000));
    const std::vector<std::string> sent = received(from);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("chat_message (ack) [{"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(R"("content":"老师好")"), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find(R"("name":"小明")"), std::string::npos) << sent[0];
    ASSERT_TRUE(
        KtVoTest::waitFor([&] { return !reportsWith(reports, "answered|").isEmpty(); }, 10000));
    EXPECT_EQ(
        QJsonDocument::fromJson(reportsWith(reports, "answered|chat_message|").value(0).toUtf8())
            .object()
            .value("data")
            .toObject()
            .value("msgId")
            .toString(),
        "srv-7");
    EXPECT_EQ(chat()->callbackActions(), QStringList{"chat_message"});

    // A chat event from the server reaches the page's listener.
    ASSERT_TRUE(serverEmit(
        "chat_message",
        R"([{"type":"TEXT","content":"请打开课本","sender":{"name":"王老师"},"time":1}])"));
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !reportsWith(reports, "heard|chat_message|").isEmpty(); }, 10000));
    EXPECT_TRUE(reportsWith(reports, "heard|chat_message|").first().contains("请打开课本"));
    chat()->releaseWebView();
}

}  // namespace
