/*
 * Stacks a header and one C2V2WidgetItem per user in a vertical layout, then sets the name and the
 * sums at fixed positions over the header. An empty crown path leaves the crown out.
 */
#include "c2v2widgetgroup.h"

#include "c2v2widgetitem.h"
#include "pkvisuals.h"

#include <QLabel>
#include <QVBoxLayout>

C2V2WidgetGroup::C2V2WidgetGroup(bool isLeft, const QString& crownPath, const QString& groupName,
                                 const QList<PkShowUser>& users, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(224, 310);
    const QString colour = PkVisuals::sideColour(isLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QWidget(this);
    header->setFixedSize(width(), 76);
    header->setStyleSheet(QStringLiteral("QWidget{border-style:solid;border-width:0px;"
                                         "border-radius:8px;background-color:%1;}")
                              .arg(colour));
    if (!crownPath.isEmpty()) createImageWidget(header, QRect(0, 3, 70, 56), crownPath);

    layout->addWidget(header);
    layout->addStretch();
    // The stretches before and after the rows share the spare height, so a short list sits centred
    // below the header.
    for (const PkShowUser& user : users) layout->addWidget(new C2V2WidgetItem(user, this));
    layout->addStretch();

    createTextLabel(header, QRect(75, 8, 140, 25), 20, PkVisuals::elidedName(groupName, 20, 135));
    // The sums are children of the card, not of the header. With no top margin the header fills y
    // 0 to 76, so positions at y = 44 fall inside it, and being created later they lie above it.
    createImageWidget(this, QRect(75, 44, 20, 20), QStringLiteral(":res1/images1/pk/coin.png"));
    createTextLabel(this, QRect(100, 44, 50, 20), 12, QString::number(PkVisuals::coinSum(users)));
    createImageWidget(this, QRect(150, 44, 20, 20), QStringLiteral(":res1/images1/pk/praise.png"));
    createTextLabel(this, QRect(175, 44, 50, 20), 12,
                    QString::number(PkVisuals::thumbUpSum(users)));
}
