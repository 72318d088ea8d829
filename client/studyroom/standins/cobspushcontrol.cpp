#include "cobspushcontrol.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CObsPushControl";
}

CObsPushControl* CObsPushControl::instance() {
    static CObsPushControl control;
    return &control;
}

void CObsPushControl::startObsPush() {
    StandinCalls::stub(kClass, "startObsPush");
}
void CObsPushControl::stopObsPush() {
    StandinCalls::stub(kClass, "stopObsPush");
}
void CObsPushControl::startPushRecording() {
    StandinCalls::stub(kClass, "startPushRecording");
}
void CObsPushControl::applyBestPushHost(const PingResultData&) {
    StandinCalls::stub(kClass, "applyBestPushHost", "PingResultData");
}
void CObsPushControl::startAiLessonRecord() {
    StandinCalls::stub(kClass, "startAiLessonRecord");
}
void CObsPushControl::stopAiLessonRecord() {
    StandinCalls::stub(kClass, "stopAiLessonRecord");
}
void CObsPushControl::updateMicDevice() {
    StandinCalls::stub(kClass, "updateMicDevice");
}
void CObsPushControl::writeRecordStartOffset(qint64 serverMs) {
    StandinCalls::stub(kClass, "writeRecordStartOffset", serverMs);
}
void CObsPushControl::writeRecordEndOffset(qint64 serverMs) {
    StandinCalls::stub(kClass, "writeRecordEndOffset", serverMs);
}

bool getAiRecordFileTime(const QString& filePath, const QString& iniPath, qint64&, qint64&) {
    StandinCalls::stub("studyroom", "getAiRecordFileTime", filePath, iniPath);
    return false;
}
