/*
 * Shows the work-order chat page in a frameless widget of fixed size and links it to the client.
 * The constructor builds the page address from the session's settings and the group id, then
 * connects the page's messages to onReceivedWebViewMessage. That method answers the log-in
 * handshake itself and passes close and screenshot requests to Uifeatures; onScreenShotAck carries
 * a screenshot result back to the page.
 */
#include "cworkorderchatwidget.h"

#include "net/logredaction.h"
#include "pagebridge.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
constexpr int kLoggedChars = 300;
}

// The session core is used unchecked, so it must exist, with its address, version and role filled
// in, before this widget is made. The group id goes into the page address, while the ticket id is
// kept for the close request.
CWorkOrderChatWidget::CWorkOrderChatWidget(const WorkOrderChatInfo& info, const QSize& size,
                                           QWidget* parent)
    : CToolControlWidget<QWidget>(parent), m_ticketId(info.ticketId) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(size);
    setStyleSheet(QStringLiteral("QWidget{background:transparent; border:none;}"));

    const CKtVoCore* core = CKtVoCore::instance();
    const QString url = pageUrl(core->m_appConfig.urls.workOrderChatUrl, core->m_loginInfo.role,
                                core->m_appConfig.version, info.groupId);
    qInfo().noquote() << "workOrderUrl:" << KtVoCore::redactAccessToken(url);

    m_webView = createPageSink(url, this, CKtVoWebViewConfig());
    QWidget* view = m_webView->view();
    view->setFixedSize(size);
    view->setStyleSheet(QStringLiteral("CKtVoWebView {background:gray; border:1px solid red;}"));
    // Page calls with a callback are not part of this page's vocabulary.
    connect(m_webView.data(), &IPageSink::sigReceivedWebViewMessage, this,
            &CWorkOrderChatWidget::onReceivedWebViewMessage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
}

CWorkOrderChatWidget::~CWorkOrderChatWidget() {
    // The view is a child widget and is destroyed only by the base class, after this class's part
    // is gone. Disconnecting here keeps a late page message from reaching a half-destroyed object.
    if (m_webView) QObject::disconnect(m_webView, nullptr, this, nullptr);
}

// Built as a query so that a group id from the page or the service cannot add
// or replace keys; the keys keep their order, an empty group ends in "groupId=".
QString CWorkOrderChatWidget::pageUrl(const QString& base, const QString& role,
                                      const QString& version, const QString& groupId) {
    // QUrlQuery expects values that are already encoded. A group id of "7&role=x" becomes
    // "7%26role%3Dx" and so stays one value instead of adding a second role.
    const auto encoded = [](const QString& value) {
        return QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    QUrlQuery query;
    query.setQueryItems({{QStringLiteral("role"), encoded(role)},
                         {QStringLiteral("version"), encoded(version)},
                         {QStringLiteral("platform"), QStringLiteral("QT")},
                         {QStringLiteral("groupId"), encoded(groupId)}});
    // The question mark is always added, so the configured base address must not bring a query of
    // its own.
    return base + QLatin1Char('?') + query.query(QUrl::FullyEncoded);
}

void CWorkOrderChatWidget::loadUrl(const QString& url) {
    if (m_webView) m_webView->loadUrl(url);
}

void CWorkOrderChatWidget::releaseWebView() {
    if (m_webView) m_webView->releaseWebView();
}

void CWorkOrderChatWidget::setWebViewVisible(bool visible) {
    if (m_webView) m_webView->view()->setVisible(visible);
}

void CWorkOrderChatWidget::onScreenShotAck(QString strJson) {
    // Pushed under the same action name the page uses to ask for a screenshot.
    PageBridge::push(m_webView, QStringLiteral("screenShot"), strJson);
}

void CWorkOrderChatWidget::onReceivedWebViewMessage(QString method, QString action, QString data) {
    // The handshake's data is kept out of the log; other data is shortened and redacted first. Its
    // name must match exactly, whereas the two actions below ignore case.
    const bool handshake = action == QLatin1String("onLoadSuccess");
    qInfo().noquote() << "CWorkOrderChatWidget receiveMessage:" << method.left(kLoggedChars)
                      << action.left(kLoggedChars)
                      << (handshake ? QString()
                                    : KtVoCore::redactAccessToken(data.left(kLoggedChars)));
    if (method != PageBridge::kToQt) return;
    // Empty data is accepted, because the close and screenshot requests do not use any. "{}"
    // passes as well, but a broken text such as "{a" is rejected before any action runs.
    if (!data.isEmpty() && QJsonDocument::fromJson(data.toUtf8()).isNull()) {
        PageBridge::reject("CWorkOrderChatWidget", action, QStringLiteral("data is not JSON"),
                           data);
        return;
    }
    if (handshake) {
        PageBridge::runDuty(PageBridge::Duty::LoginInfo, m_webView, data);
    } else if (action.compare(QLatin1String("closeWorkChat"), Qt::CaseInsensitive) == 0) {
        // The ticket is the one given at construction, whatever the page sent as data.
        Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderChatRequestType::CLOSE_CHAT,
                                                       QString::number(m_ticketId));
    } else if (action.compare(QLatin1String("screenShot"), Qt::CaseInsensitive) == 0) {
        Uifeatures::instance()->onWorkOrderChatRequest(WorkOrderChatRequestType::SCREEN_SHOT,
                                                       QString());
    }
}

// A QWidget subclass does not draw its style sheet's background and border by itself; drawing
// PE_Widget with the current style does that.
void CWorkOrderChatWidget::paintEvent(QPaintEvent* event) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
