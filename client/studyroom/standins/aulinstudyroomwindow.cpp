#include "aulinstudyroomwindow.h"

CAulinStudyRoomWindow::CAulinStudyRoomWindow(QWidget* parent) : CAulinBaseWindow(parent) {}
