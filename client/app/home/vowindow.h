#pragma once

#include "records/devicerecords.h"
#include "vohomepage.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class CReplayWidget;
class HomeNoNetworkPanel;
class CDeviceDetectWidget;
class NetworkInfo;
class ProgressBoard;
class QHBoxLayout;
class QThread;

namespace KtVoCore {
class Request;
class Response;
}  // namespace KtVoCore

// Services of the home window that lie outside it, replaceable by tests: the
// page, event tracking, the observer registry of web-view rectangles, the
// system browser, the clock of the device-check decision and the DPI scale.
struct VoWindowServices {
    VoHomePageFactory createPage;
    std::function<void(const QString& eventId, const QMap<QString, QString>& params,
                       const QString& kindCode)>
        track;
    std::function<void(const QString& jsonText)> trackWebEvent;
    std::function<void(const QRect& globalRect)> windowRectChanged;
    std::function<void(const QUrl& url)> openBrowser;
    std::function<qint64()> nowSeconds;
    std::function<double()> dpiScale;

    // What the client uses.
    static VoWindowServices defaults();
};

// The client's home window: a frameless top-level window around the home
// page. It starts on the login page at the small size, loads the home page
// after a login, turns the page's messages into lesson entry and client
// actions, and hosts the replay window, the upload board and the no-network
// cover. Main thread.
class CVoWindow : public QWidget {
    Q_OBJECT

public:
    explicit CVoWindow(QWidget* parent = nullptr);
    ~CVoWindow() override;

    // Services of windows made after the call; unset members keep the defaults.
    static void setServices(const VoWindowServices& services);
    static void resetServices();

    void backToLoginPage();
    void reloadWebView();
    bool hasUploadRows() const;
    void fitToScreen();

    // Parses a page data text as a JSON object; empty for anything else.
    static QVariantMap parseJsonMap(const QString& data);
    // The name shown for a file of the wrong format: at most 24 characters.
    static QString shownFileName(const QString& name);

    // State read by the controller and the tests.
    bool isLoginPage() const { return m_loginPage; }
    bool isPageMaximized() const { return m_maximized; }
    bool isDraggable() const { return m_draggable; }
    int shadowMargin() const { return m_shadowMargin; }
    VoHomePage* page() const { return m_webView; }
    QWidget* mainWidget() const { return m_mainWidget; }
    CReplayWidget* replayWidget() const { return m_replayWidget; }
    ProgressBoard* uploadBoard() const { return m_uploadBoard; }
    QWidget* noNetworkPanel() const;
    QStringList callbackActions() const { return m_callbackActions; }

signals:
    void sigQuitApp();
    void sigEnterAulin();
    void sigOpenAboutDialog();

public slots:
    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                              const QString& data, const QString& callbackId,
                                              const int& withoutCallback);
    void onDragAreaMouseDown();
    void onQuitApp();
    void onConfirmQuitClassroom();
    void onCloseReplayWidget();
    void onReportAbnormalLesson(QString lesson, QString uuid);
    void onReportIfUploadSuccess(QString isOk, QString uuid);
    void onReportIsUploading(QString str, bool isUploading, QString uuid);
    void onLoadEnd(bool ok);
    void onRecordNormalLesson(QString lesson, QString type, QString lessonName);
    void onIfUploadSuccess(QString lesson, QString type, bool isSuccess);
    void onReportCancelUpload(QString lesson, QString type);
    void onWebviewConfirm();
    void onWebviewCancel();
    void onNetworkStatusChanged(bool online);
    void onRefreshNetwork();
    void onNoNetworkWidgetPosChanged(QPoint pos);
    void onAddUploadItem(QString lessonId, QString type, QString lessonName);
    void onCheckSkinPermission(const KtVoCore::Request& request,
                               const KtVoCore::Response& response);
    void onGetOSSUserCustomConfigFinished();

public:
    // The custom configuration reply: entries (when ok), then the local group.
    void applyCustomConfig(bool ok, const QByteArray& body);
    void applyConfigEntry(const QJsonObject& entry);
    void writeClassRecordConfig();
    void checkDeviceBeforeEnter();
    void openDeviceCheck();

    void setWindowSize(int width, int height, int margin);
    void centerOnScreen();
    void toggleMaximize();
    void showNormalSize();
    void navigateToHomePage();
    void openReplay(const QString& message);
    void showNoNetworkPanel();

    void showUploadBoard();
    void placeUploadBoard();
    void raiseUploadBoard();
    void downloadFile(const QString& message);
    void pingUrl(const QString& url, const QString& callbackId);
    void stopPing();
    void onPingResult(double delay, const QString& callbackId);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void createWebView(const QString& url);
    QString pageUrl(const QString& base, bool withUuid) const;
    int scaled(int logical) const;
    void sendLoginInfo();
    void handleLogin(const QString& data);
    void handleEnterAulin(const QString& data);
    void handleOpenPlayer(const QString& data);
    void handleConfirm(const QString& data);
    void handleOpenUrl(const QString& data);
    void handleUploadLessonId(const QString& data);
    void formatDetect(const QString& data);
    void replyConfirm(const QString& uuid, bool ok);
    void addUploadRow(const QString& lessonId, const QString& type, const QString& lessonName,
                      const char* logText);
    void sendOnCallbackChannel(const QString& action, const QString& data,
                               const QString& callbackId);
    void sendToJs(const QString& action, const QString& data);
    void track(const QString& eventId, const QMap<QString, QString>& params = {});
    void notifyWindowRect();

    bool m_loginPage = true;
    bool m_maximized = false;
    bool m_ownShadow = true;
    bool m_draggable = true;
    int m_dwmComposition = 0;
    int m_shadowMargin = 2;
    QWidget* m_mainWidget = nullptr;
    QHBoxLayout* m_mainLayout = nullptr;
    CReplayWidget* m_replayWidget = nullptr;
    VoHomePage* m_webView = nullptr;
    QStringList m_callbackActions;
    ProgressBoard* m_uploadBoard = nullptr;
    HomeNoNetworkPanel* m_noNetworkPanel = nullptr;
    QThread* m_pingThread = nullptr;
    QPointer<NetworkInfo> m_pingWorker;
    quint64 m_pingNumber = 0;
    // The device check before a lesson, while it is open.
    QPointer<CDeviceDetectWidget> m_deviceCheck;
    VoWindowServices m_services;
};
