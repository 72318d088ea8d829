#pragma once

#include "records/rankrecords.h"

// Stand-in of the team rank boards' manager until the students area replaces
// it: logs the board it is asked for and never has one.
class CTeamRankManager {
public:
    static CTeamRankManager* instance();

    void showTeamRank(const rankData& data);
    // True while either team result board exists.
    bool isShowing() const { return false; }
};
