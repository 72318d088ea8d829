#pragma once

#include "net/pingresultdata.h"

#include <QString>

// Stand-in of the live push and lesson recording control until the study
// room area replaces it: logs each request; it drives no recorder and writes
// no record file (the current record file belongs to the recorder link).
class CObsPushControl {
public:
    static CObsPushControl* instance();

    void startObsPush();
    void stopObsPush();
    void startPushRecording();
    void applyBestPushHost(const PingResultData& best);
    void startAiLessonRecord();
    void stopAiLessonRecord();
    void updateMicDevice();
    // Server time in ms.
    void writeRecordStartOffset(qint64 serverMs);
    void writeRecordEndOffset(qint64 serverMs);
};

// A recording's start and end in server time (ms): logged; the stand-in reads
// no file and answers false with both times left as they are.
bool getAiRecordFileTime(const QString& filePath, const QString& iniPath, qint64& startMs,
                         qint64& endMs);
