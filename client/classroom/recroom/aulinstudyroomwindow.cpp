#include "aulinstudyroomwindow.h"

#include "api/ktnetworkrequest.h"
#include "canswermachinemanager.h"
#include "cblackboardmanager.h"
#include "ccameradisplaywidget.h"
#include "ccoursewarewidget.h"
#include "cktagoracontrol.h"
#include "cktvoobscontrol.h"
#include "cmediaplayermanager.h"
#include "cpalettewidget.h"
#include "cpuusagelabel.h"
#include "ctimermanager.h"
#include "cuploadermanager.h"
#include "ktmessagebox.h"
#include "log/logexcerpt.h"
#include "net/networkdetection.h"
#include "processfunctions.h"
#include "session/ktvocore.h"
#include "session/makefolder.h"
#include "shellutils.h"
#include "tracking/trackreporter.h"
#include "uifeatures.h"
#include "voclientglobal.h"
#include "voclientshell.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSettings>

namespace {

constexpr int kClockMs = 1000;
constexpr int kFileCheckMs = 120000;
constexpr int kDefaultAutoQuitMinutes = 720;
const char* const kKind = "0090";

}  // namespace

CAulinStudyRoomWindow::CAulinStudyRoomWindow(QWidget* parent) : CAulinBaseWindow(parent) {
    qRegisterMetaType<KtVoOBSMessage>("KtVoOBSMessage");
    qRegisterMetaType<RECType>("RECType");
    CKtVoCore* core = CKtVoCore::instance();
    connect(CKtVoOBSControl::instance(), &CKtVoOBSControl::sigMessage, this,
            &CAulinStudyRoomWindow::onReceivedOBSMessage);
    core->m_mainWindow = this;
    IClassroomWindow::setCurrent(this, this);
    setFocusPolicy(Qt::StrongFocus);
    initUI();
    onAppThemeColorChanged();

    m_clockTimer.setInterval(kClockMs);
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_clockTimer, &QTimer::timeout, this, &CAulinStudyRoomWindow::onClockTick);
    const unsigned minutes = core->m_appConfig.studyRoomAutoQuitTime > 0
                                 ? core->m_appConfig.studyRoomAutoQuitTime
                                 : kDefaultAutoQuitMinutes;
    m_autoQuitTimer.setSingleShot(true);
    m_autoQuitTimer.setTimerType(Qt::VeryCoarseTimer);
    // Minutes beyond what a timer holds are as good as never.
    m_autoQuitTimer.setInterval(static_cast<int>(qMin<qint64>(qint64(minutes) * 60000, INT_MAX)));
    connect(&m_autoQuitTimer, &QTimer::timeout, this, &CAulinStudyRoomWindow::onAutoQuit);
    m_fileCheckTimer.setSingleShot(true);
    m_fileCheckTimer.setTimerType(Qt::VeryCoarseTimer);
    m_fileCheckTimer.setInterval(kFileCheckMs);
    connect(&m_fileCheckTimer, &QTimer::timeout, this, &CAulinStudyRoomWindow::onFileCheck);

    connectSignals();
    if (!core->m_loginInfo.useConfigLoginForTest) enterRoom();
    CNetworkDetection::instance()->pauseDetection(true);
}

CAulinStudyRoomWindow::~CAulinStudyRoomWindow() {
    if (m_modeDialog) m_modeDialog->closeModel(false);
    if (m_alertBox) m_alertBox->deleteLater();
    if (CKtVoCore::instance()->m_mainWindow == this) CKtVoCore::instance()->m_mainWindow = nullptr;
    IClassroomWindow::clearCurrent(this);
    // A container made a window of its own is not a child any more.
    if (m_coursewareContainer && !m_coursewareContainer->parent()) delete m_coursewareContainer;
    if (m_operatorBar) delete m_operatorBar;
}

void CAulinStudyRoomWindow::initUI() {
    CAulinBaseWindow::initUI();
    CKtVoCore* core = CKtVoCore::instance();
    const UIMessage& ui = core->m_uiMessage;
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("recRoomCentral"));
    setCentralWidget(central);

    // Title area.
    auto* title = new QHBoxLayout(m_stretchWidget);
    title->setContentsMargins(0, 0, 0, 0);
    title->setAlignment(Qt::AlignVCenter);
    title->addStretch(1);
    m_titleLabel = new QLabel(core->m_courseInfo.lessonName, m_stretchWidget);
    title->addWidget(m_titleLabel);
    title->addSpacing(10);
    m_timeCapsule = new QWidget(m_stretchWidget);
    m_timeCapsule->setAttribute(Qt::WA_StyledBackground);
    m_timeCapsule->setFixedSize(87, 18);
    auto* dot = new QLabel(m_timeCapsule);
    dot->setGeometry(6, 7, 4, 4);
    dot->setStyleSheet(QStringLiteral("QLabel{background:transparent;border-style:solid;"
                                      "border-radius:2px;background-color:#00FF00;}"));
    m_timeLabel = new QLabel(QStringLiteral("00:00:00"), m_timeCapsule);
    m_timeLabel->setGeometry(15, 1, 70, 16);
    VoClientGlobal::setWidgetOpacity(m_timeLabel, 0.7f);
    m_timeCapsule->hide();
    title->addWidget(m_timeCapsule);
    title->addStretch(1);
    m_cpuLabel = new CPUUsageLabel(m_stretchWidget);
    title->addWidget(m_cpuLabel, 0, Qt::AlignRight);
    m_btDevice = new QPushButton(m_stretchWidget);
    m_btDevice->setFixedSize(24, 24);
    m_btDevice->setFocusPolicy(Qt::NoFocus);
    m_btDevice->setCursor(Qt::PointingHandCursor);
    m_btDevice->setFont(VoClientGlobal::iconFont(18));
    m_btDevice->setText(QString(QChar(0xE70B)));
    title->addWidget(m_btDevice);

    m_cameraTile = new CCameraDisplayWidget(0, 0, core->m_loginInfo.selfUser, nullptr, central);
    m_cameraTile->move(ui.boardRight, ui.contentTop3);
    m_cameraTile->show();

    m_coursewareContainer = new QWidget(central);
    m_coursewareContainer->setObjectName(QStringLiteral("recCoursewareContainer"));
    m_coursewareContainer->setGeometry(ui.boardLeft, ui.boardTop, ui.boardWidth, ui.boardHeight);
    auto* holder = new QHBoxLayout(m_coursewareContainer);
    holder->setContentsMargins(0, 0, 0, 0);
    m_coursewareWidget =
        new CCoursewareWidget(ui.boardWidth, ui.boardHeight, false, m_coursewareContainer);
    holder->addWidget(m_coursewareWidget);
    m_toolParent = m_coursewareContainer;

    m_modeDialog = new CRECModelWidget(914, 514, this);
    const QRect area(m_coursewareContainer->mapToGlobal(QPoint(0, 0)), m_coursewareContainer->size());
    m_modeDialog->move(area.center() - QPoint(m_modeDialog->width() / 2, m_modeDialog->height() / 2));
    m_modeDialog->hide();

    m_paletteWidget = new CPaletteWidget(false, central);
    m_paletteWidget->setGeometry(0, height() - ui.toolBarHeight, ui.boardRight, ui.toolBarHeight);
    m_paletteWidget->hide();

    const int top = ui.contentTop3 + m_cameraTile->height() + ui.margin;
    m_operatorBar = new CRECOperatorWidget(central);
    m_operatorBar->setFixedSize(ui.rightPanelWidth, height() - top);
    m_operatorBar->move(mapToGlobal(QPoint(ui.boardRight, top)));
    m_operatorBar->hide();

    m_previewCover = new QWidget(central);
    m_previewCover->setAttribute(Qt::WA_StyledBackground);
    m_previewCover->setStyleSheet(
        QStringLiteral("QWidget{background-color:#282828;border-radius:4px;}"));
    m_previewCover->setGeometry(ui.boardRight, top, ui.rightPanelWidth, height() - top);
    m_coverLabel = new QLabel(m_previewCover);
    m_coverLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    m_coverLabel->setScaledContents(true);
    m_coverLabel->setGeometry((m_previewCover->width() - 260) / 2,
                              (m_previewCover->height() - 220) / 2, 260, 220);
    m_coverMovie = new QMovie(core->getDataPath() + QStringLiteral("/apng/recfillbackground.apng"),
                              QByteArrayLiteral("apng"), this);
    m_coverLabel->setMovie(m_coverMovie);
    m_previewCover->hide();
    m_previewCover->installEventFilter(this);

    m_titleBar->raise();
}

void CAulinStudyRoomWindow::updateThemeStyle() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    const QString label =
        QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:500;color:%1;}")
            .arg(theme.textColorMedium);
    if (m_titleLabel) m_titleLabel->setStyleSheet(label);
    if (m_timeLabel) m_timeLabel->setStyleSheet(label);
    if (m_timeCapsule)
        m_timeCapsule->setStyleSheet(
            QStringLiteral("QWidget{border-radius:9px;background-color:%1;}").arg(theme.lineColor));
    if (m_btDevice)
        m_btDevice->setStyleSheet(
            QStringLiteral(
                "QPushButton{border-style:solid;border-width:0px;background:transparent;color:%1;}")
                .arg(theme.textColorMedium));
    if (m_coursewareWidget) m_coursewareWidget->updateTheme();
}

void CAulinStudyRoomWindow::connectSignals() {
    connect(m_btDevice, &QPushButton::clicked, this, &CAulinStudyRoomWindow::onBtDeviceClicked);
    connect(CKtAgoraControl::instance(), &CKtAgoraControl::sigAgoraImageRender, this,
            &CAulinStudyRoomWindow::onAgoraImageRender, Qt::QueuedConnection);
    connect(m_modeDialog, &CRECModelWidget::sigTypeChanged, this,
            &CAulinStudyRoomWindow::onModeChanged);
    connect(m_modeDialog, &KtBaseMsgBox::sigBtRightClicked, this,
            &CAulinStudyRoomWindow::onStartConfirmed);
    connect(m_operatorBar, &CRECOperatorWidget::sigPauseREC, this,
            &CAulinStudyRoomWindow::onPauseClicked);
    connect(m_operatorBar, &CRECOperatorWidget::sigStopREC, this,
            &CAulinStudyRoomWindow::onStopRECAlert);
    connect(m_operatorBar, &CRECOperatorWidget::sigRestartREC, this,
            &CAulinStudyRoomWindow::onRestartRECAlert);
    connect(Uifeatures::instance(), &Uifeatures::sigCloseDeviceDetectDlg, this, [this] {
        if (m_cameraTile && m_cameraTile->isLocalVideoOn())
            CKtAgoraControl::instance()->enableLocalVideo(true);
    });
    connect(Uifeatures::instance(), &Uifeatures::sigCurMicDeviceIdChanged, this,
            &CAulinStudyRoomWindow::onCurMicDeviceIdChanged);
    connect(this, &CAulinStudyRoomWindow::sigStopRECResponse, this,
            &CAulinStudyRoomWindow::onStopRecordResult, Qt::QueuedConnection);
    connectCourseware();
}

void CAulinStudyRoomWindow::track(const char* eventId) {
    CTrackReporter::instance()->track(QString::fromLatin1(eventId), QString::fromLatin1(kKind));
}

void CAulinStudyRoomWindow::trackWith(const char* eventId, const QString& key,
                                      const QString& value) {
    CTrackReporter::instance()->trackWithParams(QString::fromLatin1(eventId), {{key, value}},
                                                QString::fromLatin1(kKind));
}

void CAulinStudyRoomWindow::reportError(const QString& type) {
    trackWith("lz_error", QStringLiteral("type"), type);
}

void CAulinStudyRoomWindow::enterRoom() {
    CKtVoCore* core = CKtVoCore::instance();
    CKtAgoraControl* agora = CKtAgoraControl::instance();
    agora->startStudyRoomLocalVideo(core->m_loginInfo.selfUser.userId.toUInt());
    if (!core->isSelfStudent()) {
        const QString camera = agora->getCurCameraName();
        // The outside virtual camera holds the real one while it runs.
        if (!camera.isEmpty() && !camera.contains(QStringLiteral("yy"), Qt::CaseInsensitive) &&
            isProcessRunning(QStringLiteral("yyanchor")))
            killProcessByName(QStringLiteral("yyanchor"));
    }
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    core->m_courseInfo.realmStage = QStringLiteral("LESSON_NOT_START");
    if (m_coursewareWidget) {
        m_coursewareWidget->loadUrl(core->m_appConfig.urls.roomUrl + QStringLiteral("?t=") +
                                    VoClientGlobal::currentTimestamp());
        m_coursewareWidget->sendLessonStateToJs();
    }
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance()) request->queryCourseResourceInfo();
    if (m_modeDialog) {
        m_cameraTile->setLocalVideoEnabled(false);
        m_coursewareContainer->hide();
        m_modeDialog->show();
        logRECPlace(QStringLiteral("courseware card"), m_modeDialog->coursewareCard());
        logRECPlace(QStringLiteral("start button"), m_modeDialog->rightButton());
    }
}

void CAulinStudyRoomWindow::onModeChanged(RECType type) {
    const bool window = type == REC_TYPE_WINDOW;
    m_toolParent = window ? static_cast<QWidget*>(this) : m_coursewareContainer;
    // The tile names it turnOnMic: a checked microphone button is unchecked and handled.
    m_cameraTile->turnOnMic();
    m_cameraTile->setLocalVideoEnabled(window);
}

void CAulinStudyRoomWindow::onStartConfirmed() {
    QString mode = QStringLiteral("windows");
    if (m_toolParent == m_coursewareContainer) {
        mode = QStringLiteral("courseware");
        // The recorder captures a native window of its own.
        if (m_coursewareContainer->parent()) {
            const QPoint topLeft = m_coursewareContainer->mapToGlobal(QPoint(0, 0));
            const QRect inCentral = m_coursewareContainer->geometry();
            m_coursewareContainer->setParent(nullptr);
            m_coursewareContainer->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
            m_coursewareContainer->setAttribute(Qt::WA_NativeWindow);
            m_coursewareContainer->setAttribute(Qt::WA_DontCreateNativeAncestors);
            m_coursewareContainer->move(topLeft);
            if (!m_recordFrame) {
                m_recordFrame = new QWidget(centralWidget());
                m_recordFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
                m_recordFrame->setAttribute(Qt::WA_StyledBackground);
                m_recordFrame->setStyleSheet(
                    QStringLiteral("QWidget{background:transparent;border:2px solid #EF4C4F;}"));
            }
            m_recordFrame->setGeometry(inCentral.adjusted(-5, -5, 5, 5));
            m_recordFrame->show();
        }
    }
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
        request->setStudyRoomStatus(2, this, SLOT(onLessonStartCallBack(KtVoCore::Request, KtVoCore::Response)));
    else
        qWarning() << "CAulinStudyRoomWindow: no service API; the lesson is not opened";
    CKtVoOBSControl::instance()->startRecorder();
    trackWith("lz_start", QStringLiteral("type"), mode);
}

void CAulinStudyRoomWindow::logRequestFailure(const char* name, const KtVoCore::Request& request,
                                              const KtVoCore::Response& response) {
    // The address carries the access token.
    qWarning().noquote() << QString::fromLatin1(name) << KtVoCore::logExcerpt(request.url())
                         << "error : " << KtVoCore::logExcerpt(response.message());
}

void CAulinStudyRoomWindow::onLessonStartCallBack(const KtVoCore::Request& request,
                                                  const KtVoCore::Response& response) {
    if (!response.isSuccess()) {
        logRequestFailure("CAulinStudyRoomWindow::onLessonStartCallBack", request, response);
        VoClientGlobal::showRequestError(response.code(), response.message());
        if (m_modeDialog) m_modeDialog->onStartFailed();
        reportError(QStringLiteral("request_lesson_start_error"));
        return;
    }
    m_lessonStarted = true;
    if (tryStartRecording()) startRecording();
}

bool CAulinStudyRoomWindow::tryStartRecording() {
    if (!m_modeDialog || !m_recorderReady || !m_lessonStarted) return false;
    m_modeDialog->closeModel(true);
    m_modeDialog = nullptr;
    return true;
}

void CAulinStudyRoomWindow::startRoomTimers() {
    m_clockTimer.start();
    m_autoQuitTimer.start();
    m_fileCheckTimer.start();
}

void CAulinStudyRoomWindow::stopRoomTimers() {
    m_clockTimer.stop();
    m_autoQuitTimer.stop();
    m_fileCheckTimer.stop();
}

void CAulinStudyRoomWindow::startRecording() {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    if (m_coursewareWidget) m_coursewareWidget->sendLessonStateToJs();
    emit m_paletteWidget->sigUpdateBtStatus();
    m_elapsedSecs = 0;
    startRoomTimers();

    m_coursewareContainer->show();
    m_timeCapsule->show();
    m_paletteWidget->show();
    m_operatorBar->show();
    m_previewCover->show();
    logRECPlace(QStringLiteral("pause button"), m_operatorBar->pauseButton());
    logRECPlace(QStringLiteral("stop button"), m_operatorBar->stopButton());

    CKtVoOBSControl* obs = CKtVoOBSControl::instance();
    obs->initRecorder(static_cast<uint>(getToolParent()->winId()));
    int w = 0, h = 0;
    m_operatorBar->previewSize(w, h);
    obs->setPreviewWindow(w, h, static_cast<uint>(m_operatorBar->previewWinId()));
    obs->openMic();

    m_recordFolder = VoClientGlobal::getRecordDir() + QLatin1Char('/') +
                     QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral("/studyroom_record/") +
                     QString::number(core->m_courseInfo.lessonId);
    backupRecordFiles();
    if (!KtVoCore::makeFolder(m_recordFolder))
        qWarning().noquote() << "CAulinStudyRoomWindow: cannot make the record folder"
                             << m_recordFolder;
    startRecordFile();
}

void CAulinStudyRoomWindow::startRecordFile() {
    m_elapsedSecs = 0;
    m_dotList.clear();
    m_recordFile = QDir::toNativeSeparators(
        m_recordFolder + QLatin1Char('/') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) +
        QStringLiteral(".mp4"));
    CKtVoOBSControl::instance()->startRecord(m_recordFile);
}

void CAulinStudyRoomWindow::backupRecordFiles() {
    if (m_recordFolder.isEmpty()) return;
    const QFileInfo folder(m_recordFolder);
    if (!folder.isDir() || folder.isSymLink()) return;
    const QDir dir(m_recordFolder);
    const QString bak = m_recordFolder + QStringLiteral("/bak");
    const QFileInfo bakInfo(bak);
    if (bakInfo.isSymLink() || (bakInfo.exists() && !bakInfo.isDir())) {
        qWarning().noquote() << "CAulinStudyRoomWindow: no backup folder at" << bak
                             << "- the recordings stay where they are";
        return;
    }
    bool made = false;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : entries) {
        if (file.isSymLink() || !file.isFile()) continue;
        if (file.completeSuffix().compare(QStringLiteral("mp4"), Qt::CaseInsensitive) != 0)
            continue;
        if (!file.isReadable() || !file.isWritable()) continue;
        if (!made) made = KtVoCore::makeFolder(bak);
        // An earlier backup of the same name is kept: the moved file gets a free name.
        QString target = bak + QLatin1Char('/') + file.fileName();
        for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
            target = bak + QLatin1Char('/') + file.completeBaseName() +
                     QStringLiteral("_%1.").arg(n) + file.completeSuffix();
        if (!QFile::rename(file.absoluteFilePath(), target))
            qWarning().noquote() << "CAulinStudyRoomWindow: cannot move" << file.fileName()
                                 << "into bak";
    }
}

void CAulinStudyRoomWindow::onClockTick() {
    ++m_elapsedSecs;
    m_timeLabel->setText(formatSeconds(m_elapsedSecs));
    if (m_dotLocked && m_elapsedSecs - m_dotLockStart > 9) setDotLock(false, false);
}

void CAulinStudyRoomWindow::onPauseClicked() {
    if (m_recState != REC_RECORDING) {
        showOperatorTip(QStringLiteral("未开始录制，不能暂停。请重新开始。"), true);
        return;
    }
    if (m_alertBox) m_alertBox->close();
    m_alertBox = nullptr;
    track("lz_ztlz");
    CKtVoOBSControl::instance()->pauseRecord();
    showOperatorTip(QStringLiteral("正在请求暂停录制..."), true);
    if (m_operatorBar) m_operatorBar->setButtonsEnabled(false);
}

void CAulinStudyRoomWindow::setRecordPaused(bool pause) {
    if (pause)
        onPauseClicked();
    else
        CKtVoOBSControl::instance()->resumeRecord();
}

CKtMessageBox* CAulinStudyRoomWindow::newAlertBox(bool closeOnClick, bool closePrevious) {
    if (closePrevious && m_alertBox) m_alertBox->close();
    auto* box = new CKtMessageBox(closeOnClick, this, true);
    m_alertBox = box;
    box->setRightButtonText(QStringLiteral("确认"));
    return box;
}

void CAulinStudyRoomWindow::onPauseRECAlert() {
    CKtMessageBox* box = newAlertBox(false, false);
    box->setObjectName(QStringLiteral("recPauseMsgBox"));
    box->showRightButtonOnly();
    box->setRightButtonText(QStringLiteral("继续录制"));
    box->setTitle(QStringLiteral("录制暂停中"));
    box->setTip(QStringLiteral("若已准备好，请点击继续录制"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, [this, box] {
        box->setEnabled(false);
        box->setTip(QStringLiteral("正在请求继续录制，请稍等"));
        track("lz_hflz");
        CKtVoOBSControl::instance()->resumeRecord();
    });
    box->showMsgBox();
    logRECPlace(QStringLiteral("box button"), box->rightButton());
}

void CAulinStudyRoomWindow::onRestartRECAlert() {
    track("lz_cxks");
    if (m_alertBox) m_alertBox->close();
    m_alertBox = nullptr;
    CKtMessageBox* box = newAlertBox(true, true);
    box->setObjectName(QStringLiteral("recRestartMsgBox"));
    box->setTitle(QStringLiteral("确认重新开始录制吗？"));
    box->setTip(QStringLiteral("确认后将删除当前已录制的视频，并重新开始录制新的视频内容"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, [this] {
        track("lz_cxks_qr");
        if (m_operatorBar) m_operatorBar->setButtonsEnabled(false);
        requestRestart();
    });
    box->showMsgBox();
    logRECPlace(QStringLiteral("box button"), box->rightButton());
}

void CAulinStudyRoomWindow::requestRestart() {
    m_pendingAction = RECAction{RECAction::REC_ACTION_RESTART, false, false};
    requestStopRecording();
}

void CAulinStudyRoomWindow::requestStopRecording() {
    CKtVoOBSControl::instance()->stopRecord();
    if (m_operatorBar) m_operatorBar->setButtonsEnabled(false);
}

void CAulinStudyRoomWindow::onStopRecordResult(bool success) {
    if (success) {
        m_recState = REC_STOPPED;
        const RECAction action = m_pendingAction;
        m_pendingAction = RECAction{};
        if (action.kind == RECAction::REC_ACTION_QUIT) {
            track("lz_video_success");
            quitRoom(action.quitApp, action.lessonEnd);
        } else if (action.kind == RECAction::REC_ACTION_RESTART) {
            if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
                request->setStudyRoomStatus(
                    2, this, SLOT(onLessonRestartCallBack(KtVoCore::Request, KtVoCore::Response)));
            else
                onLessonRestartCallBack(KtVoCore::Request(),
                                        KtVoCore::Response(KtVoCore::Response::TransportError,
                                                           QStringLiteral("no service API")));
        }
    } else if (m_pendingAction.kind == RECAction::REC_ACTION_QUIT) {
        track("lz_video_failed");
        showOperatorTip(QStringLiteral("退出课堂失败，请重试"), true);
        reportError(QStringLiteral("stop_obs_quit_error"));
    } else if (m_pendingAction.kind == RECAction::REC_ACTION_RESTART) {
        showOperatorTip(QStringLiteral("重新开始录制失败，请重试"), true);
        reportError(QStringLiteral("stop_obs_restart_error"));
    }
    if (m_operatorBar) m_operatorBar->setButtonsEnabled(true);
}

void CAulinStudyRoomWindow::onLessonRestartCallBack(const KtVoCore::Request& request,
                                                    const KtVoCore::Response& response) {
    if (!response.isSuccess()) {
        logRequestFailure("CAulinStudyRoomWindow::onLessonRestartCallBack", request, response);
        VoClientGlobal::showRequestError(response.code(), response.message());
        showOperatorTip(QStringLiteral("重新开始录制失败，请重试"), true);
        reportError(QStringLiteral("request_lesson_restart_error"));
        return;
    }
    resetRoom(true);
    backupRecordFiles();
    startRecordFile();
    startRoomTimers();
}

void CAulinStudyRoomWindow::onStopRECAlert() {
    if (m_alertBox) m_alertBox->close();
    m_alertBox = nullptr;
    CKtMessageBox* box = newAlertBox(false, true);
    box->setObjectName(QStringLiteral("recStopMsgBox"));
    box->setTitle(QStringLiteral("确认要结束吗？"));
    box->setTip(QStringLiteral("结束后将停止录制课程"));
    connect(box, &KtBaseMsgBox::sigBtLeftClicked, box, &QWidget::close);
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, [this, box] {
        box->setEnabled(false);
        box->setTip(QStringLiteral("正在请求结束录制，请稍等"));
        if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
            request->setStudyRoomStatus(
                3, this, SLOT(onLessonOverCallBack(KtVoCore::Request, KtVoCore::Response)));
        else
            onLessonOverCallBack(KtVoCore::Request(),
                                 KtVoCore::Response(KtVoCore::Response::TransportError,
                                                    QStringLiteral("no service API")));
    });
    box->showMsgBox();
    logRECPlace(QStringLiteral("box button"), box->rightButton());
}

void CAulinStudyRoomWindow::onLessonOverCallBack(const KtVoCore::Request& request,
                                                 const KtVoCore::Response& response) {
    if (m_alertBox) m_alertBox->setEnabled(true);
    if (!response.isSuccess()) {
        logRequestFailure("CAulinStudyRoomWindow::onLessonOverCallBack", request, response);
        VoClientGlobal::showRequestError(response.code(), response.message());
        if (m_alertBox) m_alertBox->setTip(QStringLiteral("请求失败"));
        reportError(QStringLiteral("request_lesson_over_error"));
        return;
    }
    track("lz_end");
    saveDotInfo();
    CUploaderManager::instance()->reportStudyRoomLessonOver();
    if (m_alertBox) m_alertBox->close();
    m_alertBox = nullptr;
    requestQuit(false, true);
}

void CAulinStudyRoomWindow::onRECFatalErrorAlert(const QString& errMsg) {
    if (m_alertBox) m_alertBox->close();
    m_alertBox = nullptr;
    CKtMessageBox* box = newAlertBox(true, true);
    box->setObjectName(QStringLiteral("recErrorMsgBox"));
    box->showRightButtonOnly();
    box->setRightButtonText(QStringLiteral("退出课堂"));
    box->setTitle(errMsg);
    box->setTip(QStringLiteral("请重新进入课堂或者联系技术支持老师"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, [this] { quitRoom(false, false); });
    box->showMsgBox();
    logRECPlace(QStringLiteral("box button"), box->rightButton());
}

void CAulinStudyRoomWindow::requestQuit(bool quitApp, bool lessonEnd) {
    if (m_recState == REC_IDLE || m_recState == REC_STOPPED) {
        quitRoom(quitApp, lessonEnd);
        return;
    }
    m_pendingAction = RECAction{RECAction::REC_ACTION_QUIT, quitApp, lessonEnd};
    requestStopRecording();
}

void CAulinStudyRoomWindow::quitRoom(bool quitApp, bool lessonEnd) {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->m_mainWindow == this) core->m_mainWindow = nullptr;
    IClassroomWindow::clearCurrent(this);
    CKtVoOBSControl::instance()->quitRecorder();
    resetRoom(false);
    if (m_coursewareWidget) {
        m_coursewareWidget->releaseWebView();
        m_coursewareWidget = nullptr;
    }
    if (lessonEnd) {
        emit sigUploadREC(QString::number(core->m_courseInfo.lessonId), QStringLiteral("studyRoom"),
                          core->m_courseInfo.lessonName);
        track("loreend");
        track("lz_finished");
    } else {
        backupRecordFiles();
        if (!m_modeDialog) track("lz_cancel");
    }
    emit sigQuitClassroom(quitApp, lessonEnd, false);
    trackWith("tetcs", QStringLiteral("progress"), QStringLiteral("IN_LESSON"));
    trackWith("cswt", QStringLiteral("progress"), QStringLiteral("IN_LESSON"));
    core->m_courseInfo.clear();
    if (!quitApp) CNetworkDetection::instance()->pauseDetection(false);
}

void CAulinStudyRoomWindow::resetRoom(bool reload) {
    setDotLock(false, false);
    CBlackBoardManager::instance()->deleteBlackBoard();
    CTimerManager::instance()->closeTimer();
    CAnswerMachineManager::instance()->clearRecAnswer();
    if (m_paletteWidget) m_paletteWidget->onFormAnswerStatusChanged(AnswerState(1));
    stopRoomTimers();
    m_elapsedSecs = 0;
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseWareInfo.clear();
    if (reload && m_coursewareWidget) {
        m_coursewareWidget->loadUrl(core->m_appConfig.urls.roomUrl + QStringLiteral("?t=") +
                                    VoClientGlobal::currentTimestamp());
        if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
            request->queryCourseResourceInfo();
    }
    showOperatorTip(QString(), false);
}

void CAulinStudyRoomWindow::showOperatorTip(const QString& text, bool show) {
    if (!m_operatorBar) return;
    if (show) m_operatorBar->setTip(text);
    m_operatorBar->setTipVisible(show);
}

void CAulinStudyRoomWindow::onAutoQuit() {
    qInfo() << "REC timeout and auto quit!";
    requestQuit(false, false);
}

void CAulinStudyRoomWindow::onFileCheck() {
    if (QFileInfo::exists(m_recordFile)) return;
    reportError(QStringLiteral("file_not_exist"));
    showOperatorTip(
        QStringLiteral("检测到您录制视频并未生成，请重新开始录制或者联系技术支持老师"), true);
}

void CAulinStudyRoomWindow::onBtBackClicked() {
    if (!m_modeDialog)
        showQuitConfirm(QStringLiteral("returnMsgBox"), false, true);
    else
        quitRoom(false, false);
}

void CAulinStudyRoomWindow::onBtCloseClicked() {
    showQuitConfirm(QStringLiteral("quitMsgBox"), true, !m_modeDialog);
}

void CAulinStudyRoomWindow::showQuitConfirm(const QString& objectName, bool quitApp, bool showTip) {
    if (VoClientGlobal::hasTopLevelWidget(objectName)) return;
    auto* box = new CKtMessageBox(this, true);
    box->setObjectName(objectName);
    box->setRightButtonText(QStringLiteral("确认"));
    box->setTitle(QStringLiteral("确认退出吗？"));
    if (showTip)
        box->setTip(QStringLiteral("退出后，当前录制的视频将会被删除，再次进入需重新开始录制。"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this,
            [this, quitApp] { requestQuit(quitApp, false); });
    box->showMsgBox();
    logRECPlace(QStringLiteral("box button"), box->rightButton());
}

void CAulinStudyRoomWindow::closeEvent(QCloseEvent* event) {
    // A system close asks like the close button.
    event->ignore();
    showNormal();
    onBtCloseClicked();
}

bool CAulinStudyRoomWindow::event(QEvent* event) { return CAulinBaseWindow::event(event); }

bool CAulinStudyRoomWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_previewCover && m_coverMovie) {
        if (event->type() == QEvent::Show) m_coverMovie->start();
        if (event->type() == QEvent::Hide) m_coverMovie->stop();
    }
    return CAulinBaseWindow::eventFilter(watched, event);
}

void CAulinStudyRoomWindow::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && m_paletteWidget &&
        m_paletteWidget->isVisible()) {
        m_paletteWidget->handlePageKey(event);
        event->ignore();
        return;
    }
    CAulinBaseWindow::keyPressEvent(event);
}

void CAulinStudyRoomWindow::lowerToolWindows() {
    CTimerManager::instance()->lowerTimer();
    CMediaPlayerManager::instance()->lowerPlayers();
    if (m_coursewareContainer && m_coursewareContainer->isWindow()) {
        if (m_coursewareWidget) m_coursewareWidget->lower();
    } else {
        if (m_coursewareContainer) m_coursewareContainer->lower();
        if (centralWidget()) centralWidget()->lower();
    }
    CBlackBoardManager::instance()->raiseBlackBoard();
}

void CAulinStudyRoomWindow::onAgoraImageRender(uint uid, const QImage& image) {
    if (m_cameraTile) m_cameraTile->renderVideoFrame(QString::number(uid), image);
}

void CAulinStudyRoomWindow::onCurMicDeviceIdChanged() {
    CKtVoOBSControl::instance()->setMicDevice(
        CKtAgoraControl::instance()->getCurDeviceID(KtGlobal::MediaType::MIC));
}

void CAulinStudyRoomWindow::onBtDeviceClicked() {
    if (CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest) return;
    track("rdts");
    Uifeatures::instance()->onHandleSysMenu(QStringLiteral("deviceTest"), true);
}

