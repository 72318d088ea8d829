#include "cuploadermanager.h"

#include "standincalls.h"

CUploaderManager* CUploaderManager::instance() {
    static CUploaderManager manager;
    return &manager;
}

void CUploaderManager::loadLessonFiles(const QString& recordDir) {
    StandinCalls::stub("CUploaderManager", "loadLessonFiles", recordDir);
}

bool CUploaderManager::hasUploadItem(QString lessonId, QString type) {
    StandinCalls::stub("CUploaderManager", "hasUploadItem", lessonId, type);
    return m_queued.contains(lessonId + "/" + type);
}

void CUploaderManager::doCheckAbnormalLesson(QString data, QString uuid) {
    StandinCalls::stub("CUploaderManager", "doCheckAbnormalLesson", data, uuid);
    emit sigReportAbnormalLesson(m_abnormalAnswer, uuid);
}

void CUploaderManager::onUploadBoardContinueUpload() {
    StandinCalls::stub("CUploaderManager", "onUploadBoardContinueUpload");
}

void CUploaderManager::onUploadBoardResumeUpload() {
    StandinCalls::stub("CUploaderManager", "onUploadBoardResumeUpload");
    emit sigResumeUpload();
}
