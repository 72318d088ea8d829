#pragma once

#include "aulinbasewindow.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "classroomtypes.h"
#include "core/signaleventtype.h"
#include "records/devicerecords.h"
#include "records/examrecords.h"
#include "records/grouprecords.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "toolcontrolwidget.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class CBriefCoveredMsgWidget;
class CCameraDisplayWidget;
class CChatEmotionPanel;
class CChatMuteState;
class CClassSortListWidget;
class CCoveredMsgWidget;
class CHandsupToolWidget;
class CKtVoAiBackupPlayer;
class CPaletteWidget;
class CRealTimeVoiceWidget;
class CSpecifyStyleButton;
class CStudentListWidget;
class CStudentToolsWidget;
class CSystemTeamClassWidget;
class CTeamClassWidget;
struct AnswerRankInfo;
struct BlankAnswerInfo;
struct GroupAllocateStatusInfo;
struct RankInfo;
struct UserAnswerInfo;
struct UserVedioInfo;
class CWonderfulMoment;
struct KtVoOBSMessage;
class CKtMessageBox;
class CMessageTip;
class QSettings;
class WINSystemMonitor;

// The live classroom window: connects the signalling session and the media
// channel, watches init-connect, offers every server event to a fixed chain of
// handlers and covers the classroom while it cannot be used. Ends its life
// through sigQuitClassroom. Main thread only.
class CAulinMainWindow : public CAulinBaseWindow {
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

    // Filled by the lesson and stage areas; each logs one line until then.
    void lessonStateChange(int reason);
    void updateStudentCameras(const QList<KtUserInfo>& users, bool animated, bool initial);
    void clearStudentCameras();
    void updateLecturerSubscription();
    void applyConnectedUser(const KtUserInfo& user);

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
    // The window operations these handlers use.
    void showClassroomExam(bool show, const ExamSettingInfo* exams = nullptr);
    void showExamCorrecting(bool show, const BlankAnswerInfo* info = nullptr);
    void showCorrectingPanel(bool show, const UserAnswerInfo* info = nullptr);
    void showStudyTaskSetting(bool show);
    void showAnswerRank(const AnswerRankInfo& info);
    void showAnswerRankOverlay(const AnswerRankInfo& info);
    void updateClassRank(const RankInfo& rank, int tab);
    void showBlackBoard(int page, int mode);
    void closeBlackBoard();
    void switchBlackBoard(int page, int mode);
    void showCenterTip(const QString& text);
    void startPlayBackupAiLesson(const QString& url, qint64 positionMs);
    void refreshStudentItems();
    void closeClassTools();
    void resetHandsUp();
    void leaveGroupRoom();
    void switchGroupRoomView(bool inDrillRoom, bool entering);
    void setGroupRoomConnecting(bool connecting);
    void updatePKRunning();
    void moveCoursewarePage(bool belowTiles);
    void showTeamClassWidget(const GroupAllocateStatusInfo& status);
    void showSystemTeamClassWidget(const GroupAllocateStatusInfo& status);
    void setGroupSeatCount(int count);
    void markUserOffTable(const QString& userId);
    void updatePkStageUsers(const QStringList& left, const QStringList& right,
                            const QStringList& oldUsers, bool usersInfo);
    // Splits recorded-media records into the teacher's and the students'.
    void applyLiveMediaUsers(const QList<UserVedioInfo>& records, UserVedioInfo& teacher,
                             QList<UserVedioInfo>& students);
    // The parts of the layout the handlers reach; null until the layout
    // makes them (tests hand in their own).
    CStudentListWidget* studentListWidget() const;
    void setStudentListWidget(CStudentListWidget* w);
    CCameraDisplayWidget* lecturerCamera() const;
    void setLecturerCamera(CCameraDisplayWidget* w);
    QList<CCameraDisplayWidget*> studentCameras() const;
    void setStudentCameras(const QList<CCameraDisplayWidget*>& tiles);
    void setRealTimeVoiceWidget(CRealTimeVoiceWidget* w);
    void setHandsUpToolWidget(CHandsupToolWidget* w);
    void setStudentToolsWidget(CStudentToolsWidget* w);
    void setClassSortListWidget(CClassSortListWidget* w);
    void setPaletteWidget(CPaletteWidget* w);
    CSpecifyStyleButton* helpButton() const;
    void setHelpButton(CSpecifyStyleButton* w);
    void setSwitchToTutorButton(QWidget* w);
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
    // Who may not chat; a teacher's and a tutor's window only, null otherwise.
    CChatMuteState* getChatMuteState() const { return m_chatMuteState.get(); }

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
    void sigHideBeautyPanel();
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
    void onNetworkStatusChanged(bool online);
    void onRefreshClass();
    void onBackToClassOut();
    void onLogoutApp();
    void onAgoraCheckMainThreadRun();
    void onBtDeviceClicked();
    void onSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info);
    // The media bridge's events; their classroom effects come with the media
    // area of the window, each logs one line until then.
    void onAgoraImageRender(uint uid, QImage image);
    void onAudioVolumeIndication(uint uid, int volume, bool self);
    void onAgoraStateChanged(int code, QString text);
    void onAgoraTrackStatic(int code, QString text);
    void onAgoraNetworkState(KtGlobal::NetworkState state);
    void onAgoraNetworkTypeChanged(bool online);
    void onAgoraLeaveChannel();
    void onAgoraJoinChannel();
    void onNeedSubmitFeedback(bool need);
    void onLectureResult(bool first, bool second);
    void onScreenshotMin();
    void onScreenshotMax();
    void onReceivedOBSMessage(const KtVoOBSMessage& message);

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

    // ---- the handlers' block: helpers and window parts ----
    QRect windowGlobalRect() const;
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
    void setHelpButtonInactive(bool inactive);
    void showTeamClass(const GroupAllocateStatusInfo& status, bool manual);
    QPointer<CStudentListWidget> m_studentListWidget;
    QPointer<CCameraDisplayWidget> m_lecturerCamera;
    QList<CCameraDisplayWidget*> m_studentCameras;
    QList<CCameraDisplayWidget*> m_aiVoiceCameras;
    QPointer<CRealTimeVoiceWidget> m_realTimeVoiceWidget;
    QPointer<CHandsupToolWidget> m_handsUpToolWidget;
    QPointer<CStudentToolsWidget> m_studentToolsWidget;
    QPointer<CClassSortListWidget> m_classSortListWidget;
    QPointer<CPaletteWidget> m_paletteWidget;
    QPointer<CSpecifyStyleButton> m_btHelp;
    QPointer<QWidget> m_btSwitchToTutor;
    QPointer<CKtVoAiBackupPlayer> m_backupAiPlayer;
    QPointer<CTeamClassWidget> m_teamClassWidget;
    QPointer<CSystemTeamClassWidget> m_systemTeamClassWidget;
    QPointer<CBriefCoveredMsgWidget> m_answerRankOverlay;
};
