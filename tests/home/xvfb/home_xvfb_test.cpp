// End to end on an X server: the real web view loads the login and home
// pages from the loopback service; their script plays "onLoadSuccess",
// "loginSuccess" and "enterAulin" through the bridge. Skipped without DISPLAY.
#include "cuploadermanager.h"
#include "httpservice.h"
#include "ktvotest.h"
#include "ktvowebview.h"
#include "net/networkdetection.h"
#include "session/ktvocore.h"
#include "vowindow.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

#include <memory>

namespace {

// Answers "loginInfo" with a login; the window then loads the home page.
const QByteArray kLoginPage = R"(<!doctype html><html><head><meta charset="utf-8"><script>
QCefClient.addEventListener("sendMessageToJs", function (ev) {
  if (ev.name !== "loginInfo") return;
  // Some time on show first, for the screenshot of the login page.
  setTimeout(function () {
    QCefClient.invokeMethod("sendMessageToQt", "loginSuccess", JSON.stringify({
      accessToken: "tok-x", cachePwd: false, mobile: "139", password: "pw-x",
      data: {uid: "u-e2e", nickname: "E2E", userType: "TEACHER", roleName: "T", accountNumber: "a"}}));
  }, 2500);
});
QCefClient.invokeMethod("sendMessageToQt", "onLoadSuccess");
</script></head><body style="background:#3060c0">login</body></html>)";

// The listener is added before "onLoadSuccess" is sent, because the window's "loginInfo" comes in
// reply and could otherwise be missed. The delay leaves the green page on show long enough for its
// picture.
const QByteArray kHomePage = R"(<!doctype html><html><head><meta charset="utf-8"><script>
QCefClient.addEventListener("sendMessageToJs", function (ev) {
  if (ev.name !== "loginInfo") return;
  setTimeout(function () {
    QCefClient.invokeMethod("sendMessageToQt", "enterAulin",
      JSON.stringify({classId: 5, lessonId: 6, prodId: "p", lessonName: "E2E lesson"}));
  }, 2500);
});
QCefClient.invokeMethod("sendMessageToQt", "onLoadSuccess");
</script></head><body style="background:#30a060">home</body></html>)";

}  // namespace

// Runs the window against a web service of its own. SetUp fills the global login data, page
// addresses and window services; TearDown takes window and web engine down again.
class HomeXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp at once, so no service is started. Googletest still calls
        // TearDown, which therefore has to cope with an empty m_window.
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on xcb only";
        ASSERT_TRUE(m_service.start()) << m_service.errorString().toStdString();
        m_service.addRule(KtVoTest::HttpMatch().path("/login"),
                          KtVoTest::HttpReply(200).contentType("text/html").body(kLoginPage));
        m_service.addRule(KtVoTest::HttpMatch().path("/home"),
                          KtVoTest::HttpReply(200).contentType("text/html").body(kHomePage));
        CKtVoCore* core = CKtVoCore::instance();
        core->m_loginInfo = LoginInfo();
        core->m_loginInfo.role = "TEACHER";
        // The page addresses use the port of the running service, so they can be set only after
        // start(), and they go in before the web view is initialized below.
        core->m_appConfig.urls.loginUrl = m_service.url("/login");
        core->m_appConfig.urls.homeUrl = m_service.url("/home");
        // As the client starts: the configured pages are the bridge's.
        KtVoWebView::initializeWebView(KtVoWebView::WebViewRendererMode::CLIENT_DEFAULT);
        // Detection is paused and the status fixed to online, so that a machine without a network
        // does not get the no-network cover over the pages.
        CNetworkDetection::instance()->pauseDetection(true);
        CNetworkDetection::instance()->setCurNetworkStatus(true);
        VoWindowServices services;
        // Tracking does nothing here, and the scale is fixed at 1.0 so that window sizes can be
        // compared with the unscaled page sizes.
        services.track = [](const QString&, const QMap<QString, QString>&, const QString&) {};
        services.dpiScale = [] { return 1.0; };
        CVoWindow::setServices(services);
    }
    void TearDown() override {
        // The window and its views go first. Shutting down the engine is then tried again until it
        // reports success, for up to 30 seconds.
        m_window.reset();
        CVoWindow::resetServices();
        EXPECT_TRUE(
            WidgetTest::waitUntil([] { return KtVoWebView::uninitializeWebView(); }, 30000));
    }

    // Takes the pixels from the screen, so the picture holds what the web engine really drew and
    // not a repaint of the widgets.
    QImage shot() { return m_window->screen()->grabWindow(m_window->winId()).toImage(); }

    // Waits until the page's own colour fills the middle of the window, then
    // keeps the picture.
    QImage pageShot(const QColor& colour, const QString& name) {
        QImage image;
        // Each try overwrites the image, so after a timeout the last picture is still there to be
        // kept.
        const bool shown = WidgetTest::waitUntil(
            [&] {
                image = shot();
                // A square of 40 x 40 pixels, hence the 1600: every one of them has to be near the
                // colour. The null check comes before the pixel count, so an empty grab just means
                // another try.
                const QRect middle(image.width() / 2 - 20, image.height() / 2 - 20, 40, 40);
                return !image.isNull() && WidgetTest::pixelsNear(image, middle, colour) == 1600;
            },
            20000);
        // Kept before the result is checked, so a failed run leaves its picture behind too.
        WidgetTest::keepScreenshot(image, name);
        EXPECT_TRUE(shown) << name.toStdString() << " never showed its page";
        return image;
    }

    KtVoTest::HttpService m_service;
    std::unique_ptr<CVoWindow> m_window;
};

TEST_F(HomeXvfb, LoginThenLessonThroughTheBridge) {
    m_window = std::make_unique<CVoWindow>();
    // The spy is in place before the window is shown, so the signal cannot come too early for it.
    QSignalSpy enter(m_window.get(), &CVoWindow::sigEnterAulin);
    m_window->show();
    // Taken now because the window changes its size when it goes on to the home page.
    const QSize loginSize = m_window->size();
    const UIWebView sizes;
    EXPECT_EQ(loginSize.width(), sizes.loginWidth + 2 * m_window->shadowMargin());

    // The page waits 2.5 seconds before it sends the login, and this picture has to be taken
    // within that time.
    const QImage login = pageShot(QColor("#3060c0"), "home_login");
    EXPECT_EQ(login.size(), loginSize);
    ASSERT_TRUE(WidgetTest::waitUntil(
        [] { return CKtVoCore::instance()->m_loginInfo.selfUser.userId == "u-e2e"; }, 60000))
        << "no loginSuccess from the login page";
    EXPECT_EQ(CKtVoCore::instance()->m_loginInfo.accessToken, "tok-x");

    // The stored login comes before the change of page, so the home picture waits for the window
    // to leave the login page first.
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return !m_window->isLoginPage(); }, 10000));
    const QImage home = pageShot(QColor("#30a060"), "home_home");
    EXPECT_EQ(home.size(),
              QSize(sizes.homeWidth, sizes.homeHeight) + QSize(2, 2) * m_window->shadowMargin());
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return enter.count() > 0; }, 60000))
        << "no enterAulin from the home page";
    // Class, lesson and name come from the message of the home page; finding them in the core
    // shows that they were stored by the time the signal was seen.
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.lessonId, 6);
    EXPECT_EQ(CKtVoCore::instance()->m_courseInfo.lessonName, "E2E lesson");
}
