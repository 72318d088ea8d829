#include "guidetipmessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The room the arrow takes from the contents; it does not follow the arrow size.
const int kArrowRoom = 12;
}  // namespace

CGuideTipMessage::CGuideTipMessage(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral(
        "CGuideTipMessage{background:transparent;border:none;}"
        "CGuideTipMessage "
        "QLabel#tip_text{background:transparent;border:none;font-family:\"Microsoft YaHei\";"
        "font-size:14px;font-weight:400;color:#FFFFFF;line-height: 20px;}"
        "CGuideTipMessage "
        "QPushButton#tip_button{width:78px;height:30px;background:#FFFCFC;border-radius:15px;"
        "font-family:\"Microsoft "
        "YaHei\";font-size:14px;font-weight:400;color:#6FB2FF;border:none;}"));

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(0);
    m_tipLabel = new QLabel(this);
    m_tipLabel->setObjectName(QStringLiteral("tip_text"));
    m_tipLabel->setWordWrap(true);
    m_tipButton = new QPushButton(this);
    m_tipButton->setObjectName(QStringLiteral("tip_button"));
    m_tipButton->setFlat(true);
    m_tipButton->setFocusPolicy(Qt::NoFocus);
    m_tipButton->setCursor(Qt::PointingHandCursor);
    m_layout->addWidget(m_tipLabel);
    m_layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(m_tipButton);
    m_layout->addLayout(row);
    connect(m_tipButton, &QPushButton::clicked, this, &CGuideTipMessage::sigTipButtonClicked);
}

CGuideTipMessage::~CGuideTipMessage() = default;

void CGuideTipMessage::setTipText(const QString& text) {
    const QSignalBlocker blocker(m_tipLabel);
    m_tipLabel->setText(text);
}

void CGuideTipMessage::setButtonText(const QString& text) {
    const QSignalBlocker blocker(m_tipButton);
    m_tipButton->setText(text);
}

void CGuideTipMessage::setArrowOffset(int x, int y) {
    m_arrowOffsetX = x;
    m_arrowOffsetY = y;
}

void CGuideTipMessage::setArrowSize(int width, int height) {
    m_arrowWidth = width;
    m_arrowHeight = height;
}

void CGuideTipMessage::setContentMargin(int margin) {
    m_contentMargin = margin;
}

void CGuideTipMessage::setArrowDirection(int direction) {
    if (direction == 0) return;
    m_arrowDirection = direction;
    updateContentMargins(direction);
}

void CGuideTipMessage::updateContentMargins(int direction) {
    const int m = m_contentMargin;
    switch (direction) {
        case 1:
            m_layout->setContentsMargins(m, m + kArrowRoom, m, m);
            break;
        case 2:
            m_layout->setContentsMargins(m + kArrowRoom, m, m, m);
            break;
        case 3:
            m_layout->setContentsMargins(m, m, m + kArrowRoom, m);
            break;
        case 4:
            m_layout->setContentsMargins(m, m, m, m + kArrowRoom);
            break;
        default:
            break;
    }
}

void CGuideTipMessage::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    const int W = width(), H = height();
    const int ox = m_arrowOffsetX, oy = m_arrowOffsetY, aw = m_arrowWidth, ah = m_arrowHeight;
    QPolygon arrow;
    QRect body;
    switch (m_arrowDirection) {
        case 1:
            arrow << QPoint(ox, ah) << QPoint(ox + aw / 2, 0) << QPoint(ox + aw, ah);
            body = QRect(0, ah, W, H - ah);
            break;
        case 2:
            arrow << QPoint(0, oy + ah / 2) << QPoint(aw, oy) << QPoint(aw, oy + ah);
            body = QRect(aw, 0, W - aw, H);
            break;
        case 3:
            arrow << QPoint(W - aw, oy) << QPoint(W - aw, oy + ah) << QPoint(W, oy + ah / 2);
            body = QRect(0, 0, W - aw, H);
            break;
        case 4:
            arrow << QPoint(ox, H - ah) << QPoint(ox + aw / 2, H) << QPoint(ox + aw, H - ah);
            body = QRect(0, 0, W, H - ah);
            break;
        default:
            return;
    }
    QPainterPath path;
    path.addPolygon(arrow);
    path.closeSubpath();
    path.addRoundedRect(body, 6, 6);
    path.setFillRule(Qt::WindingFill);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(111, 178, 255));
    painter.drawPath(path);
}
