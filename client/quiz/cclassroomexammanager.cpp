#include "cclassroomexammanager.h"

#include "standincalls.h"

namespace {
constexpr const char* kClassroomExamManagerClass = "CClassroomExamManager";
}

CClassroomExamManager* CClassroomExamManager::instance() {
    static CClassroomExamManager manager;
    return &manager;
}

void CClassroomExamManager::showClassroomExam(const ExamSettingInfo&, const QRect& globalArea,
                                              QWidget* parent) {
    StandinCalls::stub(kClassroomExamManagerClass, "showClassroomExam", "ExamSettingInfo",
                       globalArea, parent);
}
void CClassroomExamManager::closeClassroomExam() {
    StandinCalls::stub(kClassroomExamManagerClass, "closeClassroomExam");
}
void CClassroomExamManager::updateExamData(const ClassroomExamInfo&) {
    StandinCalls::stub(kClassroomExamManagerClass, "updateExamData", "ClassroomExamInfo");
}
void CClassroomExamManager::updateExamData(const ExamRecordInfo& records) {
    StandinCalls::stub(kClassroomExamManagerClass, "updateExamData", "ExamRecordInfo",
                       records.records.size());
}
void CClassroomExamManager::showExamCorrecting(const BlankAnswerInfo&, const QRect& area,
                                               QWidget* parent) {
    StandinCalls::stub(kClassroomExamManagerClass, "showExamCorrecting", "BlankAnswerInfo", area,
                       parent);
    m_correctingOpen = true;
}
void CClassroomExamManager::closeExamCorrecting() {
    StandinCalls::stub(kClassroomExamManagerClass, "closeExamCorrecting");
    m_correctingOpen = false;
}
void CClassroomExamManager::updateExamCorrecting(const ExamCorrectInfo&) {
    StandinCalls::stub(kClassroomExamManagerClass, "updateExamCorrecting", "ExamCorrectInfo");
}
void CClassroomExamManager::showCorrectingPanel(const UserAnswerInfo&, const QRect& area,
                                                QWidget* parent) {
    StandinCalls::stub(kClassroomExamManagerClass, "showCorrectingPanel", "UserAnswerInfo", area,
                       parent);
    m_panelOpen = true;
}
void CClassroomExamManager::closeCorrectingPanel() {
    StandinCalls::stub(kClassroomExamManagerClass, "closeCorrectingPanel");
    m_panelOpen = false;
}
void CClassroomExamManager::showExamSettingMenu(const QRect& buttonRect) {
    StandinCalls::stub(kClassroomExamManagerClass, "showExamSettingMenu", buttonRect);
}
