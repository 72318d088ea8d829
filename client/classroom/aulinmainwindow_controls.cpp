// The class controls: prepare, start and end the class, hand it to a tutor,
// the device check, settings and help, leaving, and the refresh after a lost
// connection. Every control that talks to the server asks the network first.
#include "aulinmainwindow.h"

#include "ccoursewarewidget.h"
#include "cformswitchtotutor.h"
#include "cgrouproommanager.h"
#include "chatmutestate.h"
#include "classroomtracking.h"
#include "cmediaplayermanager.h"
#include "commontipdialog.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "csettingwidget.h"
#include "cslidemsgwidget.h"
#include "cswitchtotutoritem.h"
#include "formhelpcenter.h"
#include "ktmessagebox.h"
#include "prepareclassmsgbox.h"
#include "session/ktvocore.h"
#include "sysinfo_probes.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QDir>
#include <QPushButton>
#include <QTimer>

namespace {

using ClassroomTracking::track;

constexpr int kRefreshConnectMs = 1500;
constexpr qint64 kKiB = 1024;

// The mounted volume whose root is the longest start of `path` (drive
// letters in any case), from the shell's probe; false when none holds it.
bool volumeOf(const QString& path, KtVoPlatform::SysInfo::Volume* found) {
    const QString clean = QDir::fromNativeSeparators(path);
    int best = -1;
    for (const KtVoPlatform::SysInfo::Volume& volume : KtVoPlatform::SysInfo::mountedVolumes()) {
        const QString root = QDir::fromNativeSeparators(volume.rootPath);
        if (root.isEmpty() || root.size() <= best) continue;
        if (!clean.startsWith(root, Qt::CaseInsensitive) &&
            clean.compare(root.chopped(root.endsWith(QLatin1Char('/')) ? 1 : 0),
                          Qt::CaseInsensitive) != 0)
            continue;
        best = root.size();
        *found = volume;
    }
    return best >= 0;
}

}  // namespace

bool CAulinMainWindow::refuseOffline() {
    if (m_networkAvailable) return false;
    CToastMessage::showToast(QStringLiteral("当前网络不可用，请检查网络设置"),
                             CToastMessage::FAILURE, this, 3000);
    return true;
}

// --- Prepare and start ---

void CAulinMainWindow::onBtPrepareClassClicked() {
    if (CKtVoCore::instance()->isSelfTeacher()) {
        const QString dir = VoClientGlobal::getRecordDir();
        KtVoPlatform::SysInfo::Volume volume;
        if (!dir.isEmpty() && volumeOf(dir, &volume) && volume.bytesAvailable >= 0 &&
            volume.bytesAvailable / kKiB / kKiB / kKiB == 0) {
            // The drive letter; a path without one names its volume's root.
            const int colon = dir.indexOf(QLatin1Char(':'));
            const QString drive = colon >= 0 ? dir.left(colon) : volume.rootPath;
            qWarning() << "record volume nearly full:" << volume.rootPath << volume.bytesAvailable;
            auto* box = new CKtMessageBox(this, true);
            box->setObjectName(QStringLiteral("diskSpaceBox"));
            box->setContent(
                QStringLiteral("您%1盘空间不足，严重影响录制回放，请删除部分无用文件").arg(drive));
            box->setLeftButtonText(QStringLiteral("知道了"));
            box->setRightButtonText(QStringLiteral("继续上课"));
            connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onPrepareClass);
            box->showMsgBox();
            return;
        }
    }
    onPrepareClass();
}

void CAulinMainWindow::onPrepareClass() {
    if (refuseOffline()) return;
    delete m_prepareClassArrow.data();
    auto* box = new CPrepareClassMsgBox(this);
    box->setObjectName(QStringLiteral("prepareClassBox"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onObtainMastery);
    box->showMsgBox();
    track(QStringLiteral("rtpic"));
}

void CAulinMainWindow::onObtainMastery() {
    CSocketControl::instance()->obtainMastery();
}

void CAulinMainWindow::onStartLessonClicked() {
    CKtVoCore* core = CKtVoCore::instance();
    if (m_btStartLesson) m_btStartLesson->hide();
    if (core->isSelfTeacher() || core->isSelfTutor()) {
        CSocketControl* socket = CSocketControl::instance();
        socket->startLesson();
        if (core->m_appConfig.showGuidePage && m_paletteWidget) m_paletteWidget->showToolBarGuide();
        if (core->isSelfTutor()) {
            const int board = core->m_courseWareInfo.whiteboardType;
            socket->whiteboardData(board);
            socket->whiteboardPageSwith(board);
        }
    }
    track(QStringLiteral("swtotea"));
}

// --- End and hand-over ---

void CAulinMainWindow::onBtEndClassClicked() {
    if (refuseOffline()) return;
    auto* box = new CKtMessageBox(this, true);
    box->setObjectName(QStringLiteral("endClassBox"));
    box->setTitle(QStringLiteral("确定要结束当前课程？"));
    // Broken at the comma: one line is too narrow for it, and the wrap split
    // "课堂" before its last character.
    box->setContent(QStringLiteral("结束后，\n本节课结束且无法再次进入课堂！"));
    box->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onDetermineEndLesson);
    box->showMsgBox();
}

void CAulinMainWindow::onSwitchToTutorClicked() {
    if (refuseOffline()) return;
    auto* box = new CKtMessageBox(this, true);
    box->setObjectName(QStringLiteral("switchToTutorBox"));
    box->setContent(QStringLiteral("是否切换至班主任？\n\r切换后将无法再切换回来"));
    box->setLeftButtonText(QStringLiteral("稍后切换"));
    box->setRightButtonText(QStringLiteral("立即切换"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onSwitchToTutor);
    box->showMsgBox();
}

void CAulinMainWindow::onSwitchToTutor() {
    if (m_btSwitchToTutor) m_btSwitchToTutor->hide();
    CSocketControl::instance()->switchToTutor();
    track(QStringLiteral("swtot"));
}

void CAulinMainWindow::handleSwitchToTutorAck(const TutorSwitchInfo& ack) {
    CKtVoCore* core = CKtVoCore::instance();
    if (ack.singleTutor) {
        CMediaPlayerManager::instance()->closeClassPlayers();
        if (core->isSelfTeacher()) {
            finishLessonAndQuit();
            return;
        }
        core->m_courseInfo.progress = QStringLiteral("AFTER_LESSON");
        sendInitConnect(true);
        if (core->isSelfTutor()) resetHolderInfo();
        return;
    }
    if (ack.status == QLatin1String("SWITCHED")) {
        showLessonClosedBox();
        return;
    }
    if (!m_formSwitchToTutor) m_formSwitchToTutor = new CFormSwitchToTutor(this);
    CFormSwitchToTutor* form = m_formSwitchToTutor;
    for (const TutorSwitchItem& tutor : ack.tutorSwitchInfos) {
        if (CSwitchToTutorItem* item = form->findTutorItem(tutor.tutorId))
            item->setStatus(tutor.tutorStatus);
        else
            form->addTutor(tutor.tutorId, tutor.tutorName, tutor.tutorStatus);
    }
    form->show();
    placeBelowMinimizeButton(form);
}

void CAulinMainWindow::placeBelowMinimizeButton(QWidget* form) {
    QPushButton* minimize = minimizeButton();
    const QPoint corner = minimize
                              ? minimize->mapToGlobal(QPoint(minimize->width(), minimize->height()))
                              : mapToGlobal(QPoint(width(), 0));
    form->move(corner.x() - form->width(), corner.y() + 18);
}

// --- Device check, settings, help ---

void CAulinMainWindow::onBtDeviceClicked() {
    if (CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest) {
        startProcessTest();
        return;
    }
    if (refuseOffline()) return;
    track(QStringLiteral("rdts"));
    openDeviceCheck();
}

void CAulinMainWindow::onBtSettingClicked() {
    if (refuseOffline()) return;
    if (!m_titleBar || !m_btSetting) return;
    auto* panel = new CSettingWidget(this);
    if (m_paletteWidget) panel->setShowTips(m_paletteWidget->answerMode() != 2);
    panel->show();
    // Below the title bar, its right edge 151 px left of the button's.
    const QPoint at(m_btSetting->mapTo(this, QPoint(m_btSetting->width() - 1, 0)).x() - 151,
                    m_titleBar->geometry().bottom() + 3);
    panel->move(mapToGlobal(at));
}

void CAulinMainWindow::onBtHelpClicked() {
    if (refuseOffline()) return;
    if (!m_helpCenter) {
        m_helpCenter = new FormHelpCenter(this);
        connect(
            m_helpCenter, &FormHelpCenter::sigClose, this,
            [this] {
                if (m_helpCenter) m_helpCenter->deleteLater();
                m_helpCenter = nullptr;
            },
            Qt::DirectConnection);
    }
    m_helpCenter->show();
}

FormHelpCenter* CAulinMainWindow::helpCenter() const {
    return m_helpCenter.data();
}

void CAulinMainWindow::showSubmitQuestionTip(const QString& text) {
    auto* dialog = new CCommonTipDialog(this);
    dialog->setObjectName(QStringLiteral("submitQuestionTip"));
    dialog->setTipImage(QStringLiteral(":/res/images/help_center/submit_question.png"));
    dialog->setTipText(text);
    dialog->setCancelVisible(false);
    dialog->setConfirmText(tr("Known"));
    connect(dialog, &CCommonTipDialog::sigConfirm, dialog, [dialog] {
        qInfo().noquote() << QStringLiteral("submit question tip confirmed");
        dialog->close();
    });
    // Shown where it was made, it would sit in the screen's corner.
    dialog->move(VoClientGlobal::centerPosInMainWindow(dialog->width(), dialog->height()));
    dialog->show();
    // Where its button is, once laid out: the demo's driver finds it there.
    QTimer::singleShot(0, dialog, [dialog] {
        qInfo().noquote() << QStringLiteral("submit question tip button at %1")
                                 .arg(VoClientGlobal::globalPlaceText(dialog->confirmButton()));
    });
}

// --- Leaving and refreshing ---

void CAulinMainWindow::onBtBackClicked() {
    if (CGroupRoomManager::instance()->isInDrillRoom() && CKtVoCore::instance()->isSelfStudent()) {
        auto* box = new CKtMessageBox(this, true);
        box->setObjectName(QStringLiteral("leaveGroupRoomBox"));
        box->setContent(QStringLiteral("确定要退出小组教室吗？"));
        box->setLeftButtonText(QStringLiteral("暂不退出"));
        box->setRightButtonText(QStringLiteral("确认退出"));
        connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onBackToClassOut);
        box->showMsgBox();
        return;
    }
    onBackToClassOut();
}

void CAulinMainWindow::onBackToClassOut() {
    qInfo() << "onBackToClassOut";
    CMediaPlayerManager::instance()->closeClassPlayers();
    quitClassroom(false, false);
    track(QStringLiteral("rcrlt"));
}

void CAulinMainWindow::deleteSlideHint() {
    delete m_slideMsgWidget;
    m_slideMsgWidget = nullptr;
}

void CAulinMainWindow::onRefreshClass(bool autoConnect) {
    qInfo() << "onRefreshClass" << autoConnect;
    deleteSlideHint();
    stopClass(SocketQuitType::QUIT_NET_RECOVER);
    m_socketState = SOCKET_RECONNECTING;
    showCoveredMsgWidget(CCoveredMsgWidget::COVERED_RECONNECTING, QStringLiteral("正在连接中..."));
    if (!autoConnect) return;
    if (!m_refreshConnectTimer) {
        m_refreshConnectTimer = new QTimer(this);
        m_refreshConnectTimer->setSingleShot(true);
        m_refreshConnectTimer->setInterval(kRefreshConnectMs);
        connect(m_refreshConnectTimer, &QTimer::timeout, this,
                &CAulinMainWindow::onConnectSocketServer);
    }
    m_refreshConnectTimer->start();
}

// --- Chat switch of a student ---

void CAulinMainWindow::onOnChat(QString userId, QString tutorId, bool onChat) {
    if (!m_chatMuteState) return;
    QString hint;
    if (!m_chatMuteState->checkChatSwitchAllowed(userId, tutorId, hint)) {
        showCenterTip(hint);
        return;
    }
    if (onChat)
        CSocketControl::instance()->offChat(userId, false);
    else
        CSocketControl::instance()->onChat(userId, false);
}
