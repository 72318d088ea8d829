#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <Qt>

// The arithmetic of the annotation items, apart from the items so that each
// rule can be checked on its own: handle regions, resize steps, snapping,
// restacking, picture fitting, hit areas and the arrow's corners.
namespace AnnotationGeometry {

// The eight resize handles, in the order of the items' handle flags.
enum Handle {
    NoHandle = -1,
    BottomRight = 0,
    RightEdge,
    TopRight,
    BottomEdge,
    TopLeft,
    TopEdge,
    LeftEdge,
    BottomLeft,
    HandleCount
};

// A length or coordinate in whole pixels, truncated toward zero; a value
// beyond the int range (a damaged record's) saturates, NaN gives 0.
int wholePixels(qreal v);
// A pen's width rounded to whole pixels, saturating the same way.
int penPixels(qreal width);

// How deep a handle reaches into the item, in pixels.
constexpr int kHandleDepth = 9;

// The handle region of `handle` on `rect`, as a left, top, width and height
// whose width or height may be negative (it then reaches left or up).
QRectF handleRegion(const QRectF& rect, Handle handle);
// The first handle whose region holds `p` (edges included), or NoHandle.
Handle hitHandle(const QRectF& rect, const QPointF& p);
// The cursor a hovered handle shows; Qt::ArrowCursor for NoHandle.
Qt::CursorShape handleCursor(Handle handle);

// The eight handle flags an item keeps: which handle its last hit test found
// (at most one is set).
class HandleFlags {
public:
    // Clears the flags, then sets the one whose region holds `p` first.
    bool hit(const QRectF& rect, const QPointF& p);
    Handle current() const;

private:
    bool m_flags[HandleCount] = {};
};
// The cursor of a hover at `p` (a hit test): the handle's on a selected
// item, else the arrow.
Qt::CursorShape hoverCursor(HandleFlags& flags, const QRectF& rect, const QPointF& p,
                            bool selected);

// One handle-resize step. `rect` is the item rectangle before the step, `pos`
// the item's position, `p` the pointer in item and `s` in scene coordinates;
// `ratioWidth` by `ratioHeight` is the aspect kept (the picture's natural size
// or the shape's reference size).
struct ResizeInput {
    Handle handle = NoHandle;
    QRectF rect;
    QPointF pos;
    QPointF p;
    QPointF s;
    qreal ratioWidth = 0;
    qreal ratioHeight = 0;
    int minimumWidth = 0;
    int minimumHeight = 0;
};
struct ResizeStep {
    bool refused = false;   // no aspect to keep (a zero reference): nothing changes
    bool undone = false;    // the new size fell below the minimum: size back to W0 x H0
    QSizeF size;            // the rectangle's size after the step
    bool moves = false;     // the handle moves the item...
    QPointF pos;            // ...to here
};
ResizeInput resizeInput(Handle handle, const QRectF& rect, const QPointF& pos, const QPointF& p,
                        const QPointF& s, const QSize& ratio, const QSize& minimum);
// A picture's step: the position the handle asks for stays even when the
// size is undone.
ResizeStep pictureResizeStep(const ResizeInput& in);
// A shape's step: the item moves only when the new size is kept.
ResizeStep shapeResizeStep(const ResizeInput& in);

// Edge snapping after a move inside an area of `areaWidth` x `areaHeight`:
// the position that closes the near gaps (1 to 20 pixels), or `pos` itself.
QPointF snapPosition(const QPointF& pos, const QRectF& rect, int areaWidth, int areaHeight);

// Restacking over the stacking values of the scene's items from the top
// (descending order, the item itself included).
qreal frontStackingValue(const QList<qreal>& descending);
qreal backStackingValue(const QList<qreal>& descending);

// A picture's fitted size and centred position (all whole-number arithmetic).
struct Fit {
    QSize size;
    QPointF pos;
};
Fit fitPicture(const QSize& natural, const QSize& minimum, int areaWidth, int areaHeight);
// The smallest size a picture of `natural` size may be resized to.
QSize pictureMinimum(const QSize& natural);
// The size a picture takes in the room left right of and below its corner.
QSize fitToRoom(const QSize& natural, int roomRight, int roomBelow);

// A picture item's clamp into the scene: `proposed` kept inside `sceneRect`
// shrunk by the item's size.
QPointF keepInside(const QPointF& proposed, const QRectF& sceneRect, const QSizeF& itemSize);

// Hit areas: a shape's rectangle grown by its pen, a line's end points' box,
// a stroke's path bounds.
QRectF shapeHitRect(const QRectF& rect, int penWidth);
QRectF lineHitRect(const QPointF& p1, const QPointF& p2, qreal penWidth);
QRectF strokeHitRect(const QRectF& pathBounds, qreal penWidth);

// The selection frame's colour: each channel of the palette's text colour
// flipped to 255 below 128, else 0; opaque.
QColor contrastColour(const QColor& windowText);

// An arrow from `start` to `end`: the head triangle (end, headA, headB) and
// the shaft, a thin triangle (start, tailC, tailD). Offsets truncate toward
// zero, as the items and the scrawl image draw them.
struct Arrow {
    QPointF headA, headB, tailC, tailD;
};
Arrow arrowGeometry(const QPointF& start, const QPointF& end);

}  // namespace AnnotationGeometry
