#include "ktvobrowserview.h"

#include "bridgehost.h"
#include "browserinternal.h"

#include <QDebug>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace cef {

namespace {

QString readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "browser: cannot read" << path;
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// The channel's client code, the bridge and its start, in one function scope
// so that the page sees nothing of them but window.QCefClient. Empty when a
// part is missing: pages then get no bridge.
QString bridgeSource() {
    static const QString source = [] {
        const QString channel = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        const QString bridge = readResource(QStringLiteral(":/ktvo/web/bridge.js"));
        const QString boot = readResource(QStringLiteral(":/ktvo/web/boot.js"));
        if (channel.isEmpty() || bridge.isEmpty() || boot.isEmpty()) return QString();
        return QStringLiteral("(function () {\n") + channel + QStringLiteral("\n") + bridge +
               QStringLiteral("\n") + boot + QStringLiteral("\n})();\n");
    }();
    return source;
}

QWebEngineScript bridgeScript() {
    QWebEngineScript script;
    script.setName(QStringLiteral("ktvo-bridge"));
    script.setSourceCode(bridgeSource());
    // Before any page script, in the page's own world, in every frame; a frame
    // the engine gives no channel transport gets no bridge.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    return script;
}

int nextBrowserId() {
    static int last = 0;
    return ++last;
}

const QString kLoadFailedText = QStringLiteral("load failed");

// A page whose certificate errors stay errors, but for the private
// authority's hosts presenting its chain (setPrivateAuthority).
class Page : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool certificateError(const QWebEngineCertificateError& error) override {
        if (error.error() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
            error.isOverridable() && privateAuthorityAccepts(error.url(), error.certificateChain())) {
            qInfo().noquote() << "browser: certificate of the private authority taken for"
                              << Internal::loggableUrl(error.url());
            return true;
        }
        qWarning().noquote() << "browser: certificate refused for" << Internal::loggableUrl(error.url())
                             << "-" << error.errorDescription();
        return false;
    }
};

}  // namespace

class KtVoBrowserView::Private : public Internal::BridgeHost::Sink {
public:
    Private(KtVoBrowserView* q, const BrowserSetting& setting)
        : q(q), setting(setting), browserId(nextBrowserId()) {}

    bool bridgeAllowed() override;
    void bridgeInvoke(int frameId, const QString& method, const QVariantList& arguments) override {
        q->onPageInvoke(browserId, frameId, method, arguments);
    }
    void bridgeInvokeWithCallback(int frameId, int callId, const QString& name,
                                  const QString& method, const QString& param,
                                  int withoutCallback) override {
        q->onPageInvokeWithCallback(browserId, frameId, callId, name, method, param,
                                    withoutCallback);
    }

    void openBrowser();
    void closeBrowser();
    bool open() const { return page != nullptr; }

    KtVoBrowserView* q;
    const BrowserSetting setting;
    const int browserId;
    QPointer<QWebEngineView> view;
    QPointer<QWebEnginePage> page;
    QPointer<Internal::BridgeHost> host;
    // The last page refused the bridge, so each one is logged once.
    QUrl refusedUrl;
};

bool KtVoBrowserView::Private::bridgeAllowed() {
    if (!page) return false;
    const QUrl url = page->url();
    if (isAllowedPageUrl(url, allowedHosts())) return true;
    if (url != refusedUrl) {
        refusedUrl = url;
        qWarning() << "browser bridge: page may not use the bridge, messages dropped:"
                   << Internal::loggableUrl(url);
    }
    return false;
}

void KtVoBrowserView::Private::openBrowser() {
    view = new QWebEngineView(q);
    auto* layout = new QVBoxLayout(q);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    page = new Page(QWebEngineProfile::defaultProfile(), view);
    if (!bridgeSource().isEmpty()) page->scripts().insert(bridgeScript());
    auto* channel = new QWebChannel(page);
    host = new Internal::BridgeHost(this, channel);
    channel->registerObject(Internal::kHostObjectName, host);
    page->setWebChannel(channel);
    view->setPage(page);

    Internal::browserOpened();
    QObject::connect(page, &QObject::destroyed, [] { Internal::browserClosed(); });

    // A hook may close or even delete the view: each step checks that both
    // are still there.
    QObject::connect(page, &QWebEnginePage::loadStarted, q, [this] {
        const QPointer<KtVoBrowserView> alive(q);
        q->onLoadingStateChanged(true, page->history()->canGoBack(), page->history()->canGoForward());
        if (alive && page) q->onLoadStart();
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, q, [this](bool ok) {
        const QPointer<KtVoBrowserView> alive(q);
        if (!ok) q->onPageLoadError(kLoadFailedCode, kLoadFailedText, page->requestedUrl().toString());
        if (!alive || !page) return;
        q->onPageLoadEnd(0);
        if (!alive || !page) return;
        q->onLoadingStateChanged(false, page->history()->canGoBack(), page->history()->canGoForward());
    });
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, q,
                     [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                         qWarning() << "browser: render process ended, status" << status << "exit code"
                                    << exitCode;
                         if (host) host->reset();
                     });
}

void KtVoBrowserView::Private::closeBrowser() {
    if (!page) return;
    if (host) host->detach();
    QObject::disconnect(page, nullptr, q, nullptr);
    // The page may be in the middle of a signal or a channel message of its
    // own (a hook closed the view): it goes once control is back in the loop.
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
    view = nullptr;
    page = nullptr;
    host = nullptr;
}

KtVoBrowserView::KtVoBrowserView(const QString& url, QWidget* parent, BrowserSetting setting)
    : QWidget(parent), d(std::make_unique<Private>(this, setting)) {
    d->openBrowser();
    if (!url.isEmpty()) navigateToUrl(url);
}

KtVoBrowserView::~KtVoBrowserView() { d->closeBrowser(); }

int KtVoBrowserView::browserId() const { return d->browserId; }

BrowserSetting KtVoBrowserView::browserSetting() const { return d->setting; }

namespace {

// Calls from another thread run on the view's own, later.
template <typename Fn>
bool queuedFromOtherThread(QObject* view, Fn fn) {
    if (QThread::currentThread() == view->thread()) return false;
    QMetaObject::invokeMethod(view, fn, Qt::QueuedConnection);
    return true;
}

}  // namespace

void KtVoBrowserView::navigateToUrl(const QString& url) {
    if (queuedFromOtherThread(this, [this, url] { navigateToUrl(url); })) return;
    if (!d->open()) return;
    const QUrl target(url);
    if (url.isEmpty() || !target.isValid()) {
        qWarning() << "browser: cannot load" << Internal::loggableUrl(target);
        return;
    }
    d->page->load(target);
}

void KtVoBrowserView::browserReload() {
    if (queuedFromOtherThread(this, [this] { browserReload(); })) return;
    if (!d->open()) return;
    d->page->triggerAction(QWebEnginePage::Reload);
}

void KtVoBrowserView::close() {
    if (queuedFromOtherThread(this, [this] { close(); })) return;
    d->closeBrowser();
}

bool KtVoBrowserView::broadcastEvent(const QString& name, const QCefEvent& event) {
    if (queuedFromOtherThread(this, [this, name, event] { broadcastEvent(name, event); }))
        return true;
    if (!d->open()) return false;
    return d->host->broadcastEvent(name, event.data());
}

bool KtVoBrowserView::triggerJSCallback(const QString& name, const QString& method,
                                        const QString& data) {
    if (queuedFromOtherThread(this, [this, name, method, data] { triggerJSCallback(name, method, data); }))
        return true;
    if (!d->open()) return false;
    return d->host->answer(name, method, data);
}

void KtVoBrowserView::onLoadingStateChanged(bool, bool, bool) {}
void KtVoBrowserView::onLoadStart() {}
void KtVoBrowserView::onPageLoadEnd(int) {}
void KtVoBrowserView::onPageLoadError(int, const QString&, const QString&) {}
void KtVoBrowserView::onQCefUrlRequest(const QString&) {}
void KtVoBrowserView::onQCefQueryRequest(const QCefQuery&) {}
void KtVoBrowserView::onPageInvoke(int, int, const QString&, const QVariantList&) {}
void KtVoBrowserView::onPageInvokeWithCallback(int, int, int, const QString&, const QString&,
                                               const QString&, int&) {}

}  // namespace cef
