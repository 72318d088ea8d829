// The small operations the handlers, controls and tiles call instead of
// reaching into the window's widgets; and the tile geometry.
#include "aulinmainwindow.h"
#include "uifeatures.h"

#include "cchatemotionpanel.h"
#include "ccameradisplaywidget.h"
#include "cformswitchtotutor.h"
#include "cchatwidget.h"
#include "cclasssortlistwidget.h"
#include "ccompetitiveanswermanager.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "chandsuptoolwidget.h"
#include "cktagoracontrol.h"
#include "classroomtracking.h"
#include "cmediaplayermanager.h"
#include "cmusterrostermanager.h"
#include "cobspushcontrol.h"
#include "canswermachinemanager.h"
#include "cclassroomexammanager.h"
#include "canswerrankmanager.h"
#include "cblackboardmanager.h"
#include "cktvoaibackupplayer.h"
#include "cstudyroommanager.h"
#include "records/examrecords.h"
#include "records/quizrecords.h"
#include "records/rankrecords.h"
#include "core/csocketcontrol.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "crandomselectionmanager.h"
#include "crealtimevoicewidget.h"
#include "cscreenshotmanager.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentlistwidget.h"
#include "cteamclasswidget.h"
#include "cstudenttoolswidget.h"
#include "ctimermanager.h"
#include "cvideopkmanager.h"
#include "globalmessagetipmanage.h"
#include "ktmessagebox.h"
#include "lastmiledelaywidget.h"
#include "messagetip.h"
#include "net/logredaction.h"
#include "net/networkdetection.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "teacherleavetipswidget.h"
#include "tiledropareas.h"
#include "toolcontrolwidget.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QApplication>
#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPushButton>
#include <QtMath>


// --- Geometry ---

// The same areas a dragged tile lands in.
QRect CAulinMainWindow::contentRect(const QRect& window, const UIMessage& ui) {
    return tileDropAreas(window, ui).content;
}

QRect CAulinMainWindow::tileRowRect(const QRect& window, const UIMessage& ui) {
    return tileDropAreas(window, ui).stageRow;
}

// The caller picks the coordinates through window: tileRectFromScale() passes a rectangle at (0,0)
// and works in window pixels.
QRect CAulinMainWindow::boardAreaRect(const QRect& window, const UIMessage& ui) {
    return tileDropAreas(window, ui).courseware;
}

QRect CAulinMainWindow::rightPanelRect(const QRect& window, const UIMessage& ui) {
    return tileDropAreas(window, ui).rightColumn;
}

// The client area in screen coordinates, without the title bar or frame. The feature windows
// further down are given this rectangle.
QRect CAulinMainWindow::globalWindowRect() const {
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

// Expresses a tile as fractions of area, so that it can be placed again on a courseware of another
// size. With area at (100,50) sized 800x600 and a tile at (300,200) sized 160x120, scaleLeft and
// scaleTop are 0.25, scaleWidth and scaleHeight 0.2. The plain pixels in x and y are kept beside
// them.
CAulinMainWindow::TilePosition CAulinMainWindow::tileScaleFromRect(const QRect& area,
                                                                   const QRect& rect) {
    TilePosition p;
    p.x = rect.x();
    p.y = rect.y();
    // Guards the divisions below. The result then has just x and y filled in from the tile.
    if (area.width() <= 0 || area.height() <= 0) return p;  // no courseware to relate to
    const float w = static_cast<float>(area.width());
    const float h = static_cast<float>(area.height());
    p.scaleLeft = static_cast<float>(qAbs(rect.x() - area.x())) / w;
    // The distance was taken without its sign, so the sign is put back here. A tile at x 20 with
    // the area at x 100 and 800 wide gives -0.1.
    if (rect.x() < area.x()) p.scaleLeft = -p.scaleLeft;
    p.scaleTop = static_cast<float>(qAbs(rect.y() - area.y())) / h;
    if (rect.y() < area.y()) p.scaleTop = -p.scaleTop;
    p.scaleWidth = static_cast<float>(rect.width()) / w;
    p.scaleHeight = static_cast<float>(rect.height()) / h;
    return p;
}

namespace {
// Pixels of a scale of `length`: the scales come from the server.
int scaledPixels(int length, float scale) {
    // The product is formed in double, so a huge scale reaches boundedPixels() without first
    // overflowing an int.
    return VoClientGlobal::boundedPixels(double(length) * double(scale));
}
}  // namespace

// The reverse of tileScaleFromRect(): with an 800x600 area at (100,50), the scales 0.25, 0.25,
// 0.2, 0.2 give a tile at (300,200) sized 160x120, before it is held inside the board.
QRect CAulinMainWindow::tileRectFromScale(const QRect& area, const QRect& boardArea,
                                          const UIMessage& ui, const TilePosition& p) {
    const int w = scaledPixels(area.width(), p.scaleWidth);
    const int h = scaledPixels(area.height(), p.scaleHeight);
    QRect rect;
    // A side of 10 pixels or less means the scales are unusable, for instance zero. The tile then
    // takes the small panel size at the plain pixel position in x and y. A scaleWidth of 0.01 on
    // an area 800 wide gives 8 and ends up here.
    if (w <= 10 || h <= 10)
        rect = QRect(VoClientGlobal::boundedPixels(p.x), VoClientGlobal::boundedPixels(p.y),
                     ui.smallPanelWidth, ui.smallPanelHeight);
    else
        rect = QRect(area.x() + scaledPixels(area.width(), p.scaleLeft),
                     area.y() + scaledPixels(area.height(), p.scaleTop), w, h);
    // The scales relate to the courseware, but the limit is the board area. Just the top left
    // corner moves; the size stays as worked out.
    rect.moveTopLeft(VoClientGlobal::clampPosToRect(rect, boardArea));
    return rect;
}

CAulinMainWindow::TilePosition CAulinMainWindow::tileScaleFromRect(const QRect& rect) const {
    // Without a courseware widget the empty rectangle makes the static overload return the plain
    // pixels alone.
    const QRect area = m_coursewareWidget ? m_coursewareWidget->geometry() : QRect();
    return tileScaleFromRect(area, rect);
}

QRect CAulinMainWindow::tileRectFromScale(int x, int y, float scaleLeft, float scaleTop,
                                          float scaleWidth, float scaleHeight,
                                          bool global) const {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    const QRect area = m_coursewareWidget ? m_coursewareWidget->geometry() : QRect();
    // Worked out in window pixels; the bounds are the same area as the
    // global board area, only not moved to the screen.
    const QRect bounds = boardAreaRect(QRect(QPoint(0, 0), size()), ui);
    // The braces fill the fields in their declared order. The four scales are all floats, so
    // swapping two of them, here or at a call, compiles without a word.
    const TilePosition p{x, y, scaleLeft, scaleTop, scaleWidth, scaleHeight};
    QRect rect = tileRectFromScale(area, bounds, ui, p);
    // Moving to the screen comes last, because the area and the bounds are both in window pixels.
    if (global) rect.moveTopLeft(mapToGlobal(rect.topLeft()));
    return rect;
}

// Writes a new place into a user record. The position and the pixels are overwritten in any case.
void CAulinMainWindow::setCameraPosition(KtUserInfo& user, const QString& position,
                                         const TilePosition& p) {
    user.position = position;
    user.x = p.x;
    user.y = p.y;
    // A place without a size leaves the four stored scales alone. If the record holds 0.2 by 0.2
    // and the new place brings 0 by 0, the tile keeps its old scales although x and y are new.
    if (p.scaleWidth != 0 && p.scaleHeight != 0) {
        user.scaleLeft = p.scaleLeft;
        user.scaleTop = p.scaleTop;
        user.scaleWidth = p.scaleWidth;
        user.scaleHeight = p.scaleHeight;
    }
}

void CAulinMainWindow::setStudentCameraPosition(const QString& userId, const QString& position,
                                                const TilePosition& place) {
    // userInfo() gives a reference, so the tile's own record is changed, not a copy. A user
    // without a tile is passed over silently.
    if (CCameraDisplayWidget* tile = findStudentCamera(userId))
        setCameraPosition(tile->userInfo(), position, place);
}

// Returns the first tile of that user, or null if there is none, so callers have to check. Empty
// entries in the list are tolerated.
CCameraDisplayWidget* CAulinMainWindow::findStudentCamera(const QString& userId) const {
    for (CCameraDisplayWidget* tile : m_studentCameras)
        if (tile && tile->userId() == userId) return tile;
    return nullptr;
}

// --- Window base ---

void CAulinMainWindow::lowerToolWindows() {
    if (m_handsUpToolWidget) m_handsUpToolWidget->lower();
    if (m_realTimeVoiceWidget) {
        m_realTimeVoiceWidget->lower();
        // As a child the strip stays above the board it stands on.
        if (!m_realTimeVoiceWidget->isWindow() && centralWidget())
            centralWidget()->stackUnder(m_realTimeVoiceWidget);
    }
    CCompetitiveAnswerManager::instance()->lowerCompetitiveAnswer();
    CRandomSelectionManager::instance()->lowerRandomSelection();
    CTimerManager::instance()->lowerTimer();
    CVideoPKManager* pk = CVideoPKManager::instance();
    // A student taking part in a PK that has begun gets the media players raised; for everybody
    // else they go down with the other tools.
    if (CKtVoCore::instance()->isSelfStudent() && pk->isPKBegin() && pk->isSelfInPK())
        CMediaPlayerManager::instance()->raisePlayers();
    else
        CMediaPlayerManager::instance()->lowerPlayers();
    // Each lower() goes to the bottom of the stack, so the background has to follow the widgets
    // above to end up beneath them. The blackboard is then raised.
    if (m_bgWidget) m_bgWidget->lower();
    CBlackBoardManager::instance()->raiseBlackBoard();
}

// --- Network ---

void CAulinMainWindow::applyNetworkOnline(bool online) {
    qInfo() << "online changed:" << online << m_networkAvailable;
    CKtVoCore* core = CKtVoCore::instance();
    // Comes before the flag is touched: a loss that is held back here leaves m_networkAvailable
    // true, so the next online report is no change and doesn't refresh the class. The detection is
    // passed as a function, which lets it be asked just when the other conditions hold.
    if (greyPolicyKeepsOnline(online, core->m_appConfig.serverConfig.getNetJudgeGreyPoly(),
                              CKtAgoraControl::instance()->isInChannel(),
                              [] { return CNetworkDetection::instance()->isNetworkOnline(); }))
        return;
    // Both the bridge and the network detection report here, so the same value can arrive twice.
    // Everything below runs on a real change alone; without this check a second offline report
    // would stop the class again.
    if (online == m_networkAvailable) return;
    m_networkAvailable = online;
    if (online) {
        if (m_lastmileDelayWidget) m_lastmileDelayWidget->setNetworkAvailable(true);
        // The flag and the delay display are already updated when the class is refreshed.
        onRefreshClass();
        return;
    }
    if (m_lastmileDelayWidget) m_lastmileDelayWidget->setNetworkAvailable(false);
    // The class is stopped before the student tiles are cleared, and the cover goes up last.
    stopClass(SocketQuitType::NETWORK_OFFLINE);
    clearStudentCameras();
    showCoveredMsgWidget(CCoveredMsgWidget::COVERED_NO_NETWORK, QString());
    // The connection is made at the first loss and kept. Connecting again at each loss would make
    // the slot run several times per signal. It has to stand before the emit below, or the first
    // loss wouldn't reach the screenshot manager.
    if (!m_imageToolHideConnected) {
        connect(this, &CAulinMainWindow::sigImageToolHide, CScreenShotManager::instance(),
                &CScreenShotManager::onImageToolHide);
        m_imageToolHideConnected = true;
    }
    emit sigImageToolHide();
    emit sigHideBeautyPanel();
}

// True means that an offline report is to be ignored. The conditions are tested from left to
// right, so liveness runs last: offline, policy on and in the channel asks it, while outside the
// channel the answer is false without a call. An empty function counts as not alive.
bool CAulinMainWindow::greyPolicyKeepsOnline(bool online, bool greyPolicy, bool inChannel,
                                             const std::function<bool()>& liveness) {
    return !online && greyPolicy && inChannel && liveness && liveness();
}

// --- The outside recorder ---

void CAulinMainWindow::handleRecorderResult(bool success, int kind, int code,
                                            const QString& text) {
    qInfo() << "hand  response message:" << code << success << text;
    // Results of another kind are logged and otherwise ignored.
    if (kind != 1) return;
    switch (code) {
        case 6:
            if (!success)
                showRecordErrorBox(
                    QStringLiteral("录制初始化失败,会导致回放异常，请重新进入课堂！"));
            break;
        case 9:
            // Recording and pushing back each other up: the box appears when neither runs. If
            // recording fails while pushing works, m_recording turns false and no box comes; if
            // code 13 then reports a failure too, the box appears with the pushing text.
            m_recording = success;
            if (!m_recording && !m_pushing)
                showRecordErrorBox(QStringLiteral("录制失败,会导致回放异常，请重新进入课堂！"));
            break;
        case 13:
            m_pushing = success;
            if (!m_recording && !m_pushing)
                showRecordErrorBox(QStringLiteral("推流失败,会导致回放异常，请重新进入课堂！"));
            break;
        default:
            break;
    }
}

// Shows the failure twice: as a tip that doesn't close on a timeout, and as a box offering to go
// on with the class or to leave.
void CAulinMainWindow::showRecordErrorBox(const QString& text) {
    auto* tip = new CMessageTip(this, CMessageTip::WRONG);
    tip->setTopOffset(25);
    tip->setCloseOnTimeout(false);
    tip->showTip(text, this, false, CMessageTip::WRONG);
    auto* box = new CKtMessageBox(this, true);
    box->setObjectName(QStringLiteral("recordErrorBox"));
    box->hideCloseButton();
    box->setLeftButtonText(QStringLiteral("继续上课"));
    box->setRightButtonText(QStringLiteral("立即退出"));
    box->setContent(text + QStringLiteral("(如重新进入课堂后问题还存在，请重启电脑解决)"));
    // The right button is the one that leaves the classroom; the left one, for going on, gets no
    // handler here.
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onBackToClassOut);
    box->showMsgBox();
}

// --- Main room and group room ---

void CAulinMainWindow::switchGroupRoomView(bool inDrillRoom, bool entering) {
    // inDrillRoom tells whether the user is in the group room, entering which way the switch goes.
    // Entering comes in two phases: first with inDrillRoom false while the connection is being
    // made, then with it true.
    CKtVoCore* core = CKtVoCore::instance();
    if ((core->isSelfTeacher() || core->isSelfStudent()) && inDrillRoom) {
        layoutSideTabs();
        onBtSwitchToChatClicked();
    }
    // For the teacher the switch ends here with the palette's connecting state. The connect tip,
    // the lecturer tile and the theme are left to the other roles.
    if (core->isSelfTeacher()) {
        setGroupRoomConnecting(entering);
        qInfo() << "switchGroupRoomView: the open courseware windows go with the room";
        return;
    }
    // The tip stands during the first phase alone. With entering and inDrillRoom both true, or
    // when leaving, the same call closes it, and the lecturer tile follows the same condition.
    showGroupRoomConnectTip(entering && !inDrillRoom);
    if (m_lecturerCamera) m_lecturerCamera->setInDrillRoom(entering && !inDrillRoom);
    if (!core->isSelfStudent()) return;
    if (m_studentToolsWidget) m_studentToolsWidget->updateLessonState();
    // From here on just a student who is, or was until now, in the group room is concerned:
    // entering sets the group theme, leaving restores the app's own.
    if (!inDrillRoom) return;
    if (entering) {
        const AppConfig& app = core->m_appConfig;
        // A stored application is used up when the student enters the very room it was made for.
        // One for another lesson or another room stays stored.
        if (app.stuApplyIn &&
            app.stuApplyLessonId == static_cast<unsigned int>(core->m_courseInfo.lessonId) &&
            app.stuApplyDrillRoomId == CGroupRoomManager::instance()->getDrillRoomId()) {
            core->saveStudentApplyStatus(false, 0, QString());
            CTrackReporter::instance()->track(QStringLiteral("pc_stu_zbj_xzjs_sqcgjr"),
                                              QStringLiteral("0000"));
        }
        core->changeAppTheme(KtGlobal::ThemeColor::GROUP, -1, false);
    } else {
        core->initAppTheme();
    }
}

void CAulinMainWindow::leaveGroupRoom() {
    CKtVoCore* core = CKtVoCore::instance();
    // A tutor leaves without the cover that the other roles see.
    if (!core->isSelfTutor())
        showCoveredMsgWidget(CCoveredMsgWidget::COVERED_GROUP_ROOM,
                             QStringLiteral("正在退出小组教室..."));
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    // Has to be read before clearDrillRoom(), since switchGroupRoomView() needs the old answer:
    // with false a student would keep the group theme.
    const bool wasInDrillRoom = rooms->isInDrillRoom();
    rooms->clearDrillRoom();
    switchGroupRoomView(wasInDrillRoom, false);
    closeClassTools();
    resetHandsUp();
    // The new connection is requested last, after the tools are closed and the raised hands reset.
    sendInitConnect(false);
}

// --- Video PK ---

void CAulinMainWindow::onPKPrepare(int pvpCount) {
    // Gets the stage ready for a PK: the state and type are set first, then everyone on a tile or
    // on voice is asked to step down.
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->setPKState(1);
    pk->setPKType(pvpCount);
    QList<KtUserInfo> voiceUsers;
    if (m_realTimeVoiceWidget) m_realTimeVoiceWidget->getVoiceUsers(voiceUsers);
    // The two flags are set from the lists as they are before any request goes out. An empty list
    // has nothing to wait for: two tiles and no voice users give false for the table and true for
    // voice.
    pk->setTableCleared(m_studentCameras.isEmpty());
    pk->setVoiceCleared(voiceUsers.isEmpty());
    CSocketControl* socket = CSocketControl::instance();
    for (CCameraDisplayWidget* tile : m_studentCameras) {
        // A tile of kind 1 is taken off the wall, any other off the table.
        if (tile->positionKind() == 1)
            socket->offWall(tile->userId());
        else
            socket->offTable(tile->userId(), -1);
    }
    for (const KtUserInfo& user : voiceUsers)
        CTableMicController::instance()->closeRTVoice(user.userId);
}

// --- Side panels and tips ---

void CAulinMainWindow::showChatEmotionPanel(bool show) {
    // Hiding doesn't create the panel; it is made at the first showing and reused afterwards.
    if (!show) {
        if (m_chatEmotionPanel) m_chatEmotionPanel->hide();
        return;
    }
    if (!m_chatWidget) return;
    if (!m_chatEmotionPanel) m_chatEmotionPanel = new CChatEmotionPanel(this);
    // The panel is placed on the screen, so the chat's rectangle is taken in screen coordinates.
    const QRect chat(m_chatWidget->mapToGlobal(QPoint(0, 0)), m_chatWidget->size());
    // QRect::right() is the last pixel inside, hence the + 1 for the real edge. For a chat at
    // (1000,100) sized 300x600 and a panel of 200x150, x is 1300 - 30 - 200 = 1070 and y is 700 -
    // 145 - 150 = 405.
    m_chatEmotionPanel->move(chat.right() + 1 - 30 - m_chatEmotionPanel->width(),
                             chat.bottom() + 1 - 145 - m_chatEmotionPanel->height());
    m_chatEmotionPanel->show();
    m_chatEmotionPanel->activateWindow();
    // Asked for at each showing, not just when the panel is created.
    m_chatEmotionPanel->requestMineEmotion();
}

void CAulinMainWindow::showCenterTip(const QString& text) {
    CMessageTip* tip = CGlobalMessageTipManage::instance()->messageTip(this, CMessageTip::INFO);
    // The manager may have no tip to give, and then nothing is shown.
    if (!tip) return;
    // Puts the top of the tip near the middle: 385 in a window 800 high.
    tip->setTopOffset(height() / 2 - 15);
    tip->showTip(text, this, true, CMessageTip::INFO);
    tip->raise();
}

// Makes the class ranking the current side tab. The other three lists and the emotion panel are
// hidden before the ranking is shown, so they don't stand there together.
void CAulinMainWindow::showClassSortPanel() {
    m_currentSideTab = SIDE_TAB_CLASS_RANK;
    m_unreadChatCount = 0;
    if (m_unreadChatBadge) m_unreadChatBadge->hide();
    updateSideTabStyle(m_btClassRankTab);
    if (m_chatWidget) m_chatWidget->hide();
    showChatEmotionPanel(false);
    if (m_studentListWidget) m_studentListWidget->hide();
    if (m_groupRoomListWidget) m_groupRoomListWidget->hide();
    if (m_classSortListWidget) m_classSortListWidget->show();
}

// Restyles all four tabs on each call, so the tab chosen before loses its highlight without being
// remembered. With a null tab none is highlighted and the indicator stays where it is.
void CAulinMainWindow::updateSideTabStyle(QPushButton* tab) {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    const QString qss = QStringLiteral("QPushButton{font-size:14px;font-weight:500;color:%1;}");
    for (QPushButton* b : {m_btChatTab, m_btStudentInfoTab, m_btClassRankTab, m_btGroupRoomTab})
        if (b) b->setStyleSheet(qss.arg(b == tab ? theme.textColor : theme.textColorMedium));
    // Centres the indicator under the tab: a tab at x 100 and 80 wide with an indicator of 20 puts
    // it at 130, 2 pixels above the bottom of the bar.
    if (tab && m_tabIndicator && m_sideTabBar)
        m_tabIndicator->move(tab->x() + (tab->width() - m_tabIndicator->width()) / 2,
                             m_sideTabBar->height() - m_tabIndicator->height() - 2);
}

void CAulinMainWindow::showTeacherLeaveTip(bool show) {
    static const char* const kName = "teacherLeaveTip";
    // The window keeps no pointer to this tip but finds it among its children by object name. The
    // name set below must stay the same, or each call with show would make another tip.
    auto* tip = findChild<CTeacherLeaveTipsWidget*>(QString::fromLatin1(kName));
    // Without show only a tip that exists is placed again.
    if (!tip && !show) return;
    if (!tip) {
        tip = new CToolControlWidget<CTeacherLeaveTipsWidget>(this);
        tip->setObjectName(QString::fromLatin1(kName));
        tip->setText(QStringLiteral("老师暂时离开了教室～"));
    }
    // Without the courseware there is no place for the tip. One just created stays hidden until a
    // later call finds it.
    if (!m_coursewareWidget) return;
    const QPoint page = m_coursewareWidget->mapToGlobal(QPoint(0, 0));
    // Centred over the courseware in screen coordinates: with the page at x 200 and 1000 wide, a
    // tip of 240 goes to 200 + 380 = 580.
    tip->move(page.x() + (m_coursewareWidget->width() - tip->width()) / 2, page.y() + 10);
    if (show) tip->show();
}

void CAulinMainWindow::showTeacherBackTip() {
    if (!m_coursewareWidget) return;
    // A new tip for each return of the teacher. It has no object name, so showTeacherLeaveTip()
    // doesn't pick it up by mistake.
    auto* tip = new CTeacherLeaveTipsWidget(this);
    tip->setText(QStringLiteral("  老师来啦～  "));
    const QPoint page = m_coursewareWidget->mapToGlobal(QPoint(0, 0));
    tip->move(page.x() + (m_coursewareWidget->width() - tip->width()) / 2, page.y() + 10);
    tip->show();
    tip->hideLater();
}

void CAulinMainWindow::createRealTimeVoiceWidget() {
    // A second call keeps the existing widget, which also keeps the connection below from being
    // made twice.
    if (m_realTimeVoiceWidget) return;
    // The student list is handed over as it is now; one created later isn't passed on from here.
    m_realTimeVoiceWidget = new CRealTimeVoiceWidget(m_studentListWidget, this);
    connect(this, &CAulinMainWindow::sigMainWindowPosChange, m_realTimeVoiceWidget,
            &CRealTimeVoiceWidget::onMainWindowPosChange);
}

void CAulinMainWindow::closeAiVideo() {
    CMediaPlayerManager::instance()->closeAiVideo();
}

void CAulinMainWindow::refreshStudentItems() {
    if (m_studentListWidget) m_studentListWidget->refreshItems();
    CGroupRoomManager::instance()->refreshSeatList();
}

void CAulinMainWindow::showGroupRoomConnectTip(bool show) {
    CKtVoCore* core = CKtVoCore::instance();
    // In an AI lesson both showing and closing are skipped.
    if (core->isAiLesson()) return;
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    if (!show) {
        rooms->closeConnectTipPanel();
        return;
    }
    const UIMessage& ui = core->m_uiMessage;
    const int y = ui.contentTop3 + ui.rightPanelTileHeight + ui.margin - 5;
    // What is left below y, less the tool bar and a margin that is smaller for students. With
    // contentTop3 40, a tile height of 120 and a margin of 10, y is 165; a window 900 high with a
    // tool bar of 60 then leaves 660 for a student and 590 for others.
    const int h = height() - (y + ui.toolBarHeight + (core->isSelfStudent() ? 15 : 85));
    const int x = m_coursewareWidget ? m_coursewareWidget->mapToGlobal(QPoint(0, 0)).x() : 0;
    const int w = m_coursewareWidget ? m_coursewareWidget->width() : 0;
    // x is already a screen coordinate, taken from the courseware, while y still has to be mapped.
    // Without a courseware the width is 0.
    rooms->showConnectTipPanel(QRect(x, mapToGlobal(QPoint(0, y)).y(), w, h), this);
}

void CAulinMainWindow::setGroupRoomConnecting(bool connecting) {
    if (m_paletteWidget) m_paletteWidget->setGroupRoomConnecting(connecting);
}

void CAulinMainWindow::updatePKRunning() {
    if (m_paletteWidget) m_paletteWidget->setVideoPKRunning(CVideoPKManager::instance()->isPKMode());
}

void CAulinMainWindow::closeClassTools() {
    // Run when a group room is left, so that no tool of that room stays open in the next one. The
    // managers are told to close whether or not their tool is showing.
    CTimerManager::instance()->closeTimer();
    closeRedPacketsDialog();
    CMusterRosterManager::instance()->closeMusterRoster();
    CClassroomExamManager::instance()->closeClassroomExam();
    CBlackBoardManager::instance()->closeBlackBoard();
    CCompetitiveAnswerManager::instance()->closeCompetitiveAnswer();
    CRandomSelectionManager::instance()->closeRandomSelection();
    CMediaPlayerManager::instance()->closeClassPlayers();
    CVideoPKManager::instance()->closePKSelection();
    CAnswerMachineManager::instance()->closeQuestionSetting();
    // More than a close: it also takes the users off the microphone and tells the media bridge.
    clearVoiceUsers();
    if (m_studentListWidget) m_studentListWidget->closeHandsUpList();
}

void CAulinMainWindow::resetHandsUp() {
    if (m_studentToolsWidget) m_studentToolsWidget->showHandsDown();
    // The count of raised hands goes to 0 while the total is passed back unchanged.
    if (m_handsUpToolWidget) m_handsUpToolWidget->setHandsUpCount(0, m_handsUpToolWidget->totalCount());
}

void CAulinMainWindow::clearVoiceUsers() {
    if (!m_realTimeVoiceWidget) return;
    QList<KtUserInfo> users;
    // The users are copied out before the widget is cleared; afterwards there would be nobody left
    // to unmark or to pass to the bridge.
    m_realTimeVoiceWidget->getVoiceUsers(users);
    for (KtUserInfo& user : users) {
        // Changes the copy, which goes to subscribeControl() below with the microphone off. The
        // student list keeps its own record and is told separately.
        user.onMic = false;
        if (m_studentListWidget) m_studentListWidget->setUserOnMic(user.userId, false);
    }
    m_realTimeVoiceWidget->clearVoiceUsers();
    // Skipped when nobody was on voice, so the bridge doesn't get a request with an empty list.
    if (!users.isEmpty())
        CKtAgoraControl::instance()->subscribeControl(KtGlobal::SubscribeType::AUDIO, users);
}

void CAulinMainWindow::moveCoursewarePage(bool belowTiles) {
    if (!m_coursewareWidget) return;
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // Just the height changes, between the top of the tiles and the top of the board; the left
    // edge is the same in both cases.
    m_coursewareWidget->move(ui.boardLeft, belowTiles ? ui.tilesTop : ui.boardTop);
}

void CAulinMainWindow::applyLiveMediaUsers(const QList<KtUserInfo>& users) {
    QList<KtUserInfo> students;
    // Sorts the users by role. A teacher replaces the stored teacher record as a whole, so with
    // several the last one stays. Roles other than these two are passed over, and the students are
    // added in one call.
    for (const KtUserInfo& user : users) {
        if (user.role == QLatin1String("STUDENT"))
            students.append(user);
        else if (user.role == QLatin1String("TEACHER"))
            CKtVoCore::instance()->m_courseInfo.teacher = user;
    }
    if (!students.isEmpty()) addUsersToGroups(students);
}

void CAulinMainWindow::finishLessonAndQuit() {
    emit sigRequestIsRecordNormal();
    emit sigRequestIsAiNormal();
    // Set before quitClassroom(), so whatever runs while quitting already finds the lesson
    // completed.
    m_lessonCompleted = true;
    quitClassroom(false, false);
}

void CAulinMainWindow::showLessonClosedBox() {
    // An open question about ending the class has lost its point. It is found by object name among
    // all top-level windows of the application.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("endClassBox")) w->close();
    // The lecturer's waiting list goes with the class.
    if (m_formSwitchToTutor) m_formSwitchToTutor->close();
    // The teacher's push is stopped before the class itself is.
    if (CKtVoCore::instance()->isSelfTeacher()) CObsPushControl::instance()->stopObsPush();
    stopClass(SocketQuitType::LESSON_COMPLETED);
    auto* box = new CKtMessageBox(this, true);
    box->setObjectName(QStringLiteral("lessonClosedBox"));
    box->showRightButtonOnly();
    box->hideCloseButton();
    box->setContent(QStringLiteral("您的课程已结束，教室已自动关闭"));
    box->setRightButtonText(QStringLiteral("知道了"));
    // The close button is hidden and there is a single button, so confirming is the way out that
    // the box offers, and it leaves the classroom.
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinMainWindow::onBackToClassOut);
    box->showMsgBox();
}

void CAulinMainWindow::refreshStudentUserInfo(const KtUserInfo& user) {
    if (!m_studentListWidget) return;
    KtUserInfo* listed = m_studentListWidget->findUser(user.userId);
    if (!listed) return;
    // Takes over the avatar alone, as the other fields of user may be less complete than the
    // list's. The signal therefore carries the listed record, not the one received. A user who
    // isn't listed is ignored.
    listed->avatar = user.avatar;
    emit Uifeatures::instance()->sigUpdateUserInfo(*listed);
}

// Doesn't fail on bad input: a value that isn't an object counts as an empty one, and a missing
// key gives 0 or an empty text. QJsonValue::toInt() doesn't convert text, so a ticketId sent as
// "7" is read as 0.
WorkOrderChatInfo CAulinMainWindow::parseWorkOrderChatInfo(const QJsonValue& value) {
    WorkOrderChatInfo info;
    const QJsonObject object = value.toObject();
    info.ticketId = object.value(QStringLiteral("ticketId")).toInt();
    info.groupId = object.value(QStringLiteral("groupId")).toString();
    info.state = object.value(QStringLiteral("state")).toInt();
    return info;
}

void CAulinMainWindow::setGroupSeatCount(int n) {
    // Only a positive number becomes the capacity. After a 6, a 0 leaves the capacity at 6, while
    // the open choosing window is told 0 and the student list is refreshed all the same.
    if (n > 0) CKtVoCore::instance()->m_groupStudentCapacity = n;
    // The open choosing window hears the value as sent, 0 included.
    if (m_teamClassWidget)
        m_teamClassWidget->setSeatCount(n);
    else if (m_systemTeamClassWidget)
        m_systemTeamClassWidget->setSeatCount(n);
    if (m_studentListWidget) m_studentListWidget->refreshSmallLessonGroups();
    qInfo() << "setGroupSeatCount" << n;
}

// --- Feature windows ---

void CAulinMainWindow::showClassroomExam(bool show, const ExamSettingInfo& exams) {
    // The exam data matters just for showing; closing ignores it. The two functions below follow
    // the same pattern.
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    if (show)
        manager->showClassroomExam(exams, globalWindowRect(), this);
    else
        manager->closeClassroomExam();
}

void CAulinMainWindow::showExamCorrecting(bool show, const BlankAnswerInfo& info) {
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    if (show)
        manager->showExamCorrecting(info, globalWindowRect(), this);
    else
        manager->closeExamCorrecting();
}

void CAulinMainWindow::showCorrectingPanel(bool show, const UserAnswerInfo& info) {
    CClassroomExamManager* manager = CClassroomExamManager::instance();
    if (show)
        manager->showCorrectingPanel(info, globalWindowRect(), this);
    else
        manager->closeCorrectingPanel();
}

void CAulinMainWindow::showMusterRoster(bool show) {
    // Closed first even when it is to be shown, so a second call replaces the open roster.
    // showMicroLectureSetting() does the same.
    CMusterRosterManager::instance()->closeMusterRoster();
    if (show) CMusterRosterManager::instance()->showMusterRoster(globalWindowRect(), this);
}

void CAulinMainWindow::showStudyTaskSetting(bool show) {
    CStudyRoomManager* manager = CStudyRoomManager::instance();
    if (show)
        manager->showStudyTaskSetting(globalWindowRect(), this);
    else
        manager->closeStudyTaskSetting();
}

void CAulinMainWindow::showMicroLectureSetting(bool show) {
    CStudyRoomManager::instance()->closeMicroLectureSetting();
    if (show) CStudyRoomManager::instance()->showMicroLectureSetting(globalWindowRect(), this);
}

void CAulinMainWindow::showAnswerRank(bool show, const AnswerRankInfo& info) {
    CAnswerRankManager* manager = CAnswerRankManager::instance();
    // Closing is handled before the courseware check, so the ranking can be closed even when there
    // is no courseware.
    if (!show) {
        manager->closeAnswerRank();
        return;
    }
    if (!m_coursewareWidget) return;
    const QRect frame = m_coursewareWidget->frameGeometry();
    // The frame is relative to the window and is moved to the screen with its size kept: with the
    // window's contents at (100,50), a frame at (20,80) sized 900x600 becomes (120,130) sized
    // 900x600.
    manager->showAnswerRank(info, QRect(mapToGlobal(frame.topLeft()), frame.size()), this);
}

void CAulinMainWindow::showBlackBoard(int page, int mode) {
    CBlackBoardManager::instance()->showBlackBoard(page, mode, this);
}

void CAulinMainWindow::closeBlackBoard() {
    CBlackBoardManager::instance()->closeBlackBoard();
}

void CAulinMainWindow::closeRedPacketsDialog() {
    if (m_paletteWidget) m_paletteWidget->closeRedPacketsDialog();
}

void CAulinMainWindow::switchBlackBoard(int page, int mode) {
    CBlackBoardManager::instance()->switchBlackBoard(page, mode);
}

// The page goes to state 2 just when updateRankInfo() returns true for this tab; otherwise it
// stays as it is.
void CAulinMainWindow::updateClassRank(const RankInfo& rank, int tab) {
    if (m_classSortListWidget && m_classSortListWidget->updateRankInfo(rank, tab))
        m_classSortListWidget->setRankPageState(2);
}

void CAulinMainWindow::startPlayBackupAiLesson(const QString& url, qint64 positionMs) {
    // A media address may carry the user's token.
    qInfo() << "startPlayBackupAiLesson:" << KtVoCore::redactAccessToken(url) << positionMs;
    // The player is made at the first call and sized to the window as it is at that moment. Later
    // calls reuse it with a new address and position and don't set its size again.
    if (!m_backupPlayer) {
        m_backupPlayer = new CKtVoAiBackupPlayer(this);
        m_backupPlayer->setGeometry(rect());
    }
    m_backupPlayer->play(url, positionMs);
    m_backupPlayer->show();
}
