/*
 * Joins the browser view to the web view interface: calls from the application become navigation
 * and page messages, and callbacks from the browser become signals. The outcome of a load is
 * carried by m_loadOk, which loadUrl() and reload() set, onPageLoadError() clears and
 * onPageLoadEnd() reports. An error therefore has to be reported before the end of the load for
 * the signal to carry false.
 */
#include "ccefwebviewwidget.h"

#include "internal/loggableurl.h"

#include <QDebug>
#include <QEvent>

CCefWebViewWidget::CCefWebViewWidget(const QString& url, QWidget* parent,
                                     cef::BrowserSetting setting)
    : cef::KtVoBrowserView(url, parent, setting) {}

CCefWebViewWidget::~CCefWebViewWidget() = default;

void CCefWebViewWidget::loadUrl(const QString& url) {
    // Set before navigating, so an error reported while the call is still running is not
    // overwritten.
    m_loadOk = true;
    navigateToUrl(url);
}

void CCefWebViewWidget::setUrl(const QString& url) {
    loadUrl(url);
}

void CCefWebViewWidget::releaseWebView() {
    close();
}

void CCefWebViewWidget::reload() {
    m_loadOk = true;
    browserReload();
}

void CCefWebViewWidget::sendMessageToJs(const QString& method, const QString& action,
                                        const QString& data) {
    QCefEvent event;
    // The action travels as the event's name and the method as the name it is broadcast under, so
    // a listener in the page is found by method and then reads the action.
    event.setEventName(action);
    event.setStringProperty(QStringLiteral("data"), data);
    broadcastEvent(method, event);
}

void CCefWebViewWidget::sendMessageToJsWithCallback(const QString& method, const QString& action,
                                                    const QString& data, const QString&) {
    triggerJSCallback(method, action, data);
}

void CCefWebViewWidget::setZoomFactor(double) {}

void CCefWebViewWidget::clearHttpCache() {}

void CCefWebViewWidget::reserved8() {}

bool CCefWebViewWidget::event(QEvent* event) {
    // The browser view goes with its web view, never on its own.
    if (event->type() == QEvent::Close) {
        // Ignoring the event refuses the close, and returning true ends its handling here, so the
        // base class never sees it.
        event->ignore();
        return true;
    }
    return cef::KtVoBrowserView::event(event);
}

// The status code is not looked at: an HTTP error page that loads without an error callback still
// counts as a success.
void CCefWebViewWidget::onPageLoadEnd(int) {
    emit sigLoadEnd(m_loadOk);
}

void CCefWebViewWidget::onPageLoadError(int errorCode, const QString& errorText,
                                        const QString& failedUrl) {
    qWarning().noquote() << "cef load error:" << errorCode << errorText
                         << KtVoWebView::Internal::loggableUrl(failedUrl);
    // Stays false until the next loadUrl() or reload(), so the end of the failed load reports it.
    m_loadOk = false;
}

void CCefWebViewWidget::onPageInvoke(int, int, const QString& method,
                                     const QVariantList& arguments) {
    // A page may pass fewer arguments: with only "open" the action is "open" and the data empty.
    // Arguments after the second are dropped, and one without a string form, such as a map,
    // arrives as an empty string.
    const QString action = arguments.size() > 0 ? arguments.at(0).toString() : QString();
    const QString data = arguments.size() > 1 ? arguments.at(1).toString() : QString();
    emit sigReceivedWebViewMessage(method, action, data);
}

void CCefWebViewWidget::onPageInvokeWithCallback(int, int, int, const QString& name,
                                                 const QString& method, const QString& param,
                                                 int& withoutCallback) {
    // The names shift by one place: the callback's name, method and param fill the signal's
    // method, action and data. No id exists for the message here, so that argument is empty.
    emit sigReceivedWebViewMessageWithCallback(name, method, param, QString(), withoutCallback);
}
