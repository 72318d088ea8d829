// The home window itself: sizes, maximize, the no-network cover, quitting,
// the replay window and the rectangle reports.
#include "hometest.h"

#include "api/ktnetworkrequest.h"
#include "cmediaplayermanager.h"
#include "creplaywidget.h"
#include "desktop.h"
#include "httpservice.h"
#include "voclientglobal.h"
#include "webview_testutil.h"

#include <QCloseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

using namespace HomeTest;

namespace {

// Counts the events of one type a watched object gets.
class EventCounter : public QObject {
public:
    // The count lives with the caller and is written through the pointer, so the int has to
    // outlive the filter.
    EventCounter(QEvent::Type type, int* count) : m_type(type), m_count(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // The event is counted and then, with the false below, passed on, so watching an object
        // does not change what it does.
        if (event->type() == m_type) ++*m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int* m_count;
};

// One text field of a logged multipart upload, or null without it.
QString formPart(const QByteArray& body, const char* name) {
    // The closing quote is part of the search text, so asking for "classId" does not stop at a
    // field whose name merely starts that way.
    const int at = body.indexOf(QByteArray("name=\"") + name + "\"");
    if (at < 0) return QString();
    // A blank line ends the headers of a part; the 4 skips its \r\n\r\n. The value runs to the
    // next line break, so this suits single-line values: for a part holding 12 it returns "12".
    const int start = body.indexOf("\r\n\r\n", at) + 4;
    return QString::fromUtf8(body.mid(start, body.indexOf("\r\n", start) - start));
}

}  // namespace

// Adds one duty to the shared fixture: tests here force the composition state, which is global, so
// it has to be put back after each of them.
class HomeWindow : public HomeFixture {
protected:
    void TearDown() override {
        // The base teardown runs first, while the forced composition is still in place. The -1
        // then replaces the 0 or 1 a test left, which would otherwise change the margins in the
        // tests that follow.
        HomeFixture::TearDown();
        KtVoPlatform::Desktop::setCompositionForTests(-1);
    }
};

// Builds one window per row. Composition 0 gives a margin of 2 pixels, composition 1 gives none,
// whatever the scale.
TEST_F(HomeWindow, SizesFollowTheScaleAndTheShadowMargin) {
    struct Row {
        double scale;
        int composition;
        int margin;
    } rows[] = {{1.0, 0, 2}, {1.5, 0, 2}, {1.25, 1, 0}};
    for (const Row& row : rows) {
        m_scale = row.scale;
        KtVoPlatform::Desktop::setCompositionForTests(row.composition);
        // Scale and composition are set before this, and the old window is dropped so that
        // window() has to make a new one under the row's values.
        m_window.reset();
        const UIWebView sizes;
        EXPECT_EQ(window()->shadowMargin(), row.margin);
        // The page size is scaled and cut to whole pixels first, then the margin is added unscaled
        // on both sides: margin 2 adds 4 pixels to width and height at scale 1.0 and at 1.5 alike.
        EXPECT_EQ(window()->size(), QSize(int(sizes.loginWidth * row.scale) + 2 * row.margin,
                                          int(sizes.loginHeight * row.scale) + 2 * row.margin));
        EXPECT_EQ(window()->windowTitle(), QStringLiteral("启明学堂"));
        EXPECT_EQ(window()->property("windowShadowMargin").toInt(), row.margin);
        // The page is made with the window's own view options.
        EXPECT_EQ(page()->config().embedded, 0);
        EXPECT_EQ(page()->config().reservedInterval, 10000);
        EXPECT_EQ(page()->config().browserObject, window());
        EXPECT_FALSE(page()->config().browserFlag1);
        EXPECT_FALSE(page()->config().browserFlag2);
    }
}

TEST_F(HomeWindow, LoginUrlCarriesRoleVersionTimeAndUuid) {
    const QString url = page()->urls().first();
    // The comparison stops at "t=", whose value is left unchecked; the uuid is read from the
    // parsed query instead.
    EXPECT_TRUE(
        url.startsWith("http://127.0.0.1:9/login?role=TEACHER&version=3.2.1&platform=QT&t="));
    EXPECT_EQ(queryOf(url).queryItemValue("uuid"), CKtVoCore::instance()->getUserUuid());
}

TEST_F(HomeWindow, MaximizeTwiceOnASmallScreenEndsAtTheScreenSize) {
    m_scale = 1.0;  // 1366 x 700 does not fit the 800 x 600 test screen
    const QRect screen = VoClientGlobal::screenAvailableRect();
    // The size checks below rest on a screen narrower than the home page. On a wider one the page
    // would fit and the restored window would be smaller than the screen.
    ASSERT_LT(screen.width(), 1366);
    window()->navigateToHomePage();
    EXPECT_EQ(window()->size(), screen.size());
    // The same message toggles the state: the first one maximizes, the second restores.
    plain("maximize");
    EXPECT_TRUE(window()->isPageMaximized());
    EXPECT_EQ(window()->size(), screen.size());
    EXPECT_EQ(window()->pos(), screen.topLeft());
    plain("maximize");
    // Size cannot tell the two states apart here, since the restored home page is cut down to the
    // screen as well. The flag is what shows that the second message took effect.
    EXPECT_FALSE(window()->isPageMaximized());
    EXPECT_EQ(window()->size(), screen.size());
    EXPECT_EQ(window()->property("windowShadowMargin").toInt(), 0);
}

TEST_F(HomeWindow, HomeSizeIsCentredWhenItFits) {
    window()->navigateToHomePage();
    // Opens a player so that the return to the login page has something to close; the check for a
    // player below keeps the last check of this test from passing on nothing.
    plain("openPlayer", R"({"mediaId":"m1","mediaUrl":"http://127.0.0.1:9/a.mp4","mask":false})");
    ASSERT_NE(CMediaPlayerManager::instance()->toolVideoPlayer(), nullptr);
    const QRect screen = VoClientGlobal::screenAvailableRect();
    const int m = window()->shadowMargin();
    // 683 x 350 is half of 1366 x 700, which fits the 800 x 600 screen. With a margin of 2 the
    // window is 687 x 354.
    EXPECT_EQ(window()->size(), QSize(683 + 2 * m, 350 + 2 * m));
    // The offset of the available area is added because it need not start at 0,0. The halves are
    // whole numbers: 687 on a width of 800 leaves 113, so the window starts 56 pixels in.
    EXPECT_EQ(window()->pos(), QPoint(screen.left() + (screen.width() - window()->width()) / 2,
                                      screen.top() + (screen.height() - window()->height()) / 2));
    window()->backToLoginPage();
    EXPECT_TRUE(window()->isLoginPage());
    EXPECT_EQ(window()->size(), QSize(170 + 2 * m, 235 + 2 * m));
    EXPECT_TRUE(trackedIds().contains("lgo"));
    // Leaving the home page closes its player.
    EXPECT_EQ(CMediaPlayerManager::instance()->toolVideoPlayer(), nullptr);
}

TEST_F(HomeWindow, OfflineCoversThePageAndOnlineReloadsTheLoginPageWithoutUuid) {
    window()->show();
    CNetworkDetection::instance()->setCurNetworkStatus(false);
    // The handler is called by hand with each change, so the test does not wait for a real loss of
    // network.
    window()->onNetworkStatusChanged(false);
    ASSERT_NE(window()->noNetworkPanel(), nullptr);
    EXPECT_TRUE(window()->noNetworkPanel()->isVisible());
    // The cover has to be as large as the content, or part of the page would show beside it.
    EXPECT_EQ(window()->noNetworkPanel()->size(), window()->mainWidget()->size());

    // Coming back online on the login page loads a new address, which adds one entry to urls().
    // The home page further down goes through reloads() instead, so the two paths are told apart
    // by their counters.
    const int before = page()->urls().size();
    window()->onNetworkStatusChanged(true);
    EXPECT_EQ(window()->noNetworkPanel(), nullptr);
    ASSERT_EQ(page()->urls().size(), before + 1);
    const QString url = page()->urls().last();
    EXPECT_TRUE(
        url.startsWith("http://127.0.0.1:9/login?role=TEACHER&version=3.2.1&platform=QT&t="));
    // The very first login address does carry a uuid; the one loaded after an outage does not.
    EXPECT_FALSE(queryOf(url).hasQueryItem("uuid"));

    // On the home page the page is reloaded instead.
    window()->navigateToHomePage();
    // Goes offline again to get a cover, because it is the removal of a cover that triggers the
    // reload.
    window()->onNetworkStatusChanged(false);
    window()->onNetworkStatusChanged(true);
    EXPECT_EQ(page()->reloads(), 1);
    // Online without a cover changes nothing.
    window()->onNetworkStatusChanged(true);
    EXPECT_EQ(page()->reloads(), 1);
}

TEST_F(HomeWindow, CloseQuitsAtOnceOnTheLoginPageAndAsksOnTheHomePage) {
    // One spy serves the whole test, so its count adds up: 1 after closing the login page, still 1
    // after closing the home page, 2 once the box is confirmed.
    QSignalSpy quit(window(), &CVoWindow::sigQuitApp);
    window()->show();
    window()->close();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(window()->isHidden());

    window()->navigateToHomePage();
    // The first close hid the window, so it is shown again before the second one.
    window()->show();
    window()->close();
    EXPECT_EQ(quit.count(), 1);
    auto asked = boxes("quitConfirmBox");
    ASSERT_EQ(asked.size(), 1);
    // The signal is emitted in place of a click on the right button, which is the answer that
    // quits.
    emit asked[0]->sigBtRightClicked();
    EXPECT_EQ(quit.count(), 2);
}

TEST_F(HomeWindow, ASecondReplayReusesTheWindow) {
    window()->show();
    // The playUrl has its own ? and = to show how such a value ends up in the page address.
    const QString data =
        R"({"classId":12,"prodId":"p","lessonId":34,"lessonName":"N","playUrl":"http://x/y?z=1",
      "replayWatchTime":5,"replayTotalTime":60,"groupId":"g","classType":2})";
    plain("replay", data);
    // A QPointer turns null when its object is deleted, which lets the end of the test see that
    // the window is really gone.
    QPointer<CReplayWidget> replay = window()->replayWidget();
    ASSERT_FALSE(replay.isNull());
    EXPECT_TRUE(replay->isWindow());
    EXPECT_TRUE(replay->isVisible());
    int screenWidth = 0, availableHeight = 0, fullHeight = 0;
    VoClientGlobal::getScreenSize(screenWidth, availableHeight, fullHeight);
    // The replay window takes the available height; the full height is fetched just because the
    // call returns all three values.
    EXPECT_EQ(replay->size(), QSize(screenWidth, availableHeight));
    ASSERT_NE(replay->webView(), nullptr);
    const CKtVoWebViewTestAccess view(replay->webView());
    // The fields go into the address as they stand: the ?z=1 of playUrl appears unescaped in the
    // middle of the query.
    EXPECT_EQ(view.url(),
              "http://127.0.0.1:9/replay?role=TEACHER&version=3.2.1&platform=QT&classId=12&prodId=p"
              "&lessonId=34&lessonName=N&playUrl=http://x/y?z=1&replayWatchTime=5"
              "&replayTotalTime=60&groupId=g&classType=2");
    EXPECT_TRUE(window()->isHidden());
    plain("replay", data);
    // Comparing pointers shows that the second message kept the first window instead of making
    // another.
    EXPECT_EQ(window()->replayWidget(), replay.data());

    // A mark from the page names the lesson the window was opened for.
    KtVoTest::HttpService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    // The API address has to point at the local service before the mark is sent, so that the
    // upload lands in its request log.
    CKtVoCore::instance()->m_appConfig.urls.apiUrl = service.baseUrl();
    CKtNetworkRequest api(nullptr);
    // The mark is a picture of the window: it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(replay.data()));
    WidgetTest::flushEvents();
    // The message carries nothing but the progress, so the 12, 34 and p found in the upload can
    // come only from the data the window was opened with.
    replay->onReceivedWebViewMessage("sendMessageToQt", "replayAddMark", R"({"progress":3})");
    ASSERT_TRUE(service.waitForRequests(1, KtVoTest::scaledMs(15000)));
    const QJsonObject request = service.requests().first().toObject();
    EXPECT_EQ(request["path"].toString(), "/vo-lec/preClass/tag/add");
    // The service logs the body in base64, so it is decoded before its parts are searched.
    const QByteArray body = QByteArray::fromBase64(request["body_b64"].toString().toLatin1());
    EXPECT_EQ(formPart(body, "classId"), "12");
    EXPECT_EQ(formPart(body, "lessonId"), "34");
    EXPECT_EQ(formPart(body, "prodId"), "p");

    // The close closes the page's browser (its web engine view leaves the
    // window, once) and the window goes.
    QWidget* browser = view.browserView();
    ASSERT_NE(browser, nullptr);
    QPointer<QWebEngineView> engine = browser->findChild<QWebEngineView*>();
    ASSERT_FALSE(engine.isNull());
    int detached = 0;
    EventCounter parentChanges(QEvent::ParentChange, &detached);
    // Installed before the close, because the change of parent to be counted happens during it.
    engine->installEventFilter(&parentChanges);
    QPointer<CKtVoWebView> webView = replay->webView();
    emit replay->sigCloseReplayWidget();
    // The window goes some time after the signal, so the test keeps processing events until the
    // pointer is cleared.
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return window()->replayWidget() == nullptr; }));
    EXPECT_TRUE(replay.isNull());
    EXPECT_TRUE(webView.isNull());
    EXPECT_TRUE(KtVoTest::waitFor(
        [&] {
            // Objects given to deleteLater() wait for an event loop to return; sending the
            // deferred deletes by hand lets the engine view go while the test is still in this
            // wait.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return engine.isNull();
        },
        5000));
    // Read after the engine view is gone, so a second change of parent at any point before its
    // deletion would show up as 2.
    EXPECT_EQ(detached, 1);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(page()->reloads(), 1);

    // Valid JSON, but an array and not an object: no replay window is opened for it.
    plain("replay", "[1]");
    EXPECT_EQ(window()->replayWidget(), nullptr);
}

TEST_F(HomeWindow, MovesAndResizesReachTheRegistry) {
    window()->show();
    // Showing the window may report rectangles too, so they are dropped first. Below, the last one
    // counts, because a single move or resize may give several reports.
    m_rects.clear();
    window()->move(123, 45);
    WidgetTest::flushEvents();
    ASSERT_FALSE(m_rects.isEmpty());
    // The report is in screen coordinates, hence the mapping of the window's own origin.
    EXPECT_EQ(m_rects.last(), QRect(window()->mapToGlobal(QPoint(0, 0)), window()->size()));
    m_rects.clear();
    window()->navigateToHomePage();
    WidgetTest::flushEvents();
    ASSERT_FALSE(m_rects.isEmpty());
    EXPECT_EQ(m_rects.last().size(), window()->size());
}

TEST_F(HomeWindow, DragOnlyWhenAllowed) {
    window()->show();
    // The drag counter is global and may not start at zero, so the checks compare with its value
    // at the start.
    const int before = KtVoPlatform::Desktop::windowDragsStarted();
    plain("onDragAreaMouseDown");
    EXPECT_EQ(KtVoPlatform::Desktop::windowDragsStarted(), before + 1);
    plain("maximize");
    // A maximized window refuses the drag, so the count stays at one above the start.
    plain("onDragAreaMouseDown");
    EXPECT_EQ(KtVoPlatform::Desktop::windowDragsStarted(), before + 1);
}

TEST_F(HomeWindow, LoadEndZoomsToTheScale) {
    m_scale = 1.25;
    // The flag is global; it is kept here and put back on the last line for the tests that follow.
    const bool qtScale = VoClientGlobal::useQtScale();
    VoClientGlobal::setUseQtScale(false);
    // A failed load leaves the zoom untouched, at 0.
    emit page()->sigLoadEnd(false);
    EXPECT_EQ(page()->zoom(), 0);
    emit page()->sigLoadEnd(true);
    EXPECT_EQ(page()->zoom(), 1.25);
    // Qt scales the page itself: no zoom on top.
    VoClientGlobal::setUseQtScale(true);
    // The scale is changed to a new value so that a zoom applied by mistake would show as 2.0 and
    // not hide behind the earlier 1.25.
    m_scale = 2.0;
    emit page()->sigLoadEnd(true);
    EXPECT_EQ(page()->zoom(), 1.25);
    VoClientGlobal::setUseQtScale(qtScale);
}

TEST_F(HomeWindow, WithoutCompositionTheWindowPaintsItsShadowFrame) {
    struct Row {
        int composition;
        int margin;
        bool framePainted;
    } rows[] = {{0, 2, true}, {1, 0, false}};
    for (const Row& row : rows) {
        KtVoPlatform::Desktop::setCompositionForTests(row.composition);
        // The margin belongs to a newly made window, so each row starts without the old one.
        m_window.reset();
        ASSERT_EQ(window()->shadowMargin(), row.margin);
        const QImage image = WidgetTest::painted(window());
        // The outer pixel of the left edge: a see-through shadow, or the
        // white content reaching the edge when the compositor draws the shadow.
        const QRgb edge = image.pixel(0, image.height() / 2);
        if (row.framePainted) {
            // Strictly between the limits: 0 would mean nothing was painted there, 255 that solid
            // content reached the edge.
            EXPECT_GT(qAlpha(edge), 0);
            EXPECT_LT(qAlpha(edge), 255);
        } else {
            EXPECT_EQ(edge, qRgba(255, 255, 255, 255));
        }
        // The content starts at half the margin: (1, 1) for a margin of 2, so the pixel at x = 0
        // lies outside it, and (0, 0) for no margin, where that pixel is content.
        EXPECT_EQ(window()->mainWidget()->geometry().topLeft(),
                  QPoint(row.margin / 2, row.margin / 2));
    }
}
