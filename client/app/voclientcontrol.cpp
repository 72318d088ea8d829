#include "voclientcontrol.h"

#include "aliossuploadmanager.h"
#include "api/ktnetworkrequest.h"
#include "cktagoracontrol.h"
#include "classroomwindows.h"
#include "cktvoobscontrol.h"
#include "clientupdate.h"
#include "cuploadermanager.h"
#include "devicecheckforms.h"
#include "faceunity.h"
#include "ktmessagebox.h"
#include "ktvowebview.h"
#include "log/ktlog.h"
#include "log/voclientcore.h"
#include "net/networkdetection.h"
#include "net/storageauthority.h"
#include "objectstoragesettings.h"
#include "obsprocessfunctions.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientglobal.h"
#include "vowindow.h"
#include "webviewrectobservermanager.h"
#include "windowsversion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSettings>
#include <QSysInfo>

namespace {

const QString kKindCode = QStringLiteral("0090");
// The product id the client's events carry.
const QString kTrackProductId = QStringLiteral("10000");

ControlServices& configuredServices() {
    static ControlServices services;
    return services;
}

template <typename F>
void keepGiven(F& member, const F& given) {
    if (given) member = given;
}

bool windows7() {
    if (QSysInfo::productType() != QLatin1String("windows") ||
        QSysInfo::productVersion() != QLatin1String("7"))
        return false;
    WindowsVersion version;
    getWindowsVersion(&version);
    return version.major == 6 && version.minor == 1;
}

}  // namespace

ControlServices ControlServices::defaults() {
    ControlServices s;
    s.initLog = [] { CKtLog::instance()->initLog(); };
    s.initTracking = [] { CTrackReporter::instance()->init(kTrackProductId, QString()); };
    s.track = [](const QString& id, const QMap<QString, QString>& params, const QString& kind) {
        CTrackReporter::instance()->trackWithParams(id, params, kind);
    };
    s.stopTracking = [] { CTrackReporter::instance()->stop(); };
    s.initWebView = [] {
        CKtVoCore::instance()->setUseCefSelfRendering(KtVoWebView::getRendererEngine() !=
                                                      KtVoWebView::WebViewRendererEngine::CEF);
        KtVoWebView::initializeWebView(KtVoWebView::WebViewRendererMode::CLIENT_DEFAULT);
        KtVoWebView::setWebViewIconFont(VoClientGlobal::iconFont(14));
        // The pages and the picture viewer's download show the uploaded
        // pictures (chat screenshots) from object storage, under the CA the
        // uploads already trust.
        const ObjectStorageSettings storage = ObjectStorageSettings::load();
        if (!storage.caFile.isEmpty()) {
            KtVoWebView::setObjectStorageAuthority(storage.objectHosts(), storage.caFile);
            KtVoCore::setStorageAuthority(storage.objectHosts(), storage.caFile);
        }
    };
    s.uninitializeWebView = [] { return KtVoWebView::uninitializeWebView(); };
    s.startNetworkDetection = [] { CNetworkDetection::instance(); };
    s.stopNetworkDetection = [] { CNetworkDetection::instance()->stopDetection(); };
    s.connectTablets = [] { CTabletManager::instance()->connectTablets(); };
    s.closeTablets = [] { CTabletManager::instance()->closeTablets(); };
    // Only a program of ours in the program folder counts (another install's does not).
    s.isProgramRunning = [](const QString& name) { return isExeRunning(name); };
    s.quitRecorder = [] { CKtVoOBSControl::instance()->simpleSendQuitOBSEvent(); };
    s.quitMediaBridge = [] { CKtAgoraControl::instance()->quit(); };
    s.releaseImageUploads = [] { CAliOSSUploadManager::instance()->release(); };
    s.quitCrashService = [] { VoClientCore::quitCrashService(); };
    s.releaseBeauty = [] { FaceUnity::Release(); };
    s.startLogsReport = [] { VoClientCore::startLogsReport(); };
    s.continueUploads = [] { CUploaderManager::instance()->onUploadBoardContinueUpload(); };
    s.isWindows7 = &windows7;
    return s;
}

void CVoClientControl::setServices(const ControlServices& services) {
    configuredServices() = services;
}

void CVoClientControl::resetServices() {
    configuredServices() = ControlServices();
}

CVoClientControl::CVoClientControl(bool enterDirectly) : m_enterDirectly(enterDirectly) {
    m_services = ControlServices::defaults();
    const ControlServices& given = configuredServices();
    keepGiven(m_services.initLog, given.initLog);
    keepGiven(m_services.initTracking, given.initTracking);
    keepGiven(m_services.track, given.track);
    keepGiven(m_services.stopTracking, given.stopTracking);
    keepGiven(m_services.initWebView, given.initWebView);
    keepGiven(m_services.uninitializeWebView, given.uninitializeWebView);
    keepGiven(m_services.startNetworkDetection, given.startNetworkDetection);
    keepGiven(m_services.stopNetworkDetection, given.stopNetworkDetection);
    keepGiven(m_services.connectTablets, given.connectTablets);
    keepGiven(m_services.closeTablets, given.closeTablets);
    keepGiven(m_services.isProgramRunning, given.isProgramRunning);
    keepGiven(m_services.quitRecorder, given.quitRecorder);
    keepGiven(m_services.quitMediaBridge, given.quitMediaBridge);
    keepGiven(m_services.releaseImageUploads, given.releaseImageUploads);
    keepGiven(m_services.quitCrashService, given.quitCrashService);
    keepGiven(m_services.releaseBeauty, given.releaseBeauty);
    keepGiven(m_services.startLogsReport, given.startLogsReport);
    keepGiven(m_services.continueUploads, given.continueUploads);
    keepGiven(m_services.isWindows7, given.isWindows7);

    CKtVoCore* core = CKtVoCore::instance();
    VoClientGlobal::loadIconFont();
    m_services.initLog();
    m_services.initTracking();
    m_services.initWebView();
    m_services.startNetworkDetection();
    if (core->isTeacherClient()) m_services.connectTablets();
    qInfo().noquote() << "client version:" + core->m_appConfig.version + QLatin1Char(' ') +
                             QStringLiteral("win") + QSysInfo::productVersion() +
                             QStringLiteral(" Qt:") + QStringLiteral("5.15.2");

    auto* request = new CKtNetworkRequest(this);
    connect(request, &CKtNetworkRequest::sigWin7Remind, this, &CVoClientControl::onWin7Remind);
    request->getAppConfig();

    VoClientGlobal::clearDir(VoClientGlobal::grabWindowDir());
    if (core->isTeacherClient() &&
        m_services.isProgramRunning(QString::fromLatin1(kRecorderProgramName)))
        m_services.quitRecorder();

    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty())
        connect(screens.first(), &QScreen::availableGeometryChanged, this,
                &CVoClientControl::onAvailableGeometryChanged);
    if (QDesktopWidget* desktop = QApplication::desktop())
        connect(desktop, &QDesktopWidget::resized, this, [this] { onDesktopResize(); });

    reportUncleanExit();

    if (m_enterDirectly || core->m_loginInfo.useConfigLoginForTest) {
        qInfo() << "entering the classroom directly, crash re-entry:" << m_enterDirectly;
        onEnterAulin();
        QTimer::singleShot(1000, this, [this] {
            if (!m_classroomWindow) return;
            qInfo() << "classroom window activated again";
            m_classroomWindow->activateWindow();
        });
    } else {
        createHomeWindow();
        m_homeWindow->show();
        qInfo() << "home window shown";
    }

    m_quitTimer.setSingleShot(false);
    connect(&m_quitTimer, &QTimer::timeout, this, &CVoClientControl::onQuitTimeout);

    if (!m_enterDirectly) startUpdateCheck(true);

    m_services.track(
        QStringLiteral("open_app"),
        {{QStringLiteral("client_type"), QStringLiteral("win") + core->getClientLoginShortType()},
         {QStringLiteral("opengl_ver"), VoClientGlobal::openGLVersion()}},
        kKindCode);
}

CVoClientControl::~CVoClientControl() {
    delete m_clientUpdate;
    m_clientUpdate = nullptr;
    m_services.stopTracking();
    m_services.closeTablets();
    // Windows left by a controller that never quit (tests).
    delete m_homeWindow;
    delete m_classroomWindow.data();
}

void CVoClientControl::reportUncleanExit() {
    QSettings settings(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    const bool wasDump = settings.value(QStringLiteral("dump_record/is_dump"), false).toBool();
    const bool wasException =
        settings.value(QStringLiteral("dump_record/is_exception"), false).toBool();
    settings.setValue(QStringLiteral("dump_record/is_dump"), false);
    settings.setValue(QStringLiteral("dump_record/is_exception"), true);
    settings.sync();
    if (!wasDump && !wasException) return;
    const QString type = wasDump && wasException ? QStringLiteral("dump_exception")
                         : wasException          ? QStringLiteral("exception")
                                                 : QStringLiteral("dump");
    qInfo() << "previous run ended uncleanly:" << type;
    m_services.track(QStringLiteral("app_exception"),
                     {{QStringLiteral("type"), type + QStringLiteral("_win")}}, kKindCode);
}

void CVoClientControl::createHomeWindow() {
    if (m_homeWindow) return;
    m_enterDirectly = false;
    m_homeWindow = new CVoWindow(nullptr);
    connect(m_homeWindow, &CVoWindow::sigQuitApp, this, &CVoClientControl::onQuitApp,
            Qt::QueuedConnection);
    connect(m_homeWindow, &CVoWindow::sigEnterAulin, this, &CVoClientControl::onEnterAulin);
    connect(m_homeWindow, &CVoWindow::sigOpenAboutDialog, this,
            &CVoClientControl::onOpenAboutDialog);
    // Recordings reported while there was no home window.
    const QVector<UploadRow> rows = m_pendingUploads;
    m_pendingUploads.clear();
    for (const UploadRow& row : rows)
        m_homeWindow->onAddUploadItem(row.lessonId, row.type, row.lessonName);
}

void CVoClientControl::recomputeLayout() {
    int width = 0;
    int availableHeight = 0;
    int fullHeight = 0;
    VoClientGlobal::getScreenSize(width, availableHeight, fullHeight);
    CKtVoCore::instance()->initUIMess(VoClientGlobal::screenAvailableRect(), fullHeight,
                                      VoClientGlobal::dpiScale());
}

void CVoClientControl::createClassroomWindow() {
    if (m_classroomWindow) return;
    CKtVoCore* core = CKtVoCore::instance();
    recomputeLayout();
    core->initAppTheme();
    if (core->isRECRoom()) {
        CAulinStudyRoomWindow* window = ClassroomWindows::newStudyRoomWindow();
        connect(window, &CAulinStudyRoomWindow::sigUploadREC, this, &CVoClientControl::onUploadREC,
                Qt::QueuedConnection);
        m_classroomWindow = window;
    } else {
        CAulinMainWindow* window = ClassroomWindows::newMainWindow();
        connect(window, &CAulinMainWindow::sigReLogin, this, &CVoClientControl::onReLogin,
                Qt::QueuedConnection);
        m_classroomWindow = window;
    }
    connect(m_classroomWindow, &CAulinBaseWindow::sigQuitClassroom, this,
            &CVoClientControl::onQuitClassroom, Qt::QueuedConnection);
    if (core->isAiLesson() && core->m_appConfig.serverConfig.getOpenAiPlayerWin())
        VoClientGlobal::initFFmpegLog();
}

void CVoClientControl::onUploadREC(const QString& lessonId, const QString& type,
                                   const QString& lessonName) {
    if (m_homeWindow) {
        m_homeWindow->onAddUploadItem(lessonId, type, lessonName);
        return;
    }
    qInfo() << "recorded lesson kept until the home window exists:" << lessonId << type;
    m_pendingUploads.append({lessonId, type, lessonName});
}

void CVoClientControl::onEnterAulin() {
    if (m_homeWindow) m_homeWindow->hide();
    createClassroomWindow();
    qInfo() << "classroom window opened:" << m_classroomWindow->metaObject()->className();
    m_classroomWindow->show();
    m_classroomWindow->showNormal();
    m_classroomWindow->activateWindow();
}

void CVoClientControl::dropClassroomWindow() {
    if (!m_classroomWindow) return;
    QCoreApplication::removePostedEvents(m_classroomWindow);
    m_classroomWindow->deleteLater();
    m_classroomWindow = nullptr;
}

void CVoClientControl::onQuitClassroom(bool bQuitApp, bool bLessonEnd, bool bLogout) {
    qInfo() << "quit classroom, quit app:" << bQuitApp << "lesson end:" << bLessonEnd
            << "logout:" << bLogout;
    CKtVoCore* core = CKtVoCore::instance();
    QFile::remove(VoClientGlobal::dumpInfoFilePath());
    if (bQuitApp) {
        onQuitApp();
    } else if (m_classroomWindow) {
        const bool studyRoomEnded =
            bLessonEnd && qobject_cast<CAulinStudyRoomWindow*>(m_classroomWindow.data());
        core->m_loginInfo.useConfigLoginForTest = false;
        dropClassroomWindow();
        createHomeWindow();
        m_homeWindow->show();
        if (bLessonEnd) m_homeWindow->reloadWebView();
        if (bLogout) m_homeWindow->backToLoginPage();
        if (m_homeWindow->hasUploadRows()) {
            m_services.continueUploads();
            if (studyRoomEnded) {
                auto* box = new CKtMessageBox(m_homeWindow, true, 0);
                box->showRightButtonOnly();
                box->setRightButtonText(QStringLiteral("我知道了"));
                box->setContent(
                    QStringLiteral("我们已为您录制本堂课视频，正在上传中...请勿退出客户端"));
                box->showMsgBox();
            }
        }
    }
    if (core->m_courseInfo.isGrindingScenario)
        core->m_loginInfo.selfUser.role = QStringLiteral("TUTOR");
}

void CVoClientControl::onReLogin() {
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = false;
    dropClassroomWindow();
    if (m_homeWindow)
        m_homeWindow->backToLoginPage();
    else
        createHomeWindow();
    m_homeWindow->show();
}

void CVoClientControl::onQuitApp() {
    if (m_quitTimer.isActive()) return;  // already quitting
    qInfo() << "Normal Quit!";
    CKtVoCore* core = CKtVoCore::instance();
    m_services.stopNetworkDetection();
    core->setEyeProtectionMode(false);
    m_services.quitMediaBridge();
    m_services.releaseImageUploads();
    if (m_classroomWindow) QCoreApplication::removePostedEvents(m_classroomWindow);
    delete m_aboutDialog;  // a child of the home window
    m_aboutDialog = nullptr;
    delete m_homeWindow;
    m_homeWindow = nullptr;
    if (m_classroomWindow) {
        m_classroomWindow->deleteLater();
        m_classroomWindow = nullptr;
    }
    m_services.quitCrashService();
    m_services.releaseBeauty();
    m_quitPolls = 0;
    m_quitTimer.start(500);
    const ServerAppConfig& server = core->m_appConfig.serverConfig;
    const bool uploadLogs =
        core->isTeacherClient() ? server.getUploadTeacherLogs() : server.getUploadStudentLogs();
    if (uploadLogs) m_services.startLogsReport();
    QSettings settings(core->getLocalSettingsFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("dump_record/is_exception"), false);
    settings.sync();
}

void CVoClientControl::onQuitTimeout() {
    ++m_quitPolls;
    if (!m_services.uninitializeWebView()) {
        if (m_quitPolls < kMaxQuitPolls) return;
        qWarning() << "web views still closing after" << m_quitPolls << "polls, quitting anyway";
    }
    m_quitTimer.stop();
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance()) request->quit();
    qInfo() << "quit";
    QCoreApplication::quit();
}

void CVoClientControl::onAvailableGeometryChanged(const QRect&) {
    recomputeLayout();
    if (m_classroomWindow) m_classroomWindow->initHook();
    if (m_homeWindow && m_homeWindow->isVisible()) {
        const QPoint before = m_homeWindow->pos();
        m_homeWindow->fitToScreen();
        if (m_resolutionTip)
            m_resolutionTip->move(m_resolutionTip->pos() + m_homeWindow->pos() - before);
    }
}

void CVoClientControl::onDesktopResize() {
    QWidget* target = m_classroomWindow.data();
    if (!target && m_homeWindow && m_homeWindow->isVisible()) target = m_homeWindow;
    if (!target) return;
    if (!m_resolutionTip) {
        m_resolutionTip = new CKtMessageBox(target, true, 0);
        m_resolutionTip->setLeftButtonText(QStringLiteral("继续上课"));
        m_resolutionTip->setRightButtonText(QStringLiteral("退出"));
        m_resolutionTip->setContent(
            QStringLiteral("当前设备分辨率发生变化，为了更好的上课体验，建议注销后重新登录客户端"));
        if (m_classroomWindow)
            connect(m_resolutionTip, &KtBaseMsgBox::sigBtRightClicked, m_classroomWindow.data(),
                    &CAulinBaseWindow::onConfirmQuitClassroom);
        else
            connect(m_resolutionTip, &KtBaseMsgBox::sigBtRightClicked, m_homeWindow,
                    &CVoWindow::onConfirmQuitClassroom);
    }
    target->showNormal();
    target->activateWindow();
    m_resolutionTip->showMsgBox();
}

void CVoClientControl::startUpdateCheck(bool withGreyRelease) {
    if (!m_clientUpdate) {
        m_clientUpdate = new CClientUpdate(nullptr);
        connect(
            m_clientUpdate, &CClientUpdate::sigCheckUpdateResult, this,
            [this](bool bUpdate, bool bEnterClass) { onCheckUpdateResult(bUpdate, bEnterClass); });
        connect(m_clientUpdate, &CClientUpdate::sigUpdateFinished, this,
                &CVoClientControl::onUpdateFinished, Qt::QueuedConnection);
    }
    m_clientUpdate->checkUpdate(withGreyRelease);
}

void CVoClientControl::onCheckUpdateResult(bool bUpdate, bool bEnterClass, bool bMustShow) {
    qInfo() << "update check result, update:" << bUpdate << "enter class:" << bEnterClass;
    if (m_classroomWindow) return;
    if (m_aboutDialog) {
        m_aboutDialog->setUpdateState(bUpdate);
        return;
    }
    if (bUpdate) {
        if (m_homeWindow) {
            if (bEnterClass)
                m_homeWindow->show();
            else
                m_homeWindow->hide();
        }
        if (m_clientUpdate) m_clientUpdate->promptUpdate(bMustShow, true);
        return;
    }
    if (m_clientUpdate) {
        m_clientUpdate->deleteLater();
        m_clientUpdate = nullptr;
    }
}

void CVoClientControl::onUpdateFinished(bool bQuit) {
    if (m_clientUpdate) {
        m_clientUpdate->deleteLater();
        m_clientUpdate = nullptr;
    }
    if (bQuit)
        onQuitApp();
    else if (!m_classroomWindow && m_homeWindow)
        m_homeWindow->show();
}

void CVoClientControl::onOpenAboutDialog() {
    if (!m_homeWindow) return;
    if (!m_aboutDialog) {
        m_aboutDialog = new FormAbout(m_homeWindow);
        connect(m_aboutDialog, &FormAbout::sigCloseAboutDialog, this,
                &CVoClientControl::onCloseAboutDialog);
        connect(m_aboutDialog, &FormAbout::sigStartUpdateFromAboutDialog, this,
                &CVoClientControl::onStartUpdateFromAboutDialog);
    }
    m_aboutDialog->show();
    startUpdateCheck(false);
}

void CVoClientControl::onCloseAboutDialog() {
    delete m_aboutDialog;
    m_aboutDialog = nullptr;
    delete m_clientUpdate;
    m_clientUpdate = nullptr;
}

void CVoClientControl::onStartUpdateFromAboutDialog() {
    delete m_aboutDialog;
    m_aboutDialog = nullptr;
    if (m_clientUpdate) onCheckUpdateResult(true, false, true);
}

void CVoClientControl::onWin7Remind(const QByteArray& win7RemindType) {
    if (win7RemindType.isEmpty() || !m_homeWindow || !CKtVoCore::instance()->isTeacherClient())
        return;
    if (!m_services.isWindows7()) return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(win7RemindType, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return;
    const QJsonObject object = doc.object();
    const QString content = object.value(QStringLiteral("content")).toString();
    if (!object.contains(QStringLiteral("type")) || content.isEmpty()) return;
    const int type = object.value(QStringLiteral("type")).toVariant().toInt();
    if (type != 1 && type != 2) return;
    auto* box = new CKtMessageBox(m_homeWindow, true, 0);
    box->hideCloseButton();
    box->showRightButtonOnly();
    box->setContent(content);
    if (type == 1) {
        box->setRightButtonText(QStringLiteral("知道了"));
    } else {
        box->setRightButtonText(QStringLiteral("退出"));
        connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CVoClientControl::onQuitApp,
                Qt::QueuedConnection);
    }
    box->showMsgBox();
}
