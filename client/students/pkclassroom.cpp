/*
 * Looks up the classroom window afresh on every call and passes the request on, keeping no pointer
 * of its own, so a window that has changed or gone is noticed at the next call.
 */
#include "pkclassroom.h"

#include "aulinbasewindow.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"

#include <QWidget>

namespace PkClassroom {

// The cast gives null both without a main window and for one that is no widget, so callers have to
// check.
QWidget* window() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

CAulinBaseWindow* baseWindow() {
    return qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
}

QWidget* coursewareArea() {
    IClassroomWindow* window = IClassroomWindow::current();
    return window ? window->coursewareArea() : nullptr;
}

void setHelpButtonInactive(bool inactive) {
    if (IClassroomWindow* window = IClassroomWindow::current())
        window->setHelpButtonInactive(inactive);
}

void closeRedPacketsDialog() {
    if (IClassroomWindow* window = IClassroomWindow::current()) window->closeRedPacketsDialog();
}

void closeBlackBoard() {
    if (IClassroomWindow* window = IClassroomWindow::current()) window->closeBlackBoard();
}

}  // namespace PkClassroom
