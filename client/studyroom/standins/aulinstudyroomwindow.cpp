#include "aulinstudyroomwindow.h"

#include "session/ktvocore.h"
#include "standincalls.h"

CAulinStudyRoomWindow::CAulinStudyRoomWindow(QWidget* parent) : CAulinBaseWindow(parent) {
    resize(1366, 728);
    CKtVoCore::instance()->m_mainWindow = this;
}

CAulinStudyRoomWindow::~CAulinStudyRoomWindow() {
    if (CKtVoCore::instance()->m_mainWindow == this) CKtVoCore::instance()->m_mainWindow = nullptr;
}

void CAulinStudyRoomWindow::lowerToolWindows() {
    StandinCalls::stub("CAulinStudyRoomWindow", "lowerToolWindows");
}

void CAulinStudyRoomWindow::onAnswerStart() {
    StandinCalls::stub("CAulinStudyRoomWindow", "onAnswerStart");
}

void CAulinStudyRoomWindow::onAnswerEnd() {
    StandinCalls::stub("CAulinStudyRoomWindow", "onAnswerEnd");
}
