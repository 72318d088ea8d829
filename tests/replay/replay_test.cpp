// The replay windows with a real page in QtWebEngine: the page's load answer,
// close requests, tracking, and marks against the loopback HTTP service.
#include "webview_testutil.h"

#include "api/ktnetworkrequest.h"
#include "caireplaywidget.h"
#include "clientresources.h"
#include "creplaywidget.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "trackedevents.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTranslator>
#include <QWebEngineProfile>

#include <memory>

using namespace KtVoWebViewTest;
using KtVoTest::HttpMatch;
using KtVoTest::HttpReply;
using KtVoTest::HttpService;

namespace {

const QString kPage = QStringLiteral("qrc:/replaytest/pages/replay.html");
const QString kTagPath = QStringLiteral("/vo-lec/preClass/tag/add");

class WebEngineProfile : public ::testing::Environment {
public:
    void SetUp() override {
        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        KtVoClientResources::init();
    }
};

const auto* const kProfile = ::testing::AddGlobalTestEnvironment(new WebEngineProfile);

QStringList trackedIds() {
    return KtVoTest::takeTrackedIds();
}

// What one window's page heard: "action|data" of every message it echoed.
struct Heard {
    QStringList messages;
    QStringList with(const QString& action) const {
        QStringList found;
        for (const QString& m : messages)
            if (m.startsWith(action + "|")) found << m;
        return found;
    }
};

class ReplayCase : public WebViewTest {
protected:
    void SetUp() override {
        WebViewTest::SetUp();
        CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
        CTrackReporter::instance()->stop();  // queued only, never sent
        trackedIds();
    }
    void TearDown() override {
        m_replay.reset();
        m_ai.reset();
        trackedIds();
        WebViewTest::TearDown();
    }

    void listen(CKtVoWebView* view) {
        QObject::connect(view, &CKtVoWebView::sigReceivedWebViewMessage,
                         [this](const QString& method, const QString& action, const QString& data) {
                             if (method == "sendMessageToQt" && action == "heard")
                                 m_heard.messages << data;
                         });
    }
    static void drive(CKtVoWebView* view, const QJsonObject& message) {
        view->sendMessageToJs(
            "sendMessageToJs", "drive",
            QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    bool waitHeard(const QString& action, int count) {
        return waitFor([&] { return m_heard.with(action).size() >= count; });
    }

    CReplayWidget* openReplay() {
        CourseInfo course;
        course.classId = 4455;
        course.lessonId = 778899;
        course.prodId = "prod-1";
        m_replay = std::make_unique<CReplayWidget>(400, 300, course, kPage);
        listen(m_replay->webView());
        m_replay->show();
        EXPECT_TRUE(waitHeard("loginInfo", 1));
        return m_replay.get();
    }
    CAiReplayWidget* openAi() {
        m_ai = std::make_unique<CAiReplayWidget>(400, 300, kPage);
        listen(m_ai->webView());
        m_ai->show();
        EXPECT_TRUE(waitHeard("liveProgress", 1));
        return m_ai.get();
    }

    Heard m_heard;
    std::unique_ptr<CReplayWidget> m_replay;
    std::unique_ptr<CAiReplayWidget> m_ai;
};

class ReplayWindow : public ReplayCase {};

TEST_F(ReplayWindow, TheWindowAndEveryLoadOfThePageGetOneLoginInfo) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/res/language/zh.qm")));
    QApplication::installTranslator(&translator);
    CKtVoCore::instance()->m_loginInfo.password = "pw-never-sent";
    CReplayWidget* w = openReplay();
    QApplication::removeTranslator(&translator);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("启明学堂QT"));
    EXPECT_EQ(
        w->windowFlags() & (Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint),
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w->minimumSize(), QSize(400, 300));
    EXPECT_EQ(w->maximumSize(), QSize(400, 300));
    EXPECT_EQ(w->webView()->geometry(), QRect(0, 0, 400, 300));

    const QStringList first = m_heard.with("loginInfo");
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0], "loginInfo|" + VoClientGlobal::loginInfoJson(false));
    EXPECT_FALSE(first[0].contains("pw-never-sent"));

    // An echo of the window's own method, then another load of the page.
    drive(w->webView(), {{"method", "sendMessageToJs"}, {"action", "onLoadSuccess"}});
    drive(w->webView(), {{"action", "someOtherAction"}, {"data", "x"}});
    drive(w->webView(), {{"action", "onLoadSuccess"}});
    ASSERT_TRUE(waitHeard("loginInfo", 2));
    QApplication::processEvents();
    EXPECT_EQ(m_heard.with("loginInfo").size(), 2);
    EXPECT_EQ(m_heard.messages.size(), 2) << m_heard.messages.join("\n").toStdString();
    CKtVoCore::instance()->m_loginInfo.password.clear();
}

TEST_F(ReplayWindow, CloseRequestsGoToTheOwnerAndTheWindowStays) {
    CReplayWidget* w = openReplay();
    QSignalSpy closes(w, &CReplayWidget::sigCloseReplayWidget);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(closes.count(), 1);
    QCloseEvent systemClose;
    QApplication::sendEvent(w, &systemClose);
    EXPECT_FALSE(systemClose.isAccepted());
    EXPECT_EQ(closes.count(), 2);

    drive(w->webView(), {{"action", "replayClose"}});
    ASSERT_TRUE(waitFor([&] { return closes.count() == 3; }));
    EXPECT_TRUE(w->isVisible());
    drive(w->webView(), {{"method", "sendMessageToJs"}, {"action", "replayClose"}});
    drive(w->webView(), {{"action", "onLoadSuccess"}});
    ASSERT_TRUE(waitHeard("loginInfo", 2));
    EXPECT_EQ(closes.count(), 3);
}

TEST_F(ReplayWindow, ThePagesTrackingEventsAreReported) {
    CReplayWidget* w = openReplay();
    trackedIds();
    drive(w->webView(), {{"action", "track"},
                         {"data", R"({"eventId":"replay_page_seek","eventLargeType":"0090"})"}});
    drive(w->webView(), {{"action", "onLoadSuccess"}});
    ASSERT_TRUE(waitHeard("loginInfo", 2));
    EXPECT_EQ(trackedIds(), QStringList{"replay_page_seek"});
}

class ReplayMark : public ReplayCase {
protected:
    void SetUp() override {
        ReplayCase::SetUp();
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        CKtVoCore::instance()->m_appConfig.urls.apiUrl = m_service.baseUrl();
        m_api = std::make_unique<CKtNetworkRequest>(nullptr);
        clearGrabs();
    }
    void TearDown() override {
        ReplayCase::TearDown();
        m_api.reset();
        clearGrabs();
    }
    static QStringList grabs() {
        return QDir(VoClientGlobal::grabWindowDir()).entryList(QDir::Files);
    }
    static void clearGrabs() {
        for (const QString& f : grabs()) QFile::remove(VoClientGlobal::grabWindowDir() + "/" + f);
    }
    // Toasts shown over the window since the last call, as "type|text".
    QStringList takeToasts() {
        QStringList toasts;
        for (CToastMessage* t : m_replay->findChildren<CToastMessage*>()) {
            toasts << QString("%1|%2")
                          .arg(t->mainWidget()->property("mtype").toInt())
                          .arg(t->tipText()->text());
            delete t;
        }
        return toasts;
    }
    // The "progress" part of a logged upload, or null without one.
    static QString progressPart(const QJsonObject& request) {
        const QByteArray body = QByteArray::fromBase64(request["body_b64"].toString().toLatin1());
        const int name = body.indexOf("name=\"progress\"");
        if (name < 0) return QString();
        const int start = body.indexOf("\r\n\r\n", name) + 4;
        return QString::fromUtf8(body.mid(start, body.indexOf("\r\n", start) - start));
    }

    HttpService m_service;
    std::unique_ptr<CKtNetworkRequest> m_api;
};

TEST_F(ReplayMark, MarksCarryTheProgressAndShowTheOutcome) {
    struct Row {
        const char* label;
        QString data;
        QString progress;  // null: no such part
        QJsonObject reply;
        QStringList toasts;
        bool pageTold;
    };
    const QJsonObject ok{{"code", "0"}, {"message", "ok"}};
    const Row rows[] = {
        {"progress 125, accepted", R"({"progress":125})", "125", ok, {"2|标记已保存"}, true},
        {"empty object, accepted", "{}", "0", ok, {"2|标记已保存"}, true},
        {"not JSON, accepted", "progress=7", QString(), ok, {"2|标记已保存"}, true},
        {"refused with line breaks",
         R"({"progress":3})",
         "3",
         {{"code", "500"}, {"message", "a\r\nb\n"}},
         {"3|ab"},
         false},
        {"refused without a message",
         R"({"progress":3})",
         "3",
         {{"code", "500"}, {"message", ""}},
         {"3|标记失败"},
         false},
        {"refused with line breaks only",
         R"({"progress":3})",
         "3",
         {{"code", "500"}, {"message", "\r\n"}},
         {"3|标记失败"},
         false},
    };
    CReplayWidget* w = openReplay();
    QSignalSpy finished(m_api.get(), &CKtNetworkRequest::sigAddTagFinished);
    int requests = 0;
    int marks = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_TRUE(
            m_service.addRule(HttpMatch().path(kTagPath), HttpReply(200).json(row.reply), 1));
        trackedIds();
        drive(w->webView(), {{"action", "replayAddMark"}, {"data", row.data}});
        ASSERT_TRUE(m_service.waitForRequests(++requests, ceiling(15000)));
        ASSERT_TRUE(waitFor([&] { return finished.count() == requests; }));
        ASSERT_TRUE(waitFor([&] { return !w->findChildren<CToastMessage*>().isEmpty(); }));
        const QJsonObject request = m_service.requests(requests - 1).first().toObject();
        EXPECT_EQ(request["path"].toString(), kTagPath);
        EXPECT_EQ(progressPart(request), row.progress);
        EXPECT_EQ(takeToasts(), row.toasts);
        EXPECT_EQ(trackedIds(), QStringList{"replay_add_tag"});
        EXPECT_TRUE(grabs().isEmpty()) << "the picture is gone after the outcome";
        if (row.pageTold) ++marks;
        drive(w->webView(), {{"action", "onLoadSuccess"}});
        ASSERT_TRUE(waitHeard("loginInfo", requests + 1));
        EXPECT_EQ(m_heard.with("replayMark").size(), marks);
    }
    EXPECT_EQ(m_heard.with("replayMark").first(), "replayMark|{\n    \"data\": \"success\"\n}\n");
}

TEST_F(ReplayMark, ARefusedMarkFailsAtOnceAndEveryOutcomeIsAnswered) {
    CReplayWidget* w = openReplay();
    trackedIds();
    // Without the service API the request cannot start.
    m_api.reset();
    w->onReceivedWebViewMessage("sendMessageToQt", "replayAddMark", R"({"progress":9})");
    EXPECT_EQ(takeToasts(), QStringList{"0|标记失败"});
    EXPECT_EQ(trackedIds(), QStringList{"replay_add_tag"});
    EXPECT_TRUE(grabs().isEmpty());
    EXPECT_EQ(m_service.requests().size(), 0);

    // Another window's mark: its picture is deleted here as well.
    const QString other = KtVoTest::tempRoot() + "/other-mark.png";
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("png");
    }
    m_api = std::make_unique<CKtNetworkRequest>(nullptr);
    m_replay.reset();
    m_heard = Heard();
    w = openReplay();
    emit m_api->sigAddTagFinished(false, QStringLiteral("busy\r\n"), other);
    ASSERT_TRUE(waitFor([&] { return !w->findChildren<CToastMessage*>().isEmpty(); }));
    EXPECT_EQ(takeToasts(), QStringList{"3|busy"});
    EXPECT_FALSE(QFile::exists(other));
}

class AiReplayWindow : public ReplayCase {};

TEST_F(AiReplayWindow, LoginInfoThenTheLowBitsOfTheLiveProgress) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.aiLiveMeta.liveProgress = 125000;
    CAiReplayWidget* w = openAi();
    EXPECT_EQ(w->windowFlags() & (Qt::Tool | Qt::FramelessWindowHint),
              Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_EQ(w->windowTitle(), QString());
    EXPECT_EQ(w->webView()->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(m_heard.messages, (QStringList{"loginInfo|" + VoClientGlobal::loginInfoJson(false),
                                             "liveProgress|125000"}));

    struct Row {
        qint64 progress;
        const char* text;
    };
    const Row rows[] = {
        {0, "0"}, {-5, "-5"}, {(qint64(1) << 32) + 7, "7"}, {0x80000000LL, "-2147483648"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        course.aiLiveMeta.liveProgress = row.progress;
        m_heard = Heard();
        drive(w->webView(), {{"method", "sendMessageToJs"}, {"action", "onLoadSuccess"}});
        drive(w->webView(), {{"action", "replayClose"}});
        drive(w->webView(), {{"action", "onLoadSuccess"}});
        ASSERT_TRUE(waitHeard("liveProgress", 1));
        QApplication::processEvents();
        EXPECT_EQ(m_heard.messages,
                  (QStringList{"loginInfo|" + VoClientGlobal::loginInfoJson(false),
                               QString("liveProgress|") + row.text}));
        EXPECT_TRUE(w->isVisible()) << "a close request has no owner to reach";
    }
    course.aiLiveMeta.liveProgress = 0;
}

}  // namespace
