#pragma once

// Set-up of the web view library, called by the client shell around the life
// of all web views: start and stop the browser library, the icon font of the
// views' own buttons, the display scale, the engine and the off-screen frame
// rate. Main thread, except setCefOsrFrameRate and setDeviceScaleFactor, which
// main() may call before the application object exists.

#include "ktvowebview_global.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace KtVoWebView {

// Handed to the browser library unchanged; the client passes CLIENT_DEFAULT.
enum class WebViewRendererMode : int {
    CLIENT_DEFAULT = 1,
};

enum class WebViewRendererEngine : int {
    CEF = 0,
    QT_WEBENGINE = 1,
};

// Starts the browser library, once, before the first web view. Pages of the
// configured service addresses (CKtVoCore's network_url settings, read now)
// may use the page bridge from then on.
KTVOWEBVIEW_EXPORT void initializeWebView(WebViewRendererMode mode);
// True once the browser library has shut down; false while browsers are
// still closing, so the caller asks again (every 500 ms).
KTVOWEBVIEW_EXPORT bool uninitializeWebView();
// The font of the close and refresh glyphs: it must hold U+E653 (close) and
// U+E6FC (refresh). Every view made afterwards uses a copy of it.
KTVOWEBVIEW_EXPORT void setWebViewIconFont(QFont font);
KTVOWEBVIEW_EXPORT void setDeviceScaleFactor(float factor);
// Always CEF: the browser library is the one engine there is.
KTVOWEBVIEW_EXPORT WebViewRendererEngine getRendererEngine();
// Frames per second of off-screen rendering for views made afterwards; a
// value outside 10 to 60 stores 30.
KTVOWEBVIEW_EXPORT void setCefOsrFrameRate(int framesPerSecond);
// The object storage's hosts ("*.domain[:port]" and the like) and the extra
// CA file the client trusts for them: the pages' pictures from those hosts
// load when their certificates chain up to that file's CAs; nothing else is
// trusted beyond the system's store. An empty file trusts nothing extra.
KTVOWEBVIEW_EXPORT void setObjectStorageAuthority(const QStringList& hosts, const QString& caFile);

}  // namespace KtVoWebView
