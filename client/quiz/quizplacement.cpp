/*
 * Converts between global coordinates and those of QWidget's pos() and move(), which are relative
 * to the parent for an embedded widget.
 */
#include "quizplacement.h"

#include "kitgeometry.h"

#include <QWidget>

namespace QuizPlacement {

namespace {
bool embedded(const QWidget* w) {
    return KitGeometry::isEmbeddedWindow(w->windowFlags(), w->parentWidget() != nullptr);
}
}  // namespace

QPoint globalTopLeft(const QWidget* w) {
    return embedded(w) ? w->parentWidget()->mapToGlobal(w->pos()) : w->pos();
}

void moveToGlobal(QWidget* w, const QPoint& global) {
    w->move(embedded(w) ? w->parentWidget()->mapFromGlobal(global) : global);
}

void centreIn(QWidget* w, const QRect& area) {
    // An area from x = 10, 101 wide, and a window 40 wide give 10 + 61 / 2 = 40.
    moveToGlobal(w, QPoint(area.x() + (area.width() - w->width()) / 2,
                           area.y() + (area.height() - w->height()) / 2));
}

}  // namespace QuizPlacement
