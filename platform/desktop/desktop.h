#pragma once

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

// Test seams: a fixed answer for isCompositionEnabled (-1 restores the real
// one), and how many drags were started (and how many fell back to the
// manual move).
void setCompositionForTests(int enabled);
int windowDragsStarted();
int manualWindowDrags();

}  // namespace Desktop
}  // namespace KtVoPlatform
