#include "praisemessagetip.h"

#include "toolcontrolwidget.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>

CPraiseMessageTip::CPraiseMessageTip(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral(
        "CPraiseMessageTip{border:none;background:transparent;}"
        "CPraiseMessageTip QWidget#bg_widget{background:rgba(15, 15, 15, "
        "1);border:none;border-radius:4px;}"
        "CPraiseMessageTip QLabel#label_text{border:none;font-size:16px;font-family:\"Microsoft "
        "YaHei\";"
        "font-weight:400;color:rgba(255, 255, 255, 1);background:transparent;line-height:20px;}"));

    auto* layout = new QHBoxLayout(this);
    m_bgWidget = new QWidget(this);
    m_bgWidget->setObjectName(QStringLiteral("bg_widget"));
    layout->addWidget(m_bgWidget);
    auto* inner = new QHBoxLayout(m_bgWidget);
    inner->setContentsMargins(10, 5, 10, 5);
    m_textLabel = new QLabel(m_bgWidget);
    m_textLabel->setObjectName(QStringLiteral("label_text"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_textLabel);

    m_countTimer.setSingleShot(true);
    connect(&m_countTimer, &QTimer::timeout, this, &CPraiseMessageTip::onCountTimerTimeout);
}

CPraiseMessageTip::~CPraiseMessageTip() = default;

void CPraiseMessageTip::showTip(const QString& text, QWidget* parent, Qt::Alignment alignment,
                                const QPoint& offset) {
    qInfo() << "praise tip:" << text;
    auto* tip = new CToolControlWidget<CPraiseMessageTip>(parent);
    tip->m_textLabel->setText(text);
    tip->m_target = parent;
    tip->m_alignment = alignment;
    tip->m_offset = offset;
    tip->adjustSize();
    tip->show();
    tip->updatePosition();
    tip->m_countTimer.stop();
    tip->m_countTimer.start(3000);
}

void CPraiseMessageTip::onCountTimerTimeout() {
    close();
}

void CPraiseMessageTip::updatePosition() {
    int screenWidth = 0, screenHeight = 0, fullHeight = 0;
    VoClientGlobal::getScreenSize(screenWidth, screenHeight, fullHeight);
    const int w = width(), h = height();
    int x = m_offset.x();
    int y = m_offset.y();
    const QPoint origin = m_target ? m_target->mapToGlobal(QPoint(0, 0)) : QPoint();
    const int refWidth = m_target ? m_target->width() : screenWidth;
    const int refHeight = m_target ? m_target->height() : screenHeight;

    if (m_alignment & Qt::AlignLeft)
        x = origin.x() + m_offset.x();
    else if (m_alignment & Qt::AlignHCenter)
        x = origin.x() + refWidth / 2 + m_offset.x() - w / 2;
    else if (m_alignment & Qt::AlignRight)
        x = origin.x() + refWidth - w - m_offset.x();

    if (m_alignment & Qt::AlignTop)
        y = origin.y() + m_offset.y();
    else if (m_alignment & Qt::AlignVCenter)
        y = origin.y() + refHeight / 2 + m_offset.y() - h / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = origin.y() + refHeight - h - m_offset.y();

    move(x, y);
}
