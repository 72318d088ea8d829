// The chat page's own requests ("sendMessageToQt"), over the sink recorder:
// each row of its table does its one thing and nothing else, the log-in
// handshake answers without the password, screenshots follow the role.
#include "webpanelstest.h"

#include "messagetip.h"
#include "session/ktvocore.h"
#include "trackedevents.h"

#include <QApplication>
#include <QSignalSpy>
#include <QLabel>

using namespace WebPanelsTest;

namespace {

// Plays the page's side of the chat: each test hands requests to the sink recorder and reads what
// the widget did from the trace of sink calls and signals, from the captured log, or from the
// singletons that carry the work out. Those singletons (the session core, the screenshot manager)
// outlive the widget, so a test that points them at a local window or fills their lists puts them
// back before it ends. clearTrace() follows makeChat(), because building the widget already pushes
// to the page.
class ChatPageActions : public ChatFixture {};

// One page request and its complete outcome. An empty expected list is a statement too: the
// request must leave no trace at all.
struct ActionRow {
    const char* label;
    const char* action;
    // The page's argument text as it arrives; an empty text stands for a request without data,
    // which some actions accept.
    const char* data;
    // Sink calls, then signals (the stage control's too), then the
    // signalling requests sent.
    QStringList expected;
};

// The whole trace is compared, so a signal raised by a neighbouring action fails the row. In the
// red-packet row the signal carries the page's point 12,-3 unchanged, while the popup stands at
// 520 + 12 = 532 and 90 - 3 = 87. In the chat-off rows with type ALL the user's id is left out of
// the signal even when the page sent one.
TEST_F(ChatPageActions, EveryRowDoesItsOwnThing) {
    const std::vector<ActionRow> rows = {
        // The viewer and the resend are the screenshot manager's (PreviewAndResend).
        {"preview without a picture", "previewImage", R"({"imgUrl":""})", {}},
        {"update tip", "showUpdateTipsinClass", "", {"sigReceivedCheckUpdateMessage"}},
        {"praise", "userPraise", R"({"id":"u7"})", {"sigReceivedUserPraiseMessage|u7"}},
        {"red packet",
         "userSendRedPacket",
         R"({"id":"u7","userName":"Li","posX":12,"posY":-3})",
         {"sigReceivedUserSendRedPacketMessage|u7|Li|12,-3",
          // The widget's own connection opens the popup at the page's point
          // on the view (520,90 300x600).
          "CSpecificRedPackets u7 Li 532,87"}},
        {"on stage",
         "stuOnTable",
         R"({"id":"u7","onTable":true})",
         {"CTableMicController::sigUserStepUp|0|u7|-1|0,0 0x0"}},
        {"off stage",
         "stuOnTable",
         R"({"id":"u7","onTable":false})",
         {"CTableMicController::sigUserStepDown|u7"}},
        // No data: nobody goes on stage; the empty id is taken off.
        {"stage without data", "stuOnTable", "", {"CTableMicController::sigUserStepDown|"}},
        {"voice on",
         "stuOnMic",
         R"({"id":"u8","onMic":true})",
         {"socket request: openRTVoice- \"u8\" -1"}},
        {"voice off",
         "stuOnMic",
         R"({"id":"u8","onMic":false})",
         {"socket request: closeRTVoice- \"u8\""}},
        {"emotions", "showEmojiPanel", "", {"sigReceivedShowEmojiPanel|1"}},
        {"chat off for all",
         "offChatAck",
         R"({"type":"ALL","userId":"u9"})",
         {"sigReceivedProhibitChatAck|1||0"}},
        {"chat off for all, no user",
         "offChatAck",
         R"({"type":"ALL"})",
         {"sigReceivedProhibitChatAck|1||0"}},
        {"chat on for one",
         "onChatAck",
         R"({"type":"ONE","userId":"u9"})",
         {"sigReceivedProhibitChatAck|0|u9|1"}},
        {"unknown action", "sendGift", R"({"id":"u7"})", {}},
        {"actions are compared exactly", "userpraise", R"({"id":"u7"})", {}},
    };
    // One widget takes all rows in turn, which is why the trace is cleared and the log captured
    // anew for each.
    makeChat();
    for (const ActionRow& row : rows) {
        SCOPED_TRACE(row.label);
        clearTrace();
        KtVoTest::LogCapture log;
        sink()->pageToQt(row.action, row.data);
        QStringList got = trace();
        // The voice rows show neither a sink call nor a signal; their effect is read from the
        // request line in the log. These lines are appended after the trace, so they come last in
        // an expected list.
        for (const QString& line : log.lines())
            if (line.startsWith(QLatin1String("socket request: "))) got << line;
        EXPECT_EQ(got, row.expected);
    }
}

TEST_F(ChatPageActions, PreviewAndResend) {
    CScreenShotManager* shots = CScreenShotManager::instance();
    makeChat();
    // No address, no viewer.
    sink()->pageToQt(QStringLiteral("previewImage"), R"({"imgUrl":""})");
    EXPECT_EQ(shots->imageTool(), nullptr);
    // The address only has to be present for the viewer to be created; the check does not wait for
    // a picture to load.
    sink()->pageToQt(QStringLiteral("previewImage"), R"({"imgUrl":"http://127.0.0.1:9/p.png"})");
    EXPECT_NE(shots->imageTool(), nullptr);
    // The viewer belongs to the manager singleton and would otherwise stay open past this test.
    shots->onDeleteImageTool();
    // A resend names a stored picture by id and address.
    ScreenshotImageInfo record;
    record.imageId = QStringLiteral("s-1");
    record.imageUrl = QStringLiteral("http://127.0.0.1:9/s.png");
    record.width = 4;
    record.height = 3;
    // Replaces the whole list, so this record is the only one a resend can find.
    CKtVoCore::instance()->m_screenshotImages = {record};
    QSignalSpy sent(shots, &CScreenShotManager::sigScreenshotFinished);
    sink()->pageToQt(QStringLiteral("reSendImage"),
                     R"({"id":"s-1","imageUrl":"http://127.0.0.1:9/other.png"})");
    // The id matches but the address does not, and nothing is sent: a resend needs both to agree
    // with the stored record.
    EXPECT_EQ(sent.count(), 0);
    sink()->pageToQt(QStringLiteral("reSendImage"),
                     R"({"id":"s-1","imageUrl":"http://127.0.0.1:9/s.png"})");
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent[0][1].toString(), "s-1");
    // The quotes are escaped because the picture's details travel as a JSON text inside the JSON
    // message. The width of 4 comes from the stored record, as the page sent only id and address.
    EXPECT_TRUE(sent[0][0].toString().contains(R"(\"width\":4)"));
    CKtVoCore::instance()->m_screenshotImages.clear();
}

TEST_F(ChatPageActions, OtherMethodsDoNothing) {
    makeChat();
    clearTrace();
    KtVoTest::LogCapture log;
    // Action and data are valid throughout, so the method name is the sole reason to refuse. The
    // second name differs from the accepted one only in case, and the third is empty.
    for (const char* method : {"getUserInfo", "SENDMESSAGETOQT", ""}) {
        SCOPED_TRACE(method);
        sink()->page(method, QStringLiteral("userPraise"), R"({"id":"u7"})");
        sink()->pageCall(method, QStringLiteral("userPraise"), R"({"id":"u7"})", "m-1");
    }
    EXPECT_EQ(trace(), QStringList());
    // Three names, each tried without and with a callback, make six dropped messages.
    EXPECT_EQ(log.count(QStringLiteral("page message dropped")), 6) << log.text().toStdString();
}

TEST_F(ChatPageActions, TheLoadReportIsAnsweredWithTheLoginWithoutPassword) {
    CKtVoCore* core = CKtVoCore::instance();
    // Each secret has its own text, so a failure below tells which one got through.
    core->m_loginInfo.password = QStringLiteral("pw-Secret-1");
    core->m_loginInfo.accessToken = QStringLiteral("tok-Secret-2");
    core->m_loginInfo.mobile = QStringLiteral("13800000000");
    // The password is placed inside the stored role text as well; clearing only the separate login
    // field would not keep it from the page.
    core->m_loginInfo.selfUser.clientRoleText =
        R"({"name":"Wang","password":"pw-Secret-1","access_token":"tok-Secret-2"})";
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    makeChat();
    clearTrace();
    KtVoTest::LogCapture log;
    sink()->pageToQt(QStringLiteral("onLoadSuccess"), R"({"token":"page-Secret-3"})");

    const QVector<SinkCall> sent = sink()->calls();
    // One reply and no more; the entries read below depend on this count.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "sendMessageToJs");
    EXPECT_EQ(sent[0].action, "loginInfo");
    QVariantMap login;
    ASSERT_TRUE(VoClientGlobal::parseJsonObject(sent[0].data, login)) << sent[0].data.toStdString();
    EXPECT_EQ(login.value("maximize"), QVariant(false));
    EXPECT_EQ(login.value("lesson_progress"), "IN_LESSON");
    EXPECT_EQ(login.value("loginMobile"), "13800000000");
    // The role text comes back as a string inside the reply, with its password key removed and the
    // remaining keys sorted. The access token stays, since the page is meant to receive it; only
    // the log must not show it.
    EXPECT_EQ(login.value("userInfo").toString(),
              R"({"access_token":"tok-Secret-2","name":"Wang"})");
    EXPECT_FALSE(sent[0].data.contains("pw-Secret-1"));
    // The handshake is logged bare: no login text, no token, not the page's data.
    EXPECT_EQ(log.count(QStringLiteral("onLoadSuccess::::")), 1);
    // The user's name is checked along with the secrets, which catches a log line quoting the role
    // text even with its secrets cut out.
    for (const char* secret : {"pw-Secret-1", "tok-Secret-2", "page-Secret-3", "Wang"})
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret;
}

TEST_F(ChatPageActions, TrackAndToastGoToTheirServices) {
    QWidget main;
    main.resize(900, 600);
    // The toast is looked for on this window, so the core has to know it before the page asks.
    CKtVoCore::instance()->m_mainWindow = &main;
    makeChat();
    sink()->pageToQt(QStringLiteral("track"), R"({"eventId":"chat_send","eventParam":{}})");
    EXPECT_EQ(KtVoTest::takeTrackedIds(), QStringList{"chat_send"});
    sink()->pageToQt(QStringLiteral("toastMsg"),
                     R"({"msgType":"Error","msgText":"发送太快了","msgPos":"Center"})");
    QStringList tips;
    // The main window is never shown, so isVisible() would be false for its tips;
    // isVisibleTo(&main) asks whether a tip would show if the window did. Comparing the full list
    // also rules out a second tip.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* tip = qobject_cast<CMessageTip*>(w))
            if (tip->textLabel() && tip->isVisibleTo(&main)) tips << tip->textLabel()->text();
    EXPECT_EQ(tips, QStringList{"发送太快了"});
    // The window is a local of this test, and the core must not keep its address after the return.
    CKtVoCore::instance()->m_mainWindow = nullptr;
}

TEST_F(ChatPageActions, ScreenshotsHideOrMinimiseByRole) {
    struct Row {
        const char* role;
        // Passed on by the page. When false no role hides or minimises anything, yet the overlay
        // still opens and the manager still records role and flag.
        bool showAulin;
        bool hidden;
        int minimised;
    } rows[] = {
        {"STUDENT", true, true, 0},   {"TEACHER", true, false, 1},  {"TUTOR", true, false, 1},
        {"STUDENT", false, false, 0}, {"TEACHER", false, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.role << " " << r.showAulin);
        setSelf(QString::fromLatin1(r.role));
        QWidget main;
        // Shown first, because isHidden() is true for a window that was never shown and the hidden
        // check would then prove nothing.
        main.show();
        CKtVoCore::instance()->m_mainWindow = &main;
        makeChat();
        int minimised = 0;
        // The chat is the context object, so the connection ends with it. That matters because the
        // lambda holds a reference to a counter that lives for one row only, while the manager
        // lives on.
        QObject::connect(CScreenShotManager::instance(), &CScreenShotManager::sigScreenshotMin,
                         m_chat, [&minimised] { ++minimised; });
        clearTrace();
        sink()->pageToQt(QStringLiteral("chatScreenShot"),
                         QStringLiteral(R"({"showAulin":%1,"role":"%2"})")
                             .arg(r.showAulin ? "true" : "false", r.role));
        EXPECT_EQ(main.isHidden(), r.hidden);
        EXPECT_EQ(minimised, r.minimised);
        CScreenShotManager* shots = CScreenShotManager::instance();
        EXPECT_EQ(shots->target(), QString::fromLatin1(r.role));
        EXPECT_EQ(shots->showAulin(), r.showAulin);
        // The overlay is open (a plain window here, the grab being empty).
        EXPECT_NE(shots->overlay(), nullptr);
        shots->onDealScreenShot(-1);
        // Runs the deletions queued by closing the overlay now, as no event loop turns between
        // rows and the next row opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        makeChat();  // the old chat and its connection go
        // The main window dies at the end of this row, before the next row sets another.
        CKtVoCore::instance()->m_mainWindow = nullptr;
    }
}

}  // namespace
