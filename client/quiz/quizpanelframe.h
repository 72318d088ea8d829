#pragma once

#include <QChar>
#include <QSize>

class QPainter;
class QString;
class QWidget;

namespace QuizPanelFrame {

// The mark of a panel's tab, and the bar's.
constexpr QChar kTabMark(0xE606);
constexpr QChar kBarMark(0xE605);

// The frame of a student's answer window: a child of the classroom window,
// or a frameless tool window while the web views render by themselves;
// translucent, of a fixed size.
void apply(QWidget* panel, const QSize& size);

// The frame of a teacher's quiz window: `window`'s 10 px margins around the
// panel "main_widget" with its soft dark shadow; the window's content goes
// into the panel returned.
QWidget* teacherPanel(QWidget* window);

// A tab's or the bar's text in the icon font at 13 px, light grey, centred
// across `width` and `shift` px further right, its base line `lift` px below
// the middle of the top 30 px.
void drawTitle(QPainter& painter, int width, const QString& title, int shift, int lift);

}  // namespace QuizPanelFrame
