/*
 * Builds the one shared manager on the first instance() call.
 */
#include "cgrouproommanager.h"

CGroupRoomManager* CGroupRoomManager::instance() {
    static CGroupRoomManager manager;
    return &manager;
}
