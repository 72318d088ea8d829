#include "cclassroomexammanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CClassroomExamManager";
}

CClassroomExamManager* CClassroomExamManager::instance() {
    static CClassroomExamManager manager;
    return &manager;
}

void CClassroomExamManager::showClassroomExam(const ExamSettingInfo&, const QRect& globalArea,
                                              QWidget* parent) {
    StandinCalls::stub(kClass, "showClassroomExam", "ExamSettingInfo", globalArea, parent);
}
void CClassroomExamManager::closeClassroomExam() {
    StandinCalls::stub(kClass, "closeClassroomExam");
}
void CClassroomExamManager::updateExamData(const ClassroomExamInfo&) {
    StandinCalls::stub(kClass, "updateExamData", "ClassroomExamInfo");
}
void CClassroomExamManager::updateExamData(const ExamRecordInfo& records) {
    StandinCalls::stub(kClass, "updateExamData", "ExamRecordInfo", records.records.size());
}
void CClassroomExamManager::showExamCorrecting(const BlankAnswerInfo&, const QRect& area,
                                               QWidget* parent) {
    StandinCalls::stub(kClass, "showExamCorrecting", "BlankAnswerInfo", area, parent);
    m_correctingOpen = true;
}
void CClassroomExamManager::closeExamCorrecting() {
    StandinCalls::stub(kClass, "closeExamCorrecting");
    m_correctingOpen = false;
}
void CClassroomExamManager::updateExamCorrecting(const ExamCorrectInfo&) {
    StandinCalls::stub(kClass, "updateExamCorrecting", "ExamCorrectInfo");
}
void CClassroomExamManager::showCorrectingPanel(const UserAnswerInfo&, const QRect& area,
                                                QWidget* parent) {
    StandinCalls::stub(kClass, "showCorrectingPanel", "UserAnswerInfo", area, parent);
    m_panelOpen = true;
}
void CClassroomExamManager::closeCorrectingPanel() {
    StandinCalls::stub(kClass, "closeCorrectingPanel");
    m_panelOpen = false;
}
void CClassroomExamManager::showExamSettingMenu(const QRect& buttonRect) {
    StandinCalls::stub(kClass, "showExamSettingMenu", buttonRect);
}
