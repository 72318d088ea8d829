#pragma once

// KtVoBrowser: the browser library under every web view, over QtWebEngine and
// its web channel. The library-wide calls live here; the view is
// cef::KtVoBrowserView (ktvobrowserview.h), events QCefEvent, queries QCefQuery.
//
// Order: initializeCef once before the first view; views are created, used
// and closed on the main thread; at quit uninitializeCef is called until it
// returns true.

#include "browser_global.h"

#include <QList>
#include <QPointer>
#include <QObject>
#include <QSslCertificate>
#include <QStringList>
#include <QUrl>

namespace cef {

// Handed on unchanged by the web view library; QtWebEngine has one renderer,
// so the value is only kept.
enum class RendererMode : int {
    CLIENT_DEFAULT = 1,
};

// Options of one browser view, passed by value. The view keeps them; none of
// them changes how QtWebEngine renders.
struct BrowserSetting {
    int hostMode = 0;       // the web view sets 1
    int osrFrameRate = 30;  // frames per second of off-screen rendering
    QPointer<QObject> browserObject;
    bool browserFlag1 = false;
    bool browserFlag2 = false;
};

KTVOBROWSER_EXPORT void initializeCef(RendererMode mode);
// True once no browser view is left alive; false (and nothing shut down) while
// one is.
KTVOBROWSER_EXPORT bool uninitializeCef();
KTVOBROWSER_EXPORT RendererMode rendererMode();

// Stored for the views; QtWebEngine takes its scale from the screen.
KTVOBROWSER_EXPORT void setDeviceScaleFactor(float factor);
KTVOBROWSER_EXPORT float deviceScaleFactor();

// Service hosts whose pages may use the bridge. Entries are host names or
// addresses ("https://api.example.com:8443/x" counts as "api.example.com"),
// compared without case; empty entries are dropped. A loopback host
// (127.0.0.1, localhost, ::1) keeps its port ("http://127.0.0.1:8123/home"
// counts as "127.0.0.1:8123", without a port the scheme's): any program of
// the machine may listen there, only the configured one's pages are ours.
KTVOBROWSER_EXPORT void setAllowedHosts(const QStringList& hosts);
KTVOBROWSER_EXPORT QStringList allowedHosts();

// The bridge carries messages only while the view's own page is one of these:
// http(s) on an allowed host (a loopback one on its port), or a qrc page. The
// page URL is the browser's own, not what page script reports, so a
// navigation elsewhere takes the bridge away.
KTVOBROWSER_EXPORT bool isAllowedPageUrl(const QUrl& pageUrl, const QStringList& allowedHosts);

// Hosts whose certificates come from a private authority (object storage set
// up with a CA of its own): an https load from one of them that the engine
// refuses for an unknown issuer goes ahead only when its chain verifies, for
// that host name and now, up to a root among the certificates of caFile, and
// no other. Entries are "host", "host:port" or "*.domain[:port]" (any name
// under domain); without a port, 443. Empty hosts or a file without
// certificates: no private authority. Every other certificate error stays an
// error.
KTVOBROWSER_EXPORT void setPrivateAuthority(const QStringList& hosts, const QString& caFile);
// Whether a chain (leaf first) that the engine refused for its unknown
// issuer, presented for url, is the private authority's for that host.
KTVOBROWSER_EXPORT bool privateAuthorityAccepts(const QUrl& url,
                                                const QList<QSslCertificate>& chain);

}  // namespace cef
