#pragma once

#include "ossuploadinfo.h"
#include "records/coursewarerecords.h"
#include "net/request.h"
#include "net/response.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class CKTScreenShot;
class ImageTool;
class QTimer;
class QWidget;

// The chat picture flow: the capture overlay, the saved PNG, its upload and,
// for a student, the image check before the chat message; the picture
// viewer; the teacher's switch that forbids student pictures. Main thread.
class CScreenShotManager : public QObject {
    Q_OBJECT

public:
    static CScreenShotManager* instance();
    // The classroom window as a widget; null without one. Toasts go over it.
    static QWidget* classroomWindow();

    // The sender role and the flag of the next chat screenshot.
    void setScreenshotParams(const QString& role, bool showAulin);
    // Mode 1 or 2 shows the capture overlay.
    void startScreenShot(int mode);
    // The picture viewer over the main window.
    void showImageTool(const QString& url);
    // Sends the chat screenshot with that id and address again.
    void resendImage(const QString& id, const QString& imageUrl);
    // Keeps the teacher's picture-chat switch of a page call until its
    // acknowledgement.
    void recordPicChatSwitch(const QString& data, const QString& msgUuid);

    QString screenshotDir() const { return m_screenshotDir; }
    void setScreenshotDir(const QString& dir);

    CKTScreenShot* overlay() const { return m_overlay; }
    // What makes the capture overlay (the desktop grab by default); tests
    // hand in an overlay over a picture of their own. Empty restores the default.
    using OverlayFactory = std::function<CKTScreenShot*()>;
    static void setOverlayFactory(OverlayFactory factory);
    ImageTool* imageTool() const;
    QString target() const { return m_target; }
    bool showAulin() const { return m_showAulin; }
    bool picturesAllowed() const { return m_picturesAllowed; }
    int pendingVerifyCount() const { return m_pendingVerify.size(); }
    int pendingSwitchCount() const { return m_pendingSwitches.size(); }
    bool hasPendingSwitch(const QString& msgUuid) const { return m_pendingSwitches.contains(msgUuid); }
    // The restore's 30 ms timer (tests call its slot).
    QTimer* restoreTimer() const { return m_restoreTimer; }
    // The chat picture message's text: [message, target] as compact JSON.
    static QString chatPictureText(const QString& imageUrl, int width, int height,
                                   const QString& target);

public slots:
    void onDealScreenShot(int code);
    void onOSSImageUploadFinished(OSSUploadInfo info);
    void onVerifyImageCompliance(const KtVoCore::Request& request,
                                 const KtVoCore::Response& response);
    void onPicChatSwitch(bool on);
    void onScreenshotClose();
    void onDeleteImageTool();
    void onImageToolHide();
    void onwindowMinToImageToolHide();
    void onWindowMaxToImageToolShow();
    void onPicChatSwitchAck(const QString& strJson, const QString& msgId);
    // The restore's timed half.
    void onRestoreImageTool();

signals:
    void sigScreenshotMin();
    void sigScreenshotMax();
    // A chat screenshot was saved and its upload starts.
    void sigStartScreenshot(QString filePath, int width, int height);
    // The picture is uploaded: the chat message's argument array and the id.
    void sigScreenshotFinished(QString message, QString id);

private:
    CScreenShotManager();
    void sendChatPicture(const QString& imageUrl, const QString& id, int width, int height);
    QString rejectionJson(const ScreenshotImageInfo& record) const;

    bool m_uploadConnected = false;
    bool m_showAulin = true;
    QString m_target = QStringLiteral("ALL");
    QPointer<ImageTool> m_imageTool;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    CKTScreenShot* m_overlay = nullptr;
    QString m_screenshotDir;
    QMap<int, ScreenshotImageInfo> m_pendingVerify;
    QMap<QString, QPair<bool, qint64>> m_pendingSwitches;
    qint64 m_lastSwitchMs = 0;
    bool m_picturesAllowed = true;
    QTimer* m_restoreTimer = nullptr;
};
