#pragma once

#include <QString>

// Stand-in until the owning area lands; each call is logged as
// "stand-in: CStudyRoomManager::<name>".
class CStudyRoomManager {
public:
    static CStudyRoomManager* instance();
    void reset();
};
