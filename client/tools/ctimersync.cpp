/*
 * Forwards the window's timer actions to the classroom socket; a start first stores its seconds in
 * the manager, so a later cancel or restart returns to them.
 */
#include "ctimersync.h"

#include "core/csocketcontrol.h"
#include "ctimermanager.h"

void CTimerSync::timerBegin(int seconds) {
    CTimerManager::instance()->setDuration(seconds);
    CSocketControl::instance()->timerBegin(seconds);
}

void CTimerSync::timerPause(int seconds) {
    CSocketControl::instance()->timerPause(seconds);
}

void CTimerSync::timerContinue(int seconds) {
    CSocketControl::instance()->timerContinue(seconds);
}

void CTimerSync::timerClose() {
    CSocketControl::instance()->timerClose();
}
