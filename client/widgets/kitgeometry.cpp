/*
 * Computes positions, rectangles, slider values and ring geometry from plain sizes and numbers. It
 * touches no widget and keeps no state, so calls need no order and each result depends on the
 * arguments alone. Halves are cut to whole pixels, so odd sizes may sit a pixel off centre. Some
 * functions have to agree with each other: the bubble margins with the bubble shapes, and the
 * ring's square with its arc and end dot.
 */
#include "kitgeometry.h"

#include <QtMath>

#include <climits>

#include <algorithm>

namespace KitGeometry {

QString tipText(const QString& text, const QString& detail) {
    if (detail.isEmpty()) return text;
    if (text.isEmpty()) return detail;
    return text + QLatin1Char('(') + detail + QLatin1Char(')');
}

QPoint tipPosition(const std::optional<QRect>& anchorGlobal, int tipWidth, int topOffset,
                   int screenWidth) {
    if (anchorGlobal) {
        return QPoint(anchorGlobal->left() + anchorGlobal->width() / 2 - tipWidth / 2,
                      anchorGlobal->top() + topOffset);
    }
    return QPoint(screenWidth / 2 - tipWidth / 2, topOffset);
}

QPoint msgBoxPosition(const std::optional<QRect>& parentGlobal, const QSize& screen,
                      const QSize& content, int margin) {
    const int w = content.width();
    const int h = content.height();
    // Starting at -1 fails the range test below, so a box without a parent takes the same path as
    // one that would leave the screen.
    int x = -1;
    int y = -1;
    if (parentGlobal) {
        x = parentGlobal->left() + parentGlobal->width() / 2 - w / 2;
        y = parentGlobal->top() + parentGlobal->height() / 2 - h / 2;
    }
    // The screen is taken to start at 0, 0. The margin counts at the right edge only: with a
    // screen 1920 wide, content 400 and margin 10, x may be 0 to 1510.
    if (x < 0 || x > screen.width() - w - margin || y < 0 || y > screen.height() - h) {
        x = screen.width() / 2 - w / 2;
        y = screen.height() / 2 - h / 2;
    }
    return QPoint(x, y);
}

QRect msgBoxCloseButtonRect(const QSize& content) {
    return QRect(content.width() - 30, 10, 20, 20);
}

QRect msgBoxLeftButtonRect(const QSize& content) {
    // Together with the right button this leaves a 20 px gap around the middle: content 400 wide
    // gives 80 to 190 and 210 to 320. Both end 30 px above the bottom, like the single button.
    return QRect(content.width() / 2 - 120, content.height() - 75, 110, 45);
}

QRect msgBoxRightButtonRect(const QSize& content) {
    return QRect(content.width() / 2 + 10, content.height() - 75, 110, 45);
}

QPoint msgBoxSingleButtonPos(const QSize& content, const QSize& button) {
    return QPoint(content.width() / 2 - button.width() / 2,
                  content.height() - button.height() - 30);
}

bool msgBoxPressStartsDrag(int pressOffsetY, int band, int margin) {
    // The press is measured from the window's top, so the shadow margin is added to the band: with
    // 40 and 10, a press at 49 drags and one at 50 does not.
    return pressOffsetY < band + margin;
}

QMargins arrowContentMargins(int position, int shadow, int arrowHeight) {
    const int s = shadow;
    // The side with extra room must be the side where arrowShape puts the arrow: top for 0 and 2,
    // right for 4, bottom for the rest.
    switch (position) {
    case 0:
    case 2:
        return QMargins(s, s + arrowHeight, s, s);
    case 4:
        return QMargins(s, s, s + arrowHeight, s);
    default:
        return QMargins(s, s, s, s + arrowHeight);
    }
}

ArrowShape arrowShape(int position, const QSize& size, int shadow, int arrowWidth,
                      int arrowHeight, const std::optional<QPoint>& arrowPoint) {
    const int w = size.width();
    const int h = size.height();
    const int s = shadow;
    const int aw = arrowWidth;
    const int ah = arrowHeight;
    ArrowShape shape;
    if (position == 0 || position == 2) {
        // With w 200, shadow 8 and arrow width 12, position 0 starts the arrow at 94 and position
        // 2 at 172, near the right edge.
        const int x0 = position == 0 ? w / 2 - aw / 2 : w - s - 20;
        shape.arrow << QPoint(x0, ah + s) << QPoint(x0 + aw / 2, s) << QPoint(x0 + aw, ah + s);
        shape.body = QRect(s, ah + s, w - 2 * s, h - 2 * s - ah);
        return shape;
    }
    if (position == 4) {
        const int x = w - ah;
        const int y0 = s + h / 2 - aw / 2;
        shape.arrow << QPoint(x, y0) << QPoint(x + ah, y0 + aw / 2) << QPoint(x, y0 + aw);
        shape.body = QRect(s, s, w - s - ah, h - 2 * s);
        return shape;
    }
    if (arrowPoint) {
        const QPoint p = *arrowPoint;
        // The given point becomes the tip, but the body does not follow it: the arrow's base meets
        // the body only when the point's y is h - s.
        shape.arrow << p + QPoint(-aw / 2, -ah) << p << p + QPoint(aw / 2, -ah);
    } else {
        const int x0 = position == 3 ? s + 20 : w / 2 - aw / 2;
        shape.arrow << QPoint(x0, h - s - ah) << QPoint(x0 + aw / 2, h - s)
                    << QPoint(x0 + aw, h - s - ah);
    }
    shape.body = QRect(s, s, w - 2 * s, h - 2 * s - ah);
    return shape;
}

QPoint toastLabelCentred(const QRect& contents, const QSize& label) {
    // QRect::center works from the last pixel, not the width: for a rectangle 100 wide at 0 it is
    // 49, so a label 40 wide goes to 29.
    const QPoint c = contents.center();
    return QPoint(c.x() - label.width() / 2, c.y() - label.height() / 2);
}

QPoint toastLabelAboveRect(const QRect& contents, const QRect& rect, const QSize& label) {
    return QPoint(contents.center().x() - label.width() / 2, rect.top() - label.height());
}

ToastSlide toastSlide(const QRect& referenceGlobal, const QSize& toast) {
    ToastSlide slide;
    slide.end = QPoint(referenceGlobal.center().x() - toast.width() / 2, referenceGlobal.top() + 10);
    // With the reference top at 100 and a toast 40 high, it starts at row 50, clear of the
    // reference by 10 px, and rests at 110.
    slide.startRow = referenceGlobal.top() - toast.height() - 10;
    return slide;
}

std::optional<ToastBubbleLayout> toastBubbleLayout(int direction, int contentMargin) {
    const int m = contentMargin;
    ToastBubbleLayout layout;
    // A top or bottom arrow moves along x only, so its y offset is reset, and the side arrows are
    // the reverse. The extra 10 and 15 are fixed and do not follow the arrow size given to
    // toastBubbleShape.
    switch (direction) {
    case 1:
        layout.resetOffsetY = true;
        layout.margins = QMargins(m, m + 10, m, m);
        return layout;
    case 2:
        layout.resetOffsetX = true;
        layout.margins = QMargins(m + 15, m, m, m);
        return layout;
    case 3:
        layout.resetOffsetX = true;
        layout.margins = QMargins(m, m, m + 15, m);
        return layout;
    case 4:
        layout.resetOffsetY = true;
        layout.margins = QMargins(m, m, m, m + 10);
        return layout;
    default:
        return std::nullopt;
    }
}

std::optional<ArrowShape> toastBubbleShape(int direction, const QSize& size, int offsetX,
                                           int offsetY, int arrowWidth, int arrowHeight) {
    const int W = size.width();
    const int H = size.height();
    const int ox = offsetX;
    const int oy = offsetY;
    const int aw = arrowWidth;
    const int ah = arrowHeight;
    ArrowShape shape;
    switch (direction) {
    case 1:
        shape.arrow << QPoint(ox, ah + 5) << QPoint(ox + aw / 2, 5) << QPoint(ox + aw, ah + 5);
        shape.body = QRect(5, ah + 5, W - 10, H - ah - 10);
        return shape;
    case 2:
        // For the side arrows the width is how far the arrow sticks out and the height is its
        // base, whereas arrowShape takes the height as the depth for every position.
        shape.arrow << QPoint(aw + 5, oy) << QPoint(5, oy + ah / 2) << QPoint(aw + 5, oy + ah);
        shape.body = QRect(aw + 5, 5, W - aw - 10, H - 10);
        return shape;
    case 3:
        shape.arrow << QPoint(W - aw - 5, oy) << QPoint(W - 5, oy + ah / 2)
                    << QPoint(W - aw - 5, oy + ah);
        shape.body = QRect(5, 5, W - aw - 10, H - 10);
        return shape;
    case 4:
        shape.arrow << QPoint(ox, H - ah - 5) << QPoint(ox + aw / 2, H - 5)
                    << QPoint(ox + aw, H - ah - 5);
        shape.body = QRect(5, 5, W - 10, H - ah - 10);
        return shape;
    default:
        return std::nullopt;
    }
}

QRect maskRect(const QRect& host, int shadowMargin) {
    const int m = shadowMargin;
    return QRect(host.left() + m / 2, host.top() + m / 2, host.width() - m, host.height() - m);
}

bool isEmbeddedWindow(Qt::WindowFlags flags, bool hasParent) {
    // Qt::Tool is a combination of type bits that includes Qt::Window, so any overlap also rules
    // out ordinary windows, dialogs and popups.
    return !(flags & Qt::Tool) && hasParent;
}

QRect moveStrip(const QRect& own, int height) {
    return QRect(own.left(), own.top(), own.width(), height);
}

QRect lastPlaceBand(const QPoint& lastPos, const QSize& size) {
    // With the last position at y 20 and height 30, the band covers rows 49 and 50.
    return QRect(lastPos.x(), lastPos.y() + size.height() - 1, size.width(), 2);
}

int commonSliderValue(int minimum, int maximum, int x, int width) {
    if (width <= 0) return minimum;
    const double range = double(maximum) - double(minimum);
    const double v = minimum + range * (double(x) / width);
    // The clamp guards the conversion to int, not the slider's range: for 0 to 200 and width 100,
    // x 50 gives 100 but x -10 gives -20.
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

qint64 mediaSliderValue(int minimum, int maximum, const QPoint& pos, const QSize& size,
                        bool vertical) {
    // 64 bits: positions of long media times a pixel offset overflow an int.
    const qint64 range = qint64(maximum) - qint64(minimum);
    // Screen y grows downwards, so the top gives the full range: with range 200 and height 100, y
    // 25 gives 150. Multiplying before dividing keeps the fraction from being lost early.
    if (vertical) return size.height() > 0 ? range - pos.y() * range / size.height() : range;
    return size.width() > 0 ? minimum + pos.x() * range / size.width() : minimum;
}

namespace {

// A whole number from a float computation that may run out of int's range.
int truncated(double v) { return int(std::clamp(v, -1e9, 1e9)); }

// How far along the range the value is, 0 for an empty range.
double ringFraction(float value, float minimum, float maximum) {
    if (maximum == minimum) return 0.0;
    return (double(value) - minimum) / (double(maximum) - minimum);
}

}  // namespace

Ring ringGeometry(const QSize& size, float outlineWidth, float arcWidth, float dotWidth,
                  bool dotVisible) {
    const float side = float(std::min(size.width(), size.height()));
    float pen = std::max(outlineWidth, arcWidth);
    if (dotVisible) pen = std::max(pen, dotWidth);
    // The widest stroke decides the inset, since half of it falls outside the path. For 100 by 80
    // and pen 10 the offset is 6 and the diameter 68, so the stroke runs from 1 to 79.
    return Ring{truncated(pen / 2 + 1), truncated(side - pen - 2)};
}

int ringArcSpan(float value, float minimum, float maximum, bool clockwise) {
    // Qt counts arc angles counter-clockwise in sixteenths of a degree, so a quarter of the range
    // is 1440, or -1440 clockwise.
    return truncated(ringFraction(value, minimum, maximum) * 360 * 16 * (clockwise ? -1 : 1));
}

QPoint ringDotPoint(float value, float minimum, float maximum, bool clockwise, int startAngle,
                    int offset, int diameter) {
    // Screen y grows downwards, so clockwise is the positive direction here.
    const double degrees =
        ringFraction(value, minimum, maximum) * 360 * (clockwise ? 1 : -1) - startAngle;
    const double a = degrees * 0.017453292519943295;
    const double r = diameter / 2.0;
    // The painter's origin has to be moved by the radius first. With start angle 90, a clockwise
    // quarter, offset 6 and diameter 68, this gives (40, 6), which then lands at (74, 40), the
    // ring's rightmost point.
    return QPoint(truncated(offset + r * qCos(a)), truncated(offset + r * qSin(a)));
}

QString ringPercentText(float value, float maximum) {
    const float percent = maximum == 0 ? 0.0f : value / maximum * 100;
    // Zero decimals rounds rather than cuts: 2 of 3 shows as "67%".
    return QString::number(percent, 'f', 0) + QLatin1Char('%');
}

}  // namespace KitGeometry
