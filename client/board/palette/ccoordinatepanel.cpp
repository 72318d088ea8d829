/*
 * Offers pen width and colour for drawing a coordinate system and sends both as a palette message
 * with the fixed type "coord_sys". The dots and the colour row report picks to the two private
 * handlers, which update the stored choice and the look of the controls and then send. Unlike a
 * panel driven by change signals, nothing is sent by the setter itself.
 */
#include "ccoordinatepanel.h"

#include "colorbutton.h"
#include "palettechoices.h"
#include "palettelooks.h"
#include "palettemessage.h"

#include <QHBoxLayout>
#include <QLabel>

using PaletteMessage::kShapeWidths;

CCoordinatePanel::CCoordinatePanel(QWidget* parent)
    : CPaletteOptionPanel({"CCoordinatePanel", "PenPanel", QSize(328, 136)}, parent) {
    m_title = PaletteLooks::titleLabel(this, QStringLiteral("直角坐标系"), QSize(65, 20), 12);
    m_hSeparator = PaletteLooks::bar(this, QSize(304, 2));
    m_tip = PaletteLooks::tipLabel(this, QStringLiteral("按住shift可以画等比坐标系"), QSize(156, 17));

    auto* widths = new QHBoxLayout;
    widths->setContentsMargins(0, 0, 0, 0);
    // Starts with the dot at index m_dwPenWidth marked, so the look agrees with the first message.
    m_dots = CPaletteChoiceRow::dots(this, kShapeWidths, 3, m_dwPenWidth, m_curColor);
    connect(m_dots, &CPaletteChoiceRow::picked, this, &CCoordinatePanel::onDotClicked);
    m_dots->addTo(widths, 23);
    widths->addStretch(1);
    m_colours = new CPaletteColorRow(this, QStringLiteral("background:transparent;"));
    m_colours->showCurrentBadge(true);
    connect(m_colours, &CPaletteColorRow::picked, this, &CCoordinatePanel::onColourPicked);
    layOut({m_title, widths, m_hSeparator, m_colours->layout(), m_tip});
}

void CCoordinatePanel::GenPaletteMessage(bool byUser) {
    // The colour comes from the colour row, while the stroke width is looked up from the stored
    // dot index.
    const QVariantMap keys{
        {QStringLiteral("type"), QStringLiteral("coord_sys")},
        {QStringLiteral("color"), m_colours->currentColour()},
        {QStringLiteral("strokeWidth"), PaletteMessage::strokeWidth(kShapeWidths, m_dwPenWidth, 4)}};
    sendMessage(keys, byUser);
}

void CCoordinatePanel::onDotClicked(int index) {
    setPenWidth(index);
    m_dots->choose(index, m_colours->currentColour());
    // Needed here because setPenWidth only stores the index.
    GenPaletteMessage(true);
}

void CCoordinatePanel::onColourPicked(ColorButton* b) {
    // The row must know the pick before the message is built from its current colour.
    m_colours->choose(b, CPaletteColorRow::Swatch::Keep);
    m_curColor = b->color();
    m_dots->paintCurrent(m_curColor);
    // Listeners of ColorChanged that are directly connected run before the palette message is
    // sent.
    emit ColorChanged(m_curColor);
    GenPaletteMessage(true);
}
