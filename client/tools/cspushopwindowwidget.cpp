/*
 * Hosts the shop window page in a web view and relays between that page and the socket layer.
 * Plain page messages are matched against the pageActions table, while messages that expect an
 * answer go out through CSocketControl with their message id. The answer arrives as
 * sigSetSpuListAck, queued onto this widget's thread, and is delivered back to the page.
 * m_callbackEvents links the two halves: an action is remembered there when it is sent and
 * consulted when its acknowledgement arrives.
 */
#include "cspushopwindowwidget.h"

#include "core/csocketcontrol.h"
#include "ipagesink.h"
#include "log/logexcerpt.h"
#include "maskwidget.h"
#include "pagebridge.h"
#include "spupages.h"

#include <QDebug>
#include <QPainter>
#include <QResizeEvent>

namespace {
constexpr const char* kShopOwner = "CSpuShopWindowWidget";
constexpr int kShopRadius = 8;
}  // namespace

// The mask is created in the base class initialiser, so it is this widget's parent, and the
// caller's parent becomes the mask's. The static_cast below relies on exactly that.
CSpuShopWindowWidget::CSpuShopWindowWidget(int width, int height, const QString& url,
                                           QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0)) {
    auto* mask = static_cast<CMaskWidget*>(parentWidget());
    mask->setContentWidget(this);
    setFixedSize(width, height);
    // Qt::Tool makes this a window of its own although it has the mask as parent, so it is not
    // clipped to the mask.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    m_webView = SpuPages::createView(url, this);
    m_webView->view()->setGeometry(0, 0, width, height);
    PageBridge::connectPage(m_webView, this);
    // The acknowledgement comes from the signalling thread.
    connect(CSocketControl::instance(), &CSocketControl::sigSetSpuListAck, this,
            &CSpuShopWindowWidget::onSetSpuListAck, Qt::QueuedConnection);
}

CSpuShopWindowWidget::~CSpuShopWindowWidget() {
    releaseWebView();
}

// May be called early and again from the destructor: the pointer is cleared after the first
// release, so a second call does nothing.
void CSpuShopWindowWidget::releaseWebView() {
    if (!m_webView) return;
    m_webView->releaseWebView();
    m_webView = nullptr;
}

void CSpuShopWindowWidget::requestGoodsList() {
    PageBridge::push(m_webView, QStringLiteral("get_goods_list"), QString());
}

const std::vector<PageBridge::Action<CSpuShopWindowWidget>>& CSpuShopWindowWidget::pageActions() {
    using PageBridge::Duty;
    using W = CSpuShopWindowWidget;
    // Built on the first call and shared by later ones. The names match case-sensitively.
    // onLoadSuccess has no handler, just the LoginInfo duty; the other rows have a handler and no
    // duty.
    static const std::vector<PageBridge::Action<W>> table{
        {"onLoadSuccess", Qt::CaseSensitive, {}, Duty::LoginInfo, nullptr},
        {"sigTokenExpired", Qt::CaseSensitive, {}, Duty::None, &W::onTokenExpired},
        {"openUrlWithBrowser", Qt::CaseSensitive, {}, Duty::None, &W::onOpenUrl},
        {"closeShopWindow", Qt::CaseSensitive, {}, Duty::None, &W::onCloseShopWindow},
    };
    return table;
}

void CSpuShopWindowWidget::onReceivedWebViewMessage(const QString& method, const QString& action,
                                                    const QString& data) {
    SpuPages::receive(*this, pageActions(), kShopOwner, m_webView, method, action, data);
}

void CSpuShopWindowWidget::onReceivedWebViewMessageWithCallback(const QString& method,
                                                                const QString& action,
                                                                const QString& data,
                                                                const QString& msgUuid,
                                                                const int& withoutCallback) {
    Q_UNUSED(withoutCallback);
    qInfo().noquote() << "receiveMessage callback:" << KtVoCore::logExcerpt(method)
                      << KtVoCore::logExcerpt(action) << KtVoCore::logExcerpt(data);
    // Only socket calls can be answered later, so another method is rejected with a log-sized
    // excerpt of its name and nothing is sent.
    if (method != PageBridge::kSocket) {
        PageBridge::reject(
            kShopOwner, action,
            QStringLiteral("no such method with a callback: ") + KtVoCore::logExcerpt(method),
            data);
        return;
    }
    if (!PageBridge::acceptRelay(kShopOwner, action, data)) return;
    // Remembered before the request goes out, so the action is already listed when its
    // acknowledgement reaches onSetSpuListAck.
    PageBridge::rememberCallbackAction(m_callbackEvents, action);
    CSocketControl::instance()->setSpuListCallback(action, data, msgUuid);
}

void CSpuShopWindowWidget::onSetSpuListAck(const QString& eventName, const QString& strJson,
                                           const QString& msgId) {
    qInfo().noquote() << "CSpuShopWindowWidget::onSetSpuListAck :"
                      << KtVoCore::logExcerpt(eventName) << KtVoCore::logExcerpt(strJson);
    PageBridge::deliverAck(m_webView, m_callbackEvents, eventName, strJson, msgId);
}

void CSpuShopWindowWidget::onLoadEnd(bool ok) {
    // A failed load does not show the view, and a load that ends after releaseWebView finds a null
    // pointer and is ignored.
    if (ok && m_webView) m_webView->view()->show();
}

void CSpuShopWindowWidget::onTokenExpired(const PageBridge::Data& data) {
    SpuPages::tokenExpired(this, data.raw());
}

void CSpuShopWindowWidget::onOpenUrl(const PageBridge::Data& data) {
    SpuPages::openUrlWithBrowser(data.raw());
}

void CSpuShopWindowWidget::onCloseShopWindow(const PageBridge::Data&) {
    // With WA_DeleteOnClose, Qt defers the deletion to the event loop, so this object still exists
    // while the page message that led here unwinds.
    close();
}

void CSpuShopWindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Uses the current rect, so the rounded outline is rebuilt to fit after each resize.
    SpuPages::setShape(
        this, [this](QPainter& p) { p.drawRoundedRect(rect(), kShopRadius, kShopRadius); });
}
