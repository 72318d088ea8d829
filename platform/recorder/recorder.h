#pragma once

#include "capture.h"
#include "recordermessage.h"
#include "recorderscript.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QSharedMemory>
#include <QTimer>

namespace KtVoRecorder {

// The stand-in recorder's work: it makes its block, takes one client message
// a turn and writes one of its own whenever the client has taken the last.
// It records the window of the last init (see Capture) into the file a
// start names and pushes the same stream where a push start asks.
class Recorder {
public:
    explicit Recorder(const Script& script);
    ~Recorder();

    // Makes both blocks and queues the ready; false (logged) when it cannot.
    bool start();

private:
    void tick();
    void takeClientMessage();
    void writeNext();
    void handle(const Message& message);
    void answer(const Message& request, bool ok, const QString& failure);
    bool startRecording(const QString& path, const QString& pushUrl, QString* failure);
    bool stopRecording(QString* failure);
    void onCaptureFailure(qint32 type, const QString& why);
    void applyInit(const Message& init);
    void queue(const Message& message);
    void queueVolume();
    Message make(qint32 type);
    Message failure(qint32 type, const QString& why);
    // Leaves the blocks and ends the event loop with `code`.
    void finish(int code);
    // Ends at once, blocks left as they are, as a crash would.
    [[noreturn]] void abort(int code, const QString& why);

    Script m_script;
    QSharedMemory m_recorderBlock;
    QSharedMemory m_clientBlock;
    QObject m_context;
    QTimer m_tick;
    QTimer m_volume;
    QElapsedTimer m_sinceClient;
    QQueue<Message> m_out;
    quint32 m_seq = 0;
    int m_level = 0;
    qint32 m_loggedLength = 0;
    bool m_finished = false;
    QString m_recordPath;
    // Last: its thread ends before the rest goes.
    std::unique_ptr<Capture> m_capture;
};

}  // namespace KtVoRecorder
