/*
 * Holds the one shared study room state, built on first use.
 */
#include "cstudyroommanager.h"

CStudyRoomManager* CStudyRoomManager::instance() {
    static CStudyRoomManager manager;
    return &manager;
}
