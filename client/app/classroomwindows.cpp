/*
 * Creates both classroom windows without a parent, so Qt's parent-child cleanup deletes neither.
 */
#include "classroomwindows.h"

namespace ClassroomWindows {

CAulinMainWindow* newMainWindow() {
    return new CAulinMainWindow(nullptr);
}

CAulinStudyRoomWindow* newStudyRoomWindow() {
    return new CAulinStudyRoomWindow(nullptr);
}

}  // namespace ClassroomWindows
