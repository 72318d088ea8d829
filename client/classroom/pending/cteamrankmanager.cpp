/*
 * Reports through one shared object whether the rank board is shown.
 */
#include "cteamrankmanager.h"

#include <QDebug>

CTeamRankManager* CTeamRankManager::instance() {
    static CTeamRankManager object;
    return &object;
}

bool CTeamRankManager::isRankBoardShown() {
    qInfo().noquote() << "stand-in: CTeamRankManager::isRankBoardShown";
    // Gives back the public field, false until someone sets it.
    return m_rankBoardShown;
}
