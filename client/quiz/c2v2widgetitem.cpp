/*
 * Places a translucent background, a round head and the texts at fixed positions on a 224 x 70
 * row. The children are siblings that stack in the order of creation, so the background has to
 * come first.
 */
#include "c2v2widgetitem.h"

#include "labelhead.h"
#include "pkvisuals.h"

#include <QLabel>

C2V2WidgetItem::C2V2WidgetItem(const PkShowUser& user, QWidget* parent) : QWidget(parent) {
    setFixedSize(224, 70);
    // Translucent colours are written rgba(): Qt rejects an alpha in rgb()
    // and would leave both backgrounds unpainted.
    auto* background = new QWidget(this);
    background->setGeometry(0, 0, 224, 70);
    background->setStyleSheet(
        QStringLiteral("QWidget{border-style:solid;border-width:0px;border-radius:10px;"
                       "background-color:rgba(255,255,255,0.2);}"));

    auto* holder = new QWidget(this);
    // The 50 px head leaves 10 px above and below in the 70 px row, and a radius of 25 makes its
    // holder round.
    holder->setGeometry(12, 10, 50, 50);
    holder->setStyleSheet(
        QStringLiteral("QWidget{border-style:solid;border-width:0px;border-radius:25px;"
                       "background-color:rgba(0,0,0,0.5);}"));
    auto* head = new CLabelHead(holder);
    head->setGeometry(0, 0, 50, 50);
    PkVisuals::requestHead(head, user.avatarUrl);

    createTextLabel(this, QRect(74, 10, 150, 20), 14, PkVisuals::elidedName(user.name, 14, 130));
    createImageWidget(this, QRect(74, 40, 20, 20), QStringLiteral(":res1/images1/pk/coin.png"));
    createTextLabel(this, QRect(99, 40, 50, 20), 12, QString::number(user.coinCount));
    // The thumbs-up pair repeats the coin pair 70 px further right: 74 becomes 144 and 99 becomes
    // 169.
    createImageWidget(this, QRect(144, 40, 20, 20), QStringLiteral(":res1/images1/pk/praise.png"));
    createTextLabel(this, QRect(169, 40, 50, 20), 12, QString::number(user.thumbUpCount));
}
