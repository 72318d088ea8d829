#pragma once

#include <QSize>

class QWidget;

namespace QuizPanelFrame {

// The frame of a student's answer window: a child of the classroom window,
// or a frameless tool window while the web views render by themselves;
// translucent, of a fixed size.
void apply(QWidget* panel, const QSize& size);

}  // namespace QuizPanelFrame
