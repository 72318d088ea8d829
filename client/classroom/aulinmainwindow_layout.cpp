// The classroom's face: title controls, courseware, stage bar, lecturer tile,
// the right column with its tabs, per role and lesson kind; and its colours.
#include "aulinmainwindow.h"

#include "animationbutton.h"
#include "ccameradisplaywidget.h"
#include "cchatwidget.h"
#include "cclasssortlistwidget.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "chandsuptoolwidget.h"
#include "cktagoracontrol.h"
#include "classroomtracking.h"
#include "climitdclickpushbutton.h"
#include "coveredmsgwidget.h"
#include "cpalettewidget.h"
#include "cpuusagelabel.h"
#include "crealtimevoicewidget.h"
#include "cstudentgrouproomwidget.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "ctutorinlessontoolpanel.h"
#include "cteamclasswidget.h"
#include "cvideopkmanager.h"
#include "dragdropwidget.h"
#include "lastmiledelaywidget.h"
#include "session/ktvocore.h"
#include "specifystylebutton.h"
#include "tablemiccontroller.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtMath>

namespace {

QPushButton* makeGlyphButton(QWidget* parent, ushort glyph, int fontPx,
                             QPushButton* button = nullptr) {
    if (!button) button = new QPushButton(parent);
    button->setFont(VoClientGlobal::iconFont(fontPx));
    button->setText(QString(QChar(glyph)));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* makeTabButton(QWidget* parent, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

const char* const kStageButtonQss =
    "QPushButton{background:transparent;border:none;color:rgba(255, 255, 255, 0.6);}";

}  // namespace

void CAulinMainWindow::initUI() {
    CAulinBaseWindow::initUI();
    CKtVoCore* core = CKtVoCore::instance();
    const UIMessage& ui = core->m_uiMessage;
    const bool student = core->isSelfStudent();
    const bool lecturer = core->isSelfTeacher() || core->isSelfTutor();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("classroomCentral"));
    setCentralWidget(central);

    buildTitleControls();

    m_coursewareWidget = new CCoursewareWidget(ui.boardWidth, ui.boardHeight, true, central);
    m_coursewareWidget->move(ui.boardLeft, ui.boardTop);
    if (lecturer) {
        m_paletteWidget = new CPaletteWidget(true, this);
        m_paletteWidget->setGeometry(0, height() - ui.toolBarHeight, ui.boardRight,
                                     ui.toolBarHeight);
        m_paletteWidget->hide();
    }
    if (student)
        connect(this, &CAulinBaseWindow::sigSendMicroVideoJsMessageToWebView, m_coursewareWidget,
                &CCoursewareWidget::onSendJsMessageToWebView, Qt::QueuedConnection);
    if (core->isSelfTutor()) {
        m_tutorToolPanel = new CTutorInLessonToolPanel(this);
        m_tutorToolPanel->setGeometry(0, height() - ui.toolBarHeight, ui.boardRight,
                                      ui.toolBarHeight);
        m_tutorToolPanel->hide();
    }
    tieCoursewareAndPalette();

    if (lecturer) {
        buildStageToolBar();
        tieExamAndSelfStudy();
        m_dragDropWidget = new CDragDropWidget(this);
        connect(m_dragDropWidget, &CDragDropWidget::sigHeadDropped, this,
                [](const QString& userId, bool onWall, const QRect& target) {
                    CTableMicController::instance()->userStepUp(
                        onWall ? VoClientGlobal::WALL : VoClientGlobal::TABLE, userId, -1, target);
                });
        m_dragDropWidget->resize(ui.boardRight, height() - ui.titleBarHeight - ui.toolBarHeight);
        m_dragDropWidget->hide();
    }

    m_lecturerCamera = new CCameraDisplayWidget(0, 0, core->m_courseInfo.teacher, this, central);
    m_lecturerCamera->move(ui.boardRight, ui.contentTop3);
    m_lecturerCamera->show();
    connect(m_lecturerCamera, &CCameraDisplayWidget::sigStartOrStopAiRecord, this,
            &CAulinMainWindow::onStartOrStopAiRecord);

    buildSideColumn();

    if (lecturer) {
        m_handsUpToolWidget = new CHandsupToolWidget(this);
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        m_handsUpToolWidget->onMainWindowPosChange(origin.x(), origin.y());
        connect(this, &CAulinMainWindow::sigMainWindowPosChange, m_handsUpToolWidget,
                &CHandsupToolWidget::onMainWindowPosChange);
        connect(m_handsUpToolWidget, &CHandsupToolWidget::sigHandsupClicked, m_studentListWidget,
                &CStudentListWidget::onBtHandsUpListClicked);
        m_handsUpToolWidget->show();
    }

    if (student) {
        m_coursewareWidget->hide();
        m_studentToolsWidget = new CStudentToolsWidget(central);
        m_studentToolsWidget->setGeometry(ui.boardLeft, height() - ui.toolBarHeight,
                                          ui.boardWidth, ui.toolBarHeight);
        connect(m_studentToolsWidget, &CStudentToolsWidget::sigGrabCourseware, this,
                &CAulinMainWindow::onGrabCourseware);
        onBtSwitchToChatClicked();
    } else {
        onBtSwitchToStudentInfoClicked();
    }

    // The central widget came last; the title bar stays clickable above it.
    m_titleBar->raise();
    onAppThemeColorChanged();
    lessonStateChange(true);
    if (m_btStartLesson) {
        delete m_btStartLesson;
        m_btStartLesson = nullptr;
    }
}

void CAulinMainWindow::buildTitleControls() {
    CKtVoCore* core = CKtVoCore::instance();
    const bool student = core->isSelfStudent();
    const bool lecturer = core->isSelfTeacher() || core->isSelfTutor();
    CKtAgoraControl* agora = CKtAgoraControl::instance();

    m_courseNameLabel = new QLabel(core->m_courseInfo.lessonName, m_stretchWidget);

    m_courseClock = new QWidget(m_stretchWidget);
    m_courseClock->setFixedSize(87, 18);
    m_courseClockDot = new QLabel(m_courseClock);
    m_courseClockDot->setGeometry(6, 7, 4, 4);
    m_courseClockDot->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;border-style:solid;border-radius:2px;"
        "background-color:#00FF00;}"));
    m_courseClockLabel = new QLabel(QStringLiteral("00:00:00"), m_courseClock);
    m_courseClockLabel->setGeometry(15, 1, 70, 16);
    auto* opacity = new QGraphicsOpacityEffect(m_courseClockLabel);
    opacity->setOpacity(0.7);
    m_courseClockLabel->setGraphicsEffect(opacity);

    m_btPrepareClass = new QPushButton(QStringLiteral("准备上课"), m_stretchWidget);
    m_btPrepareClass->setFixedSize(88, 28);
    m_btPrepareClass->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:0px solid #EF4C4F;border-radius:14px;"
        "background-color:#EF4C4F;font-size:14px;font-weight:500;color:#FFFFFF;}"));
    m_btPrepareClass->hide();
    m_btEndClass = new QPushButton(QStringLiteral("结束课程"), m_stretchWidget);
    m_btEndClass->setFixedSize(88, 28);
    m_btEndClass->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border:1px solid #EF4C4F;border-radius:14px;"
        "font-size:14px;font-weight:500;color:#EF4C4F;}"));
    m_btEndClass->hide();
    m_btSwitchToTutor = new QPushButton(QStringLiteral("切换到班主任"), m_stretchWidget);
    m_btSwitchToTutor->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;font-size:14px;font-weight:500;color:#EF4C4F;}"));
    m_btSwitchToTutor->hide();
    connect(m_btPrepareClass, &QPushButton::clicked, this,
            &CAulinMainWindow::onBtPrepareClassClicked);
    connect(m_btEndClass, &QPushButton::clicked, this, &CAulinMainWindow::onBtEndClassClicked);
    connect(m_btSwitchToTutor, &QPushButton::clicked, this,
            &CAulinMainWindow::onSwitchToTutorClicked);

    m_statusStrip = new QWidget(m_stretchWidget);
    m_statusStrip->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    auto* statusLayout = new QHBoxLayout(m_statusStrip);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(0);
    statusLayout->addStretch();
    if (!student) {
        m_cpuUsageLabel = new CPUUsageLabel(m_statusStrip);
        m_cpuUsageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusLayout->addWidget(m_cpuUsageLabel);
        connect(agora, &CKtAgoraControl::sigAgoraCPUTotalUsage, m_cpuUsageLabel,
                &CPUUsageLabel::setText);
        connect(agora, &CKtAgoraControl::sigAgoraNetworkTypeChanged, m_cpuUsageLabel,
                &CPUUsageLabel::useExternalData);
    }
    m_lastmileDelayWidget = new CLastmileDelayWidget(m_statusStrip);
    statusLayout->addWidget(m_lastmileDelayWidget);
    connect(agora, &CKtAgoraControl::sigLastmileDelay, m_lastmileDelayWidget,
            &CLastmileDelayWidget::onLastmileDelay);
    m_statusStrip->setFixedSize(100 * statusLayout->count(), m_dragHeight);

    m_toolButtons = new QWidget(m_stretchWidget);
    m_toolButtons->setFixedSize(lecturer ? 101 : 63, m_dragHeight);
    m_btDevice = makeGlyphButton(m_toolButtons, 0xE70B, 18);
    m_btDevice->setGeometry(1, 8, 24, 24);
    // Greyed out while the group windows or a PK cover the classroom.
    m_btHelp = makeGlyphButton(m_toolButtons, 0xE70A, 18, new CSpecifyStyleButton(m_toolButtons));
    m_btHelp->setGeometry(43, 10, 20, 20);
    connect(m_btDevice, &QPushButton::clicked, this, &CAulinMainWindow::onBtDeviceClicked);
    connect(m_btHelp, &QPushButton::clicked, this, &CAulinMainWindow::onBtHelpClicked);
    if (lecturer) {
        m_btSetting = makeGlyphButton(m_toolButtons, 0xE70E, 18);
        m_btSetting->setGeometry(81, 10, 20, 20);
        connect(m_btSetting, &QPushButton::clicked, this, &CAulinMainWindow::onBtSettingClicked);
    }

    auto* layout = new QHBoxLayout(m_stretchWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_courseNameLabel, 0, Qt::AlignVCenter);
    layout->addSpacing(10);
    layout->addWidget(m_courseClock, 0, Qt::AlignVCenter);
    layout->addSpacing(10);
    layout->addWidget(m_btPrepareClass, 0, Qt::AlignVCenter);
    layout->addWidget(m_btEndClass, 0, Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(m_btSwitchToTutor, 0, Qt::AlignVCenter);
    layout->addWidget(m_statusStrip, 0, Qt::AlignVCenter);
    layout->addWidget(m_toolButtons, 0, Qt::AlignVCenter);
}

void CAulinMainWindow::buildStageToolBar() {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // The bar's left edge is the metrics' seventh field.
    m_stageToolBar = new QWidget(centralWidget());
    m_stageToolBar->setGeometry(ui.reserved6, ui.contentTop, ui.sideInset, ui.tileRowHeight);
    m_stageToolBar->setStyleSheet(QStringLiteral(
        "QWidget{border-top-right-radius:4px;border-bottom-right-radius:4px;"
        "background:rgb(57,58,66);}"));
    m_stageToolBar->hide();
    const int q = (m_stageToolBar->height() - 66) / 4;
    const int x = m_stageToolBar->width() / 2 - 11;
    auto make = [this, x](ushort glyph, int y, const QString& extraQss) {
        QPushButton* button = makeGlyphButton(m_stageToolBar, glyph, 16);
        button->setGeometry(x, y, 22, 22);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QString::fromLatin1(kStageButtonQss) + extraQss);
        return button;
    };
    m_btMuteAllMic = make(0xE6B0, q, QString());
    m_btMuteAllMic->setCheckable(true);
    m_btStepDownAll = make(0xE65F, 2 * q + 20, QString());
    m_btPraiseAll = make(0xE678, 3 * q + 40, QStringLiteral("QPushButton:disabled{color:#646464;}"));
    connect(m_btMuteAllMic, &QPushButton::clicked, this, &CAulinMainWindow::onBtMuteAllMicClicked);
    connect(m_btStepDownAll, &QPushButton::clicked, this,
            &CAulinMainWindow::onBtStepDownAllClicked);
    // Installed before our own connection so that it can hold a second click.
    CLimitDClickPushButton::install(m_btPraiseAll, 1000);
    connect(m_btPraiseAll, &QPushButton::clicked, this, &CAulinMainWindow::onBtPraiseAllClicked);
}

void CAulinMainWindow::buildSideColumn() {
    CKtVoCore* core = CKtVoCore::instance();
    const UIMessage& ui = core->m_uiMessage;
    QWidget* central = centralWidget();

    m_sideTabBar = new QWidget(central);
    m_btChatTab = makeTabButton(m_sideTabBar, QStringLiteral("聊天"));
    m_btStudentInfoTab = makeTabButton(m_sideTabBar, QStringLiteral("班级信息"));
    m_btClassRankTab = makeTabButton(m_sideTabBar, QStringLiteral("课堂排行"));
    m_btGroupRoomTab = makeTabButton(m_sideTabBar, tr("Group Room"));
    connect(m_btStudentInfoTab, &QPushButton::clicked, this,
            &CAulinMainWindow::onBtSwitchToStudentInfoClicked);
    connect(m_btChatTab, &QPushButton::clicked, this, &CAulinMainWindow::onBtSwitchToChatClicked);
    connect(m_btClassRankTab, &QPushButton::clicked, this,
            &CAulinMainWindow::onBtSwitchToClassSortClicked);
    connect(m_btGroupRoomTab, &QPushButton::clicked, this,
            &CAulinMainWindow::onBtSwitchToGroupRoomClicked);
    m_unreadChatBadge = new QLabel(m_btChatTab);
    m_unreadChatBadge->setAlignment(Qt::AlignCenter);
    m_unreadChatBadge->setMinimumWidth(20);
    m_unreadChatBadge->setFixedHeight(20);
    m_unreadChatBadge->setStyleSheet(QStringLiteral(
        "QLabel{border-radius:10px;padding-left:2px;padding-right:2px;background-color:#EF4C4F;"
        "font-family:\"Arial\";font-size:14px;font-weight:500;color:#FFFFFF;}"));
    m_unreadChatBadge->hide();
    m_tabIndicator = new QLabel(m_sideTabBar);
    m_tabIndicator->setFixedSize(14, 2);

    // Tied to signalling: the page relays its calls and hears the chat events.
    m_chatWidget = new CChatWidget(ui.rightPanelWidth, ui.windowHeight - ui.titleBarHeight, true,
                                   central);
    connect(m_chatWidget, &CChatWidget::sigReceivedChatMessage, this,
            &CAulinMainWindow::onReceivedChatMessage);
    connect(m_chatWidget, &CChatWidget::sigReceivedCheckUpdateMessage, this,
            &CAulinMainWindow::onReceivedCheckUpdateMessage);
    connect(m_chatWidget, &CChatWidget::sigReceivedUserPraiseMessage, this,
            &CAulinMainWindow::onReceivedUserPraiseMessage);
    connect(m_chatWidget, &CChatWidget::sigReceivedProhibitChatAck, this,
            &CAulinMainWindow::onReceivedProhibitChatAckMessage);
    connect(m_chatWidget, &CChatWidget::sigReceivedShowEmojiPanel, this,
            [this] { showChatEmotionPanel(true); });
    m_chatWidget->hide();

    m_classSortListWidget = new CClassSortListWidget(central);
    m_classSortListWidget->hide();
    m_groupRoomListWidget = new CStudentGroupRoomWidget(central);
    m_groupRoomListWidget->hide();
    m_studentListWidget = new CStudentListWidget(ui.rightPanelWidth, qMax(1, height()), central);
    m_studentListWidget->setAttribute(Qt::WA_TranslucentBackground);
    m_studentListWidget->setStyleSheet(QStringLiteral("background:transparent;"));
    m_studentListWidget->hide();
    connect(m_studentListWidget, &CStudentListWidget::sigDragBegin, this,
            &CAulinMainWindow::onDragBegin);
    connect(m_studentListWidget, &CStudentListWidget::sigDragEnd, this,
            &CAulinMainWindow::onDragEnd);
    // The list's praise carries no type: the slot's default one.
    connect(m_studentListWidget, &CStudentListWidget::sigUserPraise, this,
            [this](QString userId, int groupSeq, QString moveType, QPoint pos) {
                onUserPraise(userId, groupSeq, moveType, pos);
            },
            Qt::QueuedConnection);
    connect(m_studentListWidget, &CStudentListWidget::sigOnChat, this, &CAulinMainWindow::onOnChat,
            Qt::QueuedConnection);
    if (core->isSelfTutor())
        connect(this, &CAulinMainWindow::sigDrillRoomSeatInfoChanged, m_studentListWidget,
                [this](const QString& roomId) {
                    m_studentListWidget->onDrillRoomSeatInfoChanged(roomId);
                },
                Qt::QueuedConnection);
    tieUserInfoAndToken();

    placeRightColumn();
}

void CAulinMainWindow::layoutRightColumn() {
    placeRightColumn();
    selectSideTab(m_currentSideTab);
}

void CAulinMainWindow::placeRightColumn() {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    if (!m_sideTabBar) return;
    const int tileHeight = m_lecturerCamera ? m_lecturerCamera->height() : ui.rightPanelTileHeight;
    const int y0 = ui.contentTop3 + tileHeight + ui.margin + m_sideTabOffset;
    const int y1 = y0 + 36;
    m_sideTabBar->setGeometry(ui.boardRight, y0, ui.rightPanelWidth, 36);
    layoutSideTabs();
    const QRect panel(ui.boardRight, y1, ui.rightPanelWidth, height() - y1);
    if (m_chatWidget) {
        m_chatWidget->setGeometry(panel);
        m_chatWidget->fitWebViewToSize();
    }
    // The list keeps a fixed size; it follows the column by its own size.
    if (m_studentListWidget) m_studentListWidget->setFixedSize(panel.size());
    for (QWidget* w : {static_cast<QWidget*>(m_studentListWidget),
                       static_cast<QWidget*>(m_classSortListWidget),
                       static_cast<QWidget*>(m_groupRoomListWidget)})
        if (w) w->setGeometry(panel);
    logRankTabPlace();
}

void CAulinMainWindow::logRankTabPlace() {
    QTimer::singleShot(0, this, [this] {
        if (!m_btClassRankTab || !m_btClassRankTab->isVisible() || !m_classSortListWidget) return;
        qInfo().noquote() << QStringLiteral("class rank tab at %1, its list at %2")
                                 .arg(VoClientGlobal::globalPlaceText(m_btClassRankTab),
                                      VoClientGlobal::globalPlaceText(m_classSortListWidget));
    });
}

void CAulinMainWindow::layoutSideTabs() {
    CKtVoCore* core = CKtVoCore::instance();
    if (!m_sideTabBar) return;
    const int w = m_sideTabBar->width();
    const int h = m_sideTabBar->height();
    const int half = qCeil(w / 2.0);
    const int third = qCeil(w / 3.0);
    m_btChatTab->show();
    m_btGroupRoomTab->hide();
    m_btStudentInfoTab->show();
    m_btClassRankTab->show();
    const bool student = core->isSelfStudent();
    const bool inDrillRoom = CGroupRoomManager::instance()->isInDrillRoom();
    if (inDrillRoom && !core->isSelfTutor()) {
        m_btStudentInfoTab->hide();
        m_btClassRankTab->hide();
        if (student) {
            m_btChatTab->setGeometry(0, 0, half, h);
            m_btGroupRoomTab->setGeometry(half, 0, w - half, h);
            m_btGroupRoomTab->show();
        } else {
            m_btChatTab->setGeometry(0, 0, w, h);
        }
    } else if (inDrillRoom) {
        // A tutor's tabs stay as they were.
    } else if (student) {
        if (core->isAiLesson()) {
            m_btChatTab->setGeometry(0, 0, half, h);
            m_btStudentInfoTab->hide();
            m_btClassRankTab->hide();
        } else {
            m_btChatTab->setGeometry(0, 0, third, h);
            m_btStudentInfoTab->setGeometry(third, 0, third, h);
            m_btClassRankTab->setGeometry(2 * third, 0, w - 2 * third, h);
        }
    } else if (core->isSmallLesson()) {
        m_btStudentInfoTab->setGeometry(0, 0, third, h);
        m_btChatTab->setGeometry(third, 0, third, h);
        m_btClassRankTab->setGeometry(2 * third, 0, w - 2 * third, h);
    } else {
        m_btStudentInfoTab->setGeometry(0, 0, half, h);
        m_btChatTab->setGeometry(half, 0, w - half, h);
        m_btClassRankTab->hide();
    }
    m_unreadChatBadge->move(m_btChatTab->width() / 2 + 15, 5);
}

QPushButton* CAulinMainWindow::sideTabButton(int tab) const {
    switch (tab) {
        case SIDE_TAB_CHAT:
            return m_btChatTab;
        case SIDE_TAB_STUDENT_INFO:
            return m_btStudentInfoTab;
        case SIDE_TAB_CLASS_RANK:
            return m_btClassRankTab;
        case SIDE_TAB_GROUP_ROOM:
            return m_btGroupRoomTab;
        default:
            return nullptr;
    }
}

void CAulinMainWindow::selectSideTab(int tab) {
    switch (tab) {
        case SIDE_TAB_STUDENT_INFO:
            onBtSwitchToStudentInfoClicked();
            break;
        case SIDE_TAB_CLASS_RANK:
            onBtSwitchToClassSortClicked();
            break;
        case SIDE_TAB_GROUP_ROOM:
            onBtSwitchToGroupRoomClicked();
            break;
        default:
            onBtSwitchToChatClicked();
            break;
    }
}

// One panel shows at a time; the badge counts chat only while its tab is away.
void CAulinMainWindow::onBtSwitchToChatClicked() {
    qInfo() << "side tab: the chat";
    m_currentSideTab = SIDE_TAB_CHAT;
    m_unreadChatCount = -1;
    if (m_unreadChatBadge) m_unreadChatBadge->hide();
    updateSideTabStyle(m_btChatTab);
    if (m_studentListWidget) m_studentListWidget->hide();
    if (m_classSortListWidget) m_classSortListWidget->hide();
    if (m_groupRoomListWidget) m_groupRoomListWidget->hide();
    if (m_chatWidget) {
        m_chatWidget->show();
        m_chatWidget->sendChatTabActiveToJs();
    }
    ClassroomTracking::track(QStringLiteral("rcare"));
}

void CAulinMainWindow::onBtSwitchToStudentInfoClicked() {
    qInfo() << "side tab: the student list";
    m_currentSideTab = SIDE_TAB_STUDENT_INFO;
    m_unreadChatCount = 0;
    if (m_unreadChatBadge) m_unreadChatBadge->hide();
    updateSideTabStyle(m_btStudentInfoTab);
    showChatEmotionPanel(false);
    if (m_chatWidget) m_chatWidget->hide();
    if (m_classSortListWidget) m_classSortListWidget->hide();
    if (m_groupRoomListWidget) m_groupRoomListWidget->hide();
    if (m_studentListWidget) m_studentListWidget->show();
    ClassroomTracking::track(QStringLiteral("rcire"));
    ClassroomTracking::track(QStringLiteral("class_info_tab"));
}

void CAulinMainWindow::onBtSwitchToClassSortClicked() {
    m_currentSideTab = SIDE_TAB_CLASS_RANK;
    m_unreadChatCount = 0;
    if (m_unreadChatBadge) m_unreadChatBadge->hide();
    updateSideTabStyle(m_btClassRankTab);
    showChatEmotionPanel(false);
    if (m_chatWidget) m_chatWidget->hide();
    if (m_studentListWidget) m_studentListWidget->hide();
    if (m_groupRoomListWidget) m_groupRoomListWidget->hide();
    if (m_classSortListWidget) {
        m_classSortListWidget->show();
        m_classSortListWidget->resetTab();
    }
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isSelfStudent())
        ClassroomTracking::track(QStringLiteral("rank_tab"));
    else if (core->isSelfTeacher())
        ClassroomTracking::track(QStringLiteral("tea_rank_tab"));
}

void CAulinMainWindow::onBtSwitchToGroupRoomClicked() {
    m_currentSideTab = SIDE_TAB_GROUP_ROOM;
    m_unreadChatCount = 0;
    if (m_unreadChatBadge) m_unreadChatBadge->hide();
    updateSideTabStyle(m_btGroupRoomTab);
    showChatEmotionPanel(false);
    if (m_chatWidget) m_chatWidget->hide();
    if (m_studentListWidget) m_studentListWidget->hide();
    if (m_classSortListWidget) m_classSortListWidget->hide();
    if (m_groupRoomListWidget) m_groupRoomListWidget->show();
}

void CAulinMainWindow::updateThemeStyle() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    if (m_tabIndicator)
        m_tabIndicator->setStyleSheet(
            QStringLiteral("QLabel{border-radius:1px;background-color:%1;}").arg(theme.textColor));
    const QString labelQss =
        QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:500;color:%1;}")
            .arg(theme.textColorMedium);
    if (m_courseNameLabel) m_courseNameLabel->setStyleSheet(labelQss);
    if (m_courseClockLabel) m_courseClockLabel->setStyleSheet(labelQss);
    if (m_courseClock)
        m_courseClock->setStyleSheet(
            QStringLiteral("QWidget{border-radius:9px;background-color:%1;}").arg(theme.lineColor));
    const QString buttonQss =
        QStringLiteral(
            "QPushButton{border-style:solid;border-width:0px;background:transparent;color:%1;}")
            .arg(theme.textColorMedium);
    for (QPushButton* b : {m_btDevice, m_btHelp, m_btSetting})
        if (b) b->setStyleSheet(buttonQss);
    if (m_sideTabBar)
        m_sideTabBar->setStyleSheet(
            QStringLiteral("QWidget{border-style:solid;outline:none;border-top-left-radius:4px;"
                           "border-top-right-radius:4px;background-color:%1;}")
                .arg(theme.color2));

    if (m_lecturerCamera) m_lecturerCamera->updateBackgroundStyle();
    for (CCameraDisplayWidget* tile : m_studentCameras) tile->updateBackgroundStyle();
    if (m_sideTabBar) updateSideTabStyle(sideTabButton(m_currentSideTab));
    if (m_coursewareWidget && m_chatWidget) {
        m_coursewareWidget->updateTheme();
        m_chatWidget->updateTheme();
    }
    if (m_studentListWidget) m_studentListWidget->updateTheme();
    if (m_classSortListWidget) m_classSortListWidget->updateTheme();
    if (m_groupRoomListWidget) m_groupRoomListWidget->updateTheme();
    if (m_coveredMsgWidget) m_coveredMsgWidget->updateThemeStyle();
    if (m_realTimeVoiceWidget) m_realTimeVoiceWidget->updateTheme();
    if (m_studentToolsWidget) m_studentToolsWidget->updateTheme();
    if (m_lastmileDelayWidget) m_lastmileDelayWidget->applyThemeColor();
    CVideoPKManager::instance()->updateTheme();
    if (m_teamClassWidget) m_teamClassWidget->updateTheme();
    if (m_systemTeamClassWidget) m_systemTeamClassWidget->updateTheme();
}

void CAulinMainWindow::addUsersToGroups(const QList<KtUserInfo>& users) {
    CKtVoCore* core = CKtVoCore::instance();
    const bool teacherClient = core->isSelfTeacher();
    // Fresh records, grouped by realm; the list merges them (a user who joins
    // again replaces his old record) and owns what it keeps.
    QList<StudentGroup> groups;
    for (const KtUserInfo& user : users) {
        const int key = teacherClient ? user.teacherRealmGroupSeq : user.tutorRealmGroupSeq;
        const QString name =
            teacherClient ? user.teacherRealmGroupName : user.tutorRealmGroupName;
        if (core->isSelf(user.userId))
            qInfo() << "addUsersToGroups: own info" << user.userId;
        StudentGroup* group = nullptr;
        for (StudentGroup& g : groups)
            if (g.seq == key) {
                group = &g;
                break;
            }
        if (!group) {
            StudentGroup fresh;
            fresh.seq = key;
            fresh.name = name;
            groups.append(fresh);
            group = &groups.last();
        }
        group->students.append(new KtUserInfo(user));
    }
    if (m_studentListWidget) {
        m_studentListWidget->updateGroups(groups);
        return;
    }
    for (StudentGroup& group : groups) qDeleteAll(group.students);
}

const QList<StudentGroup>& CAulinMainWindow::studentGroups() const {
    static const QList<StudentGroup> none;
    return m_studentListWidget ? m_studentListWidget->groups() : none;
}

void CAulinMainWindow::fillTestGroups() {
    QSettings s(CKtVoCore::instance()->getLocalSettingsFilePath(), QSettings::IniFormat);
    const QString headA = s.value(QStringLiteral("login/test_head_url_a")).toString();
    const QString headB = s.value(QStringLiteral("login/test_head_url_b")).toString();
    const bool teacherClient = CKtVoCore::instance()->isSelfTeacher();
    QList<KtUserInfo> users;
    int id = 1000;
    for (int g = 1; g <= 20; ++g) {
        const int count = g >= 8 ? 5 : 6;
        for (int i = 0; i < count; ++i, ++id) {
            KtUserInfo user;
            user.userId = QString::number(id);
            user.name = QStringLiteral("我们") + user.userId;
            user.role = QStringLiteral("STUDENT");
            user.online = (id % 2) == 0;
            user.onMic = (id % 2) == 1;
            user.avatar = g >= 8 ? headB : headA;
            (teacherClient ? user.teacherRealmGroupSeq : user.tutorRealmGroupSeq) = g;
            (teacherClient ? user.teacherRealmGroupName : user.tutorRealmGroupName) =
                QStringLiteral("第%1组").arg(g);
            users.append(user);
        }
    }
    addUsersToGroups(users);
}

