#pragma once

#include <QString>

// Stand-in until the owning area lands; each call is logged as
// "stand-in: CTeamRankManager::<name>".
class CTeamRankManager {
public:
    static CTeamRankManager* instance();
    bool isRankBoardShown();

    // Set by tests: a team result board is open.
    bool m_rankBoardShown = false;
};
