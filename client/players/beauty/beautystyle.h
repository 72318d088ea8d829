#pragma once

#include <QString>

class QScrollArea;

namespace BeautyStyle {

// A transparent scroll area without horizontal bar or context menus, whose
// vertical bar is `width` px with a `handleLength` px handle. The bar gets its
// own sheet: under a styled ancestor the area's sheet does not reach the bar
// it created before.
void styleScrollArea(QScrollArea* area, int width, int handleLength, const QString& handleColour,
                     const QString& hoverColour, const QString& areaRule = QString());

}  // namespace BeautyStyle
