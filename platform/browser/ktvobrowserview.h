#pragma once

#include "browser.h"
#include "browser_global.h"
#include "qcefevent.h"
#include "qcefquery.h"

#include <QString>
#include <QVariantList>
#include <QWidget>
#include <memory>

namespace cef {

// The browser of one web view: a widget over a QtWebEngine view whose pages
// get the bridge object "QCefClient". Page calls arrive at the hooks below;
// events and answers go back through broadcastEvent and triggerJSCallback.
//
// Main thread only: calls from another thread are queued to it (and report
// true). The hooks run on the main thread; a hook may close or delete the
// view.
class KTVOBROWSER_EXPORT KtVoBrowserView : public QWidget {
    Q_OBJECT

public:
    // Starts loading url at once (nothing for an empty one).
    KtVoBrowserView(const QString& url, QWidget* parent, BrowserSetting setting);
    ~KtVoBrowserView() override;

    void navigateToUrl(const QString& url);
    void browserReload();
    // Closes the browser, not the widget: the page goes, later calls do
    // nothing and the browser no longer counts for uninitializeCef.
    void close();

    // The page's listeners registered under name get the event, in every
    // frame that has a bridge. False when no such frame is up or the page
    // may not use the bridge.
    bool broadcastEvent(const QString& name, const QCefEvent& event);
    // Answers the oldest waiting page call with this name and method. False
    // when none waits or the page may not use the bridge.
    bool triggerJSCallback(const QString& name, const QString& method, const QString& data);

    // 1 for the first view of the process, then counting up.
    int browserId() const;
    BrowserSetting browserSetting() const;

protected:
    // Hooks in this order, after QWidget's virtuals. The base ones do nothing.
    virtual void onLoadingStateChanged(bool isLoading, bool canGoBack, bool canGoForward);
    virtual void onLoadStart();
    // httpStatusCode is 0: QtWebEngine 5.15 does not report it.
    virtual void onPageLoadEnd(int httpStatusCode);
    // Before onPageLoadEnd of a failed load. QtWebEngine gives no reason, so
    // the code and text are this library's own (kLoadFailedCode).
    virtual void onPageLoadError(int errorCode, const QString& errorText, const QString& failedUrl);
    // Not raised by this library.
    virtual void onQCefUrlRequest(const QString& url);
    // Not raised: pages cannot make queries.
    virtual void onQCefQueryRequest(const QCefQuery& query);
    // A page's invokeMethod(method, args...): its first argument as the method
    // (empty when it is not a string), the others typed as the page gave them
    // (bool, int, double, QString, or a null QVariant).
    virtual void onPageInvoke(int browserId, int frameId, const QString& method,
                              const QVariantList& arguments);
    // A page's invokeMethodWhithCallback(name, {method, param, withoutCallback,
    // callback}); callId is always 0. The call waits for triggerJSCallback.
    virtual void onPageInvokeWithCallback(int browserId, int frameId, int callId,
                                          const QString& name, const QString& method,
                                          const QString& param, int& withoutCallback);

public:
    static constexpr int kLoadFailedCode = -2;

private:
    class Private;
    std::unique_ptr<Private> d;
};

}  // namespace cef
