/*
 * Declares a widget that is a browser view and a web view interface at once, so its owner can
 * place it in a layout and drive it through the interface. Calls go down through the overridden
 * interface methods, and results come back as signals sent from the protected page callbacks.
 */
#pragma once

// Not a public header: the browser view inside every web view.

#include "cktvowebviewinterface.h"
#include "ktvobrowserview.h"

#include <QString>

// The browser view has to stay the first base, because Qt's meta-object compiler expects the
// QObject side there.
class CCefWebViewWidget : public cef::KtVoBrowserView, public CKtVoWebViewInterface {
    Q_OBJECT

public:
    CCefWebViewWidget(const QString& url, QWidget* parent, cef::BrowserSetting setting);
    ~CCefWebViewWidget() override;

    void loadUrl(const QString& url) override;
    // Does the same as loadUrl(), including the reset of the load result.
    void setUrl(const QString& url) override;
    void releaseWebView() override;
    void reload() override;
    void sendMessageToJs(const QString& method, const QString& action,
                         const QString& data) override;
    // The page matches an answer by name and method only: msgUuid goes nowhere.
    void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                     const QString& data, const QString& msgUuid) override;
    // Zoom and cache clearing are not offered by the browser here.
    void setZoomFactor(double factor) override;
    void clearHttpCache() override;
    void reserved8() override;

signals:
    // Carries the first two page arguments as text; the browser and frame ids are dropped, so a
    // receiver cannot tell which frame sent the message.
    void sigReceivedWebViewMessage(const QString& method, const QString& action,
                                   const QString& data);
    void sigReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                               const QString& data, const QString& msgUuid,
                                               const int& withoutCallback);
    // Sent at the end of failed loads too, so receivers must check `ok` and not take the signal
    // itself as success.
    void sigLoadEnd(bool ok);

protected:
    bool event(QEvent* event) override;

    void onPageLoadEnd(int httpStatusCode) override;
    void onPageLoadError(int errorCode, const QString& errorText,
                         const QString& failedUrl) override;
    void onPageInvoke(int browserId, int frameId, const QString& method,
                      const QVariantList& arguments) override;
    void onPageInvokeWithCallback(int browserId, int frameId, int callId, const QString& name,
                                  const QString& method, const QString& param,
                                  int& withoutCallback) override;

private:
    // Starts as true because the first address goes straight to the base class in the constructor
    // and does not pass through loadUrl().
    bool m_loadOk = true;
};
