#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where the quizzes' floating windows go, in global coordinates, whether a
// window is a child of the classroom or a top-level tool window.
namespace QuizPlacement {
QPoint globalTopLeft(const QWidget* w);
void moveToGlobal(QWidget* w, const QPoint& global);
// Halvings truncate toward zero.
void centreIn(QWidget* w, const QRect& area);
}  // namespace QuizPlacement
