#include "cpolygonpanel.h"

#include "colorbutton.h"
#include "palettechoices.h"
#include "palettelooks.h"
#include "palettemessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

using PaletteMessage::kPolygonWidths;

CPolygonPanel::CPolygonPanel(QWidget* parent) : QWidget(parent) {
    PaletteLooks::setUpPanel(this, "CPolygonPanel", "PolygonPanel", QSize(328, 115));
    m_title = PaletteLooks::titleLabel(this, QStringLiteral("多边形"), QSize(50, 20), 14);
    m_separator = PaletteLooks::bar(this, QSize(304, 2));
    m_divider = PaletteLooks::bar(this, QSize(2, 16));
    m_markBox = PaletteLooks::markBox(this);
    connect(m_markBox, &QCheckBox::clicked, this, [this] { GenPaletteMessage(true); });

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 6, 0, 0);
    main->addWidget(m_title);
    main->addStretch(1);
    auto* widths = new QHBoxLayout;
    widths->setContentsMargins(0, 0, 0, 0);
    m_dots = CPaletteChoiceRow::dots(this, kPolygonWidths, 4, m_dwPenWidth, m_dwCurColor);
    connect(m_dots, &CPaletteChoiceRow::picked, this, &CPolygonPanel::onDotClicked);
    m_dots->addTo(widths, 23);
    widths->addWidget(m_divider);
    widths->addSpacing(23);
    widths->addWidget(m_markBox);
    widths->addStretch(1);
    main->addLayout(widths);
    main->addStretch(1);
    main->addWidget(m_separator);
    main->addStretch(1);
    m_colours = new CPaletteColorRow(this, QStringLiteral("background:transparent;"));
    m_dwCurColor = m_colours->currentColour();
    connect(m_colours, &CPaletteColorRow::picked, this, &CPolygonPanel::onColourPicked);
    main->addLayout(m_colours->layout());
    main->addStretch(1);
    main->addStretch(1);
}

void CPolygonPanel::setCurColor(const QString& colour) {
    if (PaletteLooks::usableColour(colour, "CPolygonPanel")) m_dwCurColor = colour;
}

void CPolygonPanel::showAt(QWidget* anchor, QWidget*, bool show) {
    PaletteLooks::placeAbove(this, anchor, show);
}

void CPolygonPanel::GenPaletteMessage(bool select) {
    QVariantMap keys{{QStringLiteral("type"), QStringLiteral("polygon_edit")},
                     {QStringLiteral("mark"), m_markBox->checkState() == Qt::Checked},
                     {QStringLiteral("color"), m_colours->currentColour()}};
    if (const PaletteMessage::Width* w = PaletteMessage::row(kPolygonWidths, m_dwPenWidth))
        keys.insert(QStringLiteral("strokeWidth"), w->strokeWidth);
    PaletteMessage::send(this, &CPolygonPanel::PaletteEventChanged, keys, select);
}

void CPolygonPanel::onDotClicked(int index) {
    m_dwPenWidth = index;
    GenPaletteMessage(true);
    m_dots->choose(index, m_colours->currentColour());
}

void CPolygonPanel::onColourPicked(ColorButton* b) {
    m_colours->choose(b, CPaletteColorRow::Swatch::FrameCurrent);
    m_dots->paintCurrent(b->color());
    m_dwCurColor = b->color();
    emit ColorChanged(m_dwCurColor);
    GenPaletteMessage(true);
}

void CPolygonPanel::paintEvent(QPaintEvent*) {
    PaletteLooks::paintStyledBackground(this);
}

void CPolygonPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setMask(PaletteLooks::roundedMask(size(), 4));
}
