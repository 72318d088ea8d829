#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

#include <vector>

// Smooth strokes: a natural cubic spline through every point (first and
// second derivatives continuous at the inner points, second derivative zero
// at both ends), and a simpler curve with its controls at horizontal
// midpoints. Free functions without state.

// The spline through `points`; empty below two points.
QPainterPath smoothCurvePath(const QList<QPointF>& points);

// The controls of the spline's segments: one first and one second control
// point per segment (points.size() - 1 of each; none below two points).
void curveControlPoints(const QList<QPointF>& points, QList<QPointF>& first,
                        QList<QPointF>& second);

// Solves the spline's tridiagonal system (diagonal 2, 4, ..., 4, 3.5, ones
// beside it) for the right-hand side `rhs`; one value per entry of `rhs`.
std::vector<double> firstControlPoints(const std::vector<double>& rhs);

// Cubic pieces whose controls sit at each pair's horizontal midpoint; a path
// that only starts at the one point of a single-point list.
QPainterPath midpointCurvePath(const QList<QPointF>& points);
