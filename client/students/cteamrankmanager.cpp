#include "cteamrankmanager.h"

#include "standincalls.h"

CTeamRankManager* CTeamRankManager::instance() {
    static CTeamRankManager manager;
    return &manager;
}

void CTeamRankManager::showTeamRank(const rankData&) {
    StandinCalls::stub("CTeamRankManager", "showTeamRank", "rankData");
}
