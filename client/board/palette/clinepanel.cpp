/*
 * Builds the line tool's panel and turns each pick of a kind, width, mark or colour into one
 * palette message. GenPaletteMessage takes no values from its callers but gathers them from the
 * members and child widgets, so each handler must store the new choice before calling it. The
 * colour is shared: a pick in the colour row also repaints the current dot and the selected line
 * button.
 */
#include "clinepanel.h"

#include "cmultisourcebutton.h"
#include "colorbutton.h"
#include "palettechoices.h"
#include "palettelooks.h"
#include "palettemessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

using PaletteMessage::kLineKinds;
using PaletteMessage::kShapeWidths;

CLinePanel::CLinePanel(QWidget* parent)
    : CPaletteOptionPanel({"CLinePanel", "LinePanel", QSize(328, 176)}, parent) {
    m_title = PaletteLooks::titleLabel(this, QStringLiteral("线段"), QSize(28, 20), 14);
    m_hSeparator = PaletteLooks::bar(this, QSize(304, 2));
    m_vSeparator = PaletteLooks::bar(this, QSize(2, 16));
    m_markBox = PaletteLooks::markBox(this);
    // clicked comes after the box has toggled, so the message carries the new state; a setChecked
    // from code does not emit it and sends nothing.
    connect(m_markBox, &QCheckBox::clicked, this, [this] { GenPaletteMessage(true); });
    m_tip = PaletteLooks::tipLabel(this, QStringLiteral("按住空格可以和鼠标一样操作"),
                                   QSize(width() - 20, 17));

    auto* kinds = new QHBoxLayout;
    kinds->setContentsMargins(0, 0, 0, 0);
    // Kinds count from 1 while the table and the button list count from 0: kind 3 uses entry 2.
    for (int kind = 1; kind <= 3; ++kind) {
        const PaletteMessage::Kind& k = kLineKinds[kind - 1];
        auto* b = new CMultiSourceButton(this);
        b->setFixedSize(k.buttonWidth, 20);
        b->setFontText(QChar(k.glyph));
        b->setBtnDesc(QString::fromUtf8(k.text));
        // Only the button of the default kind starts in the current colour; the others start grey.
        b->setColor(kind == m_dwLineType ? m_curColor : QLatin1String(PaletteLooks::kDotGrey));
        connect(b, &QPushButton::clicked, this, [this, kind] { onLineClicked(kind); });
        kinds->addWidget(b);
        kinds->addSpacing(20);
        m_lineButtons << b;
    }
    kinds->addStretch(1);

    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    m_dots = CPaletteChoiceRow::dots(this, kShapeWidths, 3, m_dwPenWidth, m_curColor);
    connect(m_dots, &CPaletteChoiceRow::picked, this, &CLinePanel::onDotClicked);
    m_dots->addTo(second, 23);
    second->addWidget(m_vSeparator);
    second->addSpacing(23);
    second->addWidget(m_markBox);
    second->addStretch(1);

    m_colours = new CPaletteColorRow(this, QStringLiteral("background:transparent;"));
    m_colours->showCurrentBadge(true);
    connect(m_colours, &CPaletteColorRow::picked, this, &CLinePanel::onColourPicked);
    layOut({m_title, kinds, second, m_hSeparator, m_colours->layout(), m_tip});
    // Must follow the loop that fills the button list. onLineClicked greys this button when
    // another kind is picked.
    m_selectedLine = lineButton(m_dwLineType);
}

// Emits even when the kind stays the same, and neither recolours the buttons nor sends a message;
// onLineClicked adds those steps.
void CLinePanel::setLineType(int kind) {
    m_dwLineType = kind;
    emit LineTypeChanged(kind);
}

// A kind for which kindType gives null leaves the "type" key out, while the other keys are still
// sent. The colour comes from the colour row, not from m_curColor.
void CLinePanel::GenPaletteMessage(bool byUser) {
    QVariantMap keys;
    if (const char* type = PaletteMessage::kindType(kLineKinds, m_dwLineType))
        keys.insert(QStringLiteral("type"), QLatin1String(type));
    keys.insert(QStringLiteral("mark"), m_markBox->isChecked());
    keys.insert(QStringLiteral("color"), m_colours->currentColour());
    keys.insert(QStringLiteral("strokeWidth"),
                PaletteMessage::strokeWidth(kShapeWidths, m_dwPenWidth, 4));
    sendMessage(keys, byUser);
}

// The kind is stored first because the message reads it. Greying the old button before colouring
// the new one matters when both are the same: the other order would leave the chosen kind grey.
void CLinePanel::onLineClicked(int kind) {
    setLineType(kind);
    GenPaletteMessage(true);
    if (m_selectedLine) m_selectedLine->setColor(QLatin1String(PaletteLooks::kDotGrey));
    m_selectedLine = lineButton(kind);
    if (m_selectedLine) m_selectedLine->setColor(m_colours->currentColour());
}

// The index is stored before sending, since the message derives its stroke width from
// m_dwPenWidth.
void CLinePanel::onDotClicked(int index) {
    setPenWidth(index);
    GenPaletteMessage(true);
    m_dots->choose(index, m_colours->currentColour());
}

// The row makes its choice first because the message reads the colour from there. ColorChanged
// goes out before the message, so directly connected receivers hear of the new colour first. The
// button must not be null.
void CLinePanel::onColourPicked(ColorButton* b) {
    m_colours->choose(b, CPaletteColorRow::Swatch::Keep);
    m_curColor = b->color();
    m_dots->paintCurrent(m_curColor);
    if (m_selectedLine) m_selectedLine->setColor(m_curColor);
    emit ColorChanged(m_curColor);
    GenPaletteMessage(true);
}
