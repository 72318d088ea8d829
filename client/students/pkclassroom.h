#pragma once

class CAulinBaseWindow;
class QWidget;

// What the video PK reaches of the classroom window without linking it: the
// window base through the session's main window, and through IClassroomWindow
// what only the classroom has. Each answers null or does nothing outside a
// classroom.
// Main thread only.
namespace PkClassroom {

// The session's main window as a widget.
QWidget* window();
CAulinBaseWindow* baseWindow();
// The classroom's courseware area.
QWidget* coursewareArea();
// The help button's inactive look.
void setHelpButtonInactive(bool inactive);
// The tool bar's red-packet dialog and the little blackboard.
void closeRedPacketsDialog();
void closeBlackBoard();

}  // namespace PkClassroom
