/*
 * Turns stage requests into signals: each step-up or step-down call is logged through StandinCalls
 * and then emitted with the same values. The two voice calls end at the log and emit nothing.
 */
#include "tablemiccontroller.h"

#include "standincalls.h"

#include <QMetaType>

CTableMicController::CTableMicController() {
    // A queued connection looks argument types up by the name the signal spells. The constructor
    // runs inside instance(), so the alias is registered before a request can be emitted.
    qRegisterMetaType<VoClientGlobal::StepUpType>("VoClientGlobal::StepUpType");
}

CTableMicController* CTableMicController::instance() {
    static CTableMicController controller;
    return &controller;
}

void CTableMicController::userStepUp(VoClientGlobal::StepUpType type, const QString& userId,
                                     int flag, const QRect& target) {
    StandinCalls::stub("CTableMicController", "userStepUp", type, userId, flag, target);
    emit sigUserStepUp(type, userId, flag, target);
}

void CTableMicController::userStepDown(const QString& userId) {
    StandinCalls::stub("CTableMicController", "userStepDown", userId);
    emit sigUserStepDown(userId);
}

void CTableMicController::openRTVoice(const QString& userId, int groupSeq) {
    StandinCalls::stub("CTableMicController", "openRTVoice", userId, groupSeq);
}

void CTableMicController::closeRTVoice(const QString& userId) {
    StandinCalls::stub("CTableMicController", "closeRTVoice", userId);
}
