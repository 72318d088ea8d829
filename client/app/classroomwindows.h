#pragma once

// The classroom windows the controller opens, named in this one place so the
// classes behind them can be swapped without touching the controller.
#include "aulinmainwindow.h"
#include "aulinstudyroomwindow.h"

namespace ClassroomWindows {

// The live classroom of every lesson but a recorded-lesson room.
CAulinMainWindow* newMainWindow();
// The recorded-lesson room.
CAulinStudyRoomWindow* newStudyRoomWindow();

}  // namespace ClassroomWindows
