#pragma once

#include <QtGlobal>

// The style of the window class behind a native window.
namespace KtVoPlatform {
namespace WindowStyle {

// Takes the system drop shadow off the class of the native window `winId`; all
// pop-up windows share that class, so one call serves the whole process.
// X11 windows have no class style: there the window asks for no shadow itself
// (Qt::NoDropShadowWindowHint) and this call only records that it was made.
void removeClassDropShadow(quintptr winId);

// Test seam: how many times removeClassDropShadow() ran in this process.
int classDropShadowRemovals();

}  // namespace WindowStyle
}  // namespace KtVoPlatform
