// Feature-channel requests of the facade: each goes unchanged to its channel.
#include "core/csocketcontrol.h"

#include "channels/canswerquestionsocket.h"
#include "channels/cclassroomexamsocket.h"
#include "channels/ccompetitiveanswersocket.h"
#include "channels/cdrillroomsocket.h"
#include "channels/crandomselectionsocket.h"
#include "channels/credpacketssocket.h"
#include "channels/cselfstudyroomsocket.h"
#include "channels/cteamclasssocket.h"
#include "channels/cvideopksocket.h"
#include "core/csocketcontrolimpl.h"

#include <QDebug>

// Every forwarder checks the session and its channel: nothing is sent without them.

namespace {
CRedPacketsSocket* redPacketsChannel(CSocketControlImpl* impl) {
    return impl ? impl->redPacketsSocket() : nullptr;
}
CAnswerQuestionSocket* quizChannel(CSocketControlImpl* impl) {
    return impl ? impl->answerQuestionSocket() : nullptr;
}
CRandomSelectionSocket* selectionChannel(CSocketControlImpl* impl) {
    return impl ? impl->randomSelectionSocket() : nullptr;
}
CCompetitiveAnswerSocket* competitionChannel(CSocketControlImpl* impl) {
    return impl ? impl->competitiveAnswerSocket() : nullptr;
}
}  // namespace

void CSocketControl::wholeInteractSubjectTargetUser() {
    if (auto* c = redPacketsChannel(m_impl)) c->wholeInteractSubjectTargetUser();
}
void CSocketControl::red_packet_list() {
    if (auto* c = redPacketsChannel(m_impl)) c->red_packet_list();
}
void CSocketControl::red_packet_info(qint64 seq, int pageNum) {
    if (auto* c = redPacketsChannel(m_impl)) c->red_packet_info(seq, pageNum);
}
void CSocketControl::red_packet_state() {
    if (auto* c = redPacketsChannel(m_impl)) c->red_packet_state();
}
void CSocketControl::specific_red_packet_state() {
    if (auto* c = redPacketsChannel(m_impl)) c->specific_red_packet_state();
}
void CSocketControl::award_specific_red_packet(const QString& userId, int coinAmount) {
    if (auto* c = redPacketsChannel(m_impl)) c->award_specific_red_packet(userId, coinAmount);
}
void CSocketControl::interact_subject_target_user(const QString& subject) {
    if (auto* c = redPacketsChannel(m_impl)) c->interact_subject_target_user(subject);
}
void CSocketControl::award_red_packet(const QString& subject, const QString& redPacketType,
                                      int coinAmount) {
    if (auto* c = redPacketsChannel(m_impl))
        c->award_red_packet(subject, redPacketType, coinAmount);
}
void CSocketControl::grab_red_packet(const qint64& id) {
    if (auto* c = redPacketsChannel(m_impl)) c->grab_red_packet(id);
}

void CSocketControl::startQuestion(const QuestionInfo& question) {
    if (auto* c = quizChannel(m_impl)) c->startQuestion(question);
}
void CSocketControl::submitQuestion(const AnswerInfo& answer) {
    if (auto* c = quizChannel(m_impl)) c->submitQuestion(answer);
}
void CSocketControl::saveQuestion(const AnswerInfo& answer) {
    if (auto* c = quizChannel(m_impl)) c->saveQuestion(answer);
}
void CSocketControl::getQuestionStatistics(int seq, int questionIndex, bool imitation) {
    if (auto* c = quizChannel(m_impl)) c->getQuestionStatistics(seq, questionIndex, imitation);
}
void CSocketControl::getQuestionResultPage(int seq, int questionIndex, const QString& sortType,
                                           int pageNum, bool imitation) {
    if (auto* c = quizChannel(m_impl))
        c->getQuestionResultPage(seq, questionIndex, sortType, pageNum, imitation);
}
void CSocketControl::endQuestion(int seq) {
    if (auto* c = quizChannel(m_impl)) c->endQuestion(seq);
}
void CSocketControl::publishQuestionAnswer(int seq) {
    if (auto* c = quizChannel(m_impl)) c->publishQuestionAnswer(seq);
}
void CSocketControl::hideQuestionAnswer(int seq) {
    if (auto* c = quizChannel(m_impl)) c->hideQuestionAnswer(seq);
}
void CSocketControl::clearQuestion(int seq) {
    if (auto* c = quizChannel(m_impl)) c->clearQuestion(seq);
}

void CSocketControl::beginSelector() {
    if (auto* c = selectionChannel(m_impl)) c->beginSelector();
}
void CSocketControl::selectStudent() {
    if (auto* c = selectionChannel(m_impl)) c->selectStudent();
}
void CSocketControl::closeSelector() {
    if (auto* c = selectionChannel(m_impl)) c->closeSelector();
}

void CSocketControl::beginCompetitiveAnswer() {
    if (auto* c = competitionChannel(m_impl)) c->beginCompetitiveAnswer();
}
void CSocketControl::closeCompetitiveAnswer() {
    if (auto* c = competitionChannel(m_impl)) c->closeCompetitiveAnswer();
}
void CSocketControl::tryCompete(const QString& version) {
    if (auto* c = competitionChannel(m_impl)) c->tryCompete(version);
}

// Exam, drill room, self study, video PK and team class: nothing without the channel.

namespace {
CClassroomExamSocket* examChannel(CSocketControlImpl* impl) {
    return impl ? impl->classroomExamSocket() : nullptr;
}
CDrillRoomSocket* drillChannel(CSocketControlImpl* impl) {
    return impl ? impl->drillRoomSocket() : nullptr;
}
CSelfStudyRoomSocket* studyChannel(CSocketControlImpl* impl) {
    return impl ? impl->selfStudyRoomSocket() : nullptr;
}
CVideoPKSocket* pkChannel(CSocketControlImpl* impl) {
    return impl ? impl->videoPKSocket() : nullptr;
}
CTeamClassSocket* teamChannel(CSocketControlImpl* impl) {
    return impl ? impl->teamClassSocket() : nullptr;
}
}  // namespace

void CSocketControl::getExamSettingInfo() {
    if (auto* c = examChannel(m_impl)) c->getExamSettingInfo();
}
void CSocketControl::getExamRecordInfo() {
    if (auto* c = examChannel(m_impl)) c->getExamRecordInfo();
}
void CSocketControl::lssueExamPaper(int examTemplateId, const QString& examTypeId,
                                    int durationTime) {
    if (auto* c = examChannel(m_impl)) c->lssueExamPaper(examTemplateId, examTypeId, durationTime);
}
void CSocketControl::getBlankAnswerInfo(const QString& questionId) {
    if (auto* c = examChannel(m_impl)) {
        c->getBlankAnswerInfo(questionId);
        return;
    }
    qDebug() << "CSocketControl::getBlankAnswerInfo"
             << " error: null - questionID: " << questionId;
}
void CSocketControl::getBlankAnswerCorrectInfo(const QString& questionId, const QString& userId,
                                               int pageSize, int pageNo) {
    if (auto* c = examChannel(m_impl)) {
        c->getBlankAnswerCorrectInfo(questionId, userId, pageSize, pageNo);
        return;
    }
    qDebug() << "CSocketControl::getBlankAnswerCorrectInfo"
             << " error: null - questionID: " << questionId << " userId : " << userId;
}
void CSocketControl::getUserCorrectInfo(const QString& questionId, const QString& userId) {
    if (auto* c = examChannel(m_impl)) {
        c->getUserCorrectInfo(questionId, userId);
        return;
    }
    qDebug() << "CSocketControl::getUserCorrectInfo"
             << " error: null - questionID: " << questionId << " userId : " << userId;
}
void CSocketControl::correctAnswer(const QString& questionId, const QString& userId,
                                   QList<QString> results) {
    if (auto* c = examChannel(m_impl)) {
        c->correctAnswer(questionId, userId, results);
        return;
    }
    qDebug() << "CSocketControl::correctAnswer"
             << " error: null - questionID: " << questionId << " userId : " << userId;
}
void CSocketControl::getExamCommittedList(int examId) {
    if (auto* c = examChannel(m_impl)) c->getExamCommittedList(examId);
}

void CSocketControl::drillRoomState() {
    if (auto* c = drillChannel(m_impl)) c->drillRoomState();
}
void CSocketControl::openDrillRoom(const QStringList& userIds) {
    if (auto* c = drillChannel(m_impl)) c->openDrillRoom(userIds);
}
void CSocketControl::applyJoinDrillRoom(const QString& roomRealm) {
    if (auto* c = drillChannel(m_impl)) c->applyJoinDrillRoom(roomRealm);
}
void CSocketControl::closeDrillRoom(const QString& roomRealm) {
    if (auto* c = drillChannel(m_impl)) c->closeDrillRoom(roomRealm);
}
void CSocketControl::drillRoomSeatInfo(const QString& roomRealm) {
    if (auto* c = drillChannel(m_impl)) c->drillRoomSeatInfo(roomRealm);
}
void CSocketControl::drillRoomApplyUserInfo(const QString& roomRealm) {
    if (auto* c = drillChannel(m_impl)) c->drillRoomApplyUserInfo(roomRealm);
}
void CSocketControl::agreeJoinDrillRoom(const QString& roomRealm, const QStringList& userIds) {
    if (auto* c = drillChannel(m_impl)) c->agreeJoinDrillRoom(roomRealm, userIds);
}
void CSocketControl::detachDrillRoomUser(const QString& roomRealm, QStringList userIds) {
    if (auto* c = drillChannel(m_impl)) c->detachDrillRoomUser(roomRealm, userIds);
}
void CSocketControl::drillRoomSetupVideo(const QString& roomRealm, bool disabled) {
    if (auto* c = drillChannel(m_impl)) c->drillRoomSetupVideo(roomRealm, disabled);
}
void CSocketControl::drillRoomSetupMic(const QString& roomRealm, bool disabled) {
    if (auto* c = drillChannel(m_impl)) c->drillRoomSetupMic(roomRealm, disabled);
}

void CSocketControl::startStudyRoom(const StartStudyRoomInfo& info) {
    if (auto* c = studyChannel(m_impl)) c->startStudyRoom(info);
}
void CSocketControl::reopenStudyRoom(int studyRoomId) {
    if (auto* c = studyChannel(m_impl)) c->reopenStudyRoom(studyRoomId);
}
void CSocketControl::getStudyRoomStatusList(int studyRoomId) {
    if (auto* c = studyChannel(m_impl)) c->getStudyRoomStatusList(studyRoomId);
}
void CSocketControl::microlessonGetBasicInfo(int microLessonId) {
    if (auto* c = studyChannel(m_impl)) c->microlessonGetBasicInfo(microLessonId);
}
void CSocketControl::studyroomGetBasicInfo(int studyRoomId) {
    if (auto* c = studyChannel(m_impl)) c->studyroomGetBasicInfo(studyRoomId);
}
void CSocketControl::microLessonReady() {
    if (auto* c = studyChannel(m_impl)) c->microLessonReady();
}
void CSocketControl::microlessonViewAcc(int microLessonId, int videoId, int curTime,
                                        int curDuration, bool inProgress) {
    if (auto* c = studyChannel(m_impl))
        c->microlessonViewAcc(microLessonId, videoId, curTime, curDuration, inProgress);
}

void CSocketControl::pkReady(int vsCount) {
    if (auto* c = pkChannel(m_impl)) c->pkReady(vsCount);
}
void CSocketControl::pkBasicInfo(int pkId) {
    if (auto* c = pkChannel(m_impl)) c->pkBasicInfo(pkId);
}
void CSocketControl::pkStart(int pkId) {
    if (auto* c = pkChannel(m_impl)) c->pkStart(pkId);
}
void CSocketControl::pkEnd(int pkId) {
    if (auto* c = pkChannel(m_impl)) c->pkEnd(pkId);
}
void CSocketControl::pkResultInfo(int pkId) {
    if (auto* c = pkChannel(m_impl)) c->pkResultInfo(pkId);
}
void CSocketControl::pkAddUser(int pkId, const QString& userId, bool opsLeft, int seat,
                               int groupId) {
    if (auto* c = pkChannel(m_impl)) c->pkAddUser(pkId, userId, opsLeft, seat, groupId);
}
void CSocketControl::pkRemoveUser(int pkId, const QString& userId) {
    if (auto* c = pkChannel(m_impl)) c->pkRemoveUser(pkId, userId);
}
void CSocketControl::pkUsersInfo(int pkId) {
    if (auto* c = pkChannel(m_impl)) c->pkUsersInfo(pkId, false);
}
void CSocketControl::pkRefreshUsersInfo(int pkId) {
    if (auto* c = pkChannel(m_impl)) c->pkUsersInfo(pkId, true);
}
void CSocketControl::pkResultPageClose(int pkId, bool uiForceClose) {
    if (auto* c = pkChannel(m_impl)) c->pkResultPageClose(pkId, uiForceClose);
}

void CSocketControl::groupAllocateStatus() {
    if (auto* c = teamChannel(m_impl)) c->groupAllocateStatus();
}
void CSocketControl::confirmAllocatedGroup() {
    if (auto* c = teamChannel(m_impl)) c->confirmAllocatedGroup();
}
void CSocketControl::chooseAllocatedGroup(int allocatedGroupSeq) {
    if (auto* c = teamChannel(m_impl)) c->chooseAllocatedGroup(allocatedGroupSeq);
}
