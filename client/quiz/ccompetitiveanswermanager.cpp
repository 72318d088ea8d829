#include "ccompetitiveanswermanager.h"

#include "records/quizrecords.h"
#include "standincalls.h"

namespace {
constexpr const char* kCompetitiveAnswerManagerClass = "CCompetitiveAnswerManager";
}

CCompetitiveAnswerManager::CCompetitiveAnswerManager() {
    registerQuizMetaTypes();
}

CCompetitiveAnswerManager* CCompetitiveAnswerManager::instance() {
    static CCompetitiveAnswerManager manager;
    return &manager;
}

void CCompetitiveAnswerManager::showCompetitiveAnswer(const CompeteStatus& status,
                                                      const CompetitiveAnswerInfo* info,
                                                      const QRect& area, QWidget* parent) {
    StandinCalls::stub(kCompetitiveAnswerManagerClass, "showCompetitiveAnswer", status, info, area,
                       parent);
    m_open = true;
}

void CCompetitiveAnswerManager::closeCompetitiveAnswer() {
    StandinCalls::stub(kCompetitiveAnswerManagerClass, "closeCompetitiveAnswer");
    m_open = false;
}

void CCompetitiveAnswerManager::lowerCompetitiveAnswer() {
    StandinCalls::stub(kCompetitiveAnswerManagerClass, "lowerCompetitiveAnswer");
}
