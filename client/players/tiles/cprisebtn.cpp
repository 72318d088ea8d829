/*
 * Builds a small fixed-size button near its parent's bottom right corner and paints its count by
 * hand. The thumb is a nested button that carries only a style-sheet image, so paintEvent() draws
 * just the button's frame and the text to the left of the thumb. A new count goes through
 * setPriseCnt(), which schedules a repaint.
 */
#include "cprisebtn.h"

#include "session/ktvocore.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
const char* const kIconStyle =
    "QPushButton{background:transparent;background-repeat:no-repeat;border-style:solid;"
    "border-width:0px;image:url(:res/images/praise.png);}";
const char* const kIconDisabledStyle =
    "QPushButton:disabled{image:url(:res/images/praise_disabled.png);}";
}  // namespace

CPriseBtn::CPriseBtn(QWidget* parent, int count) : QPushButton(parent), m_priseCnt(count) {
    const int pw = parent ? parent->width() : 0;
    const int ph = parent ? parent->height() : 0;
    // The place is taken from the parent's size once: a parent of 200 x 150 puts the button at
    // (151, 127).
    setGeometry(pw - 49, ph - 23, 49, 15);
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:0px;}"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);

    m_icon = new QPushButton(this);
    // Clicks on the thumb fall through to this button, which is the one to connect to.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setFocusPolicy(Qt::NoFocus);
    m_icon->setGeometry(width() - 19, 0, 14, 14);
    // Only the class holder can praise, so only they see the disabled look.
    QString style = QLatin1String(kIconStyle);
    if (CKtVoCore::instance()->isSelfClassHolder()) style += QLatin1String(kIconDisabledStyle);
    m_icon->setStyleSheet(style);
}

void CPriseBtn::setPriseCnt(int count) {
    m_priseCnt = count;
    update();
}

QString CPriseBtn::countText(int count) {
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

void CPriseBtn::paintEvent(QPaintEvent*) {
    {
        // The block ends this painter before the next one opens, since a widget takes one active
        // painter at a time.
        QStylePainter sp(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        sp.drawControl(QStyle::CE_PushButton, option);
    }
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setBrush(Qt::white);
    // The text box is 49 - 24 = 25 px wide and the thumb starts at 30, which leaves a 5 px gap.
    painter.drawText(QRect(0, 0, width() - 24, 14), Qt::AlignCenter | Qt::AlignRight,
                     countText(m_priseCnt));
}
