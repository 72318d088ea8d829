/*
 * Builds the polygon tool's option panel and reports its state as a palette message after a click
 * on a dot, a colour or the mark box. The message is put together afresh from m_dwPenWidth, the
 * check box and the colour row, so a handler updates the one it changes before calling
 * GenPaletteMessage.
 */
#include "cpolygonpanel.h"

#include "colorbutton.h"
#include "palettechoices.h"
#include "palettelooks.h"
#include "palettemessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

using PaletteMessage::kPolygonWidths;

CPolygonPanel::CPolygonPanel(QWidget* parent)
    : CPaletteOptionPanel({"CPolygonPanel", "PolygonPanel", QSize(328, 115)}, parent) {
    m_title = PaletteLooks::titleLabel(this, QStringLiteral("多边形"), QSize(50, 20), 14);
    m_separator = PaletteLooks::bar(this, QSize(304, 2));
    m_divider = PaletteLooks::bar(this, QSize(2, 16));
    m_markBox = PaletteLooks::markBox(this);
    // QCheckBox::clicked follows user clicks and not setChecked, so setting the box from code
    // sends no message.
    connect(m_markBox, &QCheckBox::clicked, this, [this] { GenPaletteMessage(true); });

    auto* widths = new QHBoxLayout;
    widths->setContentsMargins(0, 0, 0, 0);
    // The dots are painted with the m_curColor the base class starts with, as the colour row does
    // not exist yet.
    m_dots = CPaletteChoiceRow::dots(this, kPolygonWidths, 4, m_dwPenWidth, m_curColor);
    connect(m_dots, &CPaletteChoiceRow::picked, this, &CPolygonPanel::onDotClicked);
    m_dots->addTo(widths, 23);
    widths->addWidget(m_divider);
    widths->addSpacing(23);
    widths->addWidget(m_markBox);
    widths->addStretch(1);
    m_colours = new CPaletteColorRow(this, QStringLiteral("background:transparent;"));
    m_curColor = m_colours->currentColour();
    connect(m_colours, &CPaletteColorRow::picked, this, &CPolygonPanel::onColourPicked);
    // The empty last part adds only a stretch, so two of the five equal stretches lie below the
    // colour row.
    layOut({m_title, widths, m_separator, m_colours->layout(), {}});
}

void CPolygonPanel::GenPaletteMessage(bool select) {
    QVariantMap keys{{QStringLiteral("type"), QStringLiteral("polygon_edit")},
                     {QStringLiteral("mark"), m_markBox->checkState() == Qt::Checked},
                     {QStringLiteral("color"), m_colours->currentColour()}};
    if (const PaletteMessage::Width* w = PaletteMessage::row(kPolygonWidths, m_dwPenWidth))
        keys.insert(QStringLiteral("strokeWidth"), w->strokeWidth);
    sendMessage(keys, select);
}

void CPolygonPanel::onDotClicked(int index) {
    m_dwPenWidth = index;
    GenPaletteMessage(true);
    m_dots->choose(index, m_colours->currentColour());
}

void CPolygonPanel::onColourPicked(ColorButton* b) {
    // Makes the button current before GenPaletteMessage asks the row for its colour.
    m_colours->choose(b, CPaletteColorRow::Swatch::FrameCurrent);
    m_dots->paintCurrent(b->color());
    m_curColor = b->color();
    emit ColorChanged(m_curColor);
    GenPaletteMessage(true);
}
