#pragma once

#include "core/records/stageusersinfo.h"
#include "core/signaleventtype.h"
#include "core/socketquittype.h"
#include "ktvosocket_global.h"
#include "records/coursewarerecords.h"
#include "records/devicerecords.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "records/quizrecords.h"
#include "records/rankrecords.h"
#include "records/studyroomrecords.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>

class CSocketControlImpl;

// The one object through which the client uses the classroom signalling
// session: it connects, keeps a local copy of the server clock, ends the
// session with a quit reason, forwards every request to the session or to a
// feature channel, and delivers every acknowledgement and server event as a
// signal. The signals of the session's results are emitted on the main thread
// (the thread of CKtVoCore), one after the other in the order the server's
// messages arrived, with the state they announce already written to
// CKtVoCore; a direct connection, as the web pages make, runs there as well.
// Payload pointers are new records that the receiver owns and frees (see
// core/signalpayloads.h).
//
// Created on first use, which must be on the main thread (the clock timer
// belongs to the creating thread); lives until the process ends.
class KTVOSOCKET_EXPORT CSocketControl : public QObject {
    Q_OBJECT

public:
    static CSocketControl* instance();
    ~CSocketControl() override;

    // ---- Connection and clock
    // Starts or restarts the connection with the lesson's query.
    void connectServer();
    // The namespace "/" is connected.
    bool isSocketOpened();
    // Ends the session with a SocketQuitType reason: unless the type is
    // NETWORK_OFFLINE or QUIT_NET_RECOVER, "normal_disconnect" with the reason
    // text goes first (a synchronous quit waits a moment for its reply so the
    // server sees the reason before the connection ends). While not connected
    // nothing is sent, but a reconnection under way is stopped.
    void quit(int type);
    // The local server clock in milliseconds since the epoch.
    quint64 getServerTime();
    // Sets the clock; 0 is ignored.
    void updateServerTime(quint64 ms);

    // ---- Core requests
    // Each is forwarded to the session, which logs it and emits its event; the
    // results come back as signals. Requests made while disconnected are
    // queued by the client until the namespace connects again (except
    // lecturerStatus, sent only while connected).
    void initConnect(bool inLesson);
    void singleRequestInitConnect();
    // The realm "TEACHER" when teacherRealm, else "TUTOR".
    void getCurrentUserConnect(bool teacherRealm);
    void refreshCurrentUserConnect(bool teacherRealm);
    void getRtcRoomParam();
    void pushAddr();
    // Raises USER_CONNECT with a built-in sample student; sends nothing.
    void test();
    void obtainMastery();
    void startLesson();
    void endLesson();
    void closeRoom();
    void switchToTutor();
    void agreeSwitchToTutor();
    void lecturerStatus();
    void currentActivity();
    void teacherResolution();
    void currWhiteboardData();
    void handsUp();
    void handsDown();
    void signOn();
    void getReputations();
    void resumeLiveRecord();
    void suspendLiveRecord();
    void imitationLiveMeta();
    void resetSpuList();
    void rankGroupShow();
    void flexibleBlackboardData();
    void offChatList();
    void virtualCommodityList();
    void timerClose();
    void praise(const QList<QString>& userIds, int groupSeq, QString moveType, QPoint position,
                QString praiseType, const QString& scene);
    void onTable(QString userId, int groupSeq);
    void offTable(QString userId, int groupSeq);
    void onWall(QString userId, const UserOnWallPos& position);
    void offWall(QString userId);
    void movePosition(QString userId, bool toTable, const UserOnWallPos& position);
    void wallUsers(const int& groupSeq);
    void openRTVoice(const QString& userId, int groupSeq);
    void closeRTVoice(const QString& userId);
    void mediaControlStudent(KtGlobal::MediaType type, bool off, QList<QString> userIds,
                             int groupSeq);
    void mediaControlTeacher(KtGlobal::MediaType type, bool off);
    // Page relays: the page's event with the elements of its JSON array text
    // as arguments; the acknowledgement returns to the page with the event
    // name and the callback id.
    void whiteboardDataWhithCallback(const QString& event, const QString& argsJson,
                                     const QString& callbackId);
    // A whiteboard page message without acknowledgement (also called from the
    // whiteboard forwarder's thread).
    void whiteboardDataNoCallback(const QString& event, const QString& argsJson,
                                  const QString& callbackId);
    void chatMessageWhithCallback(const QString& event, const QString& argsJson,
                                  const QString& callbackId);
    void littleBlackBoardDataWhithCallback(const QString& event, const QString& argsJson,
                                           const QString& callbackId);
    void setSpuListCallback(const QString& event, const QString& argsJson,
                            const QString& callbackId);
    void chatScreenshotWhithCallback(const QString& event, const QString& argsJson,
                                     QString callbackId);
    void deviceStateChange(const QString& userId, const DeviceState& state);
    void whiteboardData(int board);
    void whiteboardPageSwith(int board);
    void sendOrxDoAnswer(const QString& pageMessageJson);
    void handsUpList(bool readOnly);
    void getMusterRoster(bool imitation, int pageNum, const QString& searchTutorId,
                         const QString& searchUA, const QString& searchOnline,
                         const QString& searchSignOnState, const QString& sortType);
    void openMedia(const MediaInfo& media);
    void adjustMediaPosition(const MediaInfo& media);
    void refreshMediaProgress(const QString& mediaId, int progress, int progressMillis,
                              bool broadcast, bool forceExec);
    void resumeMedia(const QString& mediaId, int progress, int progressMillis);
    void pauseMedia(const QString& mediaId, int progress, int progressMillis, bool broadcast);
    void closeMedia(const QString& mediaId);
    void timerBegin(int remainTime);
    void timerPause(int remainTime);
    void timerContinue(int remainTime);
    void imitationUserConnectPage(const QString& groupType, int pageNum);
    void imitationLiveMediaProgress(const QList<QString>& userIds, const QString& role);
    void setSpuList(const QStringList& spuIds);
    void spuWindowSwitch(bool switchOn);
    void rankShow(bool selfClazz);
    void openFlexibleBlackboard(int seq);
    void closeFlexibleBlackboard(int seq);
    void switchFlexibleBlackboardPage(int seq, int pageNum);
    void flexibleBlackboardPage(int seq, int pageNum);
    void teacherSyncOrx(const OrxSyncInfo& sync);
    void switchUserGroupView(bool tutorView);
    void sendScreenImage(QString screenshotUrl, QString activityId, QString sceneType);
    void sendEmotion(const ChatEmotion& emotion, bool withImage);
    void onChat(QString userId, bool wholeRoom);
    void offChat(QString userId, bool wholeRoom);
    void afterClassPKRank(bool appendSelfGroupRank);

    // ---- Feature-channel requests, forwarded unchanged
    void wholeInteractSubjectTargetUser();
    void red_packet_list();
    void red_packet_info(qint64 seq, int pageNum);  // 64-bit packet ids travel whole
    void red_packet_state();
    void specific_red_packet_state();
    void award_specific_red_packet(const QString& userId, int coinAmount);
    void interact_subject_target_user(const QString& subject);
    void award_red_packet(const QString& subject, const QString& redPacketType, int coinAmount);
    void grab_red_packet(const qint64& id);

    void startQuestion(const QuestionInfo& question);
    void submitQuestion(const AnswerInfo& answer);
    void saveQuestion(const AnswerInfo& answer);
    void getQuestionStatistics(int seq, int questionIndex, bool imitation);
    void getQuestionResultPage(int seq, int questionIndex, const QString& sortType, int pageNum,
                               bool imitation);
    void endQuestion(int seq);
    void publishQuestionAnswer(int seq);
    void hideQuestionAnswer(int seq);
    void clearQuestion(int seq);

    void beginSelector();
    void selectStudent();
    void closeSelector();

    void beginCompetitiveAnswer();
    void closeCompetitiveAnswer();
    void tryCompete(const QString& version);

    void getExamSettingInfo();
    void getExamRecordInfo();
    void lssueExamPaper(int examTemplateId, const QString& examTypeId, int durationTime);
    void getBlankAnswerInfo(const QString& questionId);
    void getBlankAnswerCorrectInfo(const QString& questionId, const QString& userId, int pageSize,
                                   int pageNo);
    void getUserCorrectInfo(const QString& questionId, const QString& userId);
    void correctAnswer(const QString& questionId, const QString& userId, QList<QString> results);
    void getExamCommittedList(int examId);

    void drillRoomState();
    void openDrillRoom(const QStringList& userIds);
    void applyJoinDrillRoom(const QString& roomRealm);
    void closeDrillRoom(const QString& roomRealm);
    void drillRoomSeatInfo(const QString& roomRealm);
    void drillRoomApplyUserInfo(const QString& roomRealm);
    void agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds);
    void detachDrillRoomUser(const QString& roomRealm, QStringList userIds);
    void drillRoomSetupVideo(const QString& roomRealm, bool disabled);
    void drillRoomSetupMic(const QString& roomRealm, bool disabled);

    void startStudyRoom(const StartStudyRoomInfo& info);
    void reopenStudyRoom(int studyRoomId);
    void getStudyRoomStatusList(int studyRoomId);
    void microlessonGetBasicInfo(int microLessonId);
    void studyroomGetBasicInfo(int studyRoomId);
    void microLessonReady();
    void microlessonViewAcc(int microLessonId, int videoId, int curTime, int curDuration,
                            bool inProgress);

    void pkReady(int vsCount);
    void pkBasicInfo(int pkId);
    void pkStart(int pkId);
    void pkEnd(int pkId);
    void pkResultInfo(int pkId);
    void pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat, int groupId);
    void pkRemoveUser(int pkId, const QString& userId);
    void pkUsersInfo(int pkId);
    void pkRefreshUsersInfo(int pkId);
    void pkResultPageClose(int pkId, bool uiForceClose);

    void groupAllocateStatus();
    void confirmAllocatedGroup();
    void chooseAllocatedGroup(int allocatedGroupSeq);

signals:
    void sigSignalResponse(SignalEventType type, QString text = QString(), int code = 0,
                           void* data = nullptr);
    void sigChatMessageAck(QString event, QString ackJson, QString callbackId);
    void sigChatMessageEvent(QString event, QString json);
    void sigWhiteboardDataAck(QString event, QString ackJson, QString callbackId);
    void sigLittleBlackBoardAck(QString event, QString ackJson, QString callbackId);
    void sigLittleBlackBoardEvent(QString event, QString json);
    void sigFlexible_blackboard_page_ack(QString event, QString json, QString callbackId);
    void sigWhiteboardDataEvent(QString event, QString json);
    void sigSetSpuListAck(QString event, QString ackJson, QString callbackId);
    void sigRedPacketsResponse(SignalEventType type, QString text = QString(), int code = 0,
                               void* data = nullptr);
    void sigGetQuestionSeq(int seq);
    void sigGetMusterRosterDetail(const MusterRosterInfo& info);
    void sigGetSliderPangeNum(int kind, int page);
    void slgUpdateDraftPageNum(int kind, int page);
    void slgUpdateCourseItem(QString lesHash);
    void sigCourseVideoStatusChanged();
    void sigSendOrxMessage(QString type, QString json);
    void sigScreenshot(const QString& name, const QString& json);
    void sigSaveCurrentParams();
    void sigClassroomExamStatusChanged();
    void sigUserConnectStatusEvent(QString event, QString json);
    void sigUserCurrentStatusChanged(bool on, const QString& text);
    void sigStuPicChatSwitch(bool on);

public slots:
    // Advances the clock by exactly 1000 ms, however late the tick came.
    void onSyncTimeout();

private:
    CSocketControl();
    Q_DISABLE_COPY(CSocketControl)

    friend class CSocketControlTestAccess;

    CSocketControlImpl* m_impl = nullptr;
    QTimer m_syncTimer;
    // Written by the clock on the main thread and by the lecturer-status reply
    // on the network thread.
    std::atomic<quint64> m_serverTime{0};
};
