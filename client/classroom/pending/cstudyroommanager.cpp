/*
 * A single shared object whose reset writes one log line and nothing else.
 */
#include "cstudyroommanager.h"

#include <QDebug>

CStudyRoomManager* CStudyRoomManager::instance() {
    static CStudyRoomManager object;
    return &object;
}

void CStudyRoomManager::reset() {
    qInfo().noquote() << "stand-in: CStudyRoomManager::reset";
}
