/*
 * Computes drop rectangles in screen coordinates from the window's global origin, its size and the
 * shared layout metrics.
 */
#include "tiledropareas.h"

#include "session/ktvocore.h"

#include <QWidget>

TileDropAreas tileDropAreas(const QWidget* window) {
    TileDropAreas a;
    if (!window) return a;
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    const QPoint g = window->mapToGlobal(QPoint(0, 0));
    const int w = window->width();
    const int h = window->height();
    const int t = ui.titleBarHeight;
    a.content = QRect(g.x(), g.y() + t, w, h - t - ui.toolBarHeight);
    a.stageRow = QRect(g.x(), g.y() + t, ui.boardRight, ui.tileHeight + 2 * ui.margin);
    // tilesTop counts from the window's top edge: height 800, tilesTop 200 and toolBarHeight 60
    // give a height of 540.
    a.courseware = QRect(g.x(), g.y() + ui.tilesTop, ui.boardRight - ui.margin,
                         h - ui.tilesTop - ui.toolBarHeight);
    a.rightColumn = QRect(g.x() + ui.boardRight, g.y() + t, w - ui.boardRight,
                          h - ui.toolBarHeight - t);
    return a;
}
