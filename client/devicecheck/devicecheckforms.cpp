#include "devicecheckforms.h"

#include "chanvonpenhandler.h"
#include "crobotpenhandler.h"

CTabletManager* CTabletManager::instance() {
    static CTabletManager manager;
    return &manager;
}

void CTabletManager::connectTablets() {
    CRobotPenHandler::instance()->connect();
    CHanvonPenHandler::instance()->connect();
}

int CTabletManager::closeTablets() {
    CRobotPenHandler::instance()->close();
    return CHanvonPenHandler::instance()->close();
}

void CTabletManager::updateSettings() {
    CRobotPenHandler::instance()->updateSettings();
}
