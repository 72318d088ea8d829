/*
 * Builds the shape tool's options and turns each choice into a palette message. A click goes
 * through a setter, which stores the value and emits a change signal; the panel is connected to
 * its own signals, and those handlers rearrange or repaint the controls and send the message.
 * Colour picks take a shorter path: they repaint the dependent controls and send directly. The
 * message is put together from the stored fill, width and kind plus the colour row's current
 * colour, so state must be updated before GenPaletteMessage runs.
 */
#include "ccirclepanel.h"

#include "cmultisourcebtnv2.h"
#include "cmultisourcebutton.h"
#include "colorbutton.h"
#include "palettechoices.h"
#include "palettelooks.h"
#include "palettemessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

using PaletteMessage::kShapeKinds;
using PaletteMessage::kShapeWidths;

namespace {

CMultiSourceBtnV2* circleFillChoice(QWidget* panel, const QString& text, int renderType,
                                    const char* colour) {
    auto* b = new CMultiSourceBtnV2(panel);
    b->setFixedSize(50, 20);
    b->setBtnDesc(text);
    b->setRenderType(renderType);
    b->setColor(QLatin1String(colour));
    return b;
}

}  // namespace

CCirclePanel::CCirclePanel(QWidget* parent)
    : CPaletteOptionPanel({"CCirclePanel", "LinePanel", QSize(414, 187)}, parent) {
    m_title = PaletteLooks::titleLabel(this, QStringLiteral("图形"), QSize(28, 20), 14);
    m_hSeparator1 = PaletteLooks::bar(this, QSize(390, 2));
    m_hSeparator2 = PaletteLooks::bar(this, QSize(390, 2));
    m_vSeparator1 = PaletteLooks::bar(this, QSize(2, 16));
    m_vSeparator2 = PaletteLooks::bar(this, QSize(2, 16));
    m_markBox = PaletteLooks::markBox(this);
    // clicked comes from a click, not from setChecked, so ticking the box from code sends no
    // message.
    connect(m_markBox, &QCheckBox::clicked, this, [this] { GenPaletteMessage(true); });
    m_tip = PaletteLooks::tipLabel(this, QStringLiteral("按住空格可以和鼠标一样操作"),
                                   QSize(width() - 50, 17));

    auto* shapes = new QHBoxLayout;
    shapes->setContentsMargins(0, 0, 0, 0);
    // Kinds count from 1 while the table and m_shapeButtons count from 0: kind 4 is entry 3 in
    // both.
    for (int kind = 1; kind <= 5; ++kind) {
        const PaletteMessage::Kind& k = kShapeKinds[kind - 1];
        auto* b = new CMultiSourceButton(this);
        b->setFixedSize(k.buttonWidth, 20);
        b->setFontText(QChar(k.glyph));
        b->setBtnDesc(QString::fromUtf8(k.text));
        // Just the button of the current kind wears the drawing colour; the others start grey.
        b->setColor(kind == m_dwEclipseType ? m_curColor : QLatin1String(PaletteLooks::kDotGrey));
        connect(b, &QPushButton::clicked, this, [this, kind] { onShapeClicked(kind); });
        shapes->addWidget(b);
        shapes->addSpacing(10);
        m_shapeButtons << b;
    }
    shapes->addStretch(1);

    m_strokeButton = circleFillChoice(this, QStringLiteral("描边"), 0, "#EF4C4F");
    m_fillButton = circleFillChoice(this, QStringLiteral("填充"), 1, PaletteLooks::kButtonGrey);
    connect(m_strokeButton, &QPushButton::clicked, this, [this] { setFillType(2); });
    connect(m_fillButton, &QPushButton::clicked, this, [this] { setFillType(1); });
    m_dots = CPaletteChoiceRow::dots(this, kShapeWidths, 3, m_dwPenWidth, m_curColor);
    connect(m_dots, &CPaletteChoiceRow::picked, this, &CCirclePanel::onDotClicked);
    m_secondRow = new QHBoxLayout;
    m_secondRow->setContentsMargins(0, 0, 0, 0);
    // Shows, hides and places the fill choices, dividers, mark box and dots, so it has to follow
    // the creation of all of them.
    layOutSecondRow();

    m_colours = new CPaletteColorRow(this, QStringLiteral("background:transparent;"));
    m_colours->showCurrentBadge(true);
    connect(m_colours, &CPaletteColorRow::picked, this, &CCirclePanel::onColourPicked);
    layOut(
        {m_title, shapes, m_hSeparator1, m_secondRow, m_hSeparator2, m_colours->layout(), m_tip});

    // Matches the button coloured in the loop above, so the first shape click knows which one to
    // turn grey.
    m_selectedShape = shapeButton(m_dwEclipseType);
    // These come after the colour row exists, because all three handlers end up reading m_colours.
    // Through them a setter called from outside, for instance by property, sends a message just as
    // a click does.
    connect(this, &CCirclePanel::EclipseTypeChanged, this, &CCirclePanel::OnEclipseTypeChanged);
    connect(this, &CCirclePanel::PenWidthChanged, this, &CCirclePanel::OnPenWidthChanged);
    connect(this, &CCirclePanel::FillTypeChanged, this, &CCirclePanel::OnFillTypeChanged);
}

CMultiSourceButton* CCirclePanel::shapeButton(int kind) const {
    // value() gives null for a kind without a button, such as 0 or 6, which is why callers test
    // the result.
    return m_shapeButtons.value(kind - 1);
}

void CCirclePanel::setFillType(int type) {
    // Stored before the signal, since the handler reads the member and not the argument. There is
    // no check for an unchanged value: setting the same type again sends another message.
    m_dwFillType = type;
    emit FillTypeChanged(type);
}

void CCirclePanel::setPenWidth(int index) {
    m_dwPenWidth = index;
    emit PenWidthChanged(index);
}

void CCirclePanel::setEclipseType(int kind) {
    m_dwEclipseType = kind;
    emit EclipseTypeChanged(kind);
}

// Sends the whole current state and not just the change. For a kind that has no type string, both
// "type" and "mark" are left out while fill, colour and stroke width still go.
void CCirclePanel::GenPaletteMessage(bool byUser) {
    QVariantMap keys;
    if (const char* type = PaletteMessage::kindType(kShapeKinds, m_dwEclipseType)) {
        keys.insert(QStringLiteral("type"), QLatin1String(type));
        // Only the two constructed circles carry letters.
        if (m_dwEclipseType >= 4) keys.insert(QStringLiteral("mark"), m_markBox->isChecked());
    }
    // Fill type 1 sends true; 2, the outline, sends false.
    keys.insert(QStringLiteral("fill"), m_dwFillType == 1);
    keys.insert(QStringLiteral("color"), m_colours->currentColour());
    keys.insert(QStringLiteral("strokeWidth"),
                PaletteMessage::strokeWidth(kShapeWidths, m_dwPenWidth, 4));
    sendMessage(keys, byUser);
}

// Refills the second row for the current kind. Kinds 1 to 3 get stroke, fill, divider, dots; the
// others get dots, divider, mark box. The taken layout items are deleted, but the buttons,
// dividers and mark box are children of the panel and live on, so they can be added again on the
// next change.
void CCirclePanel::layOutSecondRow() {
    while (QLayoutItem* item = m_secondRow->takeAt(0)) delete item;
    const bool outlined = m_dwEclipseType >= 1 && m_dwEclipseType <= 3;
    // Visibility is set for both groups each time, because a widget taken out of the layout would
    // otherwise stay visible at its old place.
    m_strokeButton->setVisible(outlined);
    m_fillButton->setVisible(outlined);
    m_vSeparator1->setVisible(outlined);
    m_markBox->setVisible(!outlined);
    m_vSeparator2->setVisible(!outlined);
    if (outlined) {
        for (QWidget* w : {static_cast<QWidget*>(m_strokeButton),
                           static_cast<QWidget*>(m_fillButton), static_cast<QWidget*>(m_vSeparator1)}) {
            m_secondRow->addWidget(w);
            m_secondRow->addSpacing(23);
        }
        m_dots->addTo(m_secondRow, 23);
    } else {
        m_dots->addTo(m_secondRow, 23);
        m_secondRow->addWidget(m_vSeparator2);
        m_secondRow->addSpacing(23);
        m_secondRow->addWidget(m_markBox);
    }
    m_secondRow->addStretch(1);
}

void CCirclePanel::OnEclipseTypeChanged() {
    layOutSecondRow();
    GenPaletteMessage(true);
    update();
}

void CCirclePanel::OnPenWidthChanged() {
    GenPaletteMessage(true);
}

void CCirclePanel::OnFillTypeChanged() {
    paintFillButtons();
    GenPaletteMessage(true);
}

// Gives the chosen one of the two buttons the current colour and the other grey. A fill type other
// than 1 or 2 leaves both grey.
void CCirclePanel::paintFillButtons() {
    const QString colour = m_colours->currentColour();
    const QString grey = QLatin1String(PaletteLooks::kButtonGrey);
    m_strokeButton->setRenderType(0);
    m_strokeButton->setColor(m_dwFillType == 2 ? colour : grey);
    m_fillButton->setRenderType(1);
    m_fillButton->setColor(m_dwFillType == 1 ? colour : grey);
}

void CCirclePanel::onShapeClicked(int kind) {
    // The message for the new kind goes out inside this call, before the highlight moves.
    setEclipseType(kind);
    // Grey first, then colour: when the current shape is clicked again both steps hit the same
    // button, and the reverse order would leave it grey.
    if (m_selectedShape) m_selectedShape->setColor(QLatin1String(PaletteLooks::kDotGrey));
    m_selectedShape = shapeButton(kind);
    if (m_selectedShape) m_selectedShape->setColor(m_colours->currentColour());
}

void CCirclePanel::onDotClicked(int index) {
    // This already sends the message through PenWidthChanged; choose then marks the dot.
    setPenWidth(index);
    m_dots->choose(index, m_colours->currentColour());
}

void CCirclePanel::onColourPicked(ColorButton* b) {
    // The pick must reach the colour row first, since paintFillButtons and GenPaletteMessage both
    // ask it for the current colour.
    m_colours->choose(b, CPaletteColorRow::Swatch::FrameCurrent);
    m_curColor = b->color();
    m_dots->paintCurrent(m_curColor);
    // Only the selected shape follows the new colour; the rest keep their grey.
    if (m_selectedShape) m_selectedShape->setColor(m_curColor);
    paintFillButtons();
    GenPaletteMessage(true);
    emit ColorChanged(m_curColor);
}
