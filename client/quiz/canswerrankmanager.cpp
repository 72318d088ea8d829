#include "canswerrankmanager.h"

#include "standincalls.h"

CAnswerRankManager* CAnswerRankManager::instance() {
    static CAnswerRankManager manager;
    return &manager;
}

void CAnswerRankManager::showAnswerRank(const AnswerRankInfo& info, const QRect& area,
                                        QWidget* parent) {
    StandinCalls::stub("CAnswerRankManager", "showAnswerRank", info.questionId, area, parent);
}

void CAnswerRankManager::closeAnswerRank() {
    StandinCalls::stub("CAnswerRankManager", "closeAnswerRank");
}
