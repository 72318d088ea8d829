#include "canswermachinemanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CAnswerMachineManager";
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
    StandinCalls::stub(kClass, "showQuestionSetting", area, mode, owner);
}
void CAnswerMachineManager::closeQuestionSetting() {
    StandinCalls::stub(kClass, "closeQuestionSetting");
}
void CAnswerMachineManager::showAnswerResult(const QRect& area, const AnswerState& state,
                                             QObject* owner) {
    StandinCalls::stub(kClass, "showAnswerResult", area, state, owner);
}
void CAnswerMachineManager::closeAnswerResult() {
    StandinCalls::stub(kClass, "closeAnswerResult");
}
void CAnswerMachineManager::releaseAnswerResult() {
    StandinCalls::stub(kClass, "releaseAnswerResult");
}
void CAnswerMachineManager::endAnswerResult() {
    StandinCalls::stub(kClass, "endAnswerResult");
}
void CAnswerMachineManager::showAnswerPanel(const QRect& area, int questionIndex, QObject* owner) {
    StandinCalls::stub(kClass, "showAnswerPanel", area, questionIndex, owner);
}
void CAnswerMachineManager::closeAnswerPanel() {
    StandinCalls::stub(kClass, "closeAnswerPanel");
}
void CAnswerMachineManager::saveAnswerPanelDraft() {
    StandinCalls::stub(kClass, "saveAnswerPanelDraft");
}
void CAnswerMachineManager::showPublishPanel(const QRect& area, int questionIndex, QObject* owner) {
    StandinCalls::stub(kClass, "showPublishPanel", area, questionIndex, owner);
}
void CAnswerMachineManager::closePublishPanel() {
    StandinCalls::stub(kClass, "closePublishPanel");
}
void CAnswerMachineManager::showPanelBar(const QRect& area, const PanelType& state,
                                         const QString& title, QObject* owner) {
    StandinCalls::stub(kClass, "showPanelBar", area, state, title, owner);
}
void CAnswerMachineManager::closePanelBar() {
    StandinCalls::stub(kClass, "closePanelBar");
}
