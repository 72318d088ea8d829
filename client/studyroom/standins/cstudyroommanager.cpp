#include "cstudyroommanager.h"

#include "session/ktvocore.h"
#include "standincalls.h"

namespace {
constexpr const char* kClass = "CStudyRoomManager";
}

CStudyRoomManager* CStudyRoomManager::instance() {
    static CStudyRoomManager manager;
    return &manager;
}

void CStudyRoomManager::reset() {
    StandinCalls::stub(kClass, "reset");
    m_current = CurrentStudyRoomInfo();
    m_start = StartStudyRoomAck();
    m_studyExamId = -1;
    m_studyExamReady = false;
    m_microLectureReady = false;
    m_basicInfo.clear();
}

void CStudyRoomManager::applyStudyRoomInfo(const CurrentStudyRoomInfo& info) {
    StandinCalls::stub(kClass, "applyStudyRoomInfo", info.studyRoomId, info.status, info.uiStatus);
    m_current = info;
}

void CStudyRoomManager::applyStudyRoomStart(const StartStudyRoomAck& ack) {
    StandinCalls::stub(kClass, "applyStudyRoomStart", ack.studyRoomId, ack.microLessonId,
                       ack.studyExamId);
    m_start = ack;
}

void CStudyRoomManager::setStudyExamId(int id) {
    StandinCalls::stub(kClass, "setStudyExamId", id);
    m_studyExamId = id;
}

void CStudyRoomManager::setStudyExamReady(bool ready, int id) {
    StandinCalls::stub(kClass, "setStudyExamReady", ready, id);
    m_studyExamReady = ready;
    m_studyExamId = id;
}

bool CStudyRoomManager::isInSelfStudyRoomExam() const {
    return CKtVoCore::instance()->isInSelfStudyRoomExam();
}

void CStudyRoomManager::setInSelfStudyRoomExam(bool in) {
    StandinCalls::stub(kClass, "setInSelfStudyRoomExam", in);
    CKtVoCore::instance()->setInSelfStudyRoomExam(in);
}

void CStudyRoomManager::clearPrepareInfo(bool all) {
    StandinCalls::stub(kClass, "clearPrepareInfo", all);
}

void CStudyRoomManager::setMicroLectureReady(bool ready, int id) {
    StandinCalls::stub(kClass, "setMicroLectureReady", ready, id);
    m_microLectureReady = ready;
}

void CStudyRoomManager::reopenStudyRoomUI(int id) {
    StandinCalls::stub(kClass, "reopenStudyRoomUI", id);
}

void CStudyRoomManager::setStudyRoomBasicInfo(const QString& text) {
    StandinCalls::stub(kClass, "setStudyRoomBasicInfo", text);
    m_basicInfo = text;
}

void CStudyRoomManager::setCurrentMicroLessonId(int id) {
    StandinCalls::stub(kClass, "setCurrentMicroLessonId", id);
    m_current.microLesson.update(id);
}

bool CStudyRoomManager::isStudyRoomStarted() const {
    return m_current.status == QLatin1String("START");
}
bool CStudyRoomManager::isStudyRoomClosed() const {
    return m_current.status == QLatin1String("CLOSE");
}
bool CStudyRoomManager::isStudyRoomUIOpen() const {
    return m_current.uiStatus == QLatin1String("UI_OPEN");
}
bool CStudyRoomManager::isStudyRoomUIEnded() const {
    return m_current.uiStatus == QLatin1String("UI_END");
}

void CStudyRoomManager::showStudySettingMenu(const QRect& buttonRect) {
    StandinCalls::stub(kClass, "showStudySettingMenu", buttonRect);
}
void CStudyRoomManager::showStudyTaskSetting(const QRect& area, QWidget* parent) {
    StandinCalls::stub(kClass, "showStudyTaskSetting", area, parent);
}
void CStudyRoomManager::closeStudyTaskSetting() {
    StandinCalls::stub(kClass, "closeStudyTaskSetting");
}
void CStudyRoomManager::showMicroLectureSetting(const QRect& area, QWidget* parent) {
    StandinCalls::stub(kClass, "showMicroLectureSetting", area, parent);
}
void CStudyRoomManager::closeMicroLectureSetting() {
    StandinCalls::stub(kClass, "closeMicroLectureSetting");
}
