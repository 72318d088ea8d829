#include "ccoordinatepanel.h"

#include "colorbutton.h"
#include "palettechoices.h"
#include "palettelooks.h"
#include "palettemessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

using PaletteMessage::kShapeWidths;

CCoordinatePanel::CCoordinatePanel(QWidget* parent) : QWidget(parent) {
    PaletteLooks::setUpPanel(this, "CCoordinatePanel", "PenPanel", QSize(328, 136));
    m_title = PaletteLooks::titleLabel(this, QStringLiteral("直角坐标系"), QSize(65, 20), 12);
    m_hSeparator = PaletteLooks::bar(this, QSize(304, 2));
    m_tip = PaletteLooks::tipLabel(this, QStringLiteral("按住shift可以画等比坐标系"), QSize(156, 17));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 6, 0, 0);
    main->addWidget(m_title);
    main->addStretch(1);
    auto* widths = new QHBoxLayout;
    widths->setContentsMargins(0, 0, 0, 0);
    m_dots = CPaletteChoiceRow::dots(this, kShapeWidths, 3, m_dwPenWidth, m_dwCurColor);
    connect(m_dots, &CPaletteChoiceRow::picked, this, &CCoordinatePanel::onDotClicked);
    m_dots->addTo(widths, 23);
    widths->addStretch(1);
    main->addLayout(widths);
    main->addStretch(1);
    main->addWidget(m_hSeparator);
    main->addStretch(1);
    m_colours = new CPaletteColorRow(this, QStringLiteral("background:transparent;"));
    m_colours->showCurrentBadge(true);
    connect(m_colours, &CPaletteColorRow::picked, this, &CCoordinatePanel::onColourPicked);
    main->addLayout(m_colours->layout());
    main->addStretch(1);
    main->addWidget(m_tip);
    main->addStretch(1);
}

void CCoordinatePanel::setCurColor(const QString& colour) {
    if (PaletteLooks::usableColour(colour, "CCoordinatePanel")) m_dwCurColor = colour;
}

void CCoordinatePanel::showPanel(QWidget* anchor, QWidget*, bool show) {
    PaletteLooks::placeAbove(this, anchor, show);
}

void CCoordinatePanel::GenPaletteMessage(bool byUser) {
    const QVariantMap keys{
        {QStringLiteral("type"), QStringLiteral("coord_sys")},
        {QStringLiteral("color"), m_colours->currentColour()},
        {QStringLiteral("strokeWidth"), PaletteMessage::strokeWidth(kShapeWidths, m_dwPenWidth, 4)}};
    PaletteMessage::send(this, &CCoordinatePanel::PaletteEventChanged, keys, byUser);
}

void CCoordinatePanel::onDotClicked(int index) {
    setPenWidth(index);
    m_dots->choose(index, m_colours->currentColour());
    GenPaletteMessage(true);
}

void CCoordinatePanel::onColourPicked(ColorButton* b) {
    m_colours->choose(b, CPaletteColorRow::Swatch::Keep);
    m_dwCurColor = b->color();
    m_dots->paintCurrent(m_dwCurColor);
    emit ColorChanged(m_dwCurColor);
    GenPaletteMessage(true);
}

void CCoordinatePanel::paintEvent(QPaintEvent*) {
    PaletteLooks::paintStyledBackground(this);
}

void CCoordinatePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setMask(PaletteLooks::roundedMask(size(), 4));
}
