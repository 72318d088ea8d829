#pragma once

#include "classroomwindows.h"
#include "ktmessagebox.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>

class CClientUpdate;
class CVoWindow;
class FormAbout;

// What the controller starts, stops and asks outside itself, replaceable by
// tests (unset members keep the client's own).
struct ControlServices {
    std::function<void()> initLog;
    std::function<void()> initTracking;
    std::function<void(const QString& eventId, const QMap<QString, QString>& params,
                       const QString& kindCode)>
        track;
    std::function<void()> stopTracking;
    std::function<void()> initWebView;
    std::function<bool()> uninitializeWebView;
    std::function<void()> startNetworkDetection;
    std::function<void()> stopNetworkDetection;
    std::function<void()> connectTablets;
    std::function<void()> closeTablets;
    std::function<bool(const QString& programName)> isProgramRunning;
    std::function<void()> quitRecorder;
    std::function<void()> quitMediaBridge;
    std::function<void()> releaseImageUploads;
    std::function<void()> quitCrashService;
    std::function<void()> releaseBeauty;
    std::function<void()> startLogsReport;
    std::function<void()> continueUploads;
    // Whether the system is Windows 7 (6.1): the reminder is for it alone.
    std::function<bool()> isWindows7;

    static ControlServices defaults();
};

// The application controller: brings the client's services up in order, owns
// the home window, the classroom window and the update check, enters and
// leaves lessons and runs the quit sequence. Main thread only.
class CVoClientControl : public QObject {
    Q_OBJECT

public:
    explicit CVoClientControl(bool enterDirectly);
    ~CVoClientControl() override;

    static void setServices(const ControlServices& services);
    static void resetServices();
    // 500 ms polls of the web view library's shut-down before the quit goes
    // on without it.
    static constexpr int kMaxQuitPolls = 20;

    // State read by tests.
    CVoWindow* homeWindow() const { return m_homeWindow; }
    CAulinBaseWindow* classroomWindow() const { return m_classroomWindow; }
    CClientUpdate* clientUpdate() const { return m_clientUpdate; }
    FormAbout* aboutDialog() const { return m_aboutDialog; }
    CKtMessageBox* resolutionTip() const { return m_resolutionTip; }
    bool isQuitting() const { return m_quitTimer.isActive(); }
    int pendingUploadRows() const { return m_pendingUploads.size(); }

protected slots:
    void onQuitApp();
    void onQuitTimeout();
    void onQuitClassroom(bool bQuitApp, bool bLessonEnd, bool bLogout);
    void onEnterAulin();
    void onReLogin();
    void onAvailableGeometryChanged(const QRect& geometry);
    void onDesktopResize();
    void onCheckUpdateResult(bool bUpdate, bool bEnterClass, bool bMustShow = false);
    void onUpdateFinished(bool bQuit);
    void onOpenAboutDialog();
    void onCloseAboutDialog();
    void onStartUpdateFromAboutDialog();
    void onWin7Remind(const QByteArray& win7RemindType);
    void onUploadREC(const QString& lessonId, const QString& type, const QString& lessonName);

private:
    struct UploadRow {
        QString lessonId;
        QString type;
        QString lessonName;
    };

    void createHomeWindow();
    void createClassroomWindow();
    void startUpdateCheck(bool withGreyRelease);
    void reportUncleanExit();
    void recomputeLayout();
    void dropClassroomWindow();

    bool m_enterDirectly = false;
    CVoWindow* m_homeWindow = nullptr;
    QTimer m_quitTimer;
    QPointer<CAulinBaseWindow> m_classroomWindow;
    CClientUpdate* m_clientUpdate = nullptr;
    FormAbout* m_aboutDialog = nullptr;
    QPointer<CKtMessageBox> m_resolutionTip;
    // Recordings a study room reported while no home window existed.
    QVector<UploadRow> m_pendingUploads;
    int m_quitPolls = 0;
    ControlServices m_services;
};
