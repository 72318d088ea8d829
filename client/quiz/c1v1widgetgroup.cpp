/*
 * Assembles the whole card in the constructor from fixed pixel positions, without a layout. The
 * header picture, the ring, the round head and the score box are placed one after another, and
 * siblings made later lie above earlier ones, so that order decides what covers what. The side
 * picks the score box's colour and the result picks the ring.
 */
#include "c1v1widgetgroup.h"

#include "labelhead.h"
#include "pkvisuals.h"

#include <QLabel>

C1V1WidgetGroup::C1V1WidgetGroup(bool isLeft, bool isWinner, const QList<PkShowUser>& users,
                                 QWidget* parent)
    : QWidget(parent) {
    setFixedSize(200, 292);
    const QString colour = PkVisuals::sideColour(isLeft);
    const QString ring = isWinner ? QStringLiteral(":res1/images1/pk/circlegolden.png")
                                  : QStringLiteral(":res1/images1/pk/circlesilvery.png");
    QString coins, thumbUps, name, avatarUrl;
    // With no user the four texts stay empty and the card is still built in full, with
    // requestHead() given an empty address.
    if (!users.isEmpty()) {
        const PkShowUser& user = users.first();
        coins = QString::number(user.coinCount);
        thumbUps = QString::number(user.thumbUpCount);
        name = user.name;
        avatarUrl = user.avatarUrl;
    }

    QWidget* headPicture = createImageWidget(this, QRect(0, 0, 200, 192),
                                             QStringLiteral(":res1/images1/pk/1v1head.png"));
    // The name takes the lowest 40 px of the 192 px picture, so it starts at y = 152. It belongs
    // to the card, not to the picture, and is created after it.
    auto* nameLabel = createTextLabel(this, QRect(0, headPicture->height() - 40, width(), 40), 20,
                                      PkVisuals::elidedName(name, 20, width() - 75));
    nameLabel->setAlignment(Qt::AlignCenter);

    auto* circle = new QWidget(headPicture);
    // The name ties the border image to this one widget through the #headCircleWidget selector.
    circle->setObjectName(QStringLiteral("headCircleWidget"));
    circle->setFixedSize(104, 104);
    circle->move(headPicture->width() / 2 - 52, 22);
    circle->setStyleSheet(
        QStringLiteral("QWidget#headCircleWidget{border-image:url(%1);}").arg(ring));

    // 9 px inside the ring, centred under it and one pixel low: (57, 31).
    const int side = 104 - 2 * 9;
    // The holder must be created after the header picture, which contains the ring, or the picture
    // would cover it.
    auto* holder = new QWidget(this);
    holder->setGeometry(width() / 2 - side / 2, 31, side, side);
    // A radius of half the side, 86 / 2 = 43, turns the square into a full circle.
    holder->setStyleSheet(QStringLiteral("QWidget{border-style:solid;border-width:0px;"
                                         "border-radius:%1px;background-color:rgb(0,0,0);}")
                              .arg(side / 2));
    auto* head = new CLabelHead(holder);
    head->setGeometry(0, 0, side, side);
    PkVisuals::requestHead(head, avatarUrl);

    auto* scoreBox = new QWidget(this);
    // The box is 100 px wide on a 200 px card, so it starts at x = 50, and it ends at y = 282, 10
    // px above the card's edge.
    scoreBox->setGeometry(width() / 2 - 50, 202, 100, 80);
    scoreBox->setStyleSheet(QStringLiteral("QWidget{border-style:solid;border-width:0px;"
                                           "border-radius:2px;background-color:%1}")
                                .arg(colour));
    createImageWidget(scoreBox, QRect(25, 14, 20, 20), QStringLiteral(":res1/images1/pk/coin.png"));
    createTextLabel(scoreBox, QRect(50, 14, 30, 20), 12, coins);
    createImageWidget(scoreBox, QRect(25, 44, 20, 20),
                      QStringLiteral(":res1/images1/pk/praise.png"));
    createTextLabel(scoreBox, QRect(50, 44, 30, 20), 12, thumbUps);
}
