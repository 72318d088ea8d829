#include "canswermachinemanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kAnswerMachineManagerClass = "CAnswerMachineManager";
}

CAnswerMachineManager::CAnswerMachineManager() {
    registerQuizMetaTypes();
}

CAnswerMachineManager* CAnswerMachineManager::instance() {
    static CAnswerMachineManager manager;
    return &manager;
}

void CAnswerMachineManager::showQuestionSetting(const QRect& area, const QuestionCategory& mode,
                                                QObject* owner) {
    StandinCalls::stub(kAnswerMachineManagerClass, "showQuestionSetting", area, mode, owner);
}
void CAnswerMachineManager::closeQuestionSetting() {
    StandinCalls::stub(kAnswerMachineManagerClass, "closeQuestionSetting");
}
void CAnswerMachineManager::showAnswerResult(const QRect& area, const AnswerState& state,
                                             QObject* owner) {
    StandinCalls::stub(kAnswerMachineManagerClass, "showAnswerResult", area, state, owner);
}
void CAnswerMachineManager::closeAnswerResult() {
    StandinCalls::stub(kAnswerMachineManagerClass, "closeAnswerResult");
}
void CAnswerMachineManager::releaseAnswerResult() {
    StandinCalls::stub(kAnswerMachineManagerClass, "releaseAnswerResult");
}
void CAnswerMachineManager::endAnswerResult() {
    StandinCalls::stub(kAnswerMachineManagerClass, "endAnswerResult");
}
void CAnswerMachineManager::showAnswerPanel(const QRect& area, int questionIndex, QObject* owner) {
    StandinCalls::stub(kAnswerMachineManagerClass, "showAnswerPanel", area, questionIndex, owner);
}
void CAnswerMachineManager::closeAnswerPanel() {
    StandinCalls::stub(kAnswerMachineManagerClass, "closeAnswerPanel");
}
void CAnswerMachineManager::saveAnswerPanelDraft() {
    StandinCalls::stub(kAnswerMachineManagerClass, "saveAnswerPanelDraft");
}
void CAnswerMachineManager::showPublishPanel(const QRect& area, int questionIndex, QObject* owner) {
    StandinCalls::stub(kAnswerMachineManagerClass, "showPublishPanel", area, questionIndex, owner);
}
void CAnswerMachineManager::closePublishPanel() {
    StandinCalls::stub(kAnswerMachineManagerClass, "closePublishPanel");
}
void CAnswerMachineManager::showPanelBar(const QRect& area, const PanelType& state,
                                         const QString& title, QObject* owner) {
    StandinCalls::stub(kAnswerMachineManagerClass, "showPanelBar", area, state, title, owner);
}
void CAnswerMachineManager::closePanelBar() {
    StandinCalls::stub(kAnswerMachineManagerClass, "closePanelBar");
}
