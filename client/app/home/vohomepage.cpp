/*
 * Puts a CKtVoWebView behind the VoHomePage interface. Calls on the page go straight down to the
 * view, and the view's signals are chained to the page's signals of the same name. The page object
 * has no QObject parent, so whoever called the factory must delete it, which deletes the view as
 * well.
 */
#include "vohomepage.h"

#include "cktvowebview.h"

#include <QPointer>

VoHomePage::~VoHomePage() = default;

namespace {

class WebViewHomePage : public VoHomePage {
public:
    WebViewHomePage(const QString& url, QWidget* parent, const CKtVoWebViewConfig& config)
        : m_view(new CKtVoWebView(url, parent, config)) {
        connect(m_view, &CKtVoWebView::sigReceivedWebViewMessage, this,
                &VoHomePage::sigReceivedWebViewMessage);
        connect(m_view, &CKtVoWebView::sigReceivedWebViewMessageWithCallback, this,
                &VoHomePage::sigReceivedWebViewMessageWithCallback);
        connect(m_view, &CKtVoWebView::sigLoadEnd, this, &VoHomePage::sigLoadEnd);
        connect(m_view, &CKtVoWebView::sigCloseClicked, this, &VoHomePage::sigCloseClicked);
        connect(m_view, &CKtVoWebView::sigPosChanged, this, &VoHomePage::sigPosChanged);
    }
    // The view is also a child of the parent widget, which may delete it first. The QPointer is
    // then null and this delete does nothing, so the view isn't freed twice.
    ~WebViewHomePage() override { delete m_view.data(); }

    QWidget* view() override { return m_view; }
    void setUrl(const QString& url) override { m_view->setUrl(url); }
    void reload() override { m_view->reload(); }
    void setZoomFactor(double factor) override { m_view->setZoomFactor(factor); }
    void sendMessageToJs(const QString& method, const QString& action,
                         const QString& data) override {
        m_view->sendMessageToJs(method, action, data);
    }
    void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                     const QString& data, const QString& callbackId) override {
        m_view->sendMessageToJsWithCallback(method, action, data, callbackId);
    }

private:
    QPointer<CKtVoWebView> m_view;
};

}  // namespace

VoHomePage* createWebViewHomePage(const QString& url, QWidget* parent,
                                  const CKtVoWebViewConfig& config) {
    return new WebViewHomePage(url, parent, config);
}
