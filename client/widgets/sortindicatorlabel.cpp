/*
 * Builds a caption with two checkable arrow buttons and keeps the three in step. The caption's
 * enabled flag doubles as the record of whether an order is chosen: the style sheet dims a
 * disabled caption, and isActive reads the same flag. A click updates the other arrow and the
 * caption first and then emits sigAscendOrder, so a receiver already sees the new state.
 */
#include "sortindicatorlabel.h"

#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The object name is what the widget's style sheet selects the button by. Without focus the arrows
// stay out of the tab order.
QPushButton* orderButton(const QString& name, QChar glyph, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFont(VoClientGlobal::iconFont(7));
    button->setText(QString(glyph));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(true);
    button->setChecked(false);
    return button;
}

}  // namespace

CSortIndicatorLabel::CSortIndicatorLabel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text_label"));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Leaves context menu requests on the caption to the parent widget.
    m_textLabel->setContextMenuPolicy(Qt::NoContextMenu);
    // Starts dimmed, in keeping with the two unchecked arrows.
    m_textLabel->setEnabled(false);

    // The icon font is loaded before orderButton asks for it.
    VoClientGlobal::loadIconFont();
    m_ascendButton = orderButton(QStringLiteral("ascend_order_button"), QChar(0xE6F3), this);
    m_descendButton = orderButton(QStringLiteral("descend_order_button"), QChar(0xE6F5), this);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 1, 0, 1);
    arrows->setSpacing(2);
    // Together with the stretch below the arrows, this keeps the pair vertically centred.
    arrows->addStretch();
    arrows->addWidget(m_ascendButton);
    arrows->addWidget(m_descendButton);
    arrows->addStretch();

    layout->addWidget(m_textLabel);
    layout->addLayout(arrows);
    layout->addStretch();

    const QString text = QStringLiteral(
        "font-size:12px;font-family:\"Microsoft YaHei\";font-weight:400;line-height:17px;");
    const QString arrow = QStringLiteral(
        "min-width:9px;max-width:9px;min-height:6px;max-height:6px;border:none;"
        "background:transparent;padding:0px;");
    setStyleSheet(
        QStringLiteral("CSortIndicatorLabel QLabel#text_label{%1color:rgba(255, 255, 255, 1);}"
                       "CSortIndicatorLabel QLabel#text_label:disabled{%1"
                       "color:rgba(255, 255, 255, 0.5);}"
                       "CSortIndicatorLabel QPushButton#ascend_order_button,"
                       "CSortIndicatorLabel QPushButton#descend_order_button{%2"
                       "color:rgba(255, 255, 255, 0.5);}"
                       "CSortIndicatorLabel QPushButton#ascend_order_button:checked,"
                       "CSortIndicatorLabel QPushButton#descend_order_button:checked{%2"
                       "color:rgba(255, 255, 255, 1);}")
            .arg(text, arrow));

    // Listens to clicked and not toggled, because setChecked on the other arrow emits toggled but
    // never clicked; the two handlers therefore cannot set each other off.
    connect(m_ascendButton, &QPushButton::clicked, this, [this](bool checked) {
        m_descendButton->setChecked(false);
        m_textLabel->setEnabled(checked);
        emit sigAscendOrder(checked);
    });
    // The flag is inverted here. Choosing the down arrow gives checked = true and emits false;
    // clicking it again gives checked = false, dims the caption and emits true, which is why
    // receivers need isActive as well.
    connect(m_descendButton, &QPushButton::clicked, this, [this](bool checked) {
        m_ascendButton->setChecked(false);
        m_textLabel->setEnabled(checked);
        emit sigAscendOrder(!checked);
    });
}

CSortIndicatorLabel::~CSortIndicatorLabel() = default;

void CSortIndicatorLabel::setText(const QString& text) {
    const QSignalBlocker blocker(m_textLabel);
    m_textLabel->setText(text);
}

bool CSortIndicatorLabel::isActive() const { return m_textLabel && m_textLabel->isEnabled(); }

// The blockers also silence toggled for whoever is connected to the arrows through the accessors.
void CSortIndicatorLabel::setActive(bool active) {
    const QSignalBlocker caption(m_textLabel);
    const QSignalBlocker up(m_ascendButton);
    const QSignalBlocker down(m_descendButton);
    m_textLabel->setEnabled(active);
    m_ascendButton->setChecked(active);
    m_descendButton->setChecked(active);
}
