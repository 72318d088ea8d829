#include "ctimermanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CTimerManager";
}

CTimerManager* CTimerManager::instance() {
    static CTimerManager manager;
    return &manager;
}

void CTimerManager::showTimer(const QRect& area, QWidget* parent) {
    StandinCalls::stub(kClass, "showTimer", area, parent);
}
void CTimerManager::closeTimer() {
    StandinCalls::stub(kClass, "closeTimer");
}
void CTimerManager::lowerTimer() {
    StandinCalls::stub(kClass, "lowerTimer");
}
void CTimerManager::restoreTimer(TimerInfo* info, const QRect& area, QWidget* window) {
    StandinCalls::stub(kClass, "restoreTimer", info, area, window);
}
void CTimerManager::onTimerComplete() {
    StandinCalls::stub(kClass, "onTimerComplete");
}
void CTimerManager::onTimerPauseAck(int seconds) {
    StandinCalls::stub(kClass, "onTimerPauseAck", seconds);
}
void CTimerManager::onTimerContinueAck(int seconds) {
    StandinCalls::stub(kClass, "onTimerContinueAck", seconds);
}
