#pragma once

#include <QMargins>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <Qt>

#include <optional>

// Placement and drawing geometry of the widget kit, kept apart from the
// widgets so each rule can be checked on its own. Halves are integer halves.
namespace KitGeometry {

// --- Message tips ----------------------------------------------------------

// The text label of a tip: the text, or the detail when the text is empty, or
// "text(detail)" when both are given.
QString tipText(const QString& text, const QString& detail);

// Top-left of a tip `tipWidth` wide: centred over the anchor's global rect,
// `topOffset` below its top; without an anchor centred on a screen
// `screenWidth` wide, `topOffset` from its top.
QPoint tipPosition(const std::optional<QRect>& anchorGlobal, int tipWidth, int topOffset,
                   int screenWidth);

// --- Message boxes ---------------------------------------------------------

// Room left around a box's main widget for its drop shadow.
constexpr int kMsgBoxShadowMargin = 10;
// Height of the band from the main widget's top in which a press drags a box.
constexpr int kMsgBoxDragBand = 40;

// Where a box with a main widget of `content` size goes: centred on the parent
// when there is one and the box stays on a `screen` sized screen, else centred
// on the screen.
QPoint msgBoxPosition(const std::optional<QRect>& parentGlobal, const QSize& screen,
                      const QSize& content, int margin = kMsgBoxShadowMargin);

// Buttons inside a main widget of `content` size.
QRect msgBoxCloseButtonRect(const QSize& content);
QRect msgBoxLeftButtonRect(const QSize& content);
QRect msgBoxRightButtonRect(const QSize& content);
// The right button alone, centred, 30 px above the bottom.
QPoint msgBoxSingleButtonPos(const QSize& content, const QSize& button);

// A press `pressOffsetY` below the window's top starts a drag.
bool msgBoxPressStartsDrag(int pressOffsetY, int band = kMsgBoxDragBand,
                           int margin = kMsgBoxShadowMargin);

// --- Arrow bubbles ---------------------------------------------------------

struct ArrowShape {
    QPolygon arrow;  // three points; the second is the tip
    QRect body;
};

// Layout margins that leave room for the shadow and the arrow.
QMargins arrowContentMargins(int position, int shadow, int arrowHeight);

// The arrow and body of a bubble of `size`; `arrowPoint` is the arrow point
// already mapped into the bubble (used by the bottom positions only).
ArrowShape arrowShape(int position, const QSize& size, int shadow, int arrowWidth,
                      int arrowHeight, const std::optional<QPoint>& arrowPoint);

// --- Toasts ----------------------------------------------------------------

// A toast label centred in the window's contents rectangle.
QPoint toastLabelCentred(const QRect& contents, const QSize& label);
// A toast label centred horizontally, its bottom on the top edge of `rect`.
QPoint toastLabelAboveRect(const QRect& contents, const QRect& rect, const QSize& label);

// The slide of a toast message over the global reference rectangle: where it
// rests and the row it comes from and goes back to.
struct ToastSlide {
    QPoint end;
    int startRow = 0;
};
ToastSlide toastSlide(const QRect& referenceGlobal, const QSize& toast);

// Layout margins of a speech-bubble toast per arrow direction (1 top, 2 left,
// 3 right, 4 bottom) and which arrow offset the direction resets; none for
// another direction.
struct ToastBubbleLayout {
    QMargins margins;
    bool resetOffsetX = false;
    bool resetOffsetY = false;
};
std::optional<ToastBubbleLayout> toastBubbleLayout(int direction, int contentMargin);

// The arrow and body of a speech-bubble toast of `size`; none for a direction
// outside 1 to 4.
std::optional<ArrowShape> toastBubbleShape(int direction, const QSize& size, int offsetX,
                                           int offsetY, int arrowWidth, int arrowHeight);

// --- Mask ------------------------------------------------------------------

// The host's rectangle less half its shadow margin on every side.
QRect maskRect(const QRect& host, int shadowMargin);

// --- Window templates ------------------------------------------------------

// A plain child widget (no window kind at all) that has a parent: its position
// is in the parent's coordinates.
bool isEmbeddedWindow(Qt::WindowFlags flags, bool hasParent);

// The strip along the top of the window's own rectangle that drags it.
QRect moveStrip(const QRect& own, int height);

// The band the parent repaints after an embedded window moved: the last row of
// its place before the last template move and the row below it.
QRect lastPlaceBand(const QPoint& lastPos, const QSize& size);

// --- Sliders ---------------------------------------------------------------

// The value a click at `x` of a slider `width` wide jumps to (whole part,
// computed in double); the minimum for a slider without width.
int commonSliderValue(int minimum, int maximum, int x, int width);

// The same for the seek and volume sliders, in integer arithmetic: the
// minimum plus x times the range over the width, or, vertical, the range less
// y times the range over the height (without the minimum).
qint64 mediaSliderValue(int minimum, int maximum, const QPoint& pos, const QSize& size,
                        bool vertical);

// --- Round progress bar ----------------------------------------------------

// The square (offset, offset, diameter, diameter) the ring is drawn in.
struct Ring {
    int offset = 0;
    int diameter = 0;
};
Ring ringGeometry(const QSize& size, float outlineWidth, float arcWidth, float dotWidth,
                  bool dotVisible);

// The arc's span in sixteenths of a degree, negative clockwise; 0 for an
// empty range.
int ringArcSpan(float value, float minimum, float maximum, bool clockwise);

// The end dot, in the ring's square moved by half the diameter; at the start
// angle for an empty range.
QPoint ringDotPoint(float value, float minimum, float maximum, bool clockwise, int startAngle,
                    int offset, int diameter);

// The value over the maximum as a whole percentage ("25%"); "0%" for a
// maximum of 0.
QString ringPercentText(float value, float maximum);

}  // namespace KitGeometry
