/*
 * Converts a slider position into a beauty value and reports it in two stages. A position change,
 * whether by the mouse or by setValue, only recomputes m_curValue from m_maxValue; the mouse
 * release then emits the stored result together with the row's key. The owner therefore sets the
 * key and the maximum before it moves the slider.
 */
#include "cfaceitem.h"

#include "cfaceslider.h"

#include <QHBoxLayout>
#include <QLabel>

CfaceItem::CfaceItem(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // A QWidget subclass without a paintEvent of its own paints its style sheet background only
    // with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(276, 20);
    setStyleSheet(QStringLiteral(
        "CfaceItem{background:#454545;}"
        "QLabel#label_name{font-family:'Microsoft YaHei';font-size:14px;font-weight:400;"
        "color:rgba(255,255,255,0.8);line-height:20px;}"
        "QSlider#face_slider{height:16px;}"
        "QSlider#face_slider::groove:horizontal{height:4px;left:6px;right:6px;border-radius:2px;"
        "background:rgba(0,0,0,50);}"
        "QSlider#face_slider::sub-page:horizontal{border-radius:2px;background:rgba(239,76,79,1);}"
        "QSlider#face_slider::add-page:horizontal{border-radius:2px;background:rgba(80,80,80,1);}"
        "QSlider#face_slider::handle:horizontal{width:16px;height:16px;border-radius:8px;margin:-"
        "6px;"
        "background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.8,fx:0.5,fy:0.5,"
        "stop:0 rgba(255,255,255,1),stop:0.4 rgba(255,255,255,1),stop:0.5 rgba(239,76,79,0.6),"
        "stop:0.8 rgba(239,76,79,0.6));}"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_nameLabel = new QLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("label_name"));
    m_nameLabel->setFixedSize(56, 20);
    m_slider = new CfaceSlider(this);
    m_slider->setObjectName(QStringLiteral("face_slider"));
    m_slider->setOrientation(Qt::Horizontal);
    // onValueChange divides by the upper end of this range, so the two must be changed together.
    m_slider->setRange(0, 100);
    m_slider->setFixedHeight(16);
    m_slider->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_nameLabel);
    layout->addSpacing(10);
    layout->addWidget(m_slider);

    connect(m_slider, &QSlider::valueChanged, this, &CfaceItem::onValueChange);
    connect(m_slider, &CfaceSlider::sigFaceMouseReleased, this, &CfaceItem::onMouseReleased);
}

CfaceItem::~CfaceItem() = default;

void CfaceItem::setLabelText(const QString& text) {
    if (m_nameLabel) m_nameLabel->setText(text);
}

void CfaceItem::onValueChange(int value) {
    // With m_maxValue 2, position 50 gives 50 * 2 / 100.0 = 1.0. While m_maxValue is still 0,
    // every position gives 0.
    m_curValue = value * m_maxValue / 100.0;
}

void CfaceItem::onMouseReleased() {
    // Emitted even when the release changed nothing, so a receiver must accept the same value
    // again.
    emit sigFaceItemChanged(m_key, m_curValue);
}
