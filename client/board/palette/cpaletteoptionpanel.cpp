/*
 * Gives the option panels their window, placement, background and column, handing most of the work
 * to PaletteLooks and PaletteMessage. A derived constructor passes its Looks, builds its parts and
 * ends with layOut. Later its handlers call sendMessage, which has PaletteEventChanged emitted
 * from this object.
 */
#include "cpaletteoptionpanel.h"

#include "palettelooks.h"

#include <QResizeEvent>
#include <QVBoxLayout>

// The className pointer is kept without copying the text, so it must outlive the panel, as a
// string literal does.
CPaletteOptionPanel::CPaletteOptionPanel(const Looks& looks, QWidget* parent)
    : QWidget(parent), m_className(looks.className) {
    PaletteLooks::setUpPanel(this, looks.className, looks.objectName, looks.size);
}

void CPaletteOptionPanel::showAt(QWidget* anchor, QWidget*, bool show) {
    PaletteLooks::placeAbove(this, anchor, show);
}

void CPaletteOptionPanel::setCurColor(const QString& colour) {
    if (PaletteLooks::usableColour(colour, m_className)) m_curColor = colour;
}

// Call it once per panel: a widget holds one layout, and addLayout hands each row's ownership to
// the column.
void CPaletteOptionPanel::layOut(std::initializer_list<Part> parts) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 0, 0);
    for (const Part& part : parts) {
        if (part.widget)
            column->addWidget(part.widget);
        else if (part.layout)
            column->addLayout(part.layout);
        column->addStretch(1);
    }
}

void CPaletteOptionPanel::sendMessage(const QVariantMap& keys, bool select,
                                      PaletteMessage::Form form) {
    PaletteMessage::send(this, &CPaletteOptionPanel::PaletteEventChanged, keys, select, form);
}

void CPaletteOptionPanel::paintEvent(QPaintEvent*) {
    PaletteLooks::paintStyledBackground(this);
}

void CPaletteOptionPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setMask(PaletteLooks::roundedMask(size(), 4));
}
