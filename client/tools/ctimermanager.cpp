#include "ctimermanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kTimerManagerClass = "CTimerManager";
}

CTimerManager* CTimerManager::instance() {
    static CTimerManager manager;
    return &manager;
}

void CTimerManager::showTimer(const QRect& area, QWidget* parent) {
    StandinCalls::stub(kTimerManagerClass, "showTimer", area, parent);
}
void CTimerManager::closeTimer() {
    StandinCalls::stub(kTimerManagerClass, "closeTimer");
}
void CTimerManager::lowerTimer() {
    StandinCalls::stub(kTimerManagerClass, "lowerTimer");
}
void CTimerManager::restoreTimer(TimerInfo* info, const QRect& area, QWidget* window) {
    StandinCalls::stub(kTimerManagerClass, "restoreTimer", info, area, window);
}
void CTimerManager::onTimerComplete() {
    StandinCalls::stub(kTimerManagerClass, "onTimerComplete");
}
void CTimerManager::onTimerPauseAck(int seconds) {
    StandinCalls::stub(kTimerManagerClass, "onTimerPauseAck", seconds);
}
void CTimerManager::onTimerContinueAck(int seconds) {
    StandinCalls::stub(kTimerManagerClass, "onTimerContinueAck", seconds);
}
