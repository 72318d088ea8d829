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

class WebViewSetup : public WebViewTest {};

TEST_F(WebViewSetup, FrameRateAndBrowserSettingTable) {
    struct Row {
        const char* label;
        bool call;
        int given;
        int used;
    };
    const Row rows[] = {
        {"no call", false, 0, 30},
        {"9 is out of range", true, 9, 30},
        {"10 is kept", true, 10, 10},
        {"60 is kept", true, 60, 60},
        {"61 is out of range", true, 61, 30},
        {"0 is out of range", true, 0, 30},
        {"45 is kept", true, 45, 45},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        KtVoWebView::Internal::resetLibraryForTests();
        if (row.call) KtVoWebView::setCefOsrFrameRate(row.given);
        CKtVoWebViewConfig config;
        config.browserFlag1 = false;
        config.browserFlag2 = true;
        const cef::BrowserSetting setting = open(QString(), config).access().browserSetting();
        EXPECT_EQ(setting.osrFrameRate, row.used);
        EXPECT_EQ(setting.hostMode, 1);
        EXPECT_FALSE(setting.browserFlag1);
        EXPECT_TRUE(setting.browserFlag2);
    }
}

TEST_F(WebViewSetup, TheFirstBrowserObjectStaysForEveryView) {
    QObject first;
    QObject second;
    CKtVoWebViewConfig none;
    CKtVoWebViewConfig withFirst;
    withFirst.browserObject = &first;
    CKtVoWebViewConfig withSecond;
    withSecond.browserObject = &second;

    EXPECT_EQ(open(QString(), none).access().browserSetting().browserObject, nullptr);
    EXPECT_EQ(open(QString(), withFirst).access().browserSetting().browserObject, &first);
    EXPECT_EQ(open(QString(), withSecond).access().browserSetting().browserObject, &first);
    EXPECT_EQ(open(QString(), none).access().browserSetting().browserObject, &first);

    // Guarded: once the kept object is gone no view gets a dangling one, and
    // the next object given is kept.
    auto gone = std::make_unique<QObject>();
    KtVoWebView::Internal::resetLibraryForTests();
    withFirst.browserObject = gone.get();
    Probe& early = open(QString(), withFirst);
    gone.reset();
    EXPECT_EQ(early.access().browserSetting().browserObject, nullptr);
    EXPECT_EQ(open(QString(), none).access().browserSetting().browserObject, nullptr);
    EXPECT_EQ(open(QString(), withSecond).access().browserSetting().browserObject, &second);
}

TEST_F(WebViewSetup, EngineScaleAndShutDown) {
    EXPECT_EQ(KtVoWebView::getRendererEngine(), KtVoWebView::WebViewRendererEngine::CEF);
    EXPECT_EQ(static_cast<int>(KtVoWebView::getRendererEngine()), 0);
    KtVoWebView::initializeWebView(KtVoWebView::WebViewRendererMode::CLIENT_DEFAULT);
    EXPECT_EQ(cef::rendererMode(), cef::RendererMode::CLIENT_DEFAULT);
    EXPECT_EQ(static_cast<int>(KtVoWebView::getRendererEngine()), 0);
    KtVoWebView::setDeviceScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(cef::deviceScaleFactor(), 1.5f);
    KtVoWebView::setDeviceScaleFactor(1.0f);

    // A view that lives holds the shut-down back; once it is gone, it goes.
    open(QString());
    EXPECT_FALSE(KtVoWebView::uninitializeWebView());
    probes.clear();
    EXPECT_TRUE(waitFor([] { return KtVoWebView::uninitializeWebView(); }));
}

// Only the configured service pages may use the bridge: pages the user or a
// link leads elsewhere must not reach the classroom.
TEST_F(WebViewSetup, TheServiceAddressesAreTheBridgeHosts) {
    UrlSelector& urls = CKtVoCore::instance()->m_appConfig.urls;
    const UrlSelector saved = urls;
    urls = UrlSelector();
    urls.loginUrl = QStringLiteral("https://login.example.test/login/?x=1");
    urls.homeUrl = QStringLiteral("https://home.example.test/home/");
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
    KtVoWebView::initializeWebView(KtVoWebView::WebViewRendererMode::CLIENT_DEFAULT);
    urls = saved;

    EXPECT_EQ(cef::allowedHosts(),
              (QStringList{"login.example.test", "home.example.test", "room.example.test",
                           "board.example.test", "replay.example.test", "ticket.example.test",
                           "shop.example.test", "goods.example.test", "buy.example.test"}));
    EXPECT_TRUE(cef::isAllowedPageUrl(QUrl("https://room.example.test/room/?lesson=1"),
                                      cef::allowedHosts()));
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("https://tracker.example.test/"), cef::allowedHosts()));
    EXPECT_FALSE(cef::isAllowedPageUrl(QUrl("https://elsewhere.test/"), cef::allowedHosts()));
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
