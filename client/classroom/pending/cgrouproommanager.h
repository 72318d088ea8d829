#pragma once

#include <QString>

// Stand-in until the owning area lands; each call is logged as
// "stand-in: CGroupRoomManager::<name>".
class CGroupRoomManager {
public:
    static CGroupRoomManager* instance();
    bool isDrillRoomOpened();
    bool isInDrillRoom();
    void clearDrillRoom();
};
