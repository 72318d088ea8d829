// The work-order chat page over the sink recorder: its address, its three
// page actions toward the feature hub, the saved screenshot back to the page;
// and in QtWebEngine (offscreen) a test page on the loopback service that
// gets the login and closes the chat.
#include "webpanelstest.h"

#include "api/ktnetworkrequest.h"
#include "cktvowebview.h"
#include "classroomwindowdouble.h"
#include "cworkorderchatwidget.h"
#include "formworkorderchat.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QApplication>
#include <QFrame>
#include <QJsonObject>
#include <QMouseEvent>
#include "rotatablebutton.h"
#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>

using namespace WebPanelsTest;

namespace {

// Ties the work-order chat to the page fixture. The base's sink() goes through pageWidget(), so
// after each makeChat() it means the newest chat's recorder.
class WorkOrderFixture : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        CKtVoCore* core = CKtVoCore::instance();
        // Written after the base set-up, so a session reset there cannot wipe these values. A chat
        // reads them when it is built, so a case that wants others sets them before makeChat().
        core->m_appConfig.urls.workOrderChatUrl = QStringLiteral("https://h5.test/workorder/chat");
        core->m_appConfig.version = QStringLiteral("3.2.1");
    }
    void TearDown() override {
        // The chat is a child of m_window and dies with it. Clearing the pointer first keeps
        // pageWidget() from handing out a deleted widget during the base tear-down.
        m_chat = nullptr;
        PageFixture::TearDown();
        // The core is a singleton that outlives the case, so the address must not stay behind for
        // the next one.
        CKtVoCore::instance()->m_appConfig.urls.workOrderChatUrl.clear();
    }
    QWidget* pageWidget() const override { return m_chat; }

    // Ticket and group travel in the info; role, version and base address come from the core. The
    // window is replaced on each call, so chat and recorder pointers from an earlier call are dead
    // afterwards.
    CWorkOrderChatWidget* makeChat(int ticket, const QString& group = QStringLiteral("g")) {
        freshWindow();
        WorkOrderChatInfo info;
        info.ticketId = ticket;
        info.groupId = group;
        m_chat = new CWorkOrderChatWidget(info, QSize(320, 480), m_window.get());
        return m_chat;
    }
    // What the hub was asked to hide: the ticket ids.
    QList<int> hidden;
    // Held because the hub is a singleton and the connected lambda captures the fixture: the link
    // has to be cut before the fixture goes.
    QMetaObject::Connection m_hub;

    CWorkOrderChatWidget* m_chat = nullptr;
};

// Each row is checked twice, through the static pageUrl() and through the address a built widget
// really loads. The group "a&role=X" must come out as a%26role%3DX; left raw, it would add a
// second role key to the query.
TEST_F(WorkOrderFixture, TheAddressCarriesEachValueEncodedInItsOwnKey) {
    const QString base = QStringLiteral("https://h5.test/workorder/chat");
    struct Row {
        const char* role;
        const char* version;
        const char* group;
        const char* query;
    } rows[] = {
        {"STUDENT", "3.2.1", "", "role=STUDENT&version=3.2.1&platform=QT&groupId="},
        {"TEACHER", "3.2.1", "7", "role=TEACHER&version=3.2.1&platform=QT&groupId=7"},
        {"STUDENT", "3.2.1", "a&role=X",
         "role=STUDENT&version=3.2.1&platform=QT&groupId=a%26role%3DX"},
        {"STUDENT", "3.2 beta", "a b", "role=STUDENT&version=3.2%20beta&platform=QT&groupId=a%20b"},
        {"STUDENT", "3.2.1", "组", "role=STUDENT&version=3.2.1&platform=QT&groupId=%E7%BB%84"},
        {"", "", "#x", "role=&version=&platform=QT&groupId=%23x"},
    };
    CKtVoCore* core = CKtVoCore::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.group);
        const QString want = base + '?' + QLatin1String(row.query);
        EXPECT_EQ(CWorkOrderChatWidget::pageUrl(base, QString::fromUtf8(row.role),
                                                QString::fromUtf8(row.version),
                                                QString::fromUtf8(row.group)),
                  want);
        // Role and version have to be in the core before makeChat(), since the widget takes no
        // argument for them.
        core->m_loginInfo.role = QString::fromUtf8(row.role);
        core->m_appConfig.version = QString::fromUtf8(row.version);
        // The capture starts before the widget is built because the address is logged during
        // construction, and exactly once.
        KtVoTest::LogCapture log;
        makeChat(3, QString::fromUtf8(row.group));
        EXPECT_EQ(sink()->firstUrl(), want);
        EXPECT_EQ(log.count("workOrderUrl: " + want), 1) << log.text().toStdString();
        // The query reads back as the values given.
        const QUrlQuery back(QUrl(want).query());
        // Full decoding is asked for because the default form of queryItemValue() may leave
        // delimiters such as %26 encoded, and the comparison with the raw group would fail.
        EXPECT_EQ(back.queryItemValue("groupId", QUrl::FullyDecoded), QString::fromUtf8(row.group));
        EXPECT_EQ(back.queryItemValue("role", QUrl::FullyDecoded), QString::fromUtf8(row.role));
    }
    EXPECT_EQ(m_chat->size(), QSize(320, 480));
    EXPECT_EQ(sink()->view()->size(), QSize(320, 480));
    EXPECT_TRUE(m_chat->windowFlags() & Qt::FramelessWindowHint);
    m_chat->loadUrl("http://127.0.0.1:9/other");
    m_chat->releaseWebView();
    m_chat->setWebViewVisible(false);
    EXPECT_TRUE(sink()->view()->isHidden());
    // Exactly two entries: neither the address loaded at construction, which firstUrl() keeps, nor
    // the hiding of the view shows up as a sink call.
    EXPECT_EQ(sink()->texts(), (QStringList{"loadUrl|http://127.0.0.1:9/other", "releaseWebView"}));
}

TEST_F(WorkOrderFixture, PageActionsReachTheHubAsTheirTableSays) {
    const auto spyHub = [this] {
        // Connected without a context object, so nothing cuts the link by itself. Show requests
        // are ignored; only hides add a ticket id.
        return QObject::connect(Uifeatures::instance(), &Uifeatures::sigSetWorkOrderChatVisible,
                                [this](bool visible, WorkOrderChatInfo info) {
                                    if (!visible) hidden << info.ticketId;
                                });
    };
    m_hub = spyHub();
    // The rows fix the matching rules: the close action ignores case (CLOSEWORKCHAT hides 12),
    // onLoadSuccess needs its exact spelling, and another method name does nothing. Empty data is
    // accepted, but broken JSON stops even a close. A ticket of -1 is passed on unchanged.
    struct Row {
        const char* method;
        const char* action;
        const char* data;
        int ticket;
        QList<int> hides;
        bool login;
        const char* logged;  // "" for none
    } rows[] = {
        {"sendMessageToQt", "closeWorkChat", "", -1, {-1}, false, ""},
        {"sendMessageToQt", "CLOSEWORKCHAT", "{}", 12, {12}, false, ""},
        {"sendMessageToQt", "onLoadSuccess", "", 12, {}, true, "onLoadSuccess::::"},
        {"sendMessageToQt", "onloadsuccess", "", 12, {}, false, ""},
        {"sendMessageToQt", "ScreenShot", "", 12, {}, false, ""},
        {"aulin_socket", "closeWorkChat", "", 12, {}, false, ""},
        {"sendMessageToQt", "other", "", 12, {}, false, ""},
        {"sendMessageToQt", "closeWorkChat", "{not json", 12, {}, false, "data is not JSON"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.method) + " " + row.action);
        makeChat(row.ticket);
        // Both records are emptied after the widget is built, so only the effects of the one page
        // message below are compared.
        hidden.clear();
        sink()->clear();
        KtVoTest::LogCapture log;
        sink()->page(row.method, row.action, row.data);
        EXPECT_EQ(hidden, row.hides);
        EXPECT_EQ(sink()->withAction("loginInfo").size(), row.login ? 1 : 0);
        if (!row.login)
            EXPECT_TRUE(sink()->texts().isEmpty()) << sink()->texts().join(' ').toStdString();
        // Ignored messages are logged too. This shows that a row expecting no effect did reach the
        // widget, and did not pass because nothing arrived.
        EXPECT_EQ(log.count("CWorkOrderChatWidget receiveMessage: " + QString(row.method) + ' ' +
                            row.action),
                  1);
        if (*row.logged) EXPECT_TRUE(log.contains(row.logged)) << log.text().toStdString();
    }
    QObject::disconnect(m_hub);

    // A screenshot request grabs the classroom for its ticket through the
    // hub; the saved picture's reply goes back to the page, under its name.
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    service.addRule(KtVoTest::HttpMatch().path("/vo-lec/lessonHelp/uploadScreenShot"),
                    KtVoTest::HttpReply(200).json(QJsonObject{{"code", 1}}));
    CKtVoCore::instance()->m_appConfig.urls.apiUrl = service.baseUrl();
    std::unique_ptr<CKtNetworkRequest> network;
    // Made only when no instance exists, so the pointer never deletes one owned elsewhere. It is
    // declared after the service and therefore destroyed before it.
    if (!CKtNetworkRequest::instance()) network = std::make_unique<CKtNetworkRequest>();
    CAulinMainWindow classroom;
    // A stack object with a parent: it leaves scope before the tear-down drops m_window, so the
    // window does not delete it a second time.
    FormWorkOrderChat frame(WorkOrderChatInfo(), QSize(300, 530), m_window.get());
    CWorkOrderChatWidget* inFrame = frame.chatWidget();
    ASSERT_NE(inFrame, nullptr);
    // The page gets 500 of the frame's 530 pixels in height; the other 30 are for the strip.
    EXPECT_EQ(inFrame->size(), QSize(300, 500));
    PageSinkRecorder* page = PageSinkRecorder::of(inFrame);
    KtVoTest::LogCapture log;
    page->pageToQt("screenshot");
    ASSERT_TRUE(service.waitForRequests(1));
    EXPECT_EQ(service.requests()[0].toObject().value("path").toString(),
              "/vo-lec/lessonHelp/uploadScreenShot");
    // The service refused it: no acknowledgement, so the page hears nothing.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return log.contains("uploadScreenShotFinished"); },
                                  KtVoTest::scaledMs(10000)));
    page->clear();
    // Runs deliveries still queued, so a late call to the page would show up in the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->texts().isEmpty()) << page->texts().join(' ').toStdString();
    // Emitted by hand in place of a successful upload. The result is read straight away, so the
    // page must be called within the emit.
    emit CKtNetworkRequest::instance()->sigScreenShotAck(R"({"url":"http://127.0.0.1:9/s.png"})");
    EXPECT_EQ(
        page->texts(),
        QStringList{
            R"(sendMessageToJs|sendMessageToJs|screenShot|{"url":"http://127.0.0.1:9/s.png"})"});
    CKtVoCore::instance()->m_appConfig.urls.apiUrl.clear();
    // Carries out pending deleteLater() calls now, while the service and the network object still
    // exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The frame: folded to its strip at first, a left press opens the page
// below it, another folds it; the arrow turns and the signal tells the state
// before; a screenshot answer reaches the page either way; the page's view
// is released before the page goes.
TEST_F(WorkOrderFixture, TheFrameFoldsAndOpensOnLeftPresses) {
    // This case builds the frame itself and leaves m_chat null, so it takes the recorder from the
    // frame's chat and cannot use sink().
    freshWindow();
    std::unique_ptr<CKtNetworkRequest> network;
    if (!CKtNetworkRequest::instance()) network = std::make_unique<CKtNetworkRequest>();
    WorkOrderChatInfo info;
    info.ticketId = 12;
    // On the heap because the case deletes it at the end to watch the order of destruction. If an
    // assertion returns early, the parent window deletes it.
    auto* frame = new FormWorkOrderChat(info, QSize(300, 530), m_window.get());
    frame->show();
    CWorkOrderChatWidget* chat = frame->chatWidget();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->objectName(), QStringLiteral("chat_area"));
    EXPECT_FALSE(frame->workOrderArea()->isVisible()) << "only the strip";
    EXPECT_EQ(frame->width(), 300);
    EXPECT_LT(frame->height(), 60);
    QSignalSpy toggled(frame, &FormWorkOrderChat::sigExpandWorkOrderChat);
    PageSinkRecorder* page = PageSinkRecorder::of(chat);
    ASSERT_NE(page, nullptr);
    // Sends a press without a release to a point inside the strip; the press alone has to toggle
    // the frame, before sendEvent() returns.
    const auto press = [&](Qt::MouseButton button) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(20, 10), frame->mapToGlobal(QPoint(20, 10)),
                      button, button, Qt::NoModifier);
        QApplication::sendEvent(frame, &e);
    };
    // Clears first, so the returned list holds only what this one answer caused.
    const auto ack = [&](const QString& json) {
        page->clear();
        emit CKtNetworkRequest::instance()->sigScreenShotAck(json);
        return page->texts();
    };
    EXPECT_EQ(ack("{\"n\":1}"), QStringList{R"(sendMessageToJs|sendMessageToJs|screenShot|{"n":1})"});

    press(Qt::RightButton);
    EXPECT_EQ(toggled.size(), 0) << "a right press does nothing";
    press(Qt::LeftButton);
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toBool(), false);
    EXPECT_TRUE(frame->workOrderArea()->isVisible());
    EXPECT_EQ(chat->height(), 500);
    EXPECT_TRUE(frame->expandButton()->isRotateForward());
    // The turn's end: the angle is left one step past it (its last frame
    // shows 180); 180 itself lasts a single tick, which a loaded run can miss.
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !frame->expandButton()->isRotating(); }, 20000));
    EXPECT_EQ(frame->expandButton()->angle(), 190);
    EXPECT_GE(frame->height(), 500);
    EXPECT_EQ(ack("{\"n\":2}"), QStringList{R"(sendMessageToJs|sendMessageToJs|screenShot|{"n":2})"});

    press(Qt::LeftButton);
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_EQ(toggled.at(1).at(0).toBool(), true);
    EXPECT_FALSE(frame->workOrderArea()->isVisible());
    EXPECT_FALSE(frame->expandButton()->isRotateForward());
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !frame->expandButton()->isRotating(); }, 20000));
    // The opening turn mirrored: one step of 10 beyond the resting angle, here 0 - 10 = -10, as
    // 180 + 10 = 190 before.
    EXPECT_EQ(frame->expandButton()->angle(), -10) << "turned back past 0";
    EXPECT_LT(frame->height(), 60);

    // The recorder's view goes with the recorder: by then the page had
    // been released.
    QStringList atRelease;
    // The texts are copied at the moment the view dies, because the recorder cannot be read after
    // the delete. Without a release the copy would not start with that call and the check fails.
    QObject::connect(page->view(), &QObject::destroyed, [&] { atRelease = page->texts(); });
    page->clear();
    delete frame;
    EXPECT_TRUE(atRelease.join(' ').startsWith("releaseWebView")) << atRelease.join(' ').toStdString();
}

// The page in a real web view: the login on load and the close request.
class WorkOrderWebEngine : public WebEngineFixture<WorkOrderFixture> {};

TEST_F(WorkOrderWebEngine, TheTestPageGetsTheLoginAndClosesTheChat) {
    CKtVoCore* core = CKtVoCore::instance();
    // The loopback address is known only once set-up has started the service, so it replaces the
    // fixture's address here, before the chat is built.
    core->m_appConfig.urls.workOrderChatUrl = http.url("/workorder");
    // A distinctive value, so that its absence from the reported login can be checked.
    core->m_loginInfo.password = QStringLiteral("pw-Secret-2");
    core->m_loginInfo.role = QStringLiteral("STUDENT");
    QList<int> closed;
    auto hub = QObject::connect(Uifeatures::instance(), &Uifeatures::sigSetWorkOrderChatVisible,
                                [&](bool visible, WorkOrderChatInfo info) {
                                    if (!visible) closed << info.ticketId;
                                });
    makeChat(41, QStringLiteral("g 41"));
    // Needs the chat's view to exist, and comes before the waits that run the event loop so that
    // early reports are not missed.
    ASSERT_TRUE(listenToPage());
    m_window->show();
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !reportsWith(reports, "heard|loginInfo|").isEmpty(); }, 60000));
    EXPECT_FALSE(reportsWith(reports, "heard|loginInfo|").first().contains("pw-Secret-2"));
    // The page read its own address back.
    ASSERT_TRUE(
        KtVoTest::waitFor([&] { return !reportsWith(reports, "heard|query|").isEmpty(); }, 10000));
    // Role comes from this case, version from the fixture's set-up, and the group "g 41" arrives
    // as g%2041.
    EXPECT_EQ(reportsWith(reports, "heard|query|").first(),
              "?role=STUDENT&version=3.2.1&platform=QT&groupId=g%2041");
    auto* view = m_chat->findChild<CKtVoWebView*>();
    ASSERT_NE(view, nullptr);
    // Asks the test page to request the close itself, so the request takes the whole way from the
    // page through the widget to the hub.
    view->sendMessageToJs("sendMessageToJs", "test_close", "");
    ASSERT_TRUE(KtVoTest::waitFor([&] { return !closed.isEmpty(); }, 10000));
    EXPECT_EQ(closed, QList<int>{41});
    // The lambda refers to the local list, so the link must end before the list does.
    QObject::disconnect(hub);
    // Releases the page ahead of the tear-down, which fails the case if a browser is still alive
    // at its end.
    m_chat->releaseWebView();
}

}  // namespace
