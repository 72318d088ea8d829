#include "cstudyroommanager.h"

#include "session/ktvocore.h"
#include "standincalls.h"

namespace {
constexpr const char* kStudyRoomManagerClass = "CStudyRoomManager";
}

CStudyRoomManager* CStudyRoomManager::instance() {
    static CStudyRoomManager manager;
    return &manager;
}

void CStudyRoomManager::reset() {
    StandinCalls::stub(kStudyRoomManagerClass, "reset");
    m_current = CurrentStudyRoomInfo();
    m_start = StartStudyRoomAck();
    m_studyExamId = -1;
    m_studyExamReady = false;
    m_microLectureReady = false;
    m_basicInfo.clear();
}

void CStudyRoomManager::applyStudyRoomInfo(const CurrentStudyRoomInfo& info) {
    StandinCalls::stub(kStudyRoomManagerClass, "applyStudyRoomInfo", info.studyRoomId, info.status,
                       info.uiStatus);
    m_current = info;
}

void CStudyRoomManager::applyStudyRoomStart(const StartStudyRoomAck& ack) {
    StandinCalls::stub(kStudyRoomManagerClass, "applyStudyRoomStart", ack.studyRoomId,
                       ack.microLessonId, ack.studyExamId);
    m_start = ack;
}

void CStudyRoomManager::setStudyExamId(int id) {
    StandinCalls::stub(kStudyRoomManagerClass, "setStudyExamId", id);
    m_studyExamId = id;
}

void CStudyRoomManager::setStudyExamReady(bool ready, int id) {
    StandinCalls::stub(kStudyRoomManagerClass, "setStudyExamReady", ready, id);
    m_studyExamReady = ready;
    m_studyExamId = id;
}

bool CStudyRoomManager::isInSelfStudyRoomExam() const {
    return CKtVoCore::instance()->isInSelfStudyRoomExam();
}

void CStudyRoomManager::setInSelfStudyRoomExam(bool in) {
    StandinCalls::stub(kStudyRoomManagerClass, "setInSelfStudyRoomExam", in);
    CKtVoCore::instance()->setInSelfStudyRoomExam(in);
}

void CStudyRoomManager::clearPrepareInfo(bool all) {
    StandinCalls::stub(kStudyRoomManagerClass, "clearPrepareInfo", all);
}

void CStudyRoomManager::setMicroLectureReady(bool ready, int id) {
    StandinCalls::stub(kStudyRoomManagerClass, "setMicroLectureReady", ready, id);
    m_microLectureReady = ready;
}

void CStudyRoomManager::reopenStudyRoomUI(int id) {
    StandinCalls::stub(kStudyRoomManagerClass, "reopenStudyRoomUI", id);
}

void CStudyRoomManager::setStudyRoomBasicInfo(const QString& text) {
    StandinCalls::stub(kStudyRoomManagerClass, "setStudyRoomBasicInfo", text);
    m_basicInfo = text;
}

void CStudyRoomManager::setCurrentMicroLessonId(int id) {
    StandinCalls::stub(kStudyRoomManagerClass, "setCurrentMicroLessonId", id);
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
    StandinCalls::stub(kStudyRoomManagerClass, "showStudySettingMenu", buttonRect);
}
void CStudyRoomManager::showStudyTaskSetting(const QRect& area, QWidget* parent) {
    StandinCalls::stub(kStudyRoomManagerClass, "showStudyTaskSetting", area, parent);
}
void CStudyRoomManager::closeStudyTaskSetting() {
    StandinCalls::stub(kStudyRoomManagerClass, "closeStudyTaskSetting");
}
void CStudyRoomManager::showMicroLectureSetting(const QRect& area, QWidget* parent) {
    StandinCalls::stub(kStudyRoomManagerClass, "showMicroLectureSetting", area, parent);
}
void CStudyRoomManager::closeMicroLectureSetting() {
    StandinCalls::stub(kStudyRoomManagerClass, "closeMicroLectureSetting");
}
