#pragma once

#include "records/configrecords.h"

#include <QRect>

class QWidget;

// The parts of the classroom window a dragged student tile can land in, in
// global coordinates, from the window's place and the session's layout
// metrics. The window and its tiles read them from here, so both agree.
struct TileDropAreas {
    QRect content;      // below the title bar, above the tool bar
    QRect stageRow;     // the row of tiles above the courseware
    QRect courseware;   // where wall tiles float
    QRect rightColumn;  // lecturer tile and chat; a drop here steps down
};

// The areas of a window at `window` (any coordinates; the areas take the
// same) under the metrics `ui`.
TileDropAreas tileDropAreas(const QRect& window, const UIMessage& ui);
// Of that window on the screen under the session's metrics; all four empty
// for a null window.
TileDropAreas tileDropAreas(const QWidget* window);
