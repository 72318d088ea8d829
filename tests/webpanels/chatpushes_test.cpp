// What the chat widget builds and pushes on its own, over the sink recorder:
// its view and options, the lesson state, the chat tab, the stage and voice
// lists, the theme, the zoom after a load and the red-packet popup's place.
#include "webpanelstest.h"

#include "core/csocketcontrol.h"
#include "cspecificredpackets.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QPointer>

using namespace WebPanelsTest;

namespace {

// Calls the widget's own operations, or emits the signals it listens to, and compares the texts
// that reach the recorder. The data pushed comes from the CKtVoCore singleton: a test fills in the
// lesson, stage or theme there, then asks for the push. Whether the widget was built with
// signalling on decides what it hears from the session and whether it opens the red-packet popup
// itself. The last test destroys the widget and emits the same signals again, to show that its
// connections ended with it.
class ChatPushes : public ChatFixture {};

TEST_F(ChatPushes, TheViewFillsTheWidgetWithTheChatOptions) {
    struct Row {
        const char* label;
        bool socketEnabled;
        const char* url;
    } rows[] = {{"classroom chat", true, ""}, {"with an address", false, "http://127.0.0.1:9/c"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Replacing the window deletes the previous row's chat with it, since the chat is its
        // child.
        m_window = std::make_unique<QWidget>();
        // Both constructors are covered: the one with an address and the one that leaves it out.
        auto* widget = *r.url ? new CChatWidget(320, 480, r.socketEnabled, r.url, m_window.get())
                              : new CChatWidget(320, 480, r.socketEnabled, m_window.get());
        PageSinkRecorder* view = PageSinkRecorder::of(widget);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(widget->webView(), view);
        EXPECT_EQ(widget->socketEnabled(), r.socketEnabled);
        // The address is handed over when the view is created. No "loadUrl" appears in the calls
        // compared at the end of the row, so a load recorded there would fail.
        EXPECT_EQ(view->firstUrl(), QString::fromLatin1(r.url));
        EXPECT_EQ(widget->size(), QSize(320, 480));
        EXPECT_EQ(view->view()->geometry(), QRect(0, 0, 320, 480));
        EXPECT_EQ(view->view()->parentWidget(), widget);
        EXPECT_FALSE(view->view()->isHidden());
        // Only the second option differs from the defaults.
        const CKtVoWebViewConfig& c = view->config();
        // Compared field by field with a fresh config, so the test keeps holding if a default
        // changes, as long as the chat keeps following it.
        const CKtVoWebViewConfig defaults;
        EXPECT_TRUE(c.holdCoverUntilShown);
        EXPECT_EQ(c.showLogo, defaults.showLogo);
        EXPECT_EQ(c.embedded, defaults.embedded);
        EXPECT_EQ(c.coverColor, defaults.coverColor);
        EXPECT_EQ(c.browserFlag1, defaults.browserFlag1);
        EXPECT_EQ(c.browserFlag2, defaults.browserFlag2);
        // The theme goes to the page as soon as it is built.
        EXPECT_EQ(view->texts(),
                  (QStringList{"appThemeColorChanged",
                               R"(sendMessageToJs|sendMessageToJs|theme|{"theme":"black"})"}));
    }
}

TEST_F(ChatPushes, OperationsReachTheView) {
    makeChat();
    clearTrace();
    chat()->loadUrl("http://127.0.0.1:9/chat?t=1&os=win");
    // Adds nothing to the recorded calls: four operations are made here and three texts are
    // expected.
    chat()->setLoaded();
    chat()->onBtRefreshClicked();
    chat()->releaseWebView();
    EXPECT_EQ(sink()->texts(), (QStringList{"loadUrl|http://127.0.0.1:9/chat?t=1&os=win", "reload",
                                            "releaseWebView"}));
    // The classroom places the panel, then fits the page to it.
    chat()->setGeometry(10, 20, 280, 350);
    EXPECT_EQ(chat()->size(), QSize(280, 350));
    chat()->fitWebViewToSize();
    // The view takes the widget's size but starts at 0,0, since its geometry is relative to the
    // chat and not to the window where the chat sits at 10,20.
    EXPECT_EQ(sink()->view()->geometry(), QRect(0, 0, 280, 350));
}

TEST_F(ChatPushes, LessonStateChatTabAndStageLists) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    // Added as s2, then s1, and expected in that order: the lists keep the order of arrival and
    // are not sorted, unlike the keys around them.
    course.stuStatus.updateOnTableUserList("s2", true);
    course.stuStatus.updateOnTableUserList("s1", true);
    course.stuStatus.updateLianmaiUserList("s3", true);
    makeChat();
    clearTrace();
    chat()->sendLessonStateToJs();
    chat()->sendChatTabActiveToJs();
    // The flag picks the form: false pushes the lists under "updateStuOnTableAndMic" with no id,
    // true answers a callback as "stuOnTableAndMic" with the id given. The lists are the same in
    // both.
    chat()->sendOnTableAndMicToJs(false, QString());
    chat()->sendOnTableAndMicToJs(true, "m-9");
    const QString lists = R"({"onMic":["s3"],"onTable":["s2","s1"]})";
    EXPECT_EQ(
        sink()->texts(),
        (QStringList{
            R"(sendMessageToJs|sendMessageToJs|lessonStateChange|{"lesson_progress":"IN_LESSON","lesson_real_stage":"LESSON_STARTED"})",
            R"(sendMessageToJs|sendMessageToJs|chatTabActive|{"chat":"message"})",
            "sendMessageToJs|sendMessageToJs|updateStuOnTableAndMic|" + lists,
            "sendMessageToJsWithCallback|aulin_socket|stuOnTableAndMic|" + lists + "|m-9"}));
    // The page asks for them itself: answered at once, nothing relayed.
    clearTrace();
    sink()->pageCall("aulin_socket", "stuOnTableAndMic", "", "m-10");
    EXPECT_EQ(trace(), QStringList{"sendMessageToJsWithCallback|aulin_socket|stuOnTableAndMic|" +
                                   lists + "|m-10"});
    // The request was answered from the session's data, so it is not remembered as waiting for a
    // server's answer.
    EXPECT_TRUE(chat()->callbackActions().isEmpty());
}

TEST_F(ChatPushes, TheThemeGoesUnderItsKey) {
    struct Row {
        int color;
        // Colours 0 to 4 are sent by name under "theme". Colour 5 uses another action and key and
        // carries the shop's own picture and colours, with the core's darkStyle arriving as
        // "darkSkin".
        const char* expected;
    } rows[] = {
        {0, R"(theme|{"theme":"black"})"},
        {1, R"(theme|{"theme":"pink"})"},
        {2, R"(theme|{"theme":"blue"})"},
        {3, R"(theme|{"theme":"purple"})"},
        {4, R"(theme|{"theme":"grouproom"})"},
        {5,
         R"(shopTheme|{"shopTheme":{"backgroundImage":"http://127.0.0.1:9/bg.png","color1":"#111111","color2":"#222222","color3":"#333333","color4":"#444444","darkSkin":true}})"},
    };
    // A reference into the shared core, so each change below is what updateTheme() reads next.
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    theme.chatBackgroundImgUrl = QStringLiteral("http://127.0.0.1:9/bg.png");
    theme.darkStyle = true;
    theme.color1 = "#111111";
    theme.color2 = "#222222";
    theme.color3 = "#333333";
    theme.color4 = "#444444";
    // Building the chat pushes a theme of its own; the clearTrace() in each row keeps that push
    // out of the comparison.
    makeChat();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.color);
        theme.themeColor = r.color;
        clearTrace();
        chat()->updateTheme();
        EXPECT_EQ(sink()->texts(),
                  (QStringList{"appThemeColorChanged", "sendMessageToJs|sendMessageToJs|" +
                                                           QString::fromLatin1(r.expected)}));
    }
    // The theme belongs to the core, not to the chat, so the colour would stay at 5 for whatever
    // runs next.
    theme.themeColor = 0;
}

TEST_F(ChatPushes, ThePageIsZoomedByTheScreenScaleOnlyWithoutQtScaling) {
    struct Row {
        // The zoom needs both a successful load and Qt scaling turned off. With Qt scaling on, the
        // factor would be applied on top of Qt's own.
        bool qtScale;
        bool loaded;
        bool zoomed;
    } rows[] = {
        {false, true, true}, {false, false, false}, {true, true, false}, {true, false, false}};
    makeChat();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.qtScale << " " << r.loaded);
        VoClientGlobal::setUseQtScale(r.qtScale);
        clearTrace();
        sink()->loadEnd(r.loaded);
        const QVector<SinkCall> zooms = sink()->callsOf("setZoomFactor");
        ASSERT_EQ(zooms.size(), r.zoomed ? 1 : 0);
        // Guarded because the list is empty in the rows without a zoom.
        if (r.zoomed) EXPECT_DOUBLE_EQ(zooms[0].factor, VoClientGlobal::dpiScale());
        // With the zoom calls counted above, equal totals mean the end of a load causes nothing
        // else, and in the three rows without a zoom nothing at all.
        EXPECT_EQ(sink()->calls().size(), zooms.size()) << "no other call, no page zoom message";
    }
}

TEST_F(ChatPushes, TheRedPacketOpensAtTheWidgetsGlobalCornerPlusThePagePoint) {
    makeChat();
    m_window->show();
    // Measured after the window is shown, so that the corner is where the widget really stands.
    const QPoint corner = chat()->mapToGlobal(QPoint(0, 0));
    clearTrace();
    sink()->pageToQt("userSendRedPacket", R"({"id":"u7","userName":"Li","posX":40,"posY":250})");
    const QPoint at = corner + QPoint(40, 250);
    // Opened on the chat view, bounded by its global rectangle.
    EXPECT_EQ(redPacketPopups(),
              QStringList{QStringLiteral("CSpecificRedPackets u7 Li %1,%2").arg(at.x()).arg(at.y())});
    auto* popup = chat()->findChild<CSpecificRedPackets*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parentWidget(), chat());
    // The point lies far enough inside the chat's rectangle for the popup to fit, so the bounding
    // leaves it where it is.
    EXPECT_EQ(CSpecificRedPackets::popupPosition(at, popup->size(), QRect(corner, chat()->size())),
              at);
    // Without signalling the widget raises the signal but opens nothing itself.
    makeChat(false);
    clearTrace();
    sink()->pageToQt("userSendRedPacket", R"({"id":"u7","userName":"Li","posX":1,"posY":2})");
    EXPECT_EQ(trace(), QStringList{"sigReceivedUserSendRedPacketMessage|u7|Li|1,2"});
}

TEST_F(ChatPushes, OnlyASignallingChatHearsTheSession) {
    CSocketControl* socket = CSocketControl::instance();
    makeChat(false);
    clearTrace();
    // The signals are emitted directly on the facade and the manager, so no server is needed. A
    // chat built with signalling would push the first to the page and store a record for the
    // third.
    emit socket->sigChatMessageEvent("chat_message", "{}");
    emit socket->sigUserCurrentStatusChanged(false, QString());
    emit CScreenShotManager::instance()->sigStartScreenshot("/tmp/a.png", 1, 2);
    EXPECT_EQ(trace(), QStringList());
    EXPECT_TRUE(CKtVoCore::instance()->m_screenshotImages.isEmpty());
}

TEST_F(ChatPushes, AGoneChatHearsNothing) {
    CSocketControl* socket = CSocketControl::instance();
    makeChat();
    // Becomes null when the widget is destroyed, whereas the fixture's plain pointer would be left
    // dangling.
    QPointer<CChatWidget> gone = chat();
    int pushes = 0;
    // Changes to -1 once the recorder itself is destroyed, which shows that the view went together
    // with the chat.
    QObject::connect(sink(), &QObject::destroyed, [&pushes] { pushes = -1; });
    // The window owns the chat. The fixture's pointer is cleared right after, since it does not
    // notice the deletion.
    m_window.reset();
    m_chat = nullptr;
    ASSERT_TRUE(gone.isNull());
    EXPECT_EQ(pushes, -1);
    // Nothing is left connected to the facade or the screenshot manager.
    emit socket->sigChatMessageEvent("chat_message", "{}");
    emit socket->sigChatMessageAck("chat_message", "{}", "m-1");
    emit socket->sigScreenshot("chatScreenShot_done", "{}");
    emit socket->sigUserConnectStatusEvent("user_connect", "{}");
    emit socket->sigUserCurrentStatusChanged(false, QString());
    emit CScreenShotManager::instance()->sigStartScreenshot("/tmp/a.png", 1, 2);
    emit CScreenShotManager::instance()->sigScreenshotFinished("[]", "x");
    // A connection that outlived the chat would run its handler on freed memory or leave a
    // screenshot record behind; the list must still be empty.
    EXPECT_TRUE(CKtVoCore::instance()->m_screenshotImages.isEmpty());
}

}  // namespace
