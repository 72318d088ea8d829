/*
 * Builds a clickable row out of up to three inner buttons that serve as text carriers, and
 * restyles them together as the pointer comes and goes. The setters store a text and pass it to
 * its inner button, while applyLook alone decides the colours for the three states. The row itself
 * paints only its background.
 */
#include "cclearbutton.h"

#include "palettelooks.h"
#include "voclientglobal.h"

namespace {

QPushButton* clearRowPart(QWidget* row, const QRect& place) {
    auto* b = new QPushButton(row);
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setGeometry(place);
    return b;
}

// Each arg() fills the lowest placeholder left, so the order must stay family, size, colour.
// Without a family an empty string still has to use up %1, or the size would land there.
QString clearRowTextSheet(int px, const char* colour, bool withFamily) {
    return QStringLiteral("QPushButton{background:transparent;border:0px;%1font-size:%2px;color:%3;}")
        .arg(withFamily ? QStringLiteral("font-family:\"Microsoft YaHei\";") : QString())
        .arg(px)
        .arg(QLatin1String(colour));
}

}  // namespace

CClearButton::CClearButton(bool hasDetail, QWidget* parent) : QPushButton(parent) {
    VoClientGlobal::loadIconFont();
    m_icon = clearRowPart(this, QRect(18, 12, 22, 22));
    m_icon->setFont(VoClientGlobal::iconFont(18));
    m_desc = clearRowPart(this, QRect(52, hasDetail ? 12 : 13, 56, 20));
    // Without a detail line m_detail stays null, hence the tests before each use.
    if (hasDetail) m_detail = clearRowPart(this, QRect(52, 38, 150, 16));
    setObjectName(QStringLiteral("ClearButton"));
    // Comes last because it styles the inner buttons and its sheets select the row by its object
    // name.
    applyLook(Look::Built);
}

void CClearButton::setFontText(QChar glyph) {
    m_strFontText = glyph;
    m_icon->setText(QString(glyph));
}

void CClearButton::setIconDesc(const QString& text) {
    m_strIconDesc = text;
    m_desc->setText(text);
}

void CClearButton::setIconDescDetail(const QString& text) {
    m_strIconDescDetail = text;
    if (m_detail) m_detail->setText(text);
}

// The #ClearButton selector keeps the row's background off the inner buttons, which are push
// buttons too and set their own sheets.
void CClearButton::applyLook(Look look) {
    const bool over = look == Look::Entered;
    switch (look) {
    case Look::Built:
        setStyleSheet(QStringLiteral("#ClearButton{background-color:%1;border-radius:2px;border:0px;}")
                          .arg(QLatin1String(PaletteLooks::kPanelBackground)));
        break;
    case Look::Entered:
        setStyleSheet(
            QStringLiteral("#ClearButton{background:rgb(0, 0, 0);border-radius:2px;border:0px;}"));
        break;
    // Not the same as Built: once the pointer has left, the row stays 70% opaque instead of going
    // back to its first background.
    case Look::Left:
        setStyleSheet(QStringLiteral(
            "#ClearButton{background-color:rgba(51,51,51,0.7);border-radius:2px;border:0px;}"));
        break;
    }
    m_icon->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border-radius:2px;border:0px;color:%1;}")
            .arg(over ? QStringLiteral("#ffffff") : QStringLiteral("rgb(180,185,197)")));
    m_desc->setStyleSheet(clearRowTextSheet(14, over ? "#ffffff" : "rgb(227,231,239)", true));
    if (m_detail) m_detail->setStyleSheet(clearRowTextSheet(12, "#737883", look != Look::Left));
}

void CClearButton::enterEvent(QEvent* event) {
    QPushButton::enterEvent(event);
    applyLook(Look::Entered);
}

void CClearButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    applyLook(Look::Left);
}

// The push button's own painting is left out; the visible text comes from the inner buttons on
// top.
void CClearButton::paintEvent(QPaintEvent*) {
    PaletteLooks::paintStyledBackground(this);
}
