#pragma once

#include "ktvoobsmessage.h"

#include <QObject>
#include <QString>

class CKtVoOBSManager;

// The client's one way to the outside recorder program: starts and ends it,
// sends its requests and relays what it says. GUI thread only.
class CKtVoOBSControl : public QObject {
    Q_OBJECT

public:
    static CKtVoOBSControl* instance();
    ~CKtVoOBSControl() override;

    // Asked while the running link waits out a quit, the start follows once
    // that link has ended: its recorder was told to leave.
    void startRecorder();
    // Queues a quit first and ends the link a moment later, so it is written.
    // The end is for the link of the moment; a later start's link stays.
    void quitRecorder();
    // A quit was asked of the running link and its end is still to come.
    bool isLinkEnding() const;
    // A quit straight into the client block, for a recorder of an earlier run.
    void simpleSendQuitOBSEvent();
    // Whether our recorder program runs ("KtVoRecord.exe" or "KtVoRecord"),
    // see obsprocessfunctions.h.
    bool isProcessRunning(const QString& exeName) const;

    void sendMessage(const KtVoOBSMessage& message);
    void sendTextMessage(int type, const QString& text);
    void initRecorder(uint winId);
    void setPreviewWindow(int width, int height, uint winId);
    void startRecord(const QString& path);
    void startPush(const QString& pushUrl, const QString& recordPath);
    void setMicDevice(const QString& deviceId);
    void stopRecord();
    void pauseRecord();
    void resumeRecord();
    void openMic();

    CKtVoOBSManager* manager() const { return m_manager; }

signals:
    // Everything the recorder sends (on the GUI thread) and the link's own
    // reports: send failures, a client block that cannot be made, a failed start.
    void sigMessage(KtVoOBSMessage message);

private:
    CKtVoOBSControl();
    static void finishAtAppEnd();
    void endLink(quint64 link);

    CKtVoOBSManager* m_manager = nullptr;
    // The running link a quit waits to end, and whether a start came meanwhile.
    quint64 m_endingLink = 0;
    bool m_startAfterEnd = false;
};
