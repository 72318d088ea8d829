/*
 * Builds the pen's option panel and turns clicks on it into palette messages. The dot row and the
 * colour row report picks through their signals; the handlers store the width or colour, repaint
 * the dots and call GenPaletteMessage. That method reads m_dwPenWidth and the colour row's current
 * button, so both must be up to date before it runs.
 */
#include "cpenpanel.h"

#include "colorbutton.h"
#include "palettechoices.h"
#include "palettelooks.h"
#include "palettemessage.h"
#include "trackreporter.h"

#include <QHBoxLayout>
#include <QLabel>

using PaletteMessage::kPenWidths;

CPenPanel::CPenPanel(QWidget* parent)
    : CPaletteOptionPanel({"CPenPanel", "PenPanel", QSize(328, 136)}, parent) {
    m_title = PaletteLooks::titleLabel(this, QStringLiteral("画笔"), QSize(28, 20), 14, false);
    m_separator = PaletteLooks::bar(this, QSize(304, 2));
    // The base constructor has already fixed the width at 328, so the hint is 298 px wide.
    m_hint = PaletteLooks::tipLabel(this, QStringLiteral("按住空格可以和鼠标一样操作"),
                                    QSize(width() - 30, 17));

    auto* widths = new QHBoxLayout;
    widths->setContentsMargins(0, 0, 0, 0);
    m_dots = CPaletteChoiceRow::dots(this, kPenWidths, 5, m_dwPenWidth, m_curColor);
    connect(m_dots, &CPaletteChoiceRow::picked, this, &CPenPanel::onDotClicked);
    m_dots->addTo(widths, 23);
    widths->addStretch(1);
    m_colours = new CPaletteColorRow(this, QStringLiteral("#ColorBtn{background:transparent;}"),
                                     QStringLiteral("ColorBtn"));
    connect(m_colours, &CPaletteColorRow::picked, this, &CPenPanel::onColourPicked);
    layOut({m_title, widths, m_separator, m_colours->layout(), m_hint});
}

void CPenPanel::GenPaletteMessage(bool select) {
    QVariantMap keys{{QStringLiteral("type"), QStringLiteral("brush")},
                     {QStringLiteral("color"), m_colours->currentColour()}};
    // When the table gives no row for the index, the message goes out without strokeWidth.
    if (const PaletteMessage::Width* w = PaletteMessage::row(kPenWidths, m_dwPenWidth))
        keys.insert(QStringLiteral("strokeWidth"), w->strokeWidth);
    sendMessage(keys, select);
}

void CPenPanel::onDotClicked(int index) {
    // Stored first because GenPaletteMessage looks the width up by it; the dots' own current
    // choice plays no part there.
    m_dwPenWidth = index;
    GenPaletteMessage(true);
    m_dots->choose(index, m_colours->currentColour());
    CTrackReporter::instance()->track(QLatin1String(kPenWidths[index].trackId),
                                      QStringLiteral("0090"));
}

void CPenPanel::onColourPicked(ColorButton* b) {
    // Must precede the message, which takes its colour from the row's current button and not from
    // m_curColor.
    m_colours->choose(b, CPaletteColorRow::Swatch::FrameCurrent);
    m_dots->paintCurrent(b->color());
    m_curColor = b->color();
    emit ColorChanged(m_curColor);
    GenPaletteMessage(true);
}
