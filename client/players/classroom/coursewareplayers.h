#pragma once

#include <QString>

class QWidget;

// The request hub's courseware player work: the courseware page's media and
// micro-lesson players, opened over the classroom window's tool layer.
// install() registers it with the hub at start-up. Main thread only.
namespace CoursewarePlayers {

// Hands the hub the four courseware player handlers.
void install();

// `strValue` is the page's JSON text, `widget` the courseware page.
void openPlayer(const QString& strValue, QWidget* widget);
void closePlayer(const QString& strValue);
void startMicroLessonPlayer(const QString& strValue, QWidget* widget);
void endMicroLessonPlayer();

}  // namespace CoursewarePlayers
