/*
 * Works out the four drop rectangles as offsets from the window's top left corner. The widget
 * overload maps its window to global coordinates and passes it on with the session's metrics.
 */
#include "tiledropareas.h"

#include "session/ktvocore.h"

#include <QWidget>

TileDropAreas tileDropAreas(const QRect& window, const UIMessage& ui) {
    TileDropAreas a;
    const int x = window.x();
    const int y = window.y();
    const int w = window.width();
    const int h = window.height();
    const int t = ui.titleBarHeight;
    a.content = QRect(x, y + t, w, h - t - ui.toolBarHeight);
    a.stageRow = QRect(x, y + t, ui.boardRight, ui.tileHeight + 2 * ui.margin);
    // tilesTop is counted from the window's top edge, so the title bar height is not added again
    // here.
    a.courseware = QRect(x, y + ui.tilesTop, ui.boardRight - ui.margin,
                         h - ui.tilesTop - ui.toolBarHeight);
    a.rightColumn = QRect(x + ui.boardRight, y + t, w - ui.boardRight, h - ui.toolBarHeight - t);
    return a;
}

TileDropAreas tileDropAreas(const QWidget* window) {
    if (!window) return TileDropAreas();
    return tileDropAreas(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()),
                         CKtVoCore::instance()->m_uiMessage);
}
