/*
 * Draws one checkable entry made of a glyph, a name and a small result picture. updateStyle()
 * derives the whole look from the checked state, m_bRound and m_resultIcon, so whatever changes
 * one of these calls it afterwards. It uses all three labels without a test, which is why the
 * constructor makes them before its first call.
 */
#include "cdevicedetectbutton.h"

#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QLabel>

CDeviceDetectButton::CDeviceDetectButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setFixedSize(140, 40);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(24, 24);
    // The font has to be loaded before iconFont() is used for the glyph.
    VoClientGlobal::loadIconFont();
    m_iconLabel->setFont(VoClientGlobal::iconFont(26));
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_textLabel = new QLabel(this);
    m_textLabel->setFixedSize(87, 22);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(23);
    layout->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    layout->addSpacing(8);
    layout->addWidget(m_textLabel, 0, Qt::AlignVCenter);
    layout->addStretch();

    // Outside the layout, in the button's corner.
    m_resultLabel = new QLabel(this);
    m_resultLabel->setGeometry(1, 12, 16, 16);
    m_resultLabel->hide();
    updateStyle();
}

CDeviceDetectButton::~CDeviceDetectButton() = default;

void CDeviceDetectButton::setRoundStyle(bool bRound) {
    m_bRound = bRound;
    updateStyle();
}

void CDeviceDetectButton::setTexts(const QString& glyph, const QString& name) {
    m_iconLabel->setText(glyph);
    m_textLabel->setText(name);
}

// Hiding keeps the old path in m_resultIcon; the next non-empty path replaces it.
void CDeviceDetectButton::setResultIcon(const QString& path) {
    if (path.isEmpty()) {
        m_resultLabel->hide();
        return;
    }
    m_resultIcon = path;
    updateStyle();
    m_resultLabel->show();
}

// Reached when code calls setChecked(), as when the automatic check moves the highlight.
void CDeviceDetectButton::checkStateSet() {
    QPushButton::checkStateSet();
    updateStyle();
}

// Qt does not call checkStateSet() during a click, and an exclusive button group unchecks the
// previous button through this method. Without the override the old button would stay red.
void CDeviceDetectButton::nextCheckState() {
    QPushButton::nextCheckState();
    updateStyle();
}

void CDeviceDetectButton::updateStyle() {
    const bool on = isChecked();
    // With a height of 40, a radius of 20 gives fully round ends.
    setStyleSheet(QStringLiteral("QPushButton{border: 0px solid #EF4C4F;border-radius:%1px;"
                                 "background-color:%2;}")
                      .arg(m_bRound ? 20 : 4)
                      .arg(on ? QStringLiteral("#EF4C4F") : QStringLiteral("transparent")));
    const QString colour =
        on ? QStringLiteral("rgba(255, 255, 255, 1)") : QStringLiteral("rgba(153, 153, 153, 1)");
    // The labels stay transparent so that the button's own background shows through them.
    m_iconLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent; font-weight:400; color:%1;}").arg(colour));
    m_textLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent; font-size:16px; "
                                              "font-weight:400; color:%1;}")
                                   .arg(colour));
    // border-image stretches the picture to the label's 16 x 16 pixels.
    m_resultLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-image:url(%1);}").arg(m_resultIcon));
}
