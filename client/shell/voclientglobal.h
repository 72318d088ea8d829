#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>

class QWidget;

// The client's process-wide helpers. Main (GUI) thread only.
namespace VoClientGlobal {

// Adds ":res/font/iconfont.ttf" to the application's fonts and keeps a font of
// its first family as the one icon font. Nothing happens when the file cannot
// be added; calling it again is harmless.
void loadIconFont();

// The shared icon font set to `pixelSize`. Every caller gets the same object,
// so copy it at once (setFont) before asking again.
QFont& iconFont(int pixelSize);

// 1366, 768, 768 unless a screen exists; then the first screen's available
// width and height and its full height.
void getScreenSize(int& width, int& availableHeight, int& fullHeight);

// The top-left at which `rect` lies inside `bounds`. The left (top) test comes
// first, so a rect wider (taller) than the bounds ends at their left (top)
// edge only when it started left of (above) them.
QPoint clampPosToRect(const QRect& rect, const QRect& bounds);

// Gives `widget` a new opacity effect, replacing its graphics effect; does
// nothing for a null widget.
void setWidgetOpacity(QWidget* widget, float opacity);

}  // namespace VoClientGlobal
