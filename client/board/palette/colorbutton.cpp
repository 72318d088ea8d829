/*
 * Layers a colour swatch and a hidden selection badge on a button that remembers its colour as
 * text. The stored colour and the swatch's look are separate: the look comes from a sheet made by
 * swatchSheet, which the constructor applies once, without a frame.
 */
#include "colorbutton.h"

#include "clientresources.h"
#include "materialbadge.h"
#include "palettelooks.h"

#include <QIcon>

ColorButton::ColorButton(const QString& colour, QWidget* parent)
    : QPushButton(parent), m_strColor(colour) {
    KtVoClientResources::init();
    setFocusPolicy(Qt::NoFocus);
    m_swatch = new QPushButton(this);
    m_swatch->setFocusPolicy(Qt::NoFocus);
    m_swatch->setFixedSize(16, 16);
    m_swatch->move(0, 0);
    m_swatch->setStyleSheet(swatchSheet(colour, false));
    // Created after the swatch, so it stacks above it once shown.
    m_badge = new CMaterialBadge(this);
    m_badge->setWidthHint(8);
    m_badge->setHeightHint(8);
    m_badge->setRelativePosition(4.0, 4.0);
    m_badge->setBackgroundColor(QColor(0, 0, 0, 0));
    m_badge->setIcon(QIcon(QStringLiteral(":/res/images/color_select.png")));
    m_badge->hide();
}

// Changes the stored colour only; the swatch keeps its sheet until a new one is set on it.
void ColorButton::setColor(const QString& colour) {
    if (PaletteLooks::usableColour(colour, "ColorButton")) m_strColor = colour;
}

// A framed "#ff0000" gives "background:#ff0000;border-radius:0px;border:1px solid #ffffff;". Both
// values go in by one arg call, so a percent sign in the first is not taken for a place marker.
QString ColorButton::swatchSheet(const QString& colour, bool framed) {
    return QStringLiteral("background:%1;border-radius:0px;border:%2;")
        .arg(colour, framed ? QStringLiteral("1px solid #ffffff") : QStringLiteral("0px"));
}
