/*
 * Offers one process-wide object whose close and save calls each write a log line and do nothing
 * more, so callers see no panel close and no draft stored.
 */
#include "canswermachinemanager.h"

#include <QDebug>

CAnswerMachineManager* CAnswerMachineManager::instance() {
    // Created on the first call and kept until the process ends; callers share the pointer and
    // must not delete it.
    static CAnswerMachineManager object;
    return &object;
}

void CAnswerMachineManager::closeAnswerPanel() {
    qInfo().noquote() << "stand-in: CAnswerMachineManager::closeAnswerPanel";
}

void CAnswerMachineManager::closePublishPanel() {
    qInfo().noquote() << "stand-in: CAnswerMachineManager::closePublishPanel";
}

void CAnswerMachineManager::closePanelBar() {
    qInfo().noquote() << "stand-in: CAnswerMachineManager::closePanelBar";
}

void CAnswerMachineManager::saveAnswerPanelDraft() {
    qInfo().noquote() << "stand-in: CAnswerMachineManager::saveAnswerPanelDraft";
}

void CAnswerMachineManager::closeQuestionSetting() {
    qInfo().noquote() << "stand-in: CAnswerMachineManager::closeQuestionSetting";
}

void CAnswerMachineManager::closeAnswerResult() {
    qInfo().noquote() << "stand-in: CAnswerMachineManager::closeAnswerResult";
}
