/*
 * Answers both drill room questions with a fixed false after logging them, so callers take their
 * path without a drill room. Clearing logs too and has no state to reset.
 */
#include "cgrouproommanager.h"

#include <QDebug>

CGroupRoomManager* CGroupRoomManager::instance() {
    static CGroupRoomManager object;
    return &object;
}

bool CGroupRoomManager::isDrillRoomOpened() {
    qInfo().noquote() << "stand-in: CGroupRoomManager::isDrillRoomOpened";
    return false;
}

bool CGroupRoomManager::isInDrillRoom() {
    qInfo().noquote() << "stand-in: CGroupRoomManager::isInDrillRoom";
    return false;
}

void CGroupRoomManager::clearDrillRoom() {
    qInfo().noquote() << "stand-in: CGroupRoomManager::clearDrillRoom";
}
