// The library set-up: frame rate, the kept browser object, the engine, the
// browser setting of each view, the pages allowed to use the bridge, and the
// options record.
#include "webview_testutil.h"

#include "browser.h"
#include "internal/webviewlibrary.h"
#include "ktvowebview.h"
#include "session/ktvocore.h"

#include <QPointer>

using namespace KtVoWebViewTest;

namespace {

// Adds no members of its own; it gives these tests their own suite name, while WebViewTest's SetUp
// and TearDown still run around each one.
class WebViewSetup : public WebViewTest {};

// Rows run in order in one process, as the client's start does: the frame
// rate and the kept browser object carry over from row to row.
TEST_F(WebViewSetup, FrameRateBrowserObjectAndEngineTable) {
    QObject first;
    QObject second;
    // `given` counts only when `call` is true, and `used` is the rate the view must end up with.
    // The limits are probed from both sides: 9 and 61 give 30, while 10 and 60 are kept.
    struct Row {
        const char* label;
        bool call;
        int given;
        int used;
        QObject* browserObject;
        bool initialize;
    };
    const Row rows[] = {
        {"no call yet, no object", false, 0, 30, nullptr, false},
        {"no call yet, the first object", false, 0, 30, &first, false},
        {"9 is out of range, another object", true, 9, 30, &second, false},
        {"10 is kept", true, 10, 10, nullptr, true},
        {"60 is kept", true, 60, 60, &second, false},
        {"61 is out of range", true, 61, 30, nullptr, false},
        {"0 is out of range", true, 0, 30, &first, false},
        {"45 is kept", true, 45, 45, &second, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The 61 row comes straight after 60 and expects 30, so a refused rate neither leaves the
        // previous value standing nor is clamped to the nearest limit.
        if (row.call) KtVoWebView::setCefOsrFrameRate(row.given);
        if (row.initialize)
            KtVoWebView::initializeWebView(KtVoWebView::WebViewRendererMode::CLIENT_DEFAULT);
        CKtVoWebViewConfig config;
        config.browserObject = row.browserObject;
        config.browserFlag1 = false;
        config.browserFlag2 = true;
        const cef::BrowserSetting setting = open(QString(), config).access().browserSetting();
        EXPECT_EQ(setting.osrFrameRate, row.used);
        // Only row 0 runs before an object was given. Row 1 gives `first`, and from then on it
        // stays, whether a row passes `second` (rows 2, 4 and 7) or null (rows 3 and 5).
        EXPECT_EQ(setting.browserObject, &row == &rows[0] ? nullptr : &first);
        EXPECT_EQ(setting.hostMode, 1);
        EXPECT_FALSE(setting.browserFlag1);
        EXPECT_TRUE(setting.browserFlag2);
        EXPECT_EQ(static_cast<int>(KtVoWebView::getRendererEngine()), 0);
    }
    EXPECT_EQ(cef::rendererMode(), cef::RendererMode::CLIENT_DEFAULT);
    // `probes` belongs to the fixture and outlives this body, while `first` and `second` do not;
    // clearing it here closes the views before the objects are destroyed.
    probes.clear();
}

// Guarded: once the kept object is gone no view gets a dangling one, and the
// next object given is kept.
TEST_F(WebViewSetup, AKeptBrowserObjectThatGoesIsReplaced) {
    QObject second;
    // Held by a pointer rather than on the stack, so that it can be destroyed halfway through
    // while the view opened with it is still alive.
    auto gone = std::make_unique<QObject>();
    CKtVoWebViewConfig none;
    CKtVoWebViewConfig withGone;
    withGone.browserObject = gone.get();
    CKtVoWebViewConfig withSecond;
    withSecond.browserObject = &second;
    // The reference stays valid across the later open() calls because `probes` is a std::list,
    // which does not move its elements when it grows.
    Probe& early = open(QString(), withGone);
    EXPECT_EQ(early.access().browserSetting().browserObject, gone.get());
    gone.reset();
    EXPECT_EQ(early.access().browserSetting().browserObject, nullptr);
    EXPECT_EQ(open(QString(), none).access().browserSetting().browserObject, nullptr);
    EXPECT_EQ(open(QString(), withSecond).access().browserSetting().browserObject, &second);
    probes.clear();
}

TEST_F(WebViewSetup, ScaleAndShutDown) {
    EXPECT_EQ(KtVoWebView::getRendererEngine(), KtVoWebView::WebViewRendererEngine::CEF);
    KtVoWebView::setDeviceScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(cef::deviceScaleFactor(), 1.5f);
    KtVoWebView::setDeviceScaleFactor(1.0f);

    // A view that lives holds the shut-down back; once it is gone, it goes.
    open(QString());
    EXPECT_FALSE(KtVoWebView::uninitializeWebView());
    probes.clear();
    // The same call that was just refused is polled until it succeeds, so a refusal must leave a
    // retry possible. TearDown then polls cef::uninitializeCef(), which has to report true after
    // this as well.
    EXPECT_TRUE(waitFor([] { return KtVoWebView::uninitializeWebView(); }));
}

// Only the configured service pages may use the bridge: pages the user or a
// link leads elsewhere must not reach the classroom.
TEST_F(WebViewSetup, TheServiceAddressesAreTheBridgeHosts) {
    // A reference into the shared core's live configuration, so each assignment below changes what
    // the library reads; the copy in `saved` puts it back.
    UrlSelector& urls = CKtVoCore::instance()->m_appConfig.urls;
    const UrlSelector saved = urls;
    urls = UrlSelector();
    urls.loginUrl = QStringLiteral("https://login.example.test/login/?x=1");
    urls.homeUrl = QStringLiteral("https://home.example.test/home/");
    // The port is dropped for this address: the list below holds plain room.example.test. The chat
    // address has the same host and adds no second entry.
    urls.roomUrl = QStringLiteral("https://room.example.test:8443/room/");
    urls.chatUrl = QStringLiteral("https://room.example.test/chat");
    urls.littleBlackBoardUrl = QStringLiteral("https://board.example.test/b");
    urls.replayUrl = QStringLiteral("https://replay.example.test/r");
    urls.workOrderChatUrl = QStringLiteral("https://ticket.example.test/w");
    urls.shopWindowUrl = QStringLiteral("https://shop.example.test/s");
    urls.goodsBoxUrl = QStringLiteral("https://goods.example.test/g");
    urls.buyCourseUrl = QStringLiteral("https://buy.example.test/c");
    urls.socketIoUrl = QStringLiteral("wss://socket.example.test");
    urls.trackerUrl = QStringLiteral("https://tracker.example.test/t");
    // The addresses are read during this call, so it must come after the assignments. The host
    // list then stands on its own, and the configuration can be restored before the checks.
    KtVoWebView::initializeWebView(KtVoWebView::WebViewRendererMode::CLIENT_DEFAULT);
    urls = saved;

    // Twelve addresses give nine hosts: chat shares the room's, and the socket and tracker
    // addresses are left out.
    EXPECT_EQ(cef::allowedHosts(),
              (QStringList{"login.example.test", "home.example.test", "room.example.test",
                           "board.example.test", "replay.example.test", "ticket.example.test",
                           "shop.example.test", "goods.example.test", "buy.example.test"}));
    EXPECT_TRUE(cef::isAllowedPageUrl(QUrl("https://room.example.test/room/?lesson=1"),
                                      cef::allowedHosts()));
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("https://tracker.example.test/"), cef::allowedHosts()));
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("https://elsewhere.test/"), cef::allowedHosts()));

    // Loopback pages, as the demo configures them: that server's port only.
    urls = UrlSelector();
    urls.homeUrl = QStringLiteral("http://127.0.0.1:8123/home?role=student");
    urls.roomUrl = QStringLiteral("http://127.0.0.1:8123/room");
    // This replaces the nine earlier hosts instead of adding to them, and two addresses with the
    // same host and port become one entry.
    KtVoWebView::initializeWebView(KtVoWebView::WebViewRendererMode::CLIENT_DEFAULT);
    urls = saved;
    EXPECT_EQ(cef::allowedHosts(), QStringList{"127.0.0.1:8123"});
    EXPECT_TRUE(cef::isAllowedPageUrl(QUrl("http://127.0.0.1:8123/room/chat"), cef::allowedHosts()));
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("http://127.0.0.1:8124/room"), cef::allowedHosts()));
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("http://localhost:8123/room"), cef::allowedHosts()));
    cef::setAllowedHosts({});
}

TEST_F(WebViewSetup, OptionsRecordDefaultsCopyAndMove) {
    const CKtVoWebViewConfig d;
    EXPECT_FALSE(d.showLogo);
    EXPECT_FALSE(d.holdCoverUntilShown);
    EXPECT_EQ(d.embedded, 1);
    EXPECT_EQ(d.reservedInterval, 6000);
    EXPECT_EQ(d.coverColor, "rgba(255,255,255,1)");
    EXPECT_EQ(d.refreshIconColor, "rgba(0,0,0,0.5)");
    EXPECT_EQ(d.hintTextColor, "rgba(0,0,0,0.5)");
    EXPECT_EQ(d.browserObject, nullptr);
    EXPECT_TRUE(d.browserFlag1);
    EXPECT_FALSE(d.browserFlag2);

    QObject owner;
    // Each of the ten fields gets a value other than its default, so a field that a copy or move
    // forgets shows up as a difference. A new field needs a value here and a comparison in `same`.
    CKtVoWebViewConfig c;
    c.showLogo = true;
    c.holdCoverUntilShown = true;
    c.embedded = 0;
    c.reservedInterval = 10000;
    c.coverColor = "#454545";
    c.refreshIconColor = "red";
    c.hintTextColor = "blue";
    c.browserObject = &owner;
    c.browserFlag1 = false;
    c.browserFlag2 = true;
    auto same = [&c](const CKtVoWebViewConfig& o) {
        return o.showLogo == c.showLogo && o.holdCoverUntilShown == c.holdCoverUntilShown &&
               o.embedded == c.embedded && o.reservedInterval == c.reservedInterval &&
               o.coverColor == c.coverColor && o.refreshIconColor == c.refreshIconColor &&
               o.hintTextColor == c.hintTextColor && o.browserObject == c.browserObject &&
               o.browserFlag1 == c.browserFlag1 && o.browserFlag2 == c.browserFlag2;
    };
    CKtVoWebViewConfig copied(c);
    EXPECT_TRUE(same(copied));
    CKtVoWebViewConfig assigned;
    assigned = c;
    EXPECT_TRUE(same(assigned));
    CKtVoWebViewConfig moved(std::move(copied));
    EXPECT_TRUE(same(moved));
    CKtVoWebViewConfig moveAssigned;
    moveAssigned = std::move(assigned);
    EXPECT_TRUE(same(moveAssigned));
}

}  // namespace
