// The page protocol: both incoming channels and the exact outgoing messages.
#include "hometest.h"

#include "cmediaplayermanager.h"
#include "cvideoplayerwidget.h"
#include "limitmoveposwidget.h"
#include "maskwidget.h"
#include "progressboard.h"
#include "voclientglobal.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <functional>

using namespace HomeTest;

namespace {

QString compactJson(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

}  // namespace

class HomeProtocol : public HomeFixture {};

TEST_F(HomeProtocol, ParseJsonMapGivesAnEmptyMapForAnythingButAnObject) {
    struct Row {
        const char* text;
        int keys;
    } rows[] = {{"{\"a\":1,\"b\":\"x\"}", 2}, {"[1,2]", 0}, {"not json", 0}, {"", 0}, {"\"s\"", 0}};
    for (const Row& row : rows)
        EXPECT_EQ(CVoWindow::parseJsonMap(QString::fromUtf8(row.text)).size(), row.keys)
            << row.text;
}

TEST_F(HomeProtocol, LoadSuccessAnswersTheLoginInformationWithThePasswordOnlyOnTheLoginPage) {
    CKtVoCore::instance()->m_loginInfo.password = QStringLiteral("pw-1");
    CKtVoCore::instance()->m_loginInfo.rememberPassword = true;
    plain("onLoadSuccess");
    auto sent = page()->sentAction("loginInfo");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "sendMessageToJs");
    EXPECT_FALSE(sent[0].withCallback);
    EXPECT_EQ(sent[0].data, VoClientGlobal::loginInfoJson(false, true));

    window()->navigateToHomePage();
    plain("onLoadSuccess");
    sent = page()->sentAction("loginInfo");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].data, VoClientGlobal::loginInfoJson(false, false));
}

TEST_F(HomeProtocol, UnknownActionsAndOtherMethodsAreOnlyLogged) {
    window();
    KtVoTest::LogCapture log;
    QSignalSpy quit(window(), &CVoWindow::sigQuitApp);
    plain("noSuchAction", "{}");
    plain("getOrxUrl", "{}");
    plain("dragrect", "{}");
    window()->onReceivedWebViewMessage("otherMethod", "close", "{}");
    window()->onReceivedWebViewMessageWithCallback("otherMethod", "isUploading", "{}", "id-1", 0);
    EXPECT_TRUE(page()->sent().isEmpty());
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(window()->callbackActions().isEmpty());
    EXPECT_TRUE(log.contains("receiveMessage:"));
    EXPECT_TRUE(log.contains("receiveMessage callback:"));
}

TEST_F(HomeProtocol, IsUploadingBeforeABoardAnswersAtOnceWithThePagesId) {
    callback("isUploading", "{}", "cb-7");
    const auto sent = page()->sentAction("isUploading");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "aulin_socket");
    EXPECT_TRUE(sent[0].withCallback);
    EXPECT_EQ(sent[0].callbackId, "cb-7");
    EXPECT_EQ(sent[0].data, "{\"isUploading\":false,\"lessonList\":\"\"}");
}

TEST_F(HomeProtocol, IsUploadingWithABoardIsAnsweredByTheBoardsRows) {
    HomeTest::recordLessons({"11/replay"});
    plain("uploadLessonId", R"({"type":"replay","id":"11","lessonName":"L"})");
    ASSERT_NE(window()->uploadBoard(), nullptr);
    callback("isUploading", "{}", "cb-8");
    const auto sent = page()->sentAction("isUploading");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].callbackId, "cb-8");
    EXPECT_EQ(sent[0].data,
              compactJson(QJsonObject{{"isUploading", true},
                                      {"lessonList", R"([{"id":"11","type":"replay"}])"}}));
}

TEST_F(HomeProtocol, CallbackActionsAreRecordedExceptPing) {
    callback("someAction", "{}", "a");
    callback("someAction", "{}", "b");
    callback("pingUrl", "{}", "c");
    EXPECT_EQ(window()->callbackActions(), QStringList{"someAction"});
    EXPECT_TRUE(page()->sent().isEmpty());
}

TEST_F(HomeProtocol, ReportsCarryTheCallbackIdOnlyForRecordedActions) {
    struct Row {
        const char* action;
        std::function<void(CVoWindow*)> report;
        const char* data;
    } rows[] = {
        {"uploadLessonId", [](CVoWindow* w) { w->onReportIfUploadSuccess("ok-text", "u1"); },
         "ok-text"},
        {"abnormalReplayLesson", [](CVoWindow* w) { w->onReportAbnormalLesson("[1,2]", "u1"); },
         "[1,2]"},
        {"isUploading", [](CVoWindow* w) { w->onReportIsUploading("L", true, "u1"); },
         "{\"isUploading\":true,\"lessonList\":\"L\"}"},
    };
    for (const Row& row : rows) {
        page()->clearSent();
        row.report(window());
        auto sent = page()->sentAction(row.action);
        ASSERT_EQ(sent.size(), 1) << row.action;
        EXPECT_EQ(sent[0].method, "aulin_socket");
        EXPECT_FALSE(sent[0].withCallback) << row.action;
        EXPECT_EQ(sent[0].data, row.data);

        window()->onReceivedWebViewMessageWithCallback("aulin_socket", row.action, "", "seen", 0);
        page()->clearSent();
        row.report(window());
        sent = page()->sentAction(row.action);
        ASSERT_EQ(sent.size(), 1) << row.action;
        EXPECT_TRUE(sent[0].withCallback) << row.action;
        EXPECT_EQ(sent[0].callbackId, "u1");
        EXPECT_EQ(sent[0].data, row.data);
    }
}

TEST_F(HomeProtocol, AbnormalReplayLessonGoesToTheUploaderAndItsAnswerBackWithTheId) {
    HomeTest::recordLessons({"78/replay"});
    callback("abnormalReplayLesson", "[\"77\",\"78\"]", "cb-a");
    // The manager's answer from the local lesson folders, back with the page's id.
    ASSERT_TRUE(WidgetTest::waitUntil(
        [&] { return !page()->sentAction("abnormalReplayLesson").isEmpty(); }));
    const Sent s = page()->sentAction("abnormalReplayLesson").first();
    EXPECT_TRUE(s.withCallback);
    EXPECT_EQ(s.callbackId, "cb-a");
    EXPECT_EQ(s.data,
              "[{\"ai\":false,\"id\":\"77\",\"replay\":false,\"studyRoom\":false},"
              "{\"ai\":false,\"id\":\"78\",\"replay\":true,\"studyRoom\":false}]");
}

TEST_F(HomeProtocol, UploadAndCancelReportsAreCompactPlainMessages) {
    window()->onIfUploadSuccess("5", "ai", true);
    window()->onReportCancelUpload("6", "replay");
    const auto sent = page()->sent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, "sendMessageToJs");
    EXPECT_EQ(sent[0].action, "uploadLessonId");
    EXPECT_EQ(sent[0].data,
              compactJson(QJsonObject{{"id", "5"}, {"type", "ai"}, {"success", true}}));
    EXPECT_EQ(sent[1].action, "cancelUpload");
    EXPECT_EQ(sent[1].data, compactJson(QJsonObject{{"id", "6"}, {"type", "replay"}}));
}

TEST_F(HomeProtocol, ConfirmAsksAndAnswersIndentedJson) {
    plain("confirm", R"({"content":"","uuid":"x"})");
    plain("confirm", R"({"content":"sure?","uuid":""})");
    EXPECT_TRUE(boxes("pageConfirmBox").isEmpty());

    struct Row {
        const char* button;
        bool ok;
    } rows[] = {{"right", true}, {"left", false}};
    for (const Row& row : rows) {
        page()->clearSent();
        plain("confirm", R"({"content":"sure?","uuid":"q-1"})");
        const auto shown = boxes("pageConfirmBox");
        ASSERT_EQ(shown.size(), 1);
        if (QString(row.button) == "right")
            emit shown[0]->sigBtRightClicked();
        else
            emit shown[0]->sigBtLeftClicked();
        const auto sent = page()->sentAction("confirm");
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, "sendMessageToJs");
        EXPECT_EQ(sent[0].data,
                  QString::fromUtf8(QJsonDocument(QJsonObject{{"uuid", "q-1"}, {"ok", row.ok}})
                                        .toJson(QJsonDocument::Indented)));
        shown[0]->hide();
        shown[0]->deleteLater();
        WidgetTest::flushEvents();
    }
}

TEST_F(HomeProtocol, OpenSettingAboutIgnoresCaseAndDeviceTestGoesToTheHub) {
    QSignalSpy about(window(), &CVoWindow::sigOpenAboutDialog);
    plain("openSetting", R"({"type":"About"})");
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(WidgetTest::liveWidgets<FormDeviceDetect>(), 0);
    plain("openSetting", R"({"type":"deviceTest"})");
    EXPECT_EQ(about.count(), 1);
    ASSERT_NE(checkOpener()->formDeviceDetect(), nullptr);
    // The dialog sits on its dimming mask over the home window.
    EXPECT_EQ(checkOpener()->formDeviceDetect()->parentWidget()->parentWidget(),
              window());
}

TEST_F(HomeProtocol, RefreshWebReloadsOnlyWithTheServerSwitch) {
    CKtVoCore::instance()->m_appConfig.serverConfig.setOpenWebOptimize(false);
    plain("refreshWeb");
    EXPECT_EQ(page()->reloads(), 0);
    CKtVoCore::instance()->m_appConfig.serverConfig.setOpenWebOptimize(true);
    plain("refreshWeb");
    EXPECT_EQ(page()->reloads(), 1);
}

TEST_F(HomeProtocol, OpenUrlWithBrowserOpensOnlyWebAddresses) {
    struct Row {
        const char* data;
        bool opened;
    } rows[] = {
        {R"({"url":"https://127.0.0.1/a?b=1"})", true},
        {R"({"url":"http://127.0.0.1/x"})", true},
        {R"({"url":"file:///bin/sh"})", false},
        {R"({"url":"/usr/bin/xterm"})", false},
        {R"x({"url":"javascript:alert(1)"})x", false},
        {"", false},
        {"not json", false},
        {"[1]", false},
    };
    for (const Row& row : rows) {
        m_opened.clear();
        plain("openUrlWithBrowser", row.data);
        EXPECT_EQ(m_opened.size(), row.opened ? 1 : 0) << row.data;
    }
}

TEST_F(HomeProtocol, OpenPlayerCutsTheQueryAndScalesThePagePoint) {
    using ToolVideo = CLimitMovePosWidget<CVideoPlayerWidget>;
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    m_scale = 1.5;
    window()->move(40, 30);
    // Nothing listens on the discard port: the player opens and fails at once.
    plain(
        "openPlayer",
        R"({"mediaId":"m1","mediaUrl":"http://127.0.0.1:9/a.mp4?sig=1","mediaName":"A","posx":101,"posy":11,"mask":false})");
    QPointer<ToolVideo> home = players->toolVideoPlayer();
    ASSERT_FALSE(home.isNull());
    EXPECT_EQ(home->parentWidget(), window());
    EXPECT_EQ(players->pageOffset(), QPoint(151, 16));
    auto* title = home->findChild<QLabel*>(QStringLiteral("video_name_label"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "A");
    ASSERT_TRUE(waitForPlayerCall("open(")) << "the window never opened its media";
    EXPECT_EQ(PlayersTest::calls("open("), std::vector<std::string>{"open(http://127.0.0.1:9/a.mp4,0)"});

    // A masked one replaces it, inside a mask over the window.
    plain("openPlayer", R"({"mediaId":"m2","mediaUrl":"http://127.0.0.1:9/b.mp4","mask":true})");
    QPointer<ToolVideo> masked = players->toolVideoPlayer();
    ASSERT_FALSE(masked.isNull());
    EXPECT_NE(qobject_cast<CMaskWidget*>(masked->parentWidget()), nullptr);
    EXPECT_TRUE(KtVoTest::waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return home.isNull();
        },
        5000));
    // Not an object: nothing opens, the open one stays.
    plain("openPlayer", "[]");
    EXPECT_EQ(players->toolVideoPlayer(), masked.data());
    plain("closePlayer");
    EXPECT_EQ(players->toolVideoPlayer(), nullptr);
}

// A page point no screen has: the player still opens, at a point in range.
TEST_F(HomeProtocol, OpenPlayerKeepsAHugePagePointInRange) {
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    m_scale = 1.0;
    plain("openPlayer",
          R"({"mediaId":"m9","mediaUrl":"http://127.0.0.1:9/c.mp4","posx":1e308,"posy":-1e308,"mask":false})");
    ASSERT_NE(players->toolVideoPlayer(), nullptr);
    EXPECT_EQ(players->pageOffset(), QPoint(VoClientGlobal::kMaxPixels, -VoClientGlobal::kMaxPixels));
    plain("closePlayer");
}

TEST_F(HomeProtocol, SmallWindowActions) {
    window()->show();
    plain("track", R"({"eventId":"e1"})");
    EXPECT_EQ(m_webEvents, QStringList{R"({"eventId":"e1"})"});
    plain("minimize");
    EXPECT_TRUE(window()->windowState() & Qt::WindowMinimized);
    window()->showNormal();
    plain("maximize");
    EXPECT_TRUE(window()->isPageMaximized());
    plain("maximize");
    EXPECT_FALSE(window()->isPageMaximized());
}

// Whatever a page sends, the log gets a bounded excerpt of it: a page that
// floods megabytes writes lines, not megabytes, and no token.
TEST_F(HomeProtocol, PageMessagesAreLoggedAsBoundedExcerpts) {
    window();
    const QString huge = QString(1024 * 1024, 'p') + "&access_token=s3cret";
    struct Row {
        const char* what;
        std::function<void()> send;
    } rows[] = {
        {"plain", [&] { window()->onReceivedWebViewMessage("sendMessageToQt", huge, huge); }},
        {"callback",
         [&] { window()->onReceivedWebViewMessageWithCallback("aulin_socket", huge, huge, "id", 0); }},
        {"eyeshield", [&] { window()->onReceivedWebViewMessage("sendMessageToQt", "eyeshield", huge); }},
        {"login", [&] {
             window()->onReceivedWebViewMessage(
                 "sendMessageToQt", "loginSuccess",
                 compactJson({{"data", QJsonObject{{"uid", "u-1"}}}, {"pad", huge}}));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        KtVoTest::LogCapture log;
        r.send();
        ASSERT_FALSE(log.lines().isEmpty());
        for (const QString& line : log.lines()) EXPECT_LT(line.size(), 4000) << line.left(80).toStdString();
        EXPECT_FALSE(log.text().contains("s3cret"));
    }
}
