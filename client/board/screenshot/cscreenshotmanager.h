#pragma once

#include <QObject>
#include <QString>

// Stand-in of the screenshot tool's manager until the board and screenshot
// area replaces it: the signals the classroom and the chat page connect and
// members that log.
class CScreenShotManager : public QObject {
    Q_OBJECT

public:
    static CScreenShotManager* instance();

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

public slots:
    void onwindowMinToImageToolHide();
    void onWindowMaxToImageToolShow();
    void onImageToolHide();
    void onPicChatSwitchAck(const QString& strJson, const QString& msgId);

signals:
    void sigScreenshotMin();
    void sigScreenshotMax();
    // A chat screenshot was saved and its upload starts.
    void sigStartScreenshot(QString filePath, int width, int height);
    // The picture is uploaded: the chat message's argument array and the id.
    void sigScreenshotFinished(QString message, QString id);

private:
    CScreenShotManager() = default;
};
