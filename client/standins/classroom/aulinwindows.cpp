/*
 * Ties a classroom window's lifetime to the session's main-window pointer; the other members only
 * log and record that they were called.
 */
#include "aulinwindows.h"

#include "session/ktvocore.h"
#include "standincalls.h"

CAulinBaseWindow::CAulinBaseWindow(QWidget* parent) : QMainWindow(parent) {
    resize(1366, 728);
    // The newest window takes over, even if another is still open.
    CKtVoCore::instance()->m_mainWindow = this;
}

CAulinBaseWindow::~CAulinBaseWindow() {
    // Clears only its own registration: if window B opened before A is destroyed, the pointer to B
    // survives.
    if (CKtVoCore::instance()->m_mainWindow == this) CKtVoCore::instance()->m_mainWindow = nullptr;
}

void CAulinBaseWindow::lowerToolWindows() {
    StandinCalls::stub("CAulinBaseWindow", "lowerToolWindows");
}

void CAulinBaseWindow::initHook() {
    StandinCalls::stub("CAulinBaseWindow", "initHook");
}

CAulinMainWindow::CAulinMainWindow(QWidget* parent) : CAulinBaseWindow(parent) {}

void CAulinMainWindow::onConfirmQuitClassroom() {
    StandinCalls::stub("CAulinMainWindow", "onConfirmQuitClassroom");
}

void CAulinMainWindow::onBtDeviceClicked() {
    StandinCalls::stub("CAulinMainWindow", "onBtDeviceClicked");
}

void CAulinMainWindow::onSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info) {
    // Of `info`, only the ticket id reaches the log and the record.
    StandinCalls::stub("CAulinMainWindow", "onSetWorkOrderChatVisible", visible, info.ticketId);
}
