#pragma once

// Not a public header: the library-wide values every new web view reads.
// Main thread, like the views themselves.

#include "ktvowebview_global.h"

#include <QFont>

class QObject;

namespace KtVoWebView {
namespace Internal {

// A copy of the icon font at the given pixel size.
QFont iconFont(int pixelSize);
int osrFrameRate();
// The browser object every view hands to its browser: the first non-null one
// given while none is kept. The object is watched; once it is gone, the next
// non-null one is kept.
QObject* keepBrowserObject(QObject* candidate);

// Back to the values of a fresh process.
KTVOWEBVIEW_EXPORT void resetLibraryForTests();

}  // namespace Internal
}  // namespace KtVoWebView
