#pragma once

// Shared pieces of the tile tests: the session as a fresh client has it, a
// user record and the lit level bars of a tile.
// The classroom window as far as a tile knows it (its base's signal closes
// the beauty panels) is classroomwindowdouble.h's.
#include "ccameradisplaywidget.h"
#include "classroomwindowdouble.h"
#include "records/ktuserinfo.h"

#include <QString>
#include <QWidget>

namespace TilesTest {

// An app id the RTC stand-in accepts.
inline constexpr char kAppId[] = "0123456789abcdef0123456789abcdef";

// Puts back the own role, lesson state and course users every case touches.
void resetCore();
// Own role ("TEACHER", "TUTOR", "STUDENT" or empty) and lesson progress.
void setSelf(const QString& role, const QString& progress = QStringLiteral("IN_LESSON"),
             const QString& realmStage = QStringLiteral("LESSON_STARTED"));
KtUserInfo user(const QString& id, const QString& name, bool online = true);
// Bars lit in the tile, and whether they are the lowest ones.
int litBars(const CCameraDisplayWidget& tile, bool* lowestOnly = nullptr);
// A solid test frame.
QImage frame(int w, int h, QColor color);
void drain();

}  // namespace TilesTest
