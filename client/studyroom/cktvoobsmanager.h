#pragma once

#include "ktvoobsmessage.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CRecordIPCReadThread;
class CRecordIPCSendThread;
class QThread;

// Behind CKtVoOBSControl: starts and ends the recorder program and the two
// link threads. Lives on the GUI thread.
class CKtVoOBSManager : public QObject {
    Q_OBJECT

public:
    CKtVoOBSManager();
    ~CKtVoOBSManager() override;

    void startRecordProcess();
    void quitRecordProcess();
    // Ends the recorder this manager started and every copy of ours in the
    // program folder (see obsprocessfunctions.h).
    bool killRecordProcess();
    void sendMessage(const KtVoOBSMessage& message);
    // Writes a quit straight into the client block, without the link threads.
    void simpleSendQuitOBSEvent();

    bool isStarted() const { return m_started; }
    // Counts the links the starts made: each start that runs the recorder
    // makes a link of the next number; 0 before the first.
    quint64 linkNumber() const { return m_linkNumber; }
    // Stops the link and waits for every link thread, ended or ending; for the
    // end of the application, when no event loop deletes them any more.
    void finishThreads();

signals:
    void sigSendMessageToThread(KtVoOBSMessage message);
    // Declared for the link's shape; messages go out through CKtVoOBSControl.
    void sigMessage(KtVoOBSMessage message);

public slots:
    void onReceivedMessage(KtVoOBSMessage message);

private:
    void reportStartFailed(const QString& text);
    void clearLeftoverRecorderBlock();
    void startLinkThreads(qint64 startSecs);

    bool m_started = false;
    quint64 m_linkNumber = 0;
    CRecordIPCReadThread* m_readThread = nullptr;
    QThread* m_workerThread = nullptr;
    CRecordIPCSendThread* m_worker = nullptr;
    // The recorder of this manager's last start.
    qint64 m_recorderPid = 0;
    // Threads asked to end; they delete themselves once ended.
    QList<QPointer<QThread>> m_endingThreads;
};
