#include "aulinwindows.h"

#include "session/ktvocore.h"
#include "standincalls.h"

CAulinBaseWindow::CAulinBaseWindow(QWidget* parent) : QMainWindow(parent) {
    resize(1366, 728);
    CKtVoCore::instance()->m_mainWindow = this;
}

CAulinBaseWindow::~CAulinBaseWindow() {
    if (CKtVoCore::instance()->m_mainWindow == this) CKtVoCore::instance()->m_mainWindow = nullptr;
}

void CAulinBaseWindow::lowerToolWindows() {
    StandinCalls::record("CAulinBaseWindow::lowerToolWindows");
}

void CAulinBaseWindow::initHook() {
    StandinCalls::record("CAulinBaseWindow::initHook");
}

CAulinMainWindow::CAulinMainWindow(QWidget* parent) : CAulinBaseWindow(parent) {}

void CAulinMainWindow::onConfirmQuitClassroom() {
    StandinCalls::record("CAulinMainWindow::onConfirmQuitClassroom");
}

void CAulinMainWindow::onBtDeviceClicked() {
    StandinCalls::record("CAulinMainWindow::onBtDeviceClicked");
}

void CAulinMainWindow::onSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info) {
    StandinCalls::record(QStringLiteral("CAulinMainWindow::onSetWorkOrderChatVisible %1 %2")
                             .arg(visible)
                             .arg(info.ticketId));
}

CAulinStudyRoomWindow::CAulinStudyRoomWindow(QWidget* parent) : CAulinBaseWindow(parent) {}
