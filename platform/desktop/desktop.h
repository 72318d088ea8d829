#pragma once

#include <QByteArray>

class QWindow;

// The desktop around the client's frameless windows.
namespace KtVoPlatform {
namespace Desktop {

// Whether a compositing manager draws the windows, so that the system can
// give a frameless window its shadow. False without an X display.
bool isCompositionEnabled();

// Moves `window` with the mouse from now until the left button is released:
// the window manager's own move when it offers one, else the window follows
// the cursor itself. Nothing for a null window.
void startWindowDrag(QWindow* window);

// The system's text scale: the X resource "Xft.dpi" / 96, or 1.0 when no
// display or no such resource is there. Usable before the application object
// exists (main() chooses its scale factor with it).
double systemDpiScale();
// The "Xft.dpi" value of a resource manager string; 0 when it has none.
double xftDpiFromResources(const QByteArray& resources);
// Test seam: a fixed DPI for systemDpiScale (0 or less restores the real one).
void setSystemDpiForTests(double dpi);

// Test seams: a fixed answer for isCompositionEnabled (-1 restores the real
// one), and how many drags were started (and how many fell back to the
// manual move).
void setCompositionForTests(int enabled);
int windowDragsStarted();
int manualWindowDrags();

}  // namespace Desktop
}  // namespace KtVoPlatform
