/*
 * Builds the text tool's option panel, whose sizes are icon-font glyphs instead of round dots. The
 * glyphs sit in the same kind of choice row as the dots, with paintSizeGlyph as the paint function
 * that recolours them. Clicks on a glyph or a colour update the rows and the stored values, then
 * GenPaletteMessage reads m_dwTextSize and the colour row's current button.
 */
#include "ctextpanel.h"

#include "colorbutton.h"
#include "palettechoices.h"
#include "palettelooks.h"
#include "palettemessage.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QLabel>

using PaletteMessage::kTextSizes;

namespace {

// The glyph is text, so the style's color tints it. Each call replaces the whole style sheet,
// which is why the background and border are repeated.
void paintSizeGlyph(QPushButton* glyph, const QString& colour) {
    glyph->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:%1}")
            .arg(colour));
    glyph->update();
}

}  // namespace

CTextPanel::CTextPanel(QWidget* parent)
    : CPaletteOptionPanel({"CTextPanel", "PenPanel", QSize(328, 136)}, parent) {
    // The object name PenPanel is also the pen panel's; the class name in the style selector tells
    // the two apart.
    m_title = PaletteLooks::titleLabel(this, QStringLiteral("文字"), QSize(28, 20), 14);
    m_separator = PaletteLooks::bar(this, QSize(304, 2));
    m_hint = PaletteLooks::tipLabel(this, QStringLiteral("移动工具下，双击文字即可编辑"),
                                    QSize(170, 17));

    auto* sizes = new QHBoxLayout;
    sizes->setContentsMargins(0, 0, 0, 0);
    m_sizes = new CPaletteChoiceRow(this, paintSizeGlyph, QLatin1String(PaletteLooks::kButtonGrey));
    for (int i = 0; i < 4; ++i) {
        QPushButton* glyph = createSizeButton(i);
        paintSizeGlyph(glyph,
                       i == m_dwTextSize ? m_curColor : QLatin1String(PaletteLooks::kButtonGrey));
        m_sizes->add(glyph);
    }
    // The loop has already painted this glyph, so the row only needs to know which one to turn
    // grey at the next choice.
    m_sizes->setCurrent(m_dwTextSize);
    connect(m_sizes, &CPaletteChoiceRow::picked, this, &CTextPanel::onSizeClicked);
    m_sizes->addTo(sizes, 23);
    sizes->addStretch(1);
    m_colours = new CPaletteColorRow(this, QStringLiteral("background:transparent;"));
    m_curColor = m_colours->currentColour();
    // The colour row makes its first button current without touching its badge, so the opening
    // check mark is asked for here.
    m_colours->showCurrentBadge(true);
    connect(m_colours, &CPaletteColorRow::picked, this, &CTextPanel::onColourPicked);
    layOut({m_title, sizes, m_separator, m_colours->layout(), m_hint});
}

// The index must lie within kTextSizes. The table's radius serves here as both the font's pixel
// size and the side of the square button.
QPushButton* CTextPanel::createSizeButton(int index) {
    // Comes before iconFont so that the font is loaded when it is asked for.
    VoClientGlobal::loadIconFont();
    const int px = kTextSizes[index].radius;
    auto* glyph = new QPushButton(this);
    glyph->setFocusPolicy(Qt::NoFocus);
    glyph->setFont(VoClientGlobal::iconFont(px));
    glyph->setText(QString(QChar(0xE6D8)));
    glyph->setFixedSize(px, px);
    return glyph;
}

void CTextPanel::GenPaletteMessage(bool select) {
    const QVariantMap keys{
        {QStringLiteral("color"), m_colours->currentColour()},
        {QStringLiteral("type"), QStringLiteral("text_edit")},
        // Index 0, like any index outside the row, is the largest size.
        {QStringLiteral("strokeWidth"), PaletteMessage::strokeWidth(kTextSizes, m_dwTextSize, 38)}};
    sendMessage(keys, select);
}

void CTextPanel::onSizeClicked(int index) {
    // Set before GenPaletteMessage, which looks the stroke width up by this index.
    m_dwTextSize = index;
    m_sizes->choose(index, m_colours->currentColour());
    GenPaletteMessage(true);
    CTrackReporter::instance()->track(QLatin1String(kTextSizes[index].trackId),
                                      QStringLiteral("0090"));
}

void CTextPanel::onColourPicked(ColorButton* b) {
    // Keep moves the check mark alone and leaves both swatches' styles as they are.
    m_colours->choose(b, CPaletteColorRow::Swatch::Keep);
    m_curColor = b->color();
    m_sizes->paintCurrent(m_curColor);
    GenPaletteMessage(true);
}
