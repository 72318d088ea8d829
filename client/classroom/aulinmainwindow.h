#pragma once

#include "aulinbasewindow.h"
#include "cchatwidget.h"
#include "ccoursewarewidget.h"
#include "classroomtypes.h"
#include "core/records/praiseinfo.h"
#include "core/records/stageusersinfo.h"
#include "core/signaleventtype.h"
#include "records/devicerecords.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "toolcontrolwidget.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class CCameraDisplayWidget;
class CChatEmotionPanel;
class CClassSortListWidget;
class CClientUpdate;
class CFormAgreeSwitchToTutor;
class CFormSwitchToTutor;
class CHandsupToolWidget;
class CRealTimeVoiceWidget;
class CStudentListWidget;
class CStudentToolsWidget;
class CTutorInLessonToolPanel;
struct CompetitiveAnswerInfo;
struct CurrentQuestionInfo;
struct RandomSelectionInfo;
struct TutorSwitchInfo;
class CChatMuteState;
class CCoveredMsgWidget;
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

    // Lesson, stage, device, quiz, hand-up and class-tool events: the server's
    // turns reach the tiles, overlays and feature managers.
    void restoreCurrentQuestion(CurrentQuestionInfo* info);
    // What the handlers call of the window's other areas; the layout, the
    // operations and the overlays fill them, each logs one line until then.
    void finishLessonAndQuit();
    void showLessonClosedBox();
    void moveCoursewarePage(bool belowTiles);
    void createRealTimeVoiceWidget();
    void showCenterTip(const QString& text);
    void setCameraPosition(KtUserInfo& user, const QString& position, const UserOnWallPos& pos);
    void handleUserPraise(const PraiseInfo& praise);
    void handleSwitchToTutorAck(const TutorSwitchInfo& ack);
    void assignLecturer(const KtUserInfo& user);
    void closeLessonTools();
    void startObsPushIfHolder();
    void showBriefCoveredMsgWidget(int type, int value, const QString& text, const QString& extra);
    void showSlideMsgWidget(int type);
    void showAnswerPanel(bool show, bool flag);
    void showPublishPanel(bool show, bool flag);
    void showPanelBar(bool show, int seq, const QString& text);
    void showAnswerResult(bool show, int state);
    void showChatEmotionPanel(bool show);
    void showRandomSelection(bool show, int state, const RandomSelectionInfo* info);
    void showCompetitiveAnswer(bool show, int state, const CompetitiveAnswerInfo* info);
    void processTeacherOnline(bool online);
    void processTutorOnline(bool online);
    void syncCourseClock(qint64 startMs);
    void setGroupSeatCount(int count);
    void onTableCameraMicStateChange();
    CCameraDisplayWidget* findStudentCamera(const QString& userId) const;
    // The AI-lesson video of a tile, until the tile plays it.
    void tileShowOrHidePlayer(CCameraDisplayWidget* tile, bool visible);
    void tileSetAiVideoMute(CCameraDisplayWidget* tile, bool muted);
    // The quiz signals of the feature hub, until the hub is linked here.
    void emitAnswerState(int state);
    void emitEndQuestion(int seq);
    void emitAnswerStatistics(const void* payload, SignalEventType code);
    // The widgets these events reach; the layout makes them (tests hand them in).
    void setLessonButtons(QWidget* startLesson, QWidget* endClass, QWidget* switchToTutor);
    void setStudentWidgets(CStudentListWidget* list, CStudentToolsWidget* tools,
                           CHandsupToolWidget* handsUp, CClassSortListWidget* sortList);
    void setCameras(CCameraDisplayWidget* lecturer, const QList<CCameraDisplayWidget*>& students);
    void setAiVoiceCameras(const QList<CCameraDisplayWidget*>& cameras);
    void setTutorToolPanel(CTutorInLessonToolPanel* panel);
    QList<CCameraDisplayWidget*> aiVoiceCameras() const { return m_aiVoiceCameras; }
    CFormAgreeSwitchToTutor* agreeSwitchForm() const;
    CFormSwitchToTutor* switchToTutorForm() const;
    void setSwitchToTutorForm(CFormSwitchToTutor* form);
    CKtMessageBox* teacherReplacedBox() const;
    CClientUpdate* clientUpdate() const;
    QString obsoleteVersionText() const { return m_obsoleteVersionText; }
    QTimer* afterClassRankTimer() const { return m_afterClassRankTimer; }
    QTimer* endAnswerTimer() const { return m_endAnswerTimer; }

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
    void sigDrillRoomSeatInfoChanged();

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
    // A small-lesson student's after-class rank that never came: stops the class.
    void onAfterClassRankTimeout();
    // The answer result one second after the quiz was ended.
    void onEndAnswerTimeout();
    void onCheckUpdateResult(bool update, bool enterClass);
    void onUpdateFinished(bool quit);
    void onCourseRequestFinished();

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
    // Lesson, stage, device, quiz, hand-up and class-tool events.
    void showFailureTip(const QString& text, const QString& serverText);
    QRect coursewareGlobalRect() const;
    void ensureHandlerTimers();
    QPointer<QWidget> m_btStartLesson;
    QPointer<QWidget> m_btEndClass;
    QPointer<QWidget> m_btSwitchToTutor;
    QPointer<CFormAgreeSwitchToTutor> m_formAgreeSwitchToTutor;
    QPointer<CFormSwitchToTutor> m_formSwitchToTutor;
    QPointer<CCameraDisplayWidget> m_lecturerCamera;
    QList<CCameraDisplayWidget*> m_studentCameras;
    QList<CCameraDisplayWidget*> m_aiVoiceCameras;
    QPointer<CStudentListWidget> m_studentListWidget;
    QPointer<CRealTimeVoiceWidget> m_realTimeVoiceWidget;
    QPointer<CStudentToolsWidget> m_studentToolsWidget;
    QPointer<CHandsupToolWidget> m_handsUpToolWidget;
    QPointer<CClassSortListWidget> m_classSortListWidget;
    QPointer<CTutorInLessonToolPanel> m_tutorToolPanel;
    QPointer<CClientUpdate> m_clientUpdate;
    QString m_obsoleteVersionText;
    bool m_signOnShown = false;
    QTimer* m_afterClassRankTimer = nullptr;
    QTimer* m_endAnswerTimer = nullptr;
};
