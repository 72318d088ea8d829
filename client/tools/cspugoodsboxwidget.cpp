#include "cspugoodsboxwidget.h"

#include "cspumanager.h"
#include "ipagesink.h"
#include "log/logexcerpt.h"
#include "pagebridge.h"
#include "spupages.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {
constexpr const char* kBoxOwner = "CSpuGoodsBoxWidget";
constexpr int kBoxRadius = 8;
}  // namespace

CSpuGoodsBoxWidget::CSpuGoodsBoxWidget(int width, int height, const QString& url, QWidget* parent)
    : CToolControlWidget<QWidget>(parent) {
    setFixedSize(width + m_arrowWidth, height);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    m_webView = SpuPages::createView(url, this);
    m_webView->view()->setGeometry(m_arrowWidth, 0, this->width() - m_arrowWidth, this->height());
    PageBridge::connectPage(m_webView, this);
    m_webView->view()->show();
}

CSpuGoodsBoxWidget::~CSpuGoodsBoxWidget() {
    releaseWebView();
}

void CSpuGoodsBoxWidget::releaseWebView() {
    if (!m_webView) return;
    m_webView->releaseWebView();
    m_webView = nullptr;
}

void CSpuGoodsBoxWidget::updateGoodsBoxData() {
    if (!m_webView) return;
    const QString list = CSpuManager::instance()->spuListJson();
    qInfo().noquote() << "CSpuGoodsBoxWidget::updateGoodsBoxData:" << list;
    PageBridge::push(m_webView, QStringLiteral("goods_box_spu_list"), list);
}

void CSpuGoodsBoxWidget::setArrowPoint(const QPoint& globalPoint) {
    m_arrowPoint = globalPoint;
    update();
}

void CSpuGoodsBoxWidget::setArrowHeight(int height) {
    m_arrowHeight = height;
    update();
}

const std::vector<PageBridge::Action<CSpuGoodsBoxWidget>>& CSpuGoodsBoxWidget::pageActions() {
    using PageBridge::Duty;
    using W = CSpuGoodsBoxWidget;
    static const std::vector<PageBridge::Action<W>> table{
        {"onLoadSuccess", Qt::CaseSensitive, {}, Duty::LoginInfo, nullptr},
        {"sigTokenExpired", Qt::CaseSensitive, {}, Duty::None, &W::onTokenExpired},
        {"openUrlWithBrowser", Qt::CaseSensitive, {}, Duty::None, &W::onOpenUrl},
        {"get_goods_box_send", Qt::CaseSensitive, {}, Duty::None, &W::onGoodsBoxSend},
    };
    return table;
}

void CSpuGoodsBoxWidget::onReceivedWebViewMessage(const QString& method, const QString& action,
                                                  const QString& data) {
    SpuPages::receive(*this, pageActions(), kBoxOwner, m_webView, method, action, data);
}

void CSpuGoodsBoxWidget::onReceivedWebViewMessageWithCallback(const QString&, const QString& action,
                                                              const QString& data, const QString&,
                                                              const int&) {
    // The goods box page has no signalling of its own.
    PageBridge::reject(kBoxOwner, action, QStringLiteral("no signalling on this page"), data);
}

void CSpuGoodsBoxWidget::onLoadEnd(bool) {}

void CSpuGoodsBoxWidget::onTokenExpired(const PageBridge::Data& data) {
    SpuPages::tokenExpired(this, data.raw());
}

void CSpuGoodsBoxWidget::onOpenUrl(const PageBridge::Data& data) {
    SpuPages::openUrlWithBrowser(data.raw());
}

void CSpuGoodsBoxWidget::onGoodsBoxSend(const PageBridge::Data&) {
    updateGoodsBoxData();
}

void CSpuGoodsBoxWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_arrowColor);
    const QPoint tip = mapFromGlobal(m_arrowPoint);
    const int half = m_arrowHeight / 2;
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip.x() + m_arrowWidth, tip.y() - half);
    arrow.lineTo(tip.x() + m_arrowWidth, tip.y() + half);
    arrow.closeSubpath();
    painter.drawPath(arrow);
}

void CSpuGoodsBoxWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SpuPages::setShape(this, [this](QPainter& p) {
        p.drawRoundedRect(QRect(m_arrowWidth, 0, width() - m_arrowWidth, height()), kBoxRadius,
                          kBoxRadius);
        p.drawRect(QRect(0, kBoxRadius, m_arrowWidth, height() - 2 * kBoxRadius));
    });
}
