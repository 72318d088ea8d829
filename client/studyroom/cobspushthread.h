#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// The live push's steps through the outside recorder: start it, then (on
// its ready or 3000 ms on) tell it the window, the microphone, the push
// address and the record file; check the file 30000 ms after the start;
// stop it. Lives on the GUI thread; the control calls its slots directly.
class CObsPushThread : public QObject {
    Q_OBJECT

public:
    enum State { Idle = 0, Starting = 1, Pushing = 2, Stopping = 3 };

    explicit CObsPushThread(QObject* parent = nullptr);

    int state() const { return m_state; }
    QString recordPath() const { return m_recordPath; }
    QString pushUrl() const { return m_pushUrl; }
    // The two single shots of a start (their slots below are what they run).
    const QTimer& pushTimer() const { return m_pushTimer; }
    const QTimer& checkTimer() const { return m_checkTimer; }

    // The 30000 ms check of a recording: "videoRecordStart", then
    // "videoRecordSuccess" when the file is there, else
    // "videoLocalFailedMessage"; `contentType` 0 for the push, 1 for AI.
    static void reportRecordCheck(const QString& path, int contentType, const char* startLog,
                                  const char* successLog, const char* failedLog);

    static constexpr int kPushDelayMs = 3000;
    static constexpr int kCheckDelayMs = 30000;

signals:
    void sigObsPushResult(bool ok);
    void sigObsPushStoped();

public slots:
    void onStartObsPush();
    void onStopObsPush();
    void onGetObsStatus();
    // Only while starting: the recorder's ready or the 3000 ms shot, whichever
    // comes first.
    void startPushRecording();
    void checkRecordFile();

private:
    void onPushResult(bool ok);
    static QString choosePushUrl();

    int m_state = Idle;
    QString m_recordPath;
    QString m_pushUrl;
    QTimer m_pushTimer;
    QTimer m_checkTimer;
};
