// Core requests of the facade: each goes unchanged to the session's method of
// the same name. The page-widget requests check the session first.
#include "core/csocketcontrol.h"

#include "core/csocketcontrolimpl.h"

void CSocketControl::getCurrentUserConnect(bool teacherRealm) {
    m_impl->getCurrentUserConnect(teacherRealm ? QStringLiteral("TEACHER")
                                               : QStringLiteral("TUTOR"));
}

void CSocketControl::refreshCurrentUserConnect(bool teacherRealm) {
    m_impl->refreshCurrentUserConnect(teacherRealm ? QStringLiteral("TEACHER")
                                                   : QStringLiteral("TUTOR"));
}

void CSocketControl::initConnect(bool inLesson) {
    m_impl->initConnect(inLesson);
}

void CSocketControl::singleRequestInitConnect() {
    m_impl->singleRequestInitConnect();
}

void CSocketControl::getRtcRoomParam() {
    m_impl->getRtcRoomParam();
}

void CSocketControl::pushAddr() {
    m_impl->pushAddr();
}

void CSocketControl::test() {
    m_impl->test();
}

void CSocketControl::obtainMastery() {
    m_impl->obtainMastery();
}

void CSocketControl::startLesson() {
    m_impl->startLesson();
}

void CSocketControl::endLesson() {
    m_impl->endLesson();
}

void CSocketControl::closeRoom() {
    m_impl->closeRoom();
}

void CSocketControl::switchToTutor() {
    m_impl->switchToTutor();
}

void CSocketControl::agreeSwitchToTutor() {
    m_impl->agreeSwitchToTutor();
}

void CSocketControl::lecturerStatus() {
    m_impl->lecturerStatus();
}

void CSocketControl::currentActivity() {
    m_impl->currentActivity();
}

void CSocketControl::teacherResolution() {
    m_impl->teacherResolution();
}

void CSocketControl::currWhiteboardData() {
    m_impl->currWhiteboardData();
}

void CSocketControl::handsUp() {
    m_impl->handsUp();
}

void CSocketControl::handsDown() {
    m_impl->handsDown();
}

void CSocketControl::signOn() {
    m_impl->signOn();
}

void CSocketControl::getReputations() {
    m_impl->getReputations();
}

void CSocketControl::resumeLiveRecord() {
    m_impl->resumeLiveRecord();
}

void CSocketControl::suspendLiveRecord() {
    m_impl->suspendLiveRecord();
}

void CSocketControl::imitationLiveMeta() {
    m_impl->imitationLiveMeta();
}

void CSocketControl::resetSpuList() {
    if (m_impl) m_impl->resetSpuList();
}

void CSocketControl::rankGroupShow() {
    if (m_impl) m_impl->rankGroupShow();
}

void CSocketControl::flexibleBlackboardData() {
    if (m_impl) m_impl->flexibleBlackboardData();
}

void CSocketControl::offChatList() {
    if (m_impl) m_impl->offChatList();
}

void CSocketControl::virtualCommodityList() {
    if (m_impl) m_impl->virtualCommodityList();
}

void CSocketControl::timerClose() {
    m_impl->timerClose();
}

void CSocketControl::praise(const QList<QString>& userIds, int groupSeq, QString moveType,
                            QPoint position, QString praiseType, const QString& scene) {
    m_impl->praise(userIds, groupSeq, moveType, position, praiseType, scene);
}

void CSocketControl::onTable(QString userId, int groupSeq) {
    m_impl->onTable(userId, groupSeq);
}

void CSocketControl::offTable(QString userId, int groupSeq) {
    m_impl->offTable(userId, groupSeq);
}

void CSocketControl::onWall(QString userId, const UserOnWallPos& position) {
    m_impl->onWall(userId, position);
}

void CSocketControl::offWall(QString userId) {
    m_impl->offWall(userId);
}

void CSocketControl::movePosition(QString userId, bool toTable, const UserOnWallPos& position) {
    m_impl->movePosition(userId, toTable, position);
}

void CSocketControl::wallUsers(const int& groupSeq) {
    m_impl->wallUsers(groupSeq);
}

void CSocketControl::openRTVoice(const QString& userId, int groupSeq) {
    m_impl->openRTVoice(userId, groupSeq);
}

void CSocketControl::closeRTVoice(const QString& userId) {
    m_impl->closeRTVoice(userId);
}

void CSocketControl::mediaControlStudent(KtGlobal::MediaType type, bool off, QList<QString> userIds,
                                         int groupSeq) {
    m_impl->mediaControlStudent(type, off, userIds, groupSeq);
}

void CSocketControl::mediaControlTeacher(KtGlobal::MediaType type, bool off) {
    m_impl->mediaControlTeacher(type, off);
}

void CSocketControl::whiteboardDataWhithCallback(const QString& event, const QString& argsJson,
                                                 const QString& callbackId) {
    m_impl->whiteboardDataWhithCallback(event, argsJson, callbackId);
}

void CSocketControl::chatMessageWhithCallback(const QString& event, const QString& argsJson,
                                              const QString& callbackId) {
    m_impl->chatMessageWhithCallback(event, argsJson, callbackId);
}

void CSocketControl::littleBlackBoardDataWhithCallback(const QString& event,
                                                       const QString& argsJson,
                                                       const QString& callbackId) {
    if (m_impl) m_impl->littleBlackBoardDataWhithCallback(event, argsJson, callbackId);
}

void CSocketControl::setSpuListCallback(const QString& event, const QString& argsJson,
                                        const QString& callbackId) {
    if (m_impl) m_impl->setSpuListCallback(event, argsJson, callbackId);
}

void CSocketControl::chatScreenshotWhithCallback(const QString& event, const QString& argsJson,
                                                 QString callbackId) {
    m_impl->chatScreenshotWhithCallback(event, argsJson, callbackId);
}

void CSocketControl::deviceStateChange(const QString& userId, const DeviceState& state) {
    m_impl->deviceStateChange(userId, state);
}

void CSocketControl::whiteboardData(int board) {
    m_impl->whiteboardData(board);
}

void CSocketControl::whiteboardPageSwith(int board) {
    m_impl->whiteboardPageSwith(board);
}

void CSocketControl::sendOrxDoAnswer(const QString& pageMessageJson) {
    m_impl->sendOrxDoAnswer(pageMessageJson);
}

void CSocketControl::handsUpList(bool readOnly) {
    m_impl->handsUpList(readOnly);
}

void CSocketControl::getMusterRoster(bool imitation, int pageNum, const QString& searchTutorId,
                                     const QString& searchUA, const QString& searchOnline,
                                     const QString& searchSignOnState, const QString& sortType) {
    m_impl->getMusterRoster(imitation, pageNum, searchTutorId, searchUA, searchOnline,
                            searchSignOnState, sortType);
}

void CSocketControl::openMedia(const MediaInfo& media) {
    m_impl->openMedia(media);
}

void CSocketControl::adjustMediaPosition(const MediaInfo& media) {
    m_impl->adjustMediaPosition(media);
}

void CSocketControl::refreshMediaProgress(const QString& mediaId, int progress, int progressMillis,
                                          bool broadcast, bool forceExec) {
    m_impl->refreshMediaProgress(mediaId, progress, progressMillis, broadcast, forceExec);
}

void CSocketControl::resumeMedia(const QString& mediaId, int progress, int progressMillis) {
    m_impl->resumeMedia(mediaId, progress, progressMillis);
}

void CSocketControl::pauseMedia(const QString& mediaId, int progress, int progressMillis,
                                bool broadcast) {
    m_impl->pauseMedia(mediaId, progress, progressMillis, broadcast);
}

void CSocketControl::closeMedia(const QString& mediaId) {
    m_impl->closeMedia(mediaId);
}

void CSocketControl::timerBegin(int remainTime) {
    m_impl->timerBegin(remainTime);
}

void CSocketControl::timerPause(int remainTime) {
    m_impl->timerPause(remainTime);
}

void CSocketControl::timerContinue(int remainTime) {
    m_impl->timerContinue(remainTime);
}

void CSocketControl::imitationUserConnectPage(const QString& groupType, int pageNum) {
    m_impl->imitationUserConnectPage(groupType, pageNum);
}

void CSocketControl::imitationLiveMediaProgress(const QList<QString>& userIds,
                                                const QString& role) {
    m_impl->imitationLiveMediaProgress(userIds, role);
}

void CSocketControl::setSpuList(const QStringList& spuIds) {
    if (m_impl) m_impl->setSpuList(spuIds);
}

void CSocketControl::spuWindowSwitch(bool switchOn) {
    if (m_impl) m_impl->spuWindowSwitch(switchOn);
}

void CSocketControl::rankShow(bool selfClazz) {
    if (m_impl) m_impl->rankShow(selfClazz);
}

void CSocketControl::openFlexibleBlackboard(int seq) {
    if (m_impl) m_impl->openFlexibleBlackboard(seq);
}

void CSocketControl::closeFlexibleBlackboard(int seq) {
    if (m_impl) m_impl->closeFlexibleBlackboard(seq);
}

void CSocketControl::switchFlexibleBlackboardPage(int seq, int pageNum) {
    if (m_impl) m_impl->switchFlexibleBlackboardPage(seq, pageNum);
}

void CSocketControl::flexibleBlackboardPage(int seq, int pageNum) {
    if (m_impl) m_impl->flexibleBlackboardPage(seq, pageNum);
}

void CSocketControl::teacherSyncOrx(const OrxSyncInfo& sync) {
    if (m_impl) m_impl->teacherSyncOrx(sync);
}

void CSocketControl::switchUserGroupView(bool tutorView) {
    if (m_impl) m_impl->switchUserGroupView(tutorView);
}

void CSocketControl::sendScreenImage(QString screenshotUrl, QString activityId, QString sceneType) {
    if (m_impl) m_impl->sendScreenImage(screenshotUrl, activityId, sceneType);
}

void CSocketControl::sendEmotion(const ChatEmotion& emotion, bool withImage) {
    if (m_impl) m_impl->sendEmotion(emotion, withImage);
}

void CSocketControl::onChat(QString userId, bool wholeRoom) {
    if (m_impl) m_impl->onChat(userId, wholeRoom);
}

void CSocketControl::offChat(QString userId, bool wholeRoom) {
    if (m_impl) m_impl->offChat(userId, wholeRoom);
}

void CSocketControl::afterClassPKRank(bool appendSelfGroupRank) {
    if (m_impl) m_impl->afterClassPKRank(appendSelfGroupRank);
}
