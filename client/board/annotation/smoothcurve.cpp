/*
 * Turns a list of points into a painter path, either as a spline or as simple pieces with midpoint
 * controls. For the spline, curveControlPoints sets up one linear system for x and one for y, has
 * firstControlPoints solve each, and derives the second controls from the first.
 */
#include "smoothcurve.h"

QPainterPath smoothCurvePath(const QList<QPointF>& points) {
    if (points.size() < 2) return QPainterPath();
    QList<QPointF> first, second;
    curveControlPoints(points, first, second);
    QPainterPath path(points.at(0));
    for (int i = 0; i < first.size(); ++i) path.cubicTo(first.at(i), second.at(i), points.at(i + 1));
    return path;
}

void curveControlPoints(const QList<QPointF>& points, QList<QPointF>& first,
                        QList<QPointF>& second) {
    first.clear();
    second.clear();
    const int n = points.size() - 1;
    if (n < 1) return;
    if (n == 1) {
        // Puts the controls at the thirds of a straight line: (0,0) to (9,0) gives (3,0) and
        // (6,0).
        const QPointF c1 = (2 * points.at(0) + points.at(1)) / 3;
        first << c1;
        second << 2 * c1 - points.at(0);
        return;
    }
    // Shared by both solves; each one overwrites every entry.
    std::vector<double> rhs(static_cast<size_t>(n));
    auto solve = [&](auto coord) {
        rhs[0] = coord(points.at(0)) + 2 * coord(points.at(1));
        for (int i = 1; i < n - 1; ++i)
            rhs[size_t(i)] = 4 * coord(points.at(i)) + 2 * coord(points.at(i + 1));
        rhs[size_t(n - 1)] = (8 * coord(points.at(n - 1)) + coord(points.at(n))) / 2;
        return firstControlPoints(rhs);
    };
    const std::vector<double> x = solve([](const QPointF& p) { return p.x(); });
    const std::vector<double> y = solve([](const QPointF& p) { return p.y(); });
    first.reserve(n);
    second.reserve(n);
    for (int i = 0; i < n; ++i) first << QPointF(x[size_t(i)], y[size_t(i)]);
    // Makes each inner point the middle between the controls on either side, so the curve passes
    // it without a kink.
    for (int i = 0; i < n - 1; ++i) second << 2 * points.at(i + 1) - first.at(i + 1);
    second << (points.at(n) + first.at(n - 1)) / 2;
}

// Eliminates forwards, then substitutes backwards, in linear time. The pivot b starts at 2 and
// stays at 3 or more afterwards, so no division is by zero.
std::vector<double> firstControlPoints(const std::vector<double>& rhs) {
    const size_t n = rhs.size();
    std::vector<double> x(n);
    if (n == 0) return x;
    std::vector<double> tmp(n);
    double b = 2.0;
    x[0] = rhs[0] / b;
    for (size_t i = 1; i < n; ++i) {
        tmp[i] = 1 / b;
        b = (i < n - 1 ? 4.0 : 3.5) - tmp[i];
        x[i] = (rhs[i] - x[i - 1]) / b;
    }
    // Runs from the last entry to the first, since each value needs the finished one after it.
    for (size_t i = 1; i < n; ++i) x[n - i - 1] -= tmp[n - i] * x[n - i];
    return x;
}

QPainterPath midpointCurvePath(const QList<QPointF>& points) {
    if (points.isEmpty()) return QPainterPath();
    QPainterPath path(points.at(0));
    for (int i = 1; i < points.size(); ++i) {
        const QPointF a = points.at(i - 1), b = points.at(i);
        // From (0,0) to (10,4) the controls are (5,0) and (5,4), so the curve leaves and reaches
        // each point horizontally.
        const qreal mid = (a.x() + b.x()) / 2;
        path.cubicTo(QPointF(mid, a.y()), QPointF(mid, b.y()), b);
    }
    return path;
}
