/*
 * Logs the requests to start and stop pushing or recording through one shared object. It keeps no
 * running flag, so a caller that must know whether recording is on has to remember it itself.
 */
#include "cobspushcontrol.h"

#include <QDebug>

CObsPushControl* CObsPushControl::instance() {
    static CObsPushControl object;
    return &object;
}

void CObsPushControl::startObsPush() {
    qInfo().noquote() << "stand-in: CObsPushControl::startObsPush";
}

void CObsPushControl::stopObsPush() {
    qInfo().noquote() << "stand-in: CObsPushControl::stopObsPush";
}

void CObsPushControl::startAiLessonRecord() {
    qInfo().noquote() << "stand-in: CObsPushControl::startAiLessonRecord";
}

void CObsPushControl::stopAiLessonRecord() {
    qInfo().noquote() << "stand-in: CObsPushControl::stopAiLessonRecord";
}
