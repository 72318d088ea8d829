/*
 * Builds one side of a transition page entirely in its constructor. A group side is a single
 * picture; a 1 vs 1 side stacks a head, a picture over it and a name on top, in that order of
 * creation. Positions are given for the 296 px design and scaled to the actual width.
 */
#include "ctransitionpageitem.h"

#include "labelhead.h"
#include "pkvisuals.h"

#include <QLabel>

namespace {

// The side's design is 296 px wide.
constexpr int kItemDesignWidth = 296;

}  // namespace

CTransitionPageItem::CTransitionPageItem(int width, int height, bool isLeft, const PkShowInfo& info,
                                         QWidget* parent)
    : QWidget(parent) {
    setFixedSize(width, height);
    const QRect whole(0, 0, width, height);
    if (info.isGroupPk) {
        createImageWidget(this, whole,
                          isLeft ? QStringLiteral(":res1/images1/pk/transpagegroupa.png")
                                 : QStringLiteral(":res1/images1/pk/transpagegroupb.png"));
        // Group sides end here, without head or name.
        return;
    }

    // Only the first user is shown; an empty list gives an empty name and avatar address, and the
    // side is still built.
    const QList<PkShowUser>& users = isLeft ? info.leftUsers : info.rightUsers;
    const QString name = users.isEmpty() ? QString() : users.first().name;
    const QString avatarUrl = users.isEmpty() ? QString() : users.first().avatarUrl;

    const QRect headRect = scaleRect(isLeft ? QRect(75, 28, 152, 152) : QRect(70, 28, 152, 152),
                                     kItemDesignWidth, width);
    auto* black = new QWidget(this);
    black->setObjectName(QStringLiteral("headBlackWidget"));
    black->setGeometry(headRect);
    // A radius of half the width makes the square a circle: 152 px gives 76.
    black->setStyleSheet(QStringLiteral("QWidget#headBlackWidget{border-style:solid;border-width:"
                                        "0px;border-radius:%1px;background-color:rgb(0,0,0);}")
                             .arg(headRect.width() / 2));
    auto* head = new CLabelHead(black);
    head->setGeometry(0, 0, headRect.width(), headRect.height());
    PkVisuals::requestHead(head, avatarUrl);

    createImageWidget(this, whole,
                      isLeft ? QStringLiteral(":res1/images1/pk/transpageleft.png")
                             : QStringLiteral(":res1/images1/pk/transpageright.png"));

    const QRect nameRect = scaleRect(QRect(45, 212, 206, 70), kItemDesignWidth, width);
    const int pixelSize = fitFontPixelSize(nameRect.height() - 26);
    // The name is shortened with the same font size and width the label gets, so the two must be
    // changed together.
    QLabel* label = createTextLabel(this, nameRect, pixelSize,
                                    PkVisuals::elidedName(name, pixelSize, nameRect.width()));
    label->setAlignment(Qt::AlignCenter);
}
