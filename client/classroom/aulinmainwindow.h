#pragma once

#include "animationbutton.h"
#include "aulinbasewindow.h"
#include "cbriefcoveredmsgwidget.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "classroomtypes.h"
#include "crealtimevoicewidget.h"
#include "iclassroomwindow.h"
#include "core/records/praiseinfo.h"
#include "core/records/stageusersinfo.h"
#include "core/signaleventtype.h"
#include "postureremindwidget.h"
#include "posturewidget.h"
#include "prepareclassarrowwidget.h"
#include "quizenums.h"
#include "records/configrecords.h"
#include "records/courseinfo.h"
#include "records/devicerecords.h"
#include "records/examrecords.h"
#include "records/grouprecords.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "records/quizrecords.h"
#include "tablemiccontroller.h"
#include "net/pingresultdata.h"
#include "net/request.h"
#include "net/response.h"
#include "toolcontrolwidget.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

enum class AnswerState : int;
enum class CompeteStatus : int;
enum class PanelType : int;
enum class QuestionCategory : int;
struct CompetitiveAnswerInfo;
struct RandomSelectionInfo;
struct AnswerRankInfo;
struct BlankAnswerInfo;
struct ExamSettingInfo;
struct RankInfo;
struct UserAnswerInfo;
class CKtVoAiBackupPlayer;
class QJsonValue;
class CBriefCoveredMsgWidget;
class CCameraDisplayWidget;
class CChatEmotionPanel;
class CClassSortListWidget;
class CDragDropWidget;
class CHandsupToolWidget;
class CLastmileDelayWidget;
class CPaletteWidget;
class CPUUsageLabel;
class CStudentGroupRoomWidget;
class CStudentListWidget;
class CStudentToolsWidget;
class CTutorInLessonToolPanel;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPushButton;
class IClientUpdateCheck;
class CFormAgreeSwitchToTutor;
class CFormSwitchToTutor;
class FormHelpCenter;
class CRealTimeVoiceWidget;
struct CurrentQuestionInfo;
struct TutorSwitchInfo;
class CChatMuteState;
class CCoveredMsgWidget;
class CSystemTeamClassWidget;
class CTeamClassWidget;
struct GroupAllocateStatusInfo;
struct UserVedioInfo;
class CWonderfulMoment;
struct KtVoOBSMessage;
struct PraiseInfo;
struct PKUserExtraInfo;
class CTeacherLeaveTipsWidget;
class CKtMessageBox;
class CMessageTip;
class CSlideMsgWidget;
class QSettings;
class WINSystemMonitor;
class CCoursewareBtn;
class FormWorkOrderChat;
class CMainProcessTest;
struct MediaInfo;

// The live classroom window: connects the signalling session and the media
// channel, watches init-connect, offers every server event to a fixed chain of
// handlers and covers the classroom while it cannot be used. Ends its life
// through sigQuitClassroom. The features reach it through IClassroomWindow.
// Main thread only.
class CAulinMainWindow : public CAulinBaseWindow, public IClassroomWindow {
    Q_OBJECT

public:
    // How the window frees a payload; tests wrap it to count.
    using PayloadDeleter = std::function<void(SignalEventType, void*)>;

    explicit CAulinMainWindow(QWidget* parent = nullptr);
    ~CAulinMainWindow() override;

    void initHook() override {}
    void lowerToolWindows() override;
    QWidget* getToolParent() override { return this; }
    void initUI() override;
    void updateSelfRoleInfo() override;
    void updateThemeStyle() override;

    void quitClassroom(bool quitApp, bool logout);
    void stopClass(int reason);
    void showCoveredMsgWidget(int type, const QString& text);
    void showQuitClassBox(const QString& content);
    void showNotStartedImage(bool show);

    void sendInitConnect(bool zuvevozgRequest);
    void processSocketInitConnect(bool zuvevozgRequest);

    // Lesson state (states file) and the stage users (stage file): groupScope
    // when the list names one group, fromInitConnect for init-connect's list.
    void lessonStateChange(bool initial);
    void updateStudentCameras(const QList<KtUserInfo>& users, bool groupScope,
                              bool fromInitConnect);
    void clearStudentCameras();
    void updateLecturerSubscription();
    void applyConnectedUser(const KtUserInfo& user);
    // The students of a user_connect list: filtered to the own class, robots
    // checked, merged into the groups.
    void applyConnectedStudents(QList<KtUserInfo> users);

    // The chain, in its order. Each returns true when it takes the code.
    bool handleAckErrorResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleConnectionResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleUserConnectResponse(SignalEventType code, const QString& text, int value,
                                   void* data);
    bool handleUserInfoResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleLessonResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleStageResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleDeviceStateResponse(SignalEventType code, const QString& text, int value,
                                   void* data);
    bool handleChatResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleQuestionResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleHandsUpResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleMediaResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleTimerResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleSelectorResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleCompetitiveAnswerResponse(SignalEventType code, const QString& text, int value,
                                         void* data);
    bool handleRecordResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleExamResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleSpuResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleBlackboardResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleBlankAnswerResponse(SignalEventType code, const QString& text, int value,
                                   void* data);
    bool handleChatForbidResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleLiveMediaResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleGroupRoomResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleSelfStudyResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleMedalResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleVideoPKResponse(SignalEventType code, const QString& text, int value, void* data);
    bool handleGroupChoosingResponse(SignalEventType code, const QString& text, int value,
                                     void* data);
    bool handleGroupRankResponse(SignalEventType code, const QString& text, int value, void* data);

    // ---- Recording, exam, group-room, self-study and PK handlers ----
    // The window operations only these handlers use.
    void showAnswerRankOverlay(const AnswerRankInfo& info);
    void showTeamClassWidget(const GroupAllocateStatusInfo& status);
    void showSystemTeamClassWidget(const GroupAllocateStatusInfo& status);
    // Hidden tiles that play the recorded video of voice-panel users.
    QList<CCameraDisplayWidget*> aiVoiceCameras() const;
    CKtVoAiBackupPlayer* backupAiPlayer() const;
    CTeamClassWidget* teamClassWidget() const;
    CSystemTeamClassWidget* systemTeamClassWidget() const;
    CBriefCoveredMsgWidget* answerRankOverlay() const;
    // ---- end of the handlers' block ----

    // Frees a payload with the library's deleter (or the one set here).
    void deletePayload(SignalEventType code, void* data);
    void setPayloadDeleter(PayloadDeleter deleter);
    // Whether a team rank result board is open (the team rank area by default).
    void setRankBoardProbe(std::function<bool()> probe);

    // State, for the window's neighbours and its tests.
    int socketState() const { return m_socketState; }
    bool isQuitting() const { return m_isQuitting; }
    bool lessonCompleted() const { return m_lessonCompleted; }
    void setLessonCompleted(bool completed) { m_lessonCompleted = completed; }
    bool networkAvailable() const { return m_networkAvailable; }
    CToolControlWidget<CCoveredMsgWidget>* coveredMsgWidget() const { return m_coveredMsgWidget; }
    CMessageTip* messageTip() const { return m_messageTip; }
    QTimer* initConnectTimer() const { return m_initConnectTimer; }
    QTimer* connectRetryTimer() const { return m_connectRetryTimer; }
    int connectRetryCount() const { return m_connectRetryCount; }
    QWidget* notStartedImage() const { return m_notStartedImage; }
    CChatWidget* chatWidget() const { return m_chatWidget; }
    CCoursewareWidget* coursewareWidget() const { return m_coursewareWidget; }
    // The courseware area for the video PK; null before the window built it.
    QWidget* coursewareArea() const override;
    // Who may not chat; a teacher's and a tutor's window only, null otherwise.
    CChatMuteState* getChatMuteState() const { return m_chatMuteState.get(); }
    // The same for the group room seats: whether the user is muted on their
    // own; false without a state.
    bool isUserChatMuted(const QString& userId) const override;
    // For the student search's rows and the hover tools: -1 without a
    // chat-mute state, 1 when the user's chat is forbidden, else 0.
    int userChatState(const QString& userId, const QString& tutorId) const override;
    bool isLiveClassroom() const override { return true; }

    // --- Layout and theme (aulinmainwindow_layout.cpp) ---
    // The side tabs: 0 chat, 1 student info, 2 class rank, 3 group room.
    enum SideTab { SIDE_TAB_CHAT = 0, SIDE_TAB_STUDENT_INFO = 1, SIDE_TAB_CLASS_RANK = 2,
                   SIDE_TAB_GROUP_ROOM = 3 };
    // Places the tabs of the side bar for the role and lesson kind.
    void layoutSideTabs();
    // Places the side column again (the work-order chat strip came or went).
    void layoutRightColumn();
    void addUsersToGroups(const QList<KtUserInfo>& users);
    // A connected-users page for the student list: replaced, or merged
    // (`merge`); the page keeps only its containers.
    void takeStudentPage(SignalEventType code, void* data, bool merge);
    int currentSideTab() const { return m_currentSideTab; }
    QLabel* courseNameLabel() const { return m_courseNameLabel; }
    QWidget* courseClock() const { return m_courseClock; }
    QLabel* courseClockLabel() const { return m_courseClockLabel; }
    QPushButton* prepareClassButton() const { return m_btPrepareClass; }
    QPushButton* endClassButton() const { return m_btEndClass; }
    QPushButton* switchToTutorButton() const { return m_btSwitchToTutor; }
    QWidget* statusStrip() const { return m_statusStrip; }
    CLastmileDelayWidget* lastmileDelayWidget() const { return m_lastmileDelayWidget; }
    QWidget* toolButtons() const { return m_toolButtons; }
    QPushButton* deviceButton() const { return m_btDevice; }
    QPushButton* helpButton() const { return m_btHelp; }
    QPushButton* settingButton() const { return m_btSetting; }
    CPaletteWidget* paletteWidget() const { return m_paletteWidget; }
    CTutorInLessonToolPanel* tutorToolPanel() const { return m_tutorToolPanel; }
    QWidget* stageToolBar() const { return m_stageToolBar; }
    QPushButton* muteAllMicButton() const { return m_btMuteAllMic; }
    QPushButton* stepDownAllButton() const { return m_btStepDownAll; }
    QPushButton* praiseAllButton() const { return m_btPraiseAll; }
    CDragDropWidget* dragDropWidget() const { return m_dragDropWidget; }
    CCameraDisplayWidget* lecturerCamera() const { return m_lecturerCamera; }
    QWidget* sideTabBar() const { return m_sideTabBar; }
    QPushButton* sideTabButton(int tab) const;
    QLabel* unreadChatBadge() const { return m_unreadChatBadge; }
    QLabel* tabIndicator() const { return m_tabIndicator; }
    CStudentListWidget* studentListWidget() const { return m_studentListWidget; }
    CClassSortListWidget* classSortListWidget() const { return m_classSortListWidget; }
    CStudentGroupRoomWidget* getStudentGroupRoomWidget() const { return m_groupRoomListWidget; }
    CHandsupToolWidget* handsUpToolWidget() const { return m_handsUpToolWidget; }
    CStudentToolsWidget* studentToolsWidget() const { return m_studentToolsWidget; }
    // The student list's groups (empty without a list).
    const QList<StudentGroup>& studentGroups() const;

    // --- Lesson states (aulinmainwindow_states.cpp) ---
    void assignLecturer(const KtUserInfo& user);
    // Whose audio and video the lecturer subscription asks for now.
    static QList<KtUserInfo> lecturerSubscriptionList();
    int courseSeconds() const { return m_courseSeconds; }
    CPostureRemindWidget* postureRemindWidget() const { return m_postureRemind; }
    CPostureWidget* postureWidget() const { return m_postureWidget; }
    CAnimationButton* startLessonButton() const { return m_btStartLesson; }

    // --- Window operations (aulinmainwindow_operations.cpp) ---
    // A tile's place on the courseware: window pixels and fractions of it.
    struct TilePosition {
        int x = 0;
        int y = 0;
        float scaleLeft = 0;
        float scaleTop = 0;
        float scaleWidth = 0;
        float scaleHeight = 0;
    };
    // Pure geometry over the courseware area `area` (global), the metrics and
    // the bounds `boardArea` (global) the tile must stay in.
    static TilePosition tileScaleFromRect(const QRect& area, const QRect& rect);
    static QRect tileRectFromScale(const QRect& area, const QRect& boardArea, const UIMessage& ui,
                                   const TilePosition& position);
    static QRect contentRect(const QRect& window, const UIMessage& ui);
    static QRect tileRowRect(const QRect& window, const UIMessage& ui);
    static QRect boardAreaRect(const QRect& window, const UIMessage& ui);
    static QRect rightPanelRect(const QRect& window, const UIMessage& ui);
    QRect globalWindowRect() const;
    TilePosition tileScaleFromRect(const QRect& rect) const;
    QRect tileRectFromScale(int x, int y, float scaleLeft, float scaleTop, float scaleWidth,
                            float scaleHeight, bool global) const;
    void setStudentCameraPosition(const QString& userId, const QString& position,
                                  const TilePosition& place);
    // The position text ("table", "wall") and place; the four scales only
    // when the place has a size.
    static void setCameraPosition(KtUserInfo& user, const QString& position,
                                  const TilePosition& place);
    CCameraDisplayWidget* findStudentCamera(const QString& userId) const;
    const QList<CCameraDisplayWidget*>& studentCameras() const { return m_studentCameras; }
    QList<CCameraDisplayWidget*> cameraTiles() const override { return m_studentCameras; }
    void applyNetworkOnline(bool online);
    // Under the grey policy an "offline" report is not believed while the
    // media channel is up and the liveness check passes (asked last).
    static bool greyPolicyKeepsOnline(bool online, bool greyPolicy, bool inChannel,
                                      const std::function<bool()>& liveness);
    // The outside recorder's result (kind 1: codes 6, 9, 13).
    void handleRecorderResult(bool success, int kind, int code, const QString& text);
    void showRecordErrorBox(const QString& text);
    bool isRecording() const { return m_recording; }
    bool isPushing() const { return m_pushing; }
    void switchGroupRoomView(bool inDrillRoom, bool entering);
    void leaveGroupRoom();
    // The selection window's confirmed size.
    void onPKPrepare(int pvpCount) override;
    // The emotion items hide the panel.
    void showChatEmotionPanel(bool show) override;
    // Every PK and stage refusal.
    void showCenterTip(const QString& text) override;
    void showClassSortPanel();
    void updateSideTabStyle(QPushButton* tab);
    void showTeacherLeaveTip(bool show);
    void showTeacherBackTip();
    void createRealTimeVoiceWidget();
    CRealTimeVoiceWidget* realTimeVoiceWidget() const { return m_realTimeVoiceWidget; }
    void closeAiVideo();
    void refreshStudentItems();
    void showGroupRoomConnectTip(bool show);
    void setGroupRoomConnecting(bool connecting);
    void updatePKRunning();
    void closeClassTools();
    void resetHandsUp();
    void clearVoiceUsers();
    void moveCoursewarePage(bool belowTiles);
    void applyLiveMediaUsers(const QList<KtUserInfo>& users);
    void finishLessonAndQuit();
    void showLessonClosedBox();
    void refreshStudentUserInfo(const KtUserInfo& user);
    static WorkOrderChatInfo parseWorkOrderChatInfo(const QJsonValue& value);
    void setGroupSeatCount(int n);
    // Feature windows over the window's rectangle; false closes.
    void showClassroomExam(bool show, const ExamSettingInfo& exams);
    void showExamCorrecting(bool show, const BlankAnswerInfo& info);
    void showCorrectingPanel(bool show, const UserAnswerInfo& info);
    // The tool bars and the study-room windows open these.
    void showMusterRoster(bool show) override;
    void showStudyTaskSetting(bool show) override;
    void showMicroLectureSetting(bool show) override;
    void showAnswerRank(bool show, const AnswerRankInfo& info);
    void showBlackBoard(int page, int mode);
    void closeBlackBoard() override;
    // The tool bar's red-packet dialog, when there is one.
    void closeRedPacketsDialog() override;
    void switchBlackBoard(int page, int mode);
    void updateClassRank(const RankInfo& rank, int tab);
    void startPlayBackupAiLesson(const QString& url, qint64 positionMs);
    void backToClass() { onBackToClassOut(); }

    // --- Window events and tool placement (aulinmainwindow_events.cpp) ---
    void showQuestionSetting(bool show, QuestionCategory mode);
    void showAnswerResult(bool show, AnswerState state);
    void showAnswerPanel(bool show, int value);
    void showPublishPanel(bool show, int value);
    void showPanelBar(bool show, PanelType type, const QString& text);
    void showRandomSelection(bool show, int mode, const RandomSelectionInfo& info);
    void showCompetitiveAnswer(bool show, CompeteStatus status, const CompetitiveAnswerInfo* info);
    void closeLessonTools();
    void startObsPushIfHolder();
    void startAiLessonRecord();
    void stopAiLessonRecord();
    bool isDragging() const { return m_dragging; }
    CPrepareClassArrowWidget* prepareClassArrow() const { return m_prepareClassArrow; }

    // --- Lesson, stage, device, quiz, hand-up and class-tool events
    // (aulinmainwindow_lesson.cpp, aulinmainwindow_handlers_class.cpp) ---
    void restoreCurrentQuestion(CurrentQuestionInfo* info);
    void handleSwitchToTutorAck(const TutorSwitchInfo& ack);
    // A brief message by its parts; each call is logged.
    void showBriefCoveredMsgWidget(int type, int value, const QString& text, const QString& extra);
    // The quiz signals of the feature hub.
    void emitAnswerState(int state);
    void emitEndQuestion(int seq);
    void emitAnswerStatistics(const void* payload, SignalEventType code);
    // Test hooks: hand the window its student tiles and AI voice tiles as the
    // stage's own updates would place them.
    void setStudentCameras(const QList<CCameraDisplayWidget*>& tiles);
    void setAiVoiceCameras(const QList<CCameraDisplayWidget*>& cameras);
    CFormAgreeSwitchToTutor* agreeSwitchForm() const;
    CFormSwitchToTutor* switchToTutorForm() const;
    void setSwitchToTutorForm(CFormSwitchToTutor* form);
    CKtMessageBox* teacherReplacedBox() const;
    QString obsoleteVersionText() const { return m_obsoleteVersionText; }
    QTimer* afterClassRankTimer() const { return m_afterClassRankTimer; }
    QTimer* endAnswerTimer() const { return m_endAnswerTimer; }

    // --- Class controls (aulinmainwindow_controls.cpp) ---
    void showSubmitQuestionTip(const QString& text);
    // The hand-over forms hang 18 px below the title bar's minimise button.
    void placeBelowMinimizeButton(QWidget* form);
    // Reconnects after a refresh that asked for it (1500 ms).
    QTimer* refreshConnectTimer() const { return m_refreshConnectTimer; }
    FormHelpCenter* helpCenter() const;
    // The test mode's developer hook: made once, runs case 1.
    void startProcessTest();
    // The feature hub's device check ("deviceTest" in the classroom); the hub
    // joins the window with the shell.
    void openDeviceCheck();

public slots:
    void onPrepareClass();
    void onStartLessonClicked();
    void onSwitchToTutor();

private:
    // Offline: the no-network toast, and true (the control sends nothing).
    bool refuseOffline();
    void deleteSlideHint();
    QPointer<FormHelpCenter> m_helpCenter;
    QTimer* m_refreshConnectTimer = nullptr;

signals:
    void sigReLogin();
    void sigMainWindowPosChange(int x, int y);
    void sigRequestIsRecordNormal();
    void sigRequestIsAiNormal();
    void sigImageToolHide();
    void sigwindowMin();
    void sigWindowMax();
    void sigTokenExpired();
    void sigGetAiTips();
    void sigLittleBlackBoardData();
    void sigShowGuidePage();
    void sigUpSingInWidget();
    // The drill room whose seats changed.
    void sigDrillRoomSeatInfoChanged(QString roomId);

public slots:
    void onSignalResponse(SignalEventType eventType, QString strValue = QString(), int nValue = 0,
                          void* pData = nullptr);
    void onConnectSocketServer();
    void onSocketConnectTimeout();
    void onSocketRequestTimeout();
    void onEnterClassRoom();
    void onBtBackClicked() override;
    void onConfirmQuitClassroom() override;
    void onCourseTimerTimeout();
    void onRefreshClass(bool autoConnect = true);
    void onBackToClassOut() override;
    void onLogoutApp();
    void onAgoraCheckMainThreadRun();
    void onBtDeviceClicked();
    void onSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info);
    void onAgoraLeaveChannel();
    void onAgoraJoinChannel();
    void onNeedSubmitFeedback(bool need);
    void onLectureResult(bool first, bool second);
    void onScreenshotMin();
    void onScreenshotMax();
    void onReceivedOBSMessage(const KtVoOBSMessage& message);
    // A small-lesson student's after-class rank that never came: stops the class.
    void onAfterClassRankTimeout();
    // The answer result one second after the quiz was ended.
    void onEndAnswerTimeout();

    // --- Layout and theme: the controls' slots. The class controls, stage,
    // side-panel and action areas fill those that log one line. ---
    void onBtPrepareClassClicked();
    void onBtEndClassClicked();
    void onSwitchToTutorClicked();
    void onBtHelpClicked();
    void onBtSettingClicked();
    void onBtMuteAllMicClicked();
    void onBtStepDownAllClicked();
    void onBtPraiseAllClicked();
    void onBtSwitchToStudentInfoClicked();
    void onBtSwitchToChatClicked();
    void onBtSwitchToClassSortClicked();
    void onBtSwitchToGroupRoomClicked();
    void onReceivedChatMessage();
    void onReceivedCheckUpdateMessage();
    void onReceivedUserPraiseMessage(QString userId);
    void onReceivedProhibitChatAckMessage(bool forEverybody, QString userId, bool chatOn);
    void onUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos,
                      QString praiseType = QStringLiteral("THUMB_UP")) override;
    void onOnChat(QString userId, QString tutorId, bool onChat);
    void onGrabCourseware();
    void onStartOrStopAiRecord(bool start);
    void onShowStartLessonWidget();

    // --- Window events ---
    void onDragBegin();
    void onDragEnd();
    void onUserTimer();

protected:
    // --- Window events ---
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // --- On-stage users and praise (aulinmainwindow_stage.cpp) ---
public:
    void handleUserPraise(const PraiseInfo& praise);
    // Who stands on the PK stage now against who stood there before.
    void updatePkStageUsers(const QList<PKUserExtraInfo>& newUsers, const QStringList& oldIds);
    void markUserOnTable(const QString& userId);
    void markUserOffTable(const QString& userId);
    void processTeacherOnline(bool online);
    void processTutorOnline(bool online);
    void syncCourseClock(qint64 startMs);
    // The teacher-left tip goes and is forgotten.
    void removeTeacherLeaveTip();
    CTeacherLeaveTipsWidget* teacherLeaveTip() const;
    const QTimer& courseTimer() const { return m_courseTimer; }

public slots:
    void onLayoutTopStudentCamera();
    void onMoveToStudentCameraListEnd(QString userId);
    void onOpenUserMic(QString userId) override;
    void onTableCameraMicStateChange();
    // The lecturer's meter falls silent a second after the lecturer left.
    void onSilenceLecturerMeter();

private:
    CCameraDisplayWidget* createStudentCamera(const KtUserInfo& user, bool wall,
                                              bool fromInitConnect);
    void placeWallCamera(CCameraDisplayWidget* tile, const TilePosition& place);
    // The AI lesson pulls the recorded users' progress instead of subscribing.
    bool pullAiMediaInstead();
    void subscribeStageUsers();
    void playPraiseSound(const QString& praiseType);
    void showPraiseTip(const PraiseInfo& praise);
    void startPraiseFlights(const PraiseInfo& praise);
    // Tells the praise counters (a slot of the side panels when it exists).
    void connectPraiseEnd(CBriefCoveredMsgWidget* widget, bool withFlag);
    // The courseware buttons follow the courseware area (when that area exists).
    void relayoutCoursewareButtons();

    // Brief covering messages, slide hints, and the requests of the feature hub
    // and the stage controller the constructor connects.
public:
    void showBriefCoveredMsgWidget(BriefCoveredMsg msg);
    void showSlideMsgWidget(int type);
    CBriefCoveredMsgWidget* redPacketOverlay() const { return m_redPacketOverlay; }
    CToolControlWidget<CSlideMsgWidget>* slideMsgWidget() const { return m_slideMsgWidget; }

public slots:
    // The stage requests of the tiles and the stage controller.
    void onUserStepUp(VoClientGlobal::StepUpType type, QString userId, int flag, QRect target);
    void onUserStepDown(QString userId);
    // The slide hint's "End Now" for a courseware question.
    void onEndORXQuestion();

private:
    // The feature windows the hub asks for, by role.
    void connectFeatureSignals();

    QPointer<CBriefCoveredMsgWidget> m_redPacketOverlay;
    CToolControlWidget<CSlideMsgWidget>* m_slideMsgWidget = nullptr;

private:
    void connectSignals();
    void fillTestSession();
    void fillTestConnectSession();
    void showKickedBox();
    void resetHolderInfo();
    // The teacher's and tutor's feature windows that a cover or the end closes.
    void closeTeacherWindows();
    void trackSocketDisconnect(const QString& reason);

    bool m_isQuitting = false;
    bool m_lessonCompleted = false;
    bool m_networkAvailable = true;
    int m_socketState = SOCKET_CLOSED;
    int m_courseSeconds = 0;
    QTimer m_courseTimer;
    QTimer* m_connectRetryTimer = nullptr;
    int m_connectRetryCount = 0;
    QTimer* m_initConnectTimer = nullptr;
    CMessageTip* m_messageTip = nullptr;
    CToolControlWidget<CCoveredMsgWidget>* m_coveredMsgWidget = nullptr;
    QWidget* m_notStartedImage = nullptr;
    QPointer<CKtMessageBox> m_teacherReplacedBox;
    QPointer<CKtMessageBox> m_kickedBox;
    QPointer<CChatWidget> m_chatWidget;
    QPointer<CCoursewareWidget> m_coursewareWidget;
    WINSystemMonitor* m_systemMonitor = nullptr;
    QPointer<CWonderfulMoment> m_wonderfulMoment;
    QPointer<CChatEmotionPanel> m_chatEmotionPanel;
    PayloadDeleter m_payloadDeleter;
    std::function<bool()> m_rankBoardProbe;
    // The chat-mute state, made for a teacher and a tutor.
    std::unique_ptr<CChatMuteState> m_chatMuteState;

    // --- Layout and theme ---
    void buildTitleControls();
    void buildStageToolBar();
    void buildSideColumn();
    void fillTestGroups();
    void selectSideTab(int tab);
    void placeRightColumn();
    // Where the rank tab and its list show, once laid out (support logs, the demo's driver).
    void logRankTabPlace();
    QLabel* m_courseNameLabel = nullptr;
    QWidget* m_courseClock = nullptr;
    QLabel* m_courseClockDot = nullptr;
    QLabel* m_courseClockLabel = nullptr;
    QPushButton* m_btPrepareClass = nullptr;
    QPushButton* m_btEndClass = nullptr;
    QPushButton* m_btSwitchToTutor = nullptr;
    QWidget* m_statusStrip = nullptr;
    CPUUsageLabel* m_cpuUsageLabel = nullptr;
    CLastmileDelayWidget* m_lastmileDelayWidget = nullptr;
    QWidget* m_toolButtons = nullptr;
    QPushButton* m_btDevice = nullptr;
    QPushButton* m_btHelp = nullptr;
    QPushButton* m_btSetting = nullptr;
    CPaletteWidget* m_paletteWidget = nullptr;
    CTutorInLessonToolPanel* m_tutorToolPanel = nullptr;
    QWidget* m_stageToolBar = nullptr;
    QPushButton* m_btMuteAllMic = nullptr;
    QPushButton* m_btStepDownAll = nullptr;
    QPushButton* m_btPraiseAll = nullptr;
    CDragDropWidget* m_dragDropWidget = nullptr;
    CCameraDisplayWidget* m_lecturerCamera = nullptr;
    QWidget* m_sideTabBar = nullptr;
    QPushButton* m_btStudentInfoTab = nullptr;
    QPushButton* m_btChatTab = nullptr;
    QPushButton* m_btClassRankTab = nullptr;
    QPushButton* m_btGroupRoomTab = nullptr;
    QLabel* m_unreadChatBadge = nullptr;
    QLabel* m_tabIndicator = nullptr;
    CStudentListWidget* m_studentListWidget = nullptr;
    CClassSortListWidget* m_classSortListWidget = nullptr;
    CStudentGroupRoomWidget* m_groupRoomListWidget = nullptr;
    CHandsupToolWidget* m_handsUpToolWidget = nullptr;
    CStudentToolsWidget* m_studentToolsWidget = nullptr;
    int m_sideTabOffset = 0;
    int m_currentSideTab = SIDE_TAB_CHAT;
    int m_unreadChatCount = 0;
    // The groups the student list shows; the window owns the user copies.

    // --- Lesson states ---
    QPointer<CPostureRemindWidget> m_postureRemind;
    QPointer<CPostureWidget> m_postureWidget;
    QPointer<CAnimationButton> m_btStartLesson;

    // --- Window operations ---
    QList<CCameraDisplayWidget*> m_studentCameras;
    QPointer<CRealTimeVoiceWidget> m_realTimeVoiceWidget;
    QPointer<CKtVoAiBackupPlayer> m_backupPlayer;
    bool m_imageToolHideConnected = false;
    bool m_recording = true;
    bool m_pushing = true;

    // --- Window events ---
    bool m_dragging = false;
    bool m_mapped = false;
    QPoint m_pressOffset;
    QPointer<CPrepareClassArrowWidget> m_prepareClassArrow;

    // --- Recording, exam, group-room, self-study and PK handlers ---
    QRect coursewareGlobalRect() const;
    void openCorrectionView(const BlankAnswerInfo& info, bool closePanelFirst);
    void applyAiLiveMeta();
    void refreshLecturerTile();
    void joinGroupRoom();
    void playLiveMedia(SignalEventType code, void* data);
    // The tile of a user for recorded media: a stage tile, a PK tile or a
    // hidden voice tile (made when the user is in the voice panel).
    CCameraDisplayWidget* aiVideoTileFor(const UserVedioInfo& media, bool& created);
    void updatePkStage(const PKWholeInfo& whole, bool usersInfo);
    void setPkTimes(const PKBasicInfo& info);
    void clearPkStage();
    void refreshAutoStaging();
    // The video PK's full-window view.
    void setHelpButtonInactive(bool inactive) override;
    // Emits sigTokenExpired.
    void reportTokenExpired() override { emit sigTokenExpired(); }
    // The recorded-lesson room's answer marks: none in a live lesson.
    void onAnswerStart() override {}
    void onAnswerEnd() override {}
    void showTeamClass(const GroupAllocateStatusInfo& status, bool manual);
    QList<CCameraDisplayWidget*> m_aiVoiceCameras;
    QPointer<CTeamClassWidget> m_teamClassWidget;
    QPointer<CSystemTeamClassWidget> m_systemTeamClassWidget;
    QPointer<CBriefCoveredMsgWidget> m_answerRankOverlay;

    // --- Media bridge events (aulinmainwindow_media.cpp) ---
public slots:
    // Frames and levels to the tiles of their users, the lecturer's to the
    // lecturer tile only.
    void onAgoraImageRender(uint uid, QImage image);
    void onAudioVolumeIndication(uint uid, int volume, bool self);
    // Media state codes 0 to 14 and statistics codes 0 to 10 of the bridge.
    void onAgoraStateChanged(int code, QString text);
    void onAgoraTrackStatic(int code, QString text);
    void onAgoraNetworkState(KtGlobal::NetworkState state);
    void onAgoraNetworkTypeChanged(bool online);
    // Network detection; ignored while the bridge is in the channel.
    void onNetworkStatusChanged(bool online);
    // The prepare-class box's confirmation: asks for the classroom authority.
    void onObtainMastery();

public:
    int lastNetworkState() const { return m_lastNetworkState; }

private:
    // Sends the own device state to the server; a student's only.
    void reportDeviceState();
    // Posts the current camera, speaker and microphone to the device service.
    void reportOwnDevices();
    int m_lastNetworkState = 0;

    // ---- Side panels, classroom messages and courseware buttons; recorder,
    // update, screenshot and group-room actions ----
public:
    // The praise counts of the last count update, applied after the praise
    // animation (onUpdateUserPraise).
    void setUserPraiseList(const QList<KtUserInfo>& users);
    const QList<KtUserInfo>& userPraiseList() const { return m_userPraiseList; }
    // The last version-obsolete text, shown by the update reminder.
    void setObsoleteVersionText(const QString& text) { m_obsoleteVersionText = text; }
    int unreadChatCount() const { return m_unreadChatCount; }
    int sideTabOffset() const { return m_sideTabOffset; }
    FormWorkOrderChat* workOrderChat() const;
    const QMap<QString, CCoursewareBtn*>& coursewareButtons() const { return m_coursewareButtons; }
    IClientUpdateCheck* clientUpdate() const;
    CKtMessageBox* updateBox() const;

public slots:
    void onCourseRequestFinished();
    void onDetermineEndLesson();
    void onUpdateUserPraise(bool recordMoment = false);
    void onCoursewareInfoUpdate();
    void onCoursewareLayoutChange();
    void onCoursewareClose(QString id);
    void onObsPushResult(bool ok);
    void onAllPingPushIpFinished(const QList<PingResultData>& results);
    void onCurMicDeviceIdChanged();
    void onOrxEmptyNotify();
    void onCheckUpdateResult(bool needUpdate, bool enterClass);
    void onCheckUpdateResultForChatMess(bool needUpdate, bool enterClass);
    void onStartUpdate();
    void onCancelUpdate();
    void onUpdateFinished(bool quit);
    void forceStepdownUserOnWall();
    void onSubmitQuestionInfoFinished(const KtVoCore::Request& request,
                                      const KtVoCore::Response& response);
    void onOpenGroupRoom(QStringList userIds) override;
    void onApplyRoomConfirmed(bool confirmed) override;

private slots:
    void onOrxCourseTypeChanged(int courseType);

private:
    void placeCoursewareButtons();
    void activateLatestCoursewareButton();
    void dropClientUpdate();
    QList<KtUserInfo> m_userPraiseList;
    QPointer<FormWorkOrderChat> m_workOrderChat;
    QMap<QString, CCoursewareBtn*> m_coursewareButtons;
    bool m_courseTypeConnected = false;
    bool m_suppressPushFailBox = true;
    bool m_suppressRecordFailBox = true;
    QPointer<IClientUpdateCheck> m_clientUpdate;
    QString m_obsoleteVersionText;
    QPointer<CKtMessageBox> m_updateBox;
    // ---- end of the side panels' and actions' block ----

    // --- Lesson, stage, device, quiz, hand-up and class-tool events ---
    void showFailureTip(const QString& text, const QString& serverText);
    void ensureHandlerTimers();
    QPointer<CFormAgreeSwitchToTutor> m_formAgreeSwitchToTutor;
    QPointer<CFormSwitchToTutor> m_formSwitchToTutor;
    bool m_signOnShown = false;
    QTimer* m_afterClassRankTimer = nullptr;
    QTimer* m_endAnswerTimer = nullptr;

    // ---- Courseware, palette and exam wiring; the developer test hook ----
public:
    // The test mode's hook, made by the first press of the device button.
    CMainProcessTest* processTest() const;

private:
    // The ties of the build, each at its step: the courseware area with the
    // palette and the signalling's courseware messages; the courseware's exam
    // and self-study states; the user-info, token and page-key requests.
    void tieCoursewareAndPalette();
    void tieExamAndSelfStudy();
    void tieUserInfoAndToken();
    void onOrxMessage(const QString& type, const QString& data);
    void onShowFromAnswer();
    void onPaletteMediaPlay(const MediaInfo& media);
    void onShowCompetitiveAnswerTool();
    void onHolderExamStatusChanged();
    void onSelfStudyRoomStatusChanged(bool opened);
    void onExamStatusChanged();
    void onTokenExpired();
    // 0 left, 1 right (the board's page keys); 2 is F5, logged only.
    void onStudentListKeyPress(int key);
    void onGetUserInfoById(const QString& userId);
    // The quiz windows close and the running question ends.
    void endQuizForRoom(bool onlyRunning);
    // Every table user is muted through the mute-all button, when there is one.
    void muteAllByButton();
    QPointer<CMainProcessTest> m_processTest;
    // ---- end of the wiring block ----
};
