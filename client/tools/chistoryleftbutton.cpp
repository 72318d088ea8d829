/*
 * Turns one packet record into a fixed 60 x 24 checkable button. The constructor builds the look
 * and a hidden mark, and setRedPacket() fills in the rest and can be called again to show another
 * packet.
 */
#include "chistoryleftbutton.h"

#include "redpacketrules.h"

#include <QLabel>

CHistoryLeftButton::CHistoryLeftButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
    setFixedSize(60, 24);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral(
        "QPushButton{outline: none;border:1px solid #6A6A6A;border-radius:4px;"
        "background-color:transparent;padding-left:3px;text-align: left;font-size:12px;"
        "color:rgba(255,255,255,0.5);}"
        "QPushButton:checked{background-color:#6A6A6A;color:#ffffff;}"));
    m_luckMark = new QLabel(this);
    m_luckMark->setObjectName(QStringLiteral("luck_mark"));
    m_luckMark->setStyleSheet(QStringLiteral("QLabel{border-image:url(:res/images/ping.png);}"));
    // Needs the fixed size set above: with a width of 60 the mark runs from x 39 to 55.
    m_luckMark->setGeometry(width() - 21, 4, 16, 16);
    m_luckMark->hide();
}

CHistoryLeftButton::~CHistoryLeftButton() = default;

void CHistoryLeftButton::setRedPacket(const RedPacketsInfo& packet) {
    // Stored as qint64 so that the property keeps all 64 bits.
    setProperty(kSeqProperty, QVariant::fromValue<qint64>(packet.seq));
    setText(RedPacketRules::timeText(packet.ts));
    m_luckMark->setVisible(packet.redPacketType == RedPacketRules::lucky());
}
