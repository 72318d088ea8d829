/*
 * Relays a step-up request as sigUserStepUp with its arguments unchanged, after writing one log
 * line that holds them all.
 */
#include "tablemiccontroller.h"

#include <QDebug>

CTableMicController* CTableMicController::instance() {
    static CTableMicController controller;
    return &controller;
}

void CTableMicController::userStepUp(int type, const QString& userId, int flag,
                                     const QRect& target) {
    qInfo() << "step up request: type" << type << "user" << userId << "flag" << flag << "target"
            << target;
    emit sigUserStepUp(type, userId, flag, target);
}
