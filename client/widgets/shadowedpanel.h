#pragma once

class QWidget;

// The main panel of the dark tool windows (the tool bar, the goods setting,
// the muster roster): one child "main_widget" filling the window but for a
// margin its soft shadow is drawn in. The window's style sheet gives the
// panel its look.
namespace ShadowedPanel {

// Room left on every side for the shadow.
constexpr int kMargin = 4;

// Lays `window` out around the panel and returns the panel, its own layout
// left to the caller. The shadow is black at 50 of 255, `blur` px soft.
QWidget* build(QWidget* window, int blur = 4);

}  // namespace ShadowedPanel
