// Smooth stroke curves: known control points, the empty cases, the midpoint
// curve, and on random points the natural spline's conditions: first and
// second derivatives continuous at every inner point, the second derivative
// zero at both ends.
#include "smoothcurve.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>

namespace {

void expectNear(const QPointF& a, const QPointF& b, const char* what, int i) {
    EXPECT_NEAR(a.x(), b.x(), 1e-12) << what << " " << i;
    EXPECT_NEAR(a.y(), b.y(), 1e-12) << what << " " << i;
}

}  // namespace

TEST(SmoothCurves, KnownControlPoints) {
    struct Row {
        QList<QPointF> points, first, second;
    } rows[] = {
        {{{0, 0}, {3, 0}}, {{1, 0}}, {{2, 0}}},
        {{{0, 0}, {1, 1}, {2, 0}},
         {{1.0 / 3, 0.5}, {4.0 / 3, 1}},
         {{2.0 / 3, 1}, {5.0 / 3, 0.5}}},
        {{{0, 0}, {1, 1}}, {{1.0 / 3, 1.0 / 3}}, {{2.0 / 3, 2.0 / 3}}},
    };
    for (const Row& r : rows) {
        QList<QPointF> first, second;
        curveControlPoints(r.points, first, second);
        ASSERT_EQ(first.size(), r.first.size());
        ASSERT_EQ(second.size(), r.second.size());
        for (int i = 0; i < first.size(); ++i) {
            expectNear(first.at(i), r.first.at(i), "first", i);
            expectNear(second.at(i), r.second.at(i), "second", i);
        }
        // The path: a move, then one cubic (three elements) per segment through each point.
        const QPainterPath path = smoothCurvePath(r.points);
        ASSERT_EQ(path.elementCount(), 1 + 3 * (r.points.size() - 1));
        for (int i = 0; i < r.points.size(); ++i)
            expectNear(QPointF(path.elementAt(i == 0 ? 0 : 3 * i)), r.points.at(i), "point", i);
        expectNear(QPointF(path.elementAt(1)), r.first.at(0), "path control", 1);
    }
    for (const QList<QPointF>& few : {QList<QPointF>{}, QList<QPointF>{{4, 5}}}) {
        EXPECT_TRUE(smoothCurvePath(few).isEmpty());
        EXPECT_EQ(smoothCurvePath(few).elementCount(), 0);
        QList<QPointF> first{{1, 1}}, second{{1, 1}};
        curveControlPoints(few, first, second);
        EXPECT_TRUE(first.isEmpty());
        EXPECT_TRUE(second.isEmpty());
    }
    EXPECT_TRUE(firstControlPoints({}).empty());
    EXPECT_EQ(firstControlPoints({4}), std::vector<double>{2});
}

TEST(SmoothCurves, MidpointCurve) {
    const QPainterPath path = midpointCurvePath({{0, 0}, {10, 10}});
    ASSERT_EQ(path.elementCount(), 4);
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(5, 0));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(5, 10));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(10, 10));
    EXPECT_TRUE(midpointCurvePath({}).isEmpty());
    EXPECT_EQ(midpointCurvePath({{3, 4}}).elementCount(), 1);
}

TEST(SmoothCurves, NaturalSplineOnRandomPoints) {
    QRandomGenerator random(20240611);
    QList<QPointF> points;
    for (int i = 0; i < 1000; ++i)
        points << QPointF(random.bounded(1280.0), random.bounded(720.0));
    QList<QPointF> c1, c2;
    curveControlPoints(points, c1, c2);
    const int n = points.size() - 1;
    ASSERT_EQ(c1.size(), n);
    ASSERT_EQ(c2.size(), n);
    // Of segment i (P_i, c1_i, c2_i, P_i+1) at t = 0 and t = 1.
    auto d1Start = [&](int i) { return 3 * (c1[i] - points[i]); };
    auto d1End = [&](int i) { return 3 * (points[i + 1] - c2[i]); };
    auto d2Start = [&](int i) { return 6 * (points[i] - 2 * c1[i] + c2[i]); };
    auto d2End = [&](int i) { return 6 * (c1[i] - 2 * c2[i] + points[i + 1]); };
    // Relative to the size of the drawing (its coordinates reach 1280).
    auto close = [](const QPointF& a, const QPointF& b) {
        const double tolerance = 1e-9 * 1280;
        return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
    };
    int bad = 0;
    for (int i = 1; i < n; ++i) {
        if (!close(d1End(i - 1), d1Start(i)) || !close(d2End(i - 1), d2Start(i))) ++bad;
    }
    EXPECT_EQ(bad, 0);
    EXPECT_TRUE(close(d2Start(0), QPointF(0, 0)));
    EXPECT_TRUE(close(d2End(n - 1), QPointF(0, 0)));
}
