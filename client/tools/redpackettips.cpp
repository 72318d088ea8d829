/*
 * Makes a tip window that outlives being closed, and on each show sets its text, sizes it and
 * places it over its anchor in global coordinates.
 */
#include "redpackettips.h"

#include "tipswidget.h"

CTipsWidget* RedPacketTips::make(QWidget* parent) {
    auto* tip = new CTipsWidget(parent, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"),
                                4, false);
    tip->setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
    // Reused: closing only hides it.
    tip->setAttribute(Qt::WA_DeleteOnClose, false);
    return tip;
}

void RedPacketTips::showAbove(CTipsWidget* tip, const QString& text, const QWidget* anchor) {
    if (!tip || !anchor) return;
    tip->setText(text);
    // Sized before the move, which needs the new width and height.
    tip->adjustSize();
    const QPoint top = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    tip->move(top.x() - tip->width() / 2, top.y() - tip->height());
    tip->show();
}
