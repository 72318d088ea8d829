#pragma once

#include "net/pingresultdata.h"

#include <QObject>
#include <QString>
#include <QTimer>

class CObsPushThread;

// The classroom's one door to the lesson recordings: the live push of the
// window through the outside recorder (driven by CObsPushThread), the
// AI-lesson recording of the channel through the media bridge, and the
// server-minus-local clock offsets kept beside each AI recording in
// "record.ini". GUI thread only.
class CObsPushControl : public QObject {
    Q_OBJECT

public:
    static CObsPushControl* instance();
    ~CObsPushControl() override;

    bool startObsPush();
    void stopObsPush();
    void startPushRecording();
    // The fastest push host of the classroom's ping goes into the lesson's
    // rewritten push address.
    void applyBestPushHost(const PingResultData& best);
    void startAiLessonRecord();
    void stopAiLessonRecord();
    // Server time in ms, into the current AI recording's group.
    void writeRecordStartOffset(quint64 serverTimeMs);
    void writeRecordEndOffset(quint64 serverTimeMs);

    CObsPushThread* worker() const { return m_worker; }
    QString aiRecordDir() const { return m_aiRecordDir; }
    QString aiRecordFileName() const { return m_aiRecordFileName; }
    QString aiRecordPath() const { return m_aiRecordPath; }
    // The single shots behind a microphone change and an AI start.
    const QTimer& micTimer() const { return m_micTimer; }
    const QTimer& aiCheckTimer() const { return m_aiCheckTimer; }

    static constexpr int kMicDelayMs = 3000;
    static constexpr int kAiCheckDelayMs = 30000;

signals:
    void sigStartObsPush();
    void sigStopObsPush();
    void sigGetObsStatus();
    void sigObsPushResult(bool ok);

public slots:
    void updateMicDevice();
    void checkAiRecordFile();
    // The control has no push thread of its own to end.
    void onObsPushStoped();

private:
    CObsPushControl();
    void prepareAiRecordDir();
    void writeRecordOffset(const char* key, quint64 serverTimeMs);

    friend class CObsPushControlTestAccess;

    CObsPushThread* m_worker = nullptr;
    QString m_aiRecordDir;
    QString m_aiRecordFileName;
    QString m_aiRecordPath;
    QTimer m_micTimer;
    QTimer m_aiCheckTimer;
};

// A recording's start and end in server time (ms since the epoch): start is
// the file's birth time where the file system keeps one, else the time in its
// name, else its modification time; end is its modification time; the offsets
// of its group in the INI file are added. False (logged) when the file is
// missing, the INI file cannot be read or is damaged, or a sum leaves 64 bits;
// both times are then left as they are.
bool getAiRecordFileTime(const QString& filePath, const QString& iniPath, qint64& startMs,
                         qint64& endMs);
