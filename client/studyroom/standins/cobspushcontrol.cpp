#include "cobspushcontrol.h"

#include "standincalls.h"

namespace {
constexpr const char* kObsPushControlClass = "CObsPushControl";
}

CObsPushControl* CObsPushControl::instance() {
    static CObsPushControl control;
    return &control;
}

void CObsPushControl::startObsPush() {
    StandinCalls::stub(kObsPushControlClass, "startObsPush");
}
void CObsPushControl::stopObsPush() {
    StandinCalls::stub(kObsPushControlClass, "stopObsPush");
}
void CObsPushControl::startPushRecording() {
    StandinCalls::stub(kObsPushControlClass, "startPushRecording");
}
void CObsPushControl::applyBestPushHost(const PingResultData&) {
    StandinCalls::stub(kObsPushControlClass, "applyBestPushHost", "PingResultData");
}
void CObsPushControl::startAiLessonRecord() {
    StandinCalls::stub(kObsPushControlClass, "startAiLessonRecord");
}
void CObsPushControl::stopAiLessonRecord() {
    StandinCalls::stub(kObsPushControlClass, "stopAiLessonRecord");
}
void CObsPushControl::updateMicDevice() {
    StandinCalls::stub(kObsPushControlClass, "updateMicDevice");
}
void CObsPushControl::writeRecordStartOffset(qint64 serverMs) {
    StandinCalls::stub(kObsPushControlClass, "writeRecordStartOffset", serverMs);
}
void CObsPushControl::writeRecordEndOffset(qint64 serverMs) {
    StandinCalls::stub(kObsPushControlClass, "writeRecordEndOffset", serverMs);
}

bool getAiRecordFileTime(const QString& filePath, const QString& iniPath, qint64&, qint64&) {
    StandinCalls::stub("studyroom", "getAiRecordFileTime", filePath, iniPath);
    return false;
}
