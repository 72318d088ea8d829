#include "ktvowebview.h"

#include "browser.h"
#include "internal/webviewlibrary.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <optional>

namespace KtVoWebView {

namespace {

constexpr int kDefaultFrameRate = 30;
constexpr int kMinFrameRate = 10;
constexpr int kMaxFrameRate = 60;

// The frame rate may be set by main() before any thread or application object
// exists; the rest belongs to the main thread.
std::atomic<int> g_frameRate{kDefaultFrameRate};

struct LibraryValues {
    std::optional<QFont> iconFont;  // the default font until one is set
    QPointer<QObject> browserObject;
};

LibraryValues& values() {
    static LibraryValues v;
    return v;
}

// Only the service pages the client is configured for get the bridge: a page
// that the user or a link leads elsewhere must not reach the classroom.
QStringList servicePageUrls() {
    const UrlSelector& u = CKtVoCore::instance()->m_appConfig.urls;
    return {u.loginUrl,  u.homeUrl,          u.roomUrl,       u.chatUrl,     u.littleBlackBoardUrl,
            u.replayUrl, u.workOrderChatUrl, u.shopWindowUrl, u.goodsBoxUrl, u.buyCourseUrl};
}

}  // namespace

void initializeWebView(WebViewRendererMode mode) {
    cef::initializeCef(static_cast<cef::RendererMode>(static_cast<int>(mode)));
    cef::setAllowedHosts(servicePageUrls());
    qInfo().noquote() << "web view: pages that may use the bridge are on"
                      << cef::allowedHosts().join(QStringLiteral(", "));
}

bool uninitializeWebView() {
    return cef::uninitializeCef();
}

void setWebViewIconFont(QFont font) {
    values().iconFont = font;
}

void setDeviceScaleFactor(float factor) {
    cef::setDeviceScaleFactor(factor);
}

WebViewRendererEngine getRendererEngine() {
    return WebViewRendererEngine::CEF;
}

void setCefOsrFrameRate(int framesPerSecond) {
    const bool inRange = framesPerSecond >= kMinFrameRate && framesPerSecond <= kMaxFrameRate;
    g_frameRate = inRange ? framesPerSecond : kDefaultFrameRate;
}

void setObjectStorageAuthority(const QStringList& hosts, const QString& caFile) {
    cef::setPrivateAuthority(hosts, caFile);
}

namespace Internal {

QFont iconFont(int pixelSize) {
    QFont font = values().iconFont.value_or(QFont());
    font.setPixelSize(pixelSize);
    return font;
}

int osrFrameRate() {
    return g_frameRate;
}

QObject* keepBrowserObject(QObject* candidate) {
    LibraryValues& v = values();
    if (!v.browserObject) v.browserObject = candidate;
    return v.browserObject;
}

void resetLibraryForTests() {
    g_frameRate = kDefaultFrameRate;
    values().iconFont.reset();
    values().browserObject.clear();
}

}  // namespace Internal

}  // namespace KtVoWebView
