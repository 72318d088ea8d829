#include "annotationgeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace AnnotationGeometry {

namespace {

// Whole-number a * b / c, truncating; 0 where c is not above 0 (a picture that
// did not decode has no aspect).
int scaledDiv(qint64 a, qint64 b, qint64 c) { return c > 0 ? int(a * b / c) : 0; }

qreal truncated(qreal v) { return std::trunc(v); }

}  // namespace

int wholePixels(qreal v) {
    if (!(v == v)) return 0;
    if (v >= qreal(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= qreal(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}

int penPixels(qreal width) { return wholePixels(width < 0 ? width - 0.5 : width + 0.5); }

QRectF handleRegion(const QRectF& rect, Handle handle) {
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    const qreal d = kHandleDepth;
    switch (handle) {
    case BottomRight: return QRectF(x + w, y + h, -d, -d);
    case RightEdge: return QRectF(x + w, y + d, -d, h - d);
    case TopRight: return QRectF(x + w, y, -d, d);
    case BottomEdge: return QRectF(x + d, y + h - d, w - d, d);
    case TopLeft: return QRectF(x, y, d, d);
    case TopEdge: return QRectF(x + d, y, w - d, d);
    case LeftEdge: return QRectF(x, y + d, d, h - 2 * d);
    case BottomLeft: return QRectF(x, y + h - d, d, d);
    default: return QRectF();
    }
}

Handle hitHandle(const QRectF& rect, const QPointF& p) {
    for (int i = 0; i < HandleCount; ++i) {
        const Handle handle = Handle(i);
        if (handleRegion(rect, handle).contains(p)) return handle;
    }
    return NoHandle;
}

Qt::CursorShape handleCursor(Handle handle) {
    switch (handle) {
    case BottomRight:
    case TopLeft: return Qt::SizeFDiagCursor;
    case TopRight:
    case BottomLeft: return Qt::SizeBDiagCursor;
    case LeftEdge:
    case RightEdge: return Qt::SizeHorCursor;
    case TopEdge:
    case BottomEdge: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
    }
}

bool HandleFlags::hit(const QRectF& rect, const QPointF& p) {
    for (bool& flag : m_flags) flag = false;
    const Handle handle = hitHandle(rect, p);
    if (handle == NoHandle) return false;
    m_flags[handle] = true;
    return true;
}

Handle HandleFlags::current() const {
    for (int i = 0; i < HandleCount; ++i)
        if (m_flags[i]) return Handle(i);
    return NoHandle;
}

Qt::CursorShape hoverCursor(HandleFlags& flags, const QRectF& rect, const QPointF& p,
                            bool selected) {
    if (!flags.hit(rect, p) || !selected) return Qt::ArrowCursor;
    return handleCursor(flags.current());
}

ResizeInput resizeInput(Handle handle, const QRectF& rect, const QPointF& pos, const QPointF& p,
                        const QPointF& s, const QSize& ratio, const QSize& minimum) {
    ResizeInput in;
    in.handle = handle;
    in.rect = rect;
    in.pos = pos;
    in.p = p;
    in.s = s;
    in.ratioWidth = ratio.width();
    in.ratioHeight = ratio.height();
    in.minimumWidth = minimum.width();
    in.minimumHeight = minimum.height();
    return in;
}

namespace {

// The size and position a handle asks for, before the minimum check.
ResizeStep rawStep(const ResizeInput& in) {
    ResizeStep step;
    if (in.handle == NoHandle || !(in.ratioWidth > 0) || !(in.ratioHeight > 0)) {
        step.refused = true;
        step.size = in.rect.size();
        step.pos = in.pos;
        return step;
    }
    const int w0 = wholePixels(in.rect.width());
    const int h0 = wholePixels(in.rect.height());
    const qreal r = in.ratioHeight / in.ratioWidth;
    const qreal left = in.rect.left();
    qreal w = 0, h = 0;
    switch (in.handle) {
    case BottomRight:
    case TopRight: w = in.p.x() - left; h = w * r; break;
    case RightEdge: w = in.p.x(); h = w * r; break;
    case BottomEdge: h = in.p.y(); w = h / r; break;
    case TopEdge: h = h0 - in.p.y(); w = h / r; break;
    default: w = w0 - in.p.x(); h = w * r; break;  // top-left, left edge, bottom-left
    }
    step.size = QSizeF(w, h);
    step.pos = in.pos;
    switch (in.handle) {
    case TopRight: step.moves = true; step.pos = in.pos + QPointF(0, h0 - h); break;
    case TopLeft: step.moves = true; step.pos = in.pos + QPointF(w0 - w, h0 - h); break;
    case TopEdge: step.moves = true; step.pos = QPointF(in.pos.x(), in.s.y()); break;
    case LeftEdge: step.moves = true; step.pos = QPointF(in.s.x(), in.pos.y()); break;
    case BottomLeft: step.moves = true; step.pos = in.pos + QPointF(w0 - w, 0); break;
    default: break;
    }
    if (w < in.minimumWidth || h < in.minimumHeight) {
        step.undone = true;
        step.size = QSizeF(w0, h0);
    }
    return step;
}

}  // namespace

ResizeStep pictureResizeStep(const ResizeInput& in) { return rawStep(in); }

ResizeStep shapeResizeStep(const ResizeInput& in) {
    ResizeStep step = rawStep(in);
    if (step.undone) {
        step.moves = false;
        step.pos = in.pos;
    }
    return step;
}

QPointF snapPosition(const QPointF& pos, const QRectF& rect, int areaWidth, int areaHeight) {
    const int left = wholePixels(pos.x() + rect.left());
    const int top = wholePixels(pos.y() + rect.top());
    const int right = wholePixels(areaWidth - rect.left() - rect.width() - pos.x());
    const int bottom = wholePixels(areaHeight - rect.top() - rect.height() - pos.y());
    auto near = [](int gap) { return gap >= 1 && gap <= 20; };
    const qreal toLeft = -rect.left();
    const qreal toTop = -rect.top();
    const qreal toRight = areaWidth - rect.left() - rect.width();
    const qreal toBottom = areaHeight - rect.top() - rect.height();
    if (near(left) && near(top)) return QPointF(toLeft, toTop);
    if (near(right) && near(bottom)) return QPointF(toRight, toBottom);
    if (near(left) && near(bottom)) return QPointF(toLeft, toBottom);
    if (near(top) && near(right)) return QPointF(toRight, toTop);
    if (near(left)) return QPointF(toLeft, pos.y());
    if (near(top)) return QPointF(pos.x(), toTop);
    if (near(right)) return QPointF(toRight, pos.y());
    if (near(bottom)) return QPointF(pos.x(), toBottom);
    return pos;
}

qreal frontStackingValue(const QList<qreal>& descending) {
    qreal z = 0;
    for (qreal v : descending)
        if (v >= z) z = v + 0.1;
    return z;
}

qreal backStackingValue(const QList<qreal>& descending) {
    qreal z = 0;
    for (qreal v : descending)
        if (v <= z) z = v - 0.1;
    return z;
}

QSize pictureMinimum(const QSize& natural) {
    return natural.width() > 10 && natural.height() > 10 ? QSize(10, 10) : natural;
}

Fit fitPicture(const QSize& natural, const QSize& minimum, int areaWidth, int areaHeight) {
    const int nw = natural.width(), nh = natural.height();
    int w = 0, h = 0;
    if (nw > areaWidth || nh > areaHeight) {
        if (nw > nh) {
            w = areaWidth / 2;
            h = scaledDiv(w, nh, nw);
        } else {
            h = areaHeight / 2;
            w = scaledDiv(h, nw, nh);
        }
    } else if (nw >= minimum.width() && nh >= minimum.height()) {
        w = nw;
        h = nh;
    } else if (nw > nh) {
        h = minimum.height();
        w = scaledDiv(h, nw, nh);
    } else {
        w = minimum.width();
        h = scaledDiv(w, nh, nw);
    }
    return {QSize(w, h), QPointF((areaWidth - w) / 2.0, (areaHeight - h) / 2.0)};
}

QSize fitToRoom(const QSize& natural, int roomRight, int roomBelow) {
    const int nw = natural.width(), nh = natural.height();
    if (nw < nh) {
        if (nh < roomBelow) return natural;
        return QSize(scaledDiv(roomBelow, nw, nh), roomBelow);
    }
    if (nw < roomRight) return natural;
    return QSize(roomRight, scaledDiv(roomRight, nh, nw));
}

QPointF keepInside(const QPointF& proposed, const QRectF& sceneRect, const QSizeF& itemSize) {
    QRectF room = sceneRect;
    room.setWidth(room.width() - itemSize.width());
    room.setHeight(room.height() - itemSize.height());
    if (room.contains(proposed)) return proposed;
    // An item larger than the scene ends at the scene's left or top.
    const qreal x = std::max(room.left(), std::min(room.right(), proposed.x()));
    const qreal y = std::max(room.top(), std::min(room.bottom(), proposed.y()));
    return QPointF(x, y);
}

QRectF shapeHitRect(const QRectF& rect, int penWidth) {
    const int half = penWidth / 2;
    return QRectF(rect.x() - half, rect.y() - half, rect.width() + penWidth,
                  rect.height() + penWidth);
}

QRectF lineHitRect(const QPointF& p1, const QPointF& p2, qreal penWidth) {
    return QRectF(-penWidth / 2, -penWidth / 2, std::abs(p2.x() - p1.x()) + penWidth,
                  std::abs(p2.y() - p1.y()) + penWidth);
}

QRectF strokeHitRect(const QRectF& pathBounds, qreal penWidth) {
    return QRectF(pathBounds.x() - 2 * penWidth, pathBounds.y() - 2 * penWidth,
                  pathBounds.width() + 4 * penWidth, pathBounds.height() + 4 * penWidth);
}

QColor contrastColour(const QColor& windowText) {
    auto flip = [](int c) { return c < 128 ? 255 : 0; };
    return QColor(flip(windowText.red()), flip(windowText.green()), flip(windowText.blue()), 255);
}

Arrow arrowGeometry(const QPointF& start, const QPointF& end) {
    const qreal L = 15;
    const qreal theta = std::atan2(end.y() - start.y(), end.x() - start.x());
    const qreal c = std::cos(theta), s = std::sin(theta);
    const qreal ax = truncated(-L * c - (L / 2) * s);
    const qreal ay = truncated(-L * s + (L / 2) * c);
    const qreal bx = truncated(-L * c + (L / 2) * s);
    const qreal by = truncated((L / 2) * c + L * s);
    const qreal a = truncated(L * s / 3);
    const qreal b = truncated(L * c / 3);
    Arrow arrow;
    arrow.headA = QPointF(end.x() + ax, end.y() + ay);
    arrow.headB = QPointF(end.x() + bx, end.y() - by);
    arrow.tailC = QPointF(end.x() + ax + a, end.y() + ay - b);
    arrow.tailD = QPointF(end.x() + truncated(-L * c + (L / 2) * s - a), end.y() - by + b);
    return arrow;
}

}  // namespace AnnotationGeometry
