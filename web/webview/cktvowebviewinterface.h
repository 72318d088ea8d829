#pragma once

// Not a public header: what the web view asks of its browser view, in this
// slot order.

#include <QString>

class CKtVoWebViewInterface {
public:
    virtual void loadUrl(const QString& url) = 0;
    virtual void setUrl(const QString& url) = 0;
    virtual void releaseWebView() = 0;
    virtual void reload() = 0;
    virtual void sendMessageToJs(const QString& method, const QString& action,
                                 const QString& data) = 0;
    virtual void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                             const QString& data, const QString& msgUuid) = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual void clearHttpCache() = 0;
    virtual void reserved8() = 0;

protected:
    // Not deleted through the interface: the browser view is a child widget.
    ~CKtVoWebViewInterface() = default;
};
