/*
 * Hosts a replay page in a fixed-size tool window and talks to it through named messages. The page
 * speaks first: once it reports that it has loaded, the widget answers with the login info and
 * then the recorded progress. Messages with another method or action are logged and dropped.
 */
#include "caireplaywidget.h"

#include "cktvowebview.h"
#include "cktvowebviewconfig.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>

namespace {
const QString kToJs = QStringLiteral("sendMessageToJs");
}

CAiReplayWidget::CAiReplayWidget(int width, int height, QString url, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(width, height);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // The view is a child filling the whole window; with the size fixed, its geometry needs no
    // later update.
    m_webView = new CKtVoWebView(url, this, CKtVoWebViewConfig());
    m_webView->setGeometry(0, 0, width, height);
    connect(m_webView, &CKtVoWebView::sigReceivedWebViewMessage, this,
            &CAiReplayWidget::onReceivedWebViewMessage);
}

CAiReplayWidget::~CAiReplayWidget() {
    // The window disappears before its page is released.
    hide();
    releaseWebView();
}

void CAiReplayWidget::releaseWebView() {
    if (m_webView) m_webView->releaseWebView();
}

void CAiReplayWidget::sendLiveProgress(int progress) {
    if (m_webView)
        m_webView->sendMessageToJs(kToJs, QStringLiteral("liveProgress"),
                                   QString::number(progress));
}

void CAiReplayWidget::onReceivedWebViewMessage(const QString& method, const QString& action,
                                               const QString& data) {
    qDebug() << "CAiReplayWidget webview receiveMessage:" << method << action << data;
    if (method != QLatin1String("sendMessageToQt")) return;
    if (action != QLatin1String("onLoadSuccess")) return;
    qDebug() << "onLoadSuccess::::" << action;
    if (m_webView)
        m_webView->sendMessageToJs(kToJs, QStringLiteral("loginInfo"),
                                   VoClientGlobal::loginInfoJson(false));
    // The progress is read when the page reports loading, not when the widget is built, so a
    // reload gets the current value.
    const qint64 progress = CKtVoCore::instance()->m_courseInfo.aiLiveMeta.liveProgress;
    // Only the low 32 bits reach the page, as its player expects an int.
    sendLiveProgress(static_cast<int>(static_cast<quint32>(progress)));
}
