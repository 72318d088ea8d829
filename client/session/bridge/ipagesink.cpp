/*
 * Relays a page widget's calls to a CKtVoWebView and the view's signals back out as the sink's
 * own, and decides which sink a new page gets. createPageSink() asks the factory stored by
 * setPageSinkFactory() and builds the web view's sink while that factory is empty. Changing the
 * factory leaves existing sinks as they are.
 */
#include "ipagesink.h"

#include "cktvowebview.h"

#include <QPointer>

IPageSink::~IPageSink() = default;

namespace {

// The client's sink: a CKtVoWebView, relayed as it is.
class WebViewPageSink : public IPageSink {
public:
    WebViewPageSink(const QString& url, QWidget* parent, const CKtVoWebViewConfig& config)
        : m_view(new CKtVoWebView(url, parent, config)) {
        setParent(parent);
        // Signals are connected straight to signals, so listeners connect to the sink and need not
        // know the view's class.
        connect(m_view, &CKtVoWebView::sigReceivedWebViewMessage, this,
                &IPageSink::sigReceivedWebViewMessage);
        connect(m_view, &CKtVoWebView::sigReceivedWebViewMessageWithCallback, this,
                &IPageSink::sigReceivedWebViewMessageWithCallback);
        connect(m_view, &CKtVoWebView::sigLoadEnd, this, &IPageSink::sigLoadEnd);
    }
    // If the sink goes first, it takes the view with it; if the view is already gone, the pointer
    // is null and the delete does nothing.
    ~WebViewPageSink() override { delete m_view.data(); }

    // Null once the view has been deleted, so callers must check it after the parent begins to go.
    QWidget* view() override { return m_view; }
    void loadUrl(const QString& url) override {
        if (m_view) m_view->loadUrl(url);
    }
    void reload() override {
        if (m_view) m_view->reload();
    }
    void releaseWebView() override {
        if (m_view) m_view->releaseWebView();
    }
    void setZoomFactor(double factor) override {
        if (m_view) m_view->setZoomFactor(factor);
    }
    void appThemeColorChanged() override {
        if (m_view) m_view->appThemeColorChanged();
    }
    void sendMessageToJs(const QString& method, const QString& action,
                         const QString& data) override {
        if (m_view) m_view->sendMessageToJs(method, action, data);
    }
    void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                     const QString& data, const QString& msgUuid) override {
        if (m_view) m_view->sendMessageToJsWithCallback(method, action, data, msgUuid);
    }

private:
    // The parent may delete the view first.
    QPointer<CKtVoWebView> m_view;
};

PageSinkFactory& currentFactory() {
    // Made empty on first use and shared by all callers.
    static PageSinkFactory factory;
    return factory;
}

}  // namespace

void setPageSinkFactory(PageSinkFactory factory) {
    currentFactory() = std::move(factory);
}

IPageSink* createPageSink(const QString& url, QWidget* parent, const CKtVoWebViewConfig& config) {
    if (const PageSinkFactory& factory = currentFactory()) return factory(url, parent, config);
    return new WebViewPageSink(url, parent, config);
}
