#include "screenshotrect.h"

#include <QtMath>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kEdgeZone = 3;

int scaled(int value, double ratio) { return qRound(value * ratio); }
}  // namespace

ScreenShotRect::ScreenShotRect(const QPoint& largest, const QPoint& cursor, const QSize& grab,
                               double ratio)
    : m_largest(largest),
      m_largestPixel(grab.width() - 1, grab.height() - 1),
      m_ratio(ratio > 0 ? ratio : 1.0) {
    m_cursor = QPoint(scaled(cursor.x(), m_ratio), scaled(cursor.y(), m_ratio));
}

void ScreenShotRect::setEnd(const QPoint& point) {
    m_end = point;
    const int left = std::min(m_start.x(), m_end.x());
    const int right = std::max(m_start.x(), m_end.x());
    const int top = std::min(m_start.y(), m_end.y());
    const int bottom = std::max(m_start.y(), m_end.y());
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    m_topLeft = {left, top};
    m_topMiddle = {midX, top};
    m_topRight = {right, top};
    m_leftMiddle = {left, midY};
    m_rightMiddle = {right, midY};
    m_bottomLeft = {left, bottom};
    m_bottomMiddle = {midX, bottom};
    m_bottomRight = {right, bottom};
    m_width = right - left;
    m_height = bottom - top;
    m_rect = QRect(m_topLeft, m_bottomRight);
}

void ScreenShotRect::moveBy(const QPoint& delta) {
    int left = m_topLeft.x() + delta.x();
    int right = m_bottomRight.x() + delta.x();
    int top = m_topLeft.y() + delta.y();
    int bottom = m_bottomRight.y() + delta.y();
    // Against an edge the selection stops there; the far edge stays put.
    if (left < 0) {
        left = 0;
        right = m_bottomRight.x();
    }
    if (top < 0) {
        top = 0;
        bottom = m_bottomRight.y();
    }
    if (right > m_largest.x()) {
        right = m_largest.x();
        left = m_topLeft.x();
    }
    if (bottom > m_largest.y()) {
        bottom = m_largest.y();
        top = m_topLeft.y();
    }
    setStart({left, top});
    setEnd({right, bottom});
}

void ScreenShotRect::setCursorPos(const QPoint& point) {
    m_cursor = QPoint(std::min(scaled(point.x(), m_ratio), m_largestPixel.x()),
                      std::min(scaled(point.y(), m_ratio), m_largestPixel.y()));
}

QPoint ScreenShotRect::pixel(const QPoint& point) const {
    return {scaled(point.x(), m_ratio), scaled(point.y(), m_ratio)};
}

QRect ScreenShotRect::pixelRect() const {
    if (qFuzzyCompare(m_ratio, 1.0)) return m_rect;
    const QPoint topLeft = pixel(m_rect.topLeft());
    const QPoint bottomRight = pixel(m_rect.bottomRight());
    return QRect(topLeft, QPoint(std::min(bottomRight.x(), m_largestPixel.x()),
                                 std::min(bottomRight.y(), m_largestPixel.y())));
}

bool ScreenShotRect::isInside(const QPoint& p) const {
    return m_rect.left() + kEdgeZone < p.x() && p.x() < m_rect.right() - kEdgeZone &&
           m_rect.top() + kEdgeZone < p.y() && p.y() < m_rect.bottom() - kEdgeZone;
}

bool ScreenShotRect::isOnEdge(const QPoint& p) const {
    const QRect grown = m_rect.adjusted(-kEdgeZone, -kEdgeZone, kEdgeZone, kEdgeZone);
    if (!grown.contains(p)) return false;
    return std::abs(p.x() - m_rect.left()) <= kEdgeZone ||
           std::abs(p.x() - m_rect.right()) <= kEdgeZone ||
           std::abs(p.y() - m_rect.top()) <= kEdgeZone ||
           std::abs(p.y() - m_rect.bottom()) <= kEdgeZone;
}

int ScreenShotRect::hitTest(const QPoint& p) const {
    if (!isOnEdge(p)) return Outside;
    const auto corner = [&](const QPoint& c) {
        return QRect(c.x() - kEdgeZone, c.y() - kEdgeZone, 2 * kEdgeZone, 2 * kEdgeZone).contains(p);
    };
    if (corner(m_topRight)) return TopRight;
    if (corner(m_bottomRight)) return BottomRight;
    if (corner(m_topLeft)) return TopLeft;
    if (corner(m_bottomLeft)) return BottomLeft;
    if (std::abs(p.x() - m_rect.left()) <= kEdgeZone) return LeftEdge;
    if (std::abs(p.y() - m_rect.top()) <= kEdgeZone) return TopEdge;
    if (std::abs(p.x() - m_rect.right()) <= kEdgeZone) return RightEdge;
    if (std::abs(p.y() - m_rect.bottom()) <= kEdgeZone) return BottomEdge;
    return Outside;
}

int ScreenShotRect::magnifierPlace() const {
    const int limitX = m_largestPixel.x() - 150;
    const int limitY = m_largestPixel.y() - 150;
    const bool xSmaller = m_cursor.x() < limitX;
    const bool ySmaller = m_cursor.y() < limitY;
    if (xSmaller && ySmaller) return 0;
    if (m_cursor.x() > limitX && m_cursor.y() > limitY) return 3;
    if (!xSmaller) return 2;
    return 1;
}

int ScreenShotRect::toolBarPlace() const {
    const bool overBottom = m_bottomRight.y() + 60 > m_largest.y();
    if (m_topRight.y() < 60 && overBottom) return BarInside;
    if (m_topRight.y() >= 60 && overBottom) return BarAbove;
    return BarBelow;
}
