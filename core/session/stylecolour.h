#pragma once

#include "ktvocore_global.h"

#include <QString>

namespace KtVoCore {

// Whether `text` is a colour and nothing else, as it may be pasted into a
// style sheet: "#rgb", "#rrggbb", "#aarrggbb", or rgb() and rgba() of plain
// numbers (percentages allowed). A skin's or a server's "colour" that is not
// one could close the rule and add its own, with url()s that open files.
KTVOCORE_EXPORT bool isStyleColour(const QString& text);

}  // namespace KtVoCore
