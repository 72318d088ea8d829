/*
 * Shows a lesson replay page and serves the requests it sends. Messages from the page are sorted
 * by action into login info, tracking, closing and marking. A mark has two stages: addMark starts
 * it, and onAddTagFinished later reports the outcome to the user and, on success, to the page.
 * Closing only raises a signal, whether the page or the window system asked for it.
 */
#include "creplaywidget.h"

#include "api/ktnetworkrequest.h"
#include "cktvowebview.h"
#include "cktvowebviewconfig.h"
#include "toastmessage.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int kToastMs = 3000;
constexpr int kToastError = 0;
constexpr int kToastSuccess = 2;
constexpr int kToastWarning = 3;

const QString kToQt = QStringLiteral("sendMessageToQt");
const QString kReplayToJs = QStringLiteral("sendMessageToJs");

}  // namespace

CReplayWidget::CReplayWidget(int width, int height, const CourseInfo& info, QString url,
                             QWidget* parent)
    : QWidget(parent), m_courseInfo(info) {
    setFixedSize(width, height);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(tr("KtVo") + QStringLiteral("QT"));

    m_webView = new CKtVoWebView(url, this, CKtVoWebViewConfig());
    m_webView->setGeometry(0, 0, width, height);
    connect(m_webView, &CKtVoWebView::sigReceivedWebViewMessage, this,
            &CReplayWidget::onReceivedWebViewMessage);
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance()) {
        // Queued, so the outcome is handled from the event loop and not inside the call that emits
        // it.
        connect(api, &CKtNetworkRequest::sigAddTagFinished, this, &CReplayWidget::onAddTagFinished,
                Qt::QueuedConnection);
    } else {
        qWarning() << "CReplayWidget: no service API object, mark outcomes will not be shown";
    }
}

CReplayWidget::~CReplayWidget() {
    // hide() sends no Close event, so destruction does not emit sigCloseReplayWidget.
    hide();
    releaseWebView();
}

void CReplayWidget::releaseWebView() {
    if (m_webView) m_webView->releaseWebView();
}

void CReplayWidget::showWebView(bool visible) {
    if (m_webView) m_webView->setVisible(visible);
}

void CReplayWidget::loadUrl(const QString& url) {
    if (m_webView) m_webView->loadUrl(url);
}

bool CReplayWidget::event(QEvent* event) {
    if (event->type() == QEvent::Close) {
        // The owner closes the window: it also has to release the page.
        qDebug() << "event:" << event;
        // An ignored close event leaves the window open. Returning true without calling the base
        // class also keeps closeEvent() from running.
        event->ignore();
        emit sigCloseReplayWidget();
        return true;
    }
    return QWidget::event(event);
}

void CReplayWidget::onReceivedWebViewMessage(const QString& method, const QString& action,
                                             const QString& data) {
    qDebug() << "CReplayWidget webview receiveMessage:" << method << action << data;
    if (method != kToQt) return;
    if (action == QLatin1String("onLoadSuccess")) {
        qDebug() << "onLoadSuccess::::" << action;
        if (m_webView)
            m_webView->sendMessageToJs(kReplayToJs, QStringLiteral("loginInfo"),
                                       VoClientGlobal::loginInfoJson(false));
    } else if (action == QLatin1String("track")) {
        CTrackReporter::instance()->trackWebEvent(data);
    } else if (action == QLatin1String("replayClose")) {
        qDebug() << "回放关闭";
        emit sigCloseReplayWidget();
    } else if (action == QLatin1String("replayAddMark")) {
        addMark(data);
    }
}

void CReplayWidget::addMark(const QString& data) {
    // Text that is not a JSON object leaves -1. An object whose progress is absent or not a whole
    // number gives 0, and {"progress":125} gives 125.
    int progress = -1;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && doc.isObject())
        progress = doc.object().value(QStringLiteral("progress")).toInt(0);
    // A mark that fails to start is reported at once. The tracking event below is sent in either
    // case.
    if (!VoClientGlobal::addMark(this, m_courseInfo, progress))
        CToastMessage::showToast(QStringLiteral("标记失败"), kToastError, this, kToastMs);
    CTrackReporter::instance()->track(QStringLiteral("replay_add_tag"), QStringLiteral("0090"));
}

void CReplayWidget::onAddTagFinished(bool bSuccess, QString msg, QString filePath) {
    // The file named by the result is removed on success and on failure alike; an empty path means
    // there is none.
    if (!filePath.isEmpty()) QFile::remove(filePath);
    if (bSuccess) {
        CToastMessage::showToast(QStringLiteral("标记已保存"), kToastSuccess, this, kToastMs);
        const QJsonObject mark{{QStringLiteral("data"), QStringLiteral("success")}};
        // Only the page needs this message; the user has already seen the toast, so a null view is
        // skipped.
        if (m_webView)
            m_webView->sendMessageToJs(
                kReplayToJs, QStringLiteral("replayMark"),
                QString::fromUtf8(QJsonDocument(mark).toJson(QJsonDocument::Indented)));
        return;
    }
    // The toast text is kept on one line: "a\r\nb" becomes "ab". A message made only of line
    // breaks ends up empty and gets the default text.
    msg.remove(QLatin1Char('\r'));
    msg.remove(QLatin1Char('\n'));
    if (msg.isEmpty()) msg = QStringLiteral("标记失败");
    CToastMessage::showToast(msg, kToastWarning, this, kToastMs);
}
