/*
 * Fills the tool popup with buttons for the kind of room and keeps each in a map under its type,
 * with a flag for whether it is shown. onUpdateBtStatus works out visibility, enabling and tips
 * again from role, lesson, exam, group room, self study and PK state, then lays the shown buttons
 * out anew. The state setters change single buttons between such updates. Clicks are passed on to
 * managers, the socket, the network or the panel's signals, and tools that exclude each other are
 * closed first.
 */
#include "ctoolpanel.h"

#include "api/ktnetworkrequest.h"
#include "cblackboardmanager.h"
#include "cclassroomexammanager.h"
#include "cgrouproommanager.h"
#include "core/csocketcontrol.h"
#include "credpacketsdialog.h"
#include "cspumanager.h"
#include "cstudyroommanager.h"
#include "ctipsbutton.h"
#include "cvideopkmanager.h"
#include "iclassroomwindow.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "records/examrecords.h"
#include "session/ktvocore.h"
#include "shadowedpanel.h"
#include "toastmessage.h"
#include "trackreporter.h"
#include "voclientshell.h"

#include <QApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char kTrackKind[] = "0090";

// Both texts are read as Latin-1, so they must be plain literals. The kind defaults to the one
// nearly all clicks here share.
void track(const char* id, const char* kind = kTrackKind) {
    CTrackReporter::instance()->track(QLatin1String(id), QLatin1String(kind));
}

// Returns null while there is no main window or if it is not a widget, so callers that need its
// geometry check first.
QWidget* classroomWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

// Without a classroom window the message is dropped.
void panelToast(const QString& text) {
    QWidget* window = classroomWindow();
    if (!window) return;
    CToastMessage::showToast(text, 1, window, 3000, QString());
}

}  // namespace

CToolPanel::CToolPanel(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The choice is made once, at construction. A REC room gets only four buttons, so the update
    // methods must cope with types that have no entry in the map.
    if (CKtVoCore::instance()->isRECRoom()) {
        initRECRoomUI();
    } else {
        initUI();
    }
    initStyle();
}

CToolPanel::~CToolPanel() {
    // Cuts all links from this panel's signals before its members go. That includes destroyed(),
    // so whoever must know when the panel goes needs a QPointer rather than that signal.
    disconnect();
}

// Builds everything around the buttons and creates m_gridLayout. It must run before layoutButtons,
// which does nothing without the grid.
void CToolPanel::initFrame(int width, int gridMargin) {
    setFixedWidth(width);
    QWidget* main = ShadowedPanel::build(this);

    auto* mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 7, 0, 7);
    mainLayout->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(15, 0, 0, 7);
    titleRow->setSpacing(0);
    auto* title = new QLabel(tr("Tool Bar"), main);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleRow->addWidget(title);
    titleRow->addStretch();
    mainLayout->addLayout(titleRow);
    auto* separator = new QLabel(main);
    separator->setObjectName(QStringLiteral("head_separator"));
    mainLayout->addWidget(separator);

    m_gridLayout = new QGridLayout;
    m_gridLayout->setContentsMargins(10, gridMargin, 10, gridMargin);
    m_gridLayout->setHorizontalSpacing(8);
    m_gridLayout->setVerticalSpacing(10);
    mainLayout->addLayout(m_gridLayout);
}

// A new button counts as shown until the first updateButton decides by role. The disabled argument
// sets only the state at the start; false leaves the button as it was made.
void CToolPanel::addButton(int type, CTipsButton* button, bool disabled) {
    if (disabled) button->setBtnDisabled(true);
    m_buttonMap.insert(type, qMakePair(button, true));
}

void CToolPanel::initUI() {
    initFrame(304, 5);
    CKtVoCore* core = CKtVoCore::instance();

    // The buttons are made whatever the user's role is; isButtonVisible hides those that do not
    // fit at the next update.
    auto* roster = createToolButton(QChar(0xE680), tr("Muster Roster"), QString());
    addButton(Roster, roster, false);
    auto* timer = createToolButton(QChar(0xE6E6), tr("Timer"), QString());
    addButton(Timer, timer, true);
    auto* choose = createToolButton(QChar(0xE706), tr("Random Selection"), chooseTip());
    addButton(RandomSelection, choose, true);
    auto* competitive = createToolButton(QChar(0xE6FE), tr("Competitive Answer"), QString());
    addButton(CompetitiveAnswer, competitive, true);
    auto* redPackets = createToolButton(QChar(0xE67A), tr("Send RedPackets"), QString());
    addButton(RedPackets, redPackets, true);
    auto* answer = createToolButton(QChar(0xE72A), tr("Answer Tool"), QString());
    addButton(AnswerTool, answer, false);
    auto* exam = createToolButton(QChar(0xE6F8), tr("Classroom Exam"), QString());
    addButton(ClassroomExam, exam, true);
    auto* blackboard = createToolButton(QChar(0xE713), tr("Little Black Board"), QString());
    addButton(LittleBlackboard, blackboard, false);
    auto* goods = createToolButton(QChar(0xE6E8), tr("Goods Window"), QString());
    addButton(GoodsWindow, goods, true);
    auto* groupRoom = createToolButton(QChar(0xE73A), tr("Group Room"), QString());
    addButton(GroupRoom, groupRoom, true);
    // Outside a self-study room the map gets no StudyRoom entry, and later calls for that type
    // find no button and do nothing.
    if (core->isSelfStudyRoom()) {
        auto* study = createToolButton(QChar(0xE73F), tr("Study Room"), QString());
        addButton(StudyRoom, study, true);
        connect(study, &QPushButton::clicked, this, &CToolPanel::onBtSelfStudyRoomClicked);
    }
    // Needs both a small lesson and the server's setting. These are read only here, so a later
    // change of either does not add the button to an existing panel.
    if (core->isSmallLesson() && core->m_appConfig.serverConfig.getOpenVideoPK()) {
        auto* pk = createToolButton(QChar(0xE749), QStringLiteral("视频PK"), QString());
        addButton(VideoPK, pk, true);
        connect(pk, &QPushButton::clicked, this, &CToolPanel::onBtPKClicked);
    }

    connect(roster, &QPushButton::clicked, this, &CToolPanel::onBtRosterClicked);
    connect(timer, &QPushButton::clicked, this, &CToolPanel::onBtTimerClicked);
    connect(choose, &QPushButton::clicked, this, &CToolPanel::onBtChooseClicked);
    connect(competitive, &QPushButton::clicked, this, &CToolPanel::sigShowCompetitiveAnswer);
    connect(redPackets, &QPushButton::clicked, this, &CToolPanel::onBtRedPacketsClicked);
    // A click does nothing until the own user is a class holder who is ready.
    connect(answer, &QPushButton::clicked, this, [this] {
        if (CKtVoCore::instance()->isSelfClassHolderReady()) emit sigShowFromAnswer();
    });
    // The lambda is there for the argument: connected directly, the slot would get clicked's
    // checked state, which is false for a plain button, and would fetch the exam settings over the
    // network instead of the socket.
    connect(exam, &QPushButton::clicked, this, [this] { onBtExamClicked(true); });
    connect(blackboard, &QPushButton::clicked, this, [] {
        CBlackBoardManager::instance()->openBlackBoard(true);
        track("room_tool_blackboard");
    });
    connect(goods, &QPushButton::clicked, this, &CToolPanel::onBtSpuClicked);
    connect(groupRoom, &QPushButton::clicked, this, &CToolPanel::onBtGroupRoomClicked);

    layoutButtons();
    // The goods button depends on a property that may arrive after the panel was built, so the
    // reply works it out again.
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        connect(api, &CKtNetworkRequest::sigQueryCommonGoodSpuPropertiesFinished, this,
                &CToolPanel::onQueryCommonGoodSpuPropertiesFinished);
}

void CToolPanel::initRECRoomUI() {
    initFrame(292, 7);
    auto* keyPoint = createToolButton(QChar(0xE75A), QStringLiteral("标重点"), QString());
    addButton(KeyPoint, keyPoint, false);
    auto* timer = createToolButton(QChar(0xE6E6), tr("Timer"), QString());
    addButton(Timer, timer, true);
    auto* answer = createToolButton(QChar(0xE72A), tr("Answer Tool"), QString());
    addButton(AnswerTool, answer, false);
    auto* blackboard = createToolButton(QChar(0xE713), tr("Little Black Board"), QString());
    addButton(LittleBlackboard, blackboard, false);

    connect(keyPoint, &QPushButton::clicked, this, [this] {
        if (CKtVoCore::instance()->isSelfClassHolderReady()) emit sigMarkKeyPoint();
    });
    connect(timer, &QPushButton::clicked, this, &CToolPanel::onBtTimerClicked);
    connect(answer, &QPushButton::clicked, this, [this] {
        if (CKtVoCore::instance()->isSelfClassHolderReady()) emit sigShowFromAnswer();
    });
    // Opens the local blackboard, unlike the button in the other rooms, but is tracked under the
    // same id.
    connect(blackboard, &QPushButton::clicked, this, [] {
        CBlackBoardManager::instance()->openLocalBlackBoard();
        track("room_tool_blackboard");
    });
    layoutButtons();
}

void CToolPanel::initStyle() {
    setStyleSheet(QStringLiteral(
        "CToolPanel{background:transparent;border:none;}"
        "QWidget#main_widget{background:rgba(69, 69, 69, 1);border-radius:4px;border:none;}"
        "QLabel#title_label{min-width:300px;min-height:20px;max-height:20px;"
        "background:transparent;border:none;font-family:\"Microsoft YaHei\";font-size:14px;"
        "font-weight:500;color:rgb(255, 255, 255);line-height:20px;}"
        "QLabel#head_separator{min-height:1px;max-height:1px;"
        "background:rgba(255, 255, 255, 0.1);}"));
}

// The button starts as a child of the panel; adding it to the grid moves it under the main widget
// that holds the layout.
CTipsButton* CToolPanel::createToolButton(QChar glyph, const QString& text, const QString& tip) {
    auto* button = new CTipsButton(this);
    button->setObjectName(QStringLiteral("icon_btn"));
    button->setFixedSize(52, 52);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setButtonInfo(glyph, text, 20, 12, 400);
    button->setTips(tip);
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border:none;}"
                       "QPushButton:hover{background:rgba(255, 255, 255, 0.1);border-radius:4px;}"
                       "QPushButton:pressed{background:rgba(0, 0, 0, 0.2);border-radius:4px;}"));
    return button;
}

// Rebuilds the whole grid from the map, so it can be called after any change of the shown flags.
// The places follow the map's order, not the order of the addButton calls.
void CToolPanel::layoutButtons() {
    if (!m_gridLayout) return;
    while (m_gridLayout->count() > 0) delete m_gridLayout->takeAt(m_gridLayout->count() - 1);
    int row = 0;
    int column = 0;
    for (auto it = m_buttonMap.cbegin(); it != m_buttonMap.cend(); ++it) {
        // Hidden buttons take no cell, so the others close up. With seven shown, five fill the
        // first row and the last two stand in columns 0 and 1 of the second.
        if (!it.value().second) continue;
        if (column >= 5) {
            column = 0;
            ++row;
        }
        m_gridLayout->addWidget(it.value().first, row, column);
        ++column;
    }
}

// Returns null for a type this room did not create, which callers must check.
CTipsButton* CToolPanel::button(int type) const {
    auto it = m_buttonMap.constFind(type);
    return it == m_buttonMap.cend() ? nullptr : it.value().first;
}

// Reads the stored flag rather than the widget's isVisible(), which is false for every button
// while the popup is closed.
bool CToolPanel::isButtonShown(int type) const {
    auto it = m_buttonMap.constFind(type);
    return it != m_buttonMap.cend() && it.value().second;
}

// Applies the role and state rules to one button and replaces its tip, so an empty tip clears the
// old one. The enabled state of a hidden button stays as it was. The grid is not laid out here;
// that is left to the caller, which can update many buttons first.
CTipsButton* CToolPanel::updateButton(int type, const QString& tip) {
    auto it = m_buttonMap.find(type);
    if (it == m_buttonMap.end()) return nullptr;
    const bool visible = isButtonVisible(type);
    it.value().second = visible;
    CTipsButton* button = it.value().first;
    button->setVisible(visible);
    if (visible) button->setBtnDisabled(isButtonDisabled(type));
    button->setTips(tip);
    return button;
}

// Decides by role and room, not by what is going on in class; that is the part of
// isButtonDisabled. "Not a student" is wider than "teacher", so some tools also show for other
// roles. An unknown type is hidden.
bool CToolPanel::isButtonVisible(int type) const {
    CKtVoCore* core = CKtVoCore::instance();
    const bool teacher = core->isSelfTeacher();
    const bool student = core->isSelfStudent();
    switch (type) {
        case Roster:
            return true;
        case KeyPoint:
            return core->isRECRoom() && teacher;
        case Timer:
        case RandomSelection:
        case CompetitiveAnswer:
        case AnswerTool:
        case GoodsWindow:
            return !student;
        case RedPackets:
        case ClassroomExam:
        case GroupRoom:
            return teacher;
        case LittleBlackboard:
            return core->m_appConfig.serverConfig.getOpenBlackBoard() && !student;
        case StudyRoom:
            return core->isSelfStudyRoom() && teacher;
        case VideoPK:
            // This one also depends on the course's progress, so the button comes and goes with
            // the lesson.
            return teacher && core->m_courseInfo.progress == QLatin1String("IN_LESSON");
        default:
            return false;
    }
}

// Each case lists what must hold for the tool to be usable, and the result is turned round at the
// end. During an exam with no group room, self study or PK, for instance, the timer stays usable
// while the answer tool and competitive answer are off.
bool CToolPanel::isButtonDisabled(int type) const {
    if (type == Roster) return false;
    CKtVoCore* core = CKtVoCore::instance();
    // Before class starts, or without being class holder, everything but the roster is off,
    // whatever the cases below say.
    if (!core->isSelfClassHolder() || !core->isClassStarted()) return true;
    const bool groupRoom = CGroupRoomManager::instance()->isInDrillRoom();
    const bool selfStudy = core->isInSelfStudyRoom();
    // The two PK flags block different tools: the timer, random selection and competitive answer
    // look at pkBeginOrResult, while red packets, goods, exam, blackboard, group room and study
    // room look at pkMode.
    const bool pkMode = CVideoPKManager::instance()->isPKMode();
    const bool pkBeginOrResult = CVideoPKManager::instance()->isPKBeginOrResult();
    const bool examStarted = core->isClassroomExamStarted();
    bool enabled = false;
    switch (type) {
        case KeyPoint:
            // Answer state 2 is the one shown as "Answering", so key points cannot be marked while
            // students answer.
            enabled = core->isRECRoom() && m_answerState != 2;
            break;
        case Timer:
            enabled = !groupRoom && !selfStudy && !pkBeginOrResult;
            break;
        case RandomSelection:
            enabled = !core->isAILessonTutor() && core->m_courseInfo.userListState >= 2 &&
                      !examStarted && !groupRoom && !selfStudy && !pkBeginOrResult;
            break;
        case CompetitiveAnswer:
            enabled = !core->isAILessonTutor() && !examStarted && !groupRoom && !selfStudy &&
                      !pkBeginOrResult;
            break;
        case RedPackets:
        case GoodsWindow:
            enabled = !examStarted && !groupRoom && !selfStudy && !pkMode;
            break;
        case AnswerTool:
            enabled = !examStarted && !groupRoom && !selfStudy;
            break;
        case ClassroomExam:
            enabled = !groupRoom && !selfStudy && !core->isSelfStudyRoomUIOpen() && !pkMode;
            break;
        case LittleBlackboard:
            enabled = !examStarted && !selfStudy && !pkMode;
            break;
        case GroupRoom:
            // Being in a drill room does not disable this button, because its click then opens the
            // widget for managing the students.
            enabled = !pkMode;
            break;
        case StudyRoom:
            // Both exam checks are needed: an exam that is not running but not yet closed still
            // blocks the study room. The same holds for PK.
            enabled = !examStarted && core->isClassroomExamClosed() && !groupRoom && !pkMode;
            break;
        case VideoPK:
            enabled = !examStarted && core->isClassroomExamClosed() && !groupRoom && !selfStudy;
            break;
        default:
            enabled = false;
            break;
    }
    return !enabled;
}

// The tip is empty for anyone but a teacher, and before class starts.
QString CToolPanel::chooseTip() const {
    CKtVoCore* core = CKtVoCore::instance();
    return core->isSelfTeacher() && core->isClassStarted()
               ? tr("Only possible when more than 2 people are online")
               : QString();
}

void CToolPanel::onUpdateBtStatus() {
    updateButton(Timer, QString());
    updateButton(RandomSelection, chooseTip());
    // The roster is left out on purpose of this list: isButtonDisabled enables it without
    // condition, which would undo setRosterEnabled.
    for (int type : {CompetitiveAnswer, RedPackets, AnswerTool, ClassroomExam, LittleBlackboard,
                     GoodsWindow, GroupRoom, StudyRoom, VideoPK, KeyPoint})
        updateButton(type, QString());
    // Comes after the updates above, because a dot is set only on a button that is enabled by
    // then.
    showNewToolDots();
    onQueryCommonGoodSpuPropertiesFinished();
    layoutButtons();
}

// Only switches dots on. They go off when the tool is clicked, which also clears the core's tip
// flag, so that the next update does not bring the dot back.
void CToolPanel::showNewToolDots() {
    CKtVoCore* core = CKtVoCore::instance();
    QList<int> types;
    if (core->isShowSelfStudyTip()) types.append(StudyRoom);
    if (core->isShowToolPKTip()) types.append(VideoPK);
    for (int type : types) {
        CTipsButton* b = button(type);
        if (b && b->isEnabled()) b->setDotVisible(true);
    }
}

void CToolPanel::onQueryCommonGoodSpuPropertiesFinished() {
    // updateButton judges by role alone and may show the button again, so the shop setting has to
    // be applied after it.
    CTipsButton* goods = updateButton(GoodsWindow, QString());
    if (goods && !CKtVoCore::instance()->m_appConfig.goodsShopEnabled) {
        goods->hide();
        // Without this the hidden button would keep its cell in the grid and leave a gap.
        m_buttonMap[GoodsWindow].second = false;
    }
    layoutButtons();
}

// Changes caption and label state only. Whether the button can be clicked is decided elsewhere, by
// isButtonDisabled or a direct setter.
void CToolPanel::setStateText(int type, const QString& text, bool running) {
    CTipsButton* b = button(type);
    if (!b) return;
    b->setLabelText(text);
    b->setLabelState(running ? QStringLiteral("1") : QStringLiteral("0"));
}

void CToolPanel::setAnswerState(int state, bool enabled) {
    CTipsButton* b = button(AnswerTool);
    if (!b) return;
    // Stored even when the button is about to be disabled, because the key-point rule reads it.
    // The key-point button itself follows at its next update.
    m_answerState = state;
    // A disabled button keeps its last caption.
    if (!enabled) {
        b->setBtnDisabled(true);
        return;
    }
    b->setBtnDisabled(false);
    // While an exam runs the plain caption is shown, whatever the answer state is.
    if (CKtVoCore::instance()->isClassroomExamStarted()) {
        setStateText(AnswerTool, tr("Answer Tool"), false);
        return;
    }
    // State 0 enables the button and leaves its caption alone. States 1 and 2 have captions of
    // their own, and any other value shows "Answer Data".
    if (state == 0) return;
    if (state == 1) {
        setStateText(AnswerTool, tr("Answer Tool"), false);
    } else if (state == 2) {
        setStateText(AnswerTool, tr("Answering"), true);
    } else {
        setStateText(AnswerTool, tr("Answer Data"), false);
    }
}

// Applies the general rules again, which may override the enabled state set by setAnswerState; the
// caption stays.
void CToolPanel::updateAnswerButton() {
    updateButton(AnswerTool, QString());
}

// Holds until the next onUpdateBtStatus, which decides by the rules again.
void CToolPanel::setKeyPointEnabled(bool enabled) {
    if (CTipsButton* b = button(KeyPoint)) b->setBtnDisabled(!enabled);
}

// Lasts, since onUpdateBtStatus does not touch the roster button.
void CToolPanel::setRosterEnabled(bool enabled) {
    if (CTipsButton* b = button(Roster)) b->setBtnDisabled(!enabled);
}

// Expects the button to exist but does not need it: setStateText ignores a type without a button,
// as in a REC room.
void CToolPanel::setExamState(bool inExam) {
    setStateText(ClassroomExam, inExam ? tr("In Exam") : tr("Classroom Exam"), inExam);
}

void CToolPanel::updateChooseButton() {
    updateButton(RandomSelection, chooseTip());
}

void CToolPanel::setGroupRoomState(bool connecting) {
    setStateText(GroupRoom, connecting ? tr("Connecting") : tr("Group Room"), connecting);
}

void CToolPanel::setStudyRoomState(bool studying) {
    setStateText(StudyRoom, studying ? tr("SelfStudying") : tr("Study Room"), studying);
}

void CToolPanel::setPKState(bool running) {
    setStateText(VideoPK, running ? QStringLiteral("PK中") : QStringLiteral("视频PK"), running);
}

CRedPacketsDialog* CToolPanel::redPacketsDialog() const {
    return m_redPacketsDialog.data();
}

void CToolPanel::closeRedPacketsDialog() {
    if (m_redPacketsDialog) m_redPacketsDialog->closeWindow();
}

// Keeps PK and the exam and group-room tools from being set up side by side: opening either of the
// latter closes the PK selection, and opening PK closes both of them. Other types close nothing,
// and so does a user who is not class holder.
void CToolPanel::closeMutexWidget(int type) {
    const bool holder = CKtVoCore::instance()->isSelfClassHolder();
    qDebug() << "### closeMutexWidget" << type << holder;
    if (!holder) return;
    if (type == ClassroomExam || type == GroupRoom) {
        CVideoPKManager::instance()->closePKSelection();
    } else if (type == VideoPK) {
        CClassroomExamManager::instance()->closeClassroomExam();
        CGroupRoomManager::instance()->closeGroupRoomCreator();
    }
}

// A menu opened by a click can keep the button from noticing that the mouse has left, and it would
// stay highlighted. The attribute is cleared and a leave event sent by hand, with a position of
// (60, 60), just outside the 52 px button. Returns the button's place on the screen for the menu
// to open at, or an empty rectangle for null.
QRect CToolPanel::releaseHover(QWidget* button) {
    if (!button) return QRect();
    button->setAttribute(Qt::WA_UnderMouse, false);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(60, 60), QPointF(0, 0), Qt::NoModifier);
    QApplication::sendEvent(button, &leave);
    return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
}

void CToolPanel::onBtRosterClicked() {
    if (IClassroomWindow* window = IClassroomWindow::live()) window->showMusterRoster(true);
    track("hmc");
}

void CToolPanel::onBtTimerClicked() {
    emit sigUserTimer();
    track("wx_ls_jsq");
}

void CToolPanel::onBtChooseClicked() {
    CSocketControl::instance()->beginSelector();
    track("wx_ls_sjxr");
}

void CToolPanel::onBtRedPacketsClicked() {
    // The dialog is made at the first click and used again for later ones.
    if (!m_redPacketsDialog) {
        // A child of the classroom window, so it outlives a hidden panel.
        m_redPacketsDialog = new CRedPacketsDialog(classroomWindow());
    }
    if (m_redPacketsDialog) m_redPacketsDialog->showMsgBox();
}

void CToolPanel::onBtSpuClicked() {
    // sender() is null when the slot is called directly rather than by a signal; the button then
    // comes from the map.
    QWidget* b = qobject_cast<QWidget*>(sender());
    if (!b) b = button(GoodsWindow);
    if (b) b->setAttribute(Qt::WA_UnderMouse, false);
    // With no goods there is nothing to set up, so the shop window opens and the panel closes.
    // Otherwise the settings open at the button, but only if it is enabled.
    if (CSpuManager::instance()->isSpuListEmpty()) {
        CSpuManager::instance()->showShopWindow();
        close();
        return;
    }
    if (b && b->isEnabled()) CSpuManager::instance()->showSpuSetting(releaseHover(b));
}

// Chooses by the state of the current exam: none yet fetches the settings, an open or running one
// gives a toast, and a finished one opens a menu at the button. The flag picks the socket or the
// network for the fetch.
void CToolPanel::onBtExamClicked(bool enabledSocket) {
    CStudyRoomManager::instance()->setInSelfStudyRoomExam(false);
    closeMutexWidget(ClassroomExam);
    CKtVoCore* core = CKtVoCore::instance();
    const ClassroomExamInfo& exam = core->m_classroomExam;
    // An id of -1 stands for no exam. A closed exam with id 57 and status 3 therefore skips this
    // branch and ends at the settings menu below.
    if (core->isClassroomExamClosed() && exam.examId == -1) {
        if (enabledSocket) {
            CClassroomExamManager::instance()->closeClassroomExam();
            CSocketControl::instance()->getExamSettingInfo();
        } else {
            // The reply comes to onGetExamSettingInfoCallBack, which reads the data and emits the
            // signal that shows the settings.
            CKtNetworkRequest::instance()->getExamSettingInfo(
                this, SLOT(onGetExamSettingInfoCallBack(KtVoCore::Request, KtVoCore::Response)));
        }
    } else if (exam.status == 2 || exam.onReOpen) {
        panelToast(
            tr("The current exam is not closed, Please close it before starting a new exam."));
    } else if (exam.status == 0 || exam.status == 1) {
        // A reopened exam never gets here, since onReOpen is tested first and gives the "not
        // closed" message whatever the status.
        panelToast(tr("Currently in the examination"));
    } else if (exam.status == 3 && exam.examId != -1 && !exam.onReOpen) {
        CClassroomExamManager::instance()->showExamSettingMenu(releaseHover(button(ClassroomExam)));
    }
    track("exam_tool");
}

void CToolPanel::onBtGroupRoomClicked() {
    // Runs before the teacher check, so a class holder who is not a teacher still closes the PK
    // selection.
    closeMutexWidget(GroupRoom);
    if (!CKtVoCore::instance()->isSelfTeacher()) return;
    if (CGroupRoomManager::instance()->isInDrillRoom()) {
        // Inside a drill room the widget is given the classroom window's full area on the screen.
        // Outside one, the socket is asked for the drill room state.
        if (QWidget* window = classroomWindow()) {
            const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
            CGroupRoomManager::instance()->showManagerStudentWidget(area, window);
        }
    } else {
        CSocketControl::instance()->drillRoomState();
    }
    track("zbj_gjl_xzjs", "0000");
}

void CToolPanel::onBtPKClicked() {
    closeMutexWidget(VideoPK);
    CKtVoCore* core = CKtVoCore::instance();
    // The dot marks the tool as new. The core's flag is cleared with it, or the next
    // showNewToolDots would set it again.
    if (core->isShowToolPKTip()) {
        core->setShowToolPKTip(false);
        if (auto* b = qobject_cast<CTipsButton*>(sender())) b->setDotVisible(false);
    }
    if (core->isSelfTeacher()) CVideoPKManager::instance()->showPKSelection();
}

void CToolPanel::onBtSelfStudyRoomClicked() {
    auto* b = qobject_cast<CTipsButton*>(sender());
    if (!b) b = button(StudyRoom);
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isShowSelfStudyTip()) {
        core->setShowSelfStudyTip(false);
        if (b) b->setDotVisible(false);
    }
    if (IClassroomWindow* window = IClassroomWindow::live()) {
        CStudyRoomManager* rooms = CStudyRoomManager::instance();
        // Taken once, so the checks on its parts below all see the same state.
        const CurrentStudyRoomInfo room = rooms->currentStudyRoomInfo();
        // With no current study room the task settings open at once. The branches after it need
        // the room and its UI to agree; a combination they do not name, such as a started room
        // whose UI has ended, opens nothing.
        if (!rooms->hasCurrentStudyRoom()) {
            window->showStudyTaskSetting(true);
        } else if (rooms->isStudyRoomUIEnded() && rooms->isStudyRoomClosed()) {
            // A room that held self study only goes straight to new settings. If it also had a
            // micro lesson or an exam, the menu opens at the button instead.
            if (room.selfStudy.exist && !room.microLesson.exist && !room.studyRoomExam.exist) {
                window->showStudyTaskSetting(true);
            } else {
                rooms->showStudySettingMenu(releaseHover(b));
            }
        } else if (rooms->isStudyRoomStarted() && rooms->isStudyRoomUIOpen()) {
            panelToast(tr("Currently in self study room"));
        } else if (rooms->isStudyRoomClosed() && rooms->isStudyRoomUIOpen()) {
            // The room is closed but its UI is still open, so it must be closed before another can
            // start.
            panelToast(
                tr("The current self study is not closed, Please close it before starting "
                   "another."));
        }
    }
    track("zbj_gjl_zxms");
}

void CToolPanel::onGetExamSettingInfoCallBack(const KtVoCore::Request& request,
                                              const KtVoCore::Response& response) {
    // A failure is logged with the token redacted and also shown to the user; no settings open.
    if (response.code() != 0) {
        qDebug().noquote() << "CToolPanel::onGetExamSettingInfoCallBack"
                           << KtVoCore::redactAccessToken(request.url())
                           << "error : " << KtVoCore::logExcerpt(response.message());
        VoClientGlobal::showRequestError(response.code(), response.message());
        return;
    }
    // A success without an object in it is ignored without a message.
    if (!response.data().isObject()) return;
    const QJsonObject data = response.data().toObject();
    // The settings leave this method as a raw pointer in the signal and are not deleted here, so
    // they pass to whoever handles it.
    auto* info = new ExamSettingInfo;
    QStringList notices;
    if (data.contains(QLatin1String("examPaperInfos")))
        parseExamPaperInfos(data.value(QLatin1String("examPaperInfos")), info);
    if (data.contains(QLatin1String("examPaperTypes")))
        parseExamPaperTypes(data.value(QLatin1String("examPaperTypes")), info);
    if (data.contains(QLatin1String("title")))
        notices.append(data.value(QLatin1String("title")).toString());
    // Emitted even if none of the keys was there, so the receiver must cope with empty lists.
    emit sigShowClassroomExamSetting(info, notices);
}

// Appends one paper per object and skips other elements: [{"id": 7}, 5] adds a single paper with
// template id 7. A missing key keeps ExamContent's default, while a value of the wrong type reads
// as 0 or an empty string.
void CToolPanel::parseExamPaperInfos(const QJsonValue& value, ExamSettingInfo* info) {
    if (!info || !value.isArray()) return;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject()) continue;
        const QJsonObject o = element.toObject();
        ExamContent paper;
        if (o.contains(QLatin1String("paperTitle")))
            paper.title = o.value(QLatin1String("paperTitle")).toString();
        if (o.contains(QLatin1String("id")))
            paper.examTemplateId = o.value(QLatin1String("id")).toInt();
        if (o.contains(QLatin1String("questionAmount")))
            paper.questionCount = o.value(QLatin1String("questionAmount")).toInt();
        if (o.contains(QLatin1String("totalScore")))
            paper.sumScore = o.value(QLatin1String("totalScore")).toDouble();
        info->examContents.append(paper);
    }
}

// Follows the same rules as the papers, except that the id is read as text here, not as a number.
void CToolPanel::parseExamPaperTypes(const QJsonValue& value, ExamSettingInfo* info) {
    if (!info || !value.isArray()) return;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject()) continue;
        const QJsonObject o = element.toObject();
        ExamType type;
        if (o.contains(QLatin1String("id"))) type.id = o.value(QLatin1String("id")).toString();
        if (o.contains(QLatin1String("seq"))) type.seq = o.value(QLatin1String("seq")).toInt();
        if (o.contains(QLatin1String("name")))
            type.name = o.value(QLatin1String("name")).toString();
        info->examTypes.append(type);
    }
}
