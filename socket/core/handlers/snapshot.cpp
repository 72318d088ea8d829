// Classroom state snapshot: the answer to "current_activity" that tells a
// client entering a running lesson everything that is already going on.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/handlers/handlernumbers.h"
#include "core/messageconvert.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "core/signalpayloads.h"
#include "session/ktvocore.h"

#include "channels/canswerquestionsocket.h"
#include "channels/ccompetitiveanswersocket.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

bool isNull(const sio::message::ptr& m) {
    return m && m->get_flag() == sio::message::flag_null;
}

// Sign-on count.
void readSignOn(const sio::message::ptr& snapshot) {
    const sio::message::ptr signOn = readObject(snapshot, "currSignOn");
    if (!signOn) return;
    const int count = low32(readInt(signOn, "signOnCount"));
    inSession([count] {
        CKtVoCore::instance()->m_courseInfo.signOnCount = count;
        raiseCode(SignalEventType::CURRENT_SIGN_ON);
    });
}

// Users in real-time voice with the teacher.
void readRtVoice(const sio::message::ptr& snapshot) {
    const sio::message::ptr voice = readObject(snapshot, "currRTVoice");
    if (!voice) return;
    QList<KtSimpleUserInfo>* users = nullptr;
    for (const sio::message::ptr& element : elements(readArray(voice, "rtVoiceUserInfos"))) {
        KtSimpleUserInfo user;
        CSocketControlImpl::parseSimpleUserInfo(element, user);
        user.onRtVoice = true;
        if (!users) users = new QList<KtSimpleUserInfo>();
        users->append(user);
    }
    inSession([users] {
        CKtVoCore* core = CKtVoCore::instance();
        if (users && !core->isSelfStudent()) core->m_courseInfo.stuStatus.updateStatistics(*users);
        raiseCode(SignalEventType::OPEN_RT_VOICE, QString(), 0, users);
    });
}

// Open shared media, one delivery each.
void readMedia(const sio::message::ptr& snapshot) {
    const sio::message::ptr infos = readArray(readObject(snapshot, "currMedia"), "mediaInfos");
    for (const sio::message::ptr& element : elements(infos)) {
        if (!isObject(element)) continue;
        auto* media = new MediaInfo();
        media->mediaId = readString(element, "mediaId");
        media->mediaUrl = readString(element, "mediaUrl");
        media->mediaName = readString(element, "mediaName");
        media->left = readDouble(element, "left");
        media->top = readDouble(element, "top");
        media->width = readDouble(element, "width");
        media->height = readDouble(element, "height");
        media->fullScreen = readBool(element, "fullScreen");
        media->paused = readBool(element, "paused");
        media->mediaProgress = readInt(element, "mediaProgress");
        media->mediaProgressMillis = readInt(element, "mediaProgressMillis");
        raiseCode(SignalEventType::OPEN_MEDIA, QString(), 0, media);
    }
}

// The running quiz question; the core's own record is only cleared.
void readQuestion(const sio::message::ptr& snapshot) {
    if (!hasKey(snapshot, "currQuestion")) return;
    const sio::message::ptr object = readObject(snapshot, "currQuestion");
    if (!object) {
        inSession([] { CKtVoCore::instance()->m_currentQuestion.clear(); });
        return;
    }
    auto* question = new CurrentQuestionInfo();
    question->questionSeq = low32(readInt(object, "seq", -1));
    question->category = readString(object, "category");
    question->questionEnded = readBool(object, "questionEnded", true);
    question->questionPublished = readBool(object, "questionPublished", false);
    if (hasKey(object, "averCorrectRate") && hasKey(object, "questionInfos"))
        CAnswerQuestionSocket::parseQuestionInfos(object, question->questions);
    if (hasKey(object, "questionSubmitted")) {
        question->questionSubmitted = readBool(object, "questionSubmitted", true);
        CAnswerQuestionSocket::parseProofResults(object, question->proofResults);
    }
    inSession([question] {
        CKtVoCore::instance()->m_currentQuestion.clear();
        raiseCode(SignalEventType::CURRENT_QUESTION, QString(), 0, question);
    });
}

// The running competitive answer, delivered only with a version.
void readCompetitiveAnswer(const sio::message::ptr& snapshot) {
    const sio::message::ptr object = readObject(snapshot, "currCompetitiveAnswer");
    if (!object) return;
    auto* info = new CompetitiveAnswerInfo();
    CCompetitiveAnswerSocket::parseCompetitiveAnswerInfo(object, info);
    if (info->version.isEmpty()) {
        delete info;
        return;
    }
    raiseCode(SignalEventType::CURRENT_COMPETITIVE_ANSWER, QString(), 0, info);
}

// The classroom exam, written into the core.
void readDoorExam(const sio::message::ptr& snapshot) {
    if (!hasKey(snapshot, "currDoorExam")) return;
    ClassroomExamInfo exam;  // as cleared
    bool announce = false;
    if (const sio::message::ptr object = readObject(snapshot, "currDoorExam")) {
        if (hasKey(object, "onReOpen")) exam.onReOpen = readBool(object, "onReOpen");
        if (hasKey(object, "examId")) exam.examId = low32(readInt(object, "examId"));
        if (hasKey(object, "examTemplateId"))
            exam.examTemplateId = low32(readInt(object, "examTemplateId"));
        if (hasKey(object, "examTypeId")) exam.examTypeId = readString(object, "examTypeId");
        if (hasKey(object, "examTypeName")) exam.examTypeName = readString(object, "examTypeName");
        if (hasKey(object, "status")) {
            static const struct {
                const char* text;
                int status;
            } statuses[] = {{"READY", 0}, {"START", 1}, {"COMMIT", 2}, {"CLOSE", 4}, {"END", 3}};
            const QString status = readString(object, "status");
            for (const auto& s : statuses) {
                if (status.compare(QLatin1String(s.text), Qt::CaseInsensitive) == 0) {
                    exam.status = s.status;
                    break;
                }
            }
            announce = exam.examId != -1 && (exam.status != 3 || exam.onReOpen);
        }
    }
    inSession([exam, announce] {
        CKtVoCore::instance()->m_classroomExam = exam;
        if (announce) Q_EMIT CSocketControl::instance()->sigClassroomExamStatusChanged();
    });
}

// The flexible blackboard: reset always, then, with the server's switch on,
// the entry with the greatest seq.
void readFlexibleBlackboard(const sio::message::ptr& snapshot) {
    const bool present = hasKey(snapshot, "currFlexibleBlackboard");
    const sio::message::ptr value = member(snapshot, "currFlexibleBlackboard");
    QString json;
    LittleBlackBoard board;
    if (present) {
        messageToJsonDocumentText(json, value);
        for (const sio::message::ptr& element :
             elements(readArray(value, "flexibleBlackboardInfos"))) {
            if (!isObject(element)) continue;
            const int seq = low32(readInt(element, "seq"));
            if (seq <= board.seq) continue;
            board.seq = seq;
            board.pageNum = low32(readInt(element, "pageNum"));
            board.opened = readBool(element, "opened");
        }
    }
    inSession([present, json, board] {
        CKtVoCore* core = CKtVoCore::instance();
        core->m_flexibleBlackboard = LittleBlackBoard();
        if (!core->m_appConfig.serverConfig.getOpenBlackBoard() || !present) return;
        qDebug() << "==blackBoard_ptr" << json;
        core->m_flexibleBlackboard = board;
        raiseCode(SignalEventType::CURRENT_FLEXIBLE_BLACKBOARD);
    });
}

// The drill room, or its absence.
void readDrillRoom(const sio::message::ptr& snapshot) {
    if (!hasKey(snapshot, "currDrillRoom") || isNull(member(snapshot, "currDrillRoom"))) {
        raiseCode(SignalEventType::CURRENT_DRILL_ROOM_NONE, QString(), 0, nullptr);
        return;
    }
    const sio::message::ptr object = readObject(snapshot, "currDrillRoom");
    if (!object) return;
    auto* room = new DrillRoomActivityInfo();
    if (hasKey(object, "roomRealm") && hasKey(object, "inDrillRoom")) {
        room->roomRealm = readString(object, "roomRealm");
        room->inDrillRoom = readBool(object, "inDrillRoom");
        room->hasAppliedToJoin = readBool(object, "hasAppliedToJoin");
        room->ts = truncToInt64(readDouble(object, "ts"));
        room->studentCapacity = low32(readInt(object, "studentCapacity"));
        room->onTeacherVideo = readBool(object, "onTeacherVideo");
        room->onTeacherMic = readBool(object, "onTeacherMic");
    }
    inSession([room] {
        CKtVoCore::instance()->m_drillRoomActivity = *room;
        raiseCode(SignalEventType::CURRENT_DRILL_ROOM, QString(), 0, room);
    });
}

// The self-study room, or its absence.
void readStudyRoom(const sio::message::ptr& snapshot) {
    if (!hasKey(snapshot, "currStudyRoom") || isNull(member(snapshot, "currStudyRoom"))) {
        raiseCode(SignalEventType::CURRENT_STUDY_ROOM_NONE, QString(), 0, nullptr);
        return;
    }
    const sio::message::ptr object = readObject(snapshot, "currStudyRoom");
    if (!object) return;
    auto* room = new CurrentStudyRoomInfo();
    if (const sio::message::ptr lesson = readObject(object, "microLesson")) {
        room->microLesson.id = low32(readInt(lesson, "id"));
        room->microLesson.exist = readBool(lesson, "exist");
    }
    if (const sio::message::ptr exam = readObject(object, "studyRoomExam")) {
        room->studyRoomExam.id = low32(readInt(exam, "id"));
        room->studyRoomExam.exist = readBool(exam, "exist");
        room->studyRoomExam.examStatus = readString(exam, "examStatus");
        room->studyRoomExam.examUIStatus = readString(exam, "examUIStatus");
        room->studyRoomExam.studentStatus = readString(exam, "studentStatus");
    }
    if (const sio::message::ptr selfStudy = readObject(object, "selfStudy"))
        room->selfStudy.exist = readBool(selfStudy, "exist");
    if (hasKey(object, "id")) room->studyRoomId = low32(readInt(object, "id"));
    if (hasKey(object, "status")) room->status = readString(object, "status");
    if (hasKey(object, "uiStatus")) room->uiStatus = readString(object, "uiStatus");
    raiseCode(SignalEventType::CURRENT_STUDY_ROOM, QString(), 0, room);
}

// The video PK, or its absence.
void readPk(const sio::message::ptr& snapshot) {
    const sio::message::ptr object = readObject(snapshot, "currPK");
    if (!object) {
        raiseCode(SignalEventType::CURRENT_PK_NONE, QString(), 0, nullptr);
        return;
    }
    if (!hasKey(object, "state") || !hasKey(object, "pkId")) return;
    raiseCode(SignalEventType::CURRENT_PK, readString(object, "state"),
              low32(readInt(object, "pkId")), nullptr);
}

}  // namespace

void CSocketControlImpl::on_current_activity_ack(const sio::message::list& ack) {
    qDebug() << "socket ack: on_current_activity_ack";
    if (ack.size() == 0) return;
    const sio::message::ptr first = ack.at(0);
    if (!isObject(first)) return;
    if (!readBool(first, "success")) {
        qDebug() << "on_current_activity_ack error:" << readString(first, "desc");
        return;
    }
    const sio::message::ptr snapshot = readObject(first, "data");
    if (!snapshot) return;
    readSignOn(snapshot);
    readRtVoice(snapshot);
    readMedia(snapshot);
    readQuestion(snapshot);
    readCompetitiveAnswer(snapshot);
    readDoorExam(snapshot);
    readFlexibleBlackboard(snapshot);
    readDrillRoom(snapshot);
    readStudyRoom(snapshot);
    readPk(snapshot);
}
