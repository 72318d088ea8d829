#include "channels/cclassroomexamsocket.h"

#include "core/csocketcontrolimpl.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QStringList>

using namespace KtVoChannel;

namespace {

const char kLssueFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to lssue exam paper");
const char kCommittedFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to get exam committed list");

// Read by the requests, on the caller's thread.
bool inSelfStudyExam() {
    return CKtVoCore::instance()->isInSelfStudyRoomExam();
}

// The whiteboard-borne form of a correction command:
// [0, 0, -1, "orxMessage", [command, body]] as the only argument.
sio::message::list orxMessage(const char* command, const Body& body) {
    sio::message::ptr commandArray = sio::array_message::create();
    commandArray->get_vector().push_back(sio::string_message::create(command));
    commandArray->get_vector().push_back(body.message());

    sio::message::ptr outer = sio::array_message::create();
    auto& items = outer->get_vector();
    items.push_back(integerMessage(0));
    items.push_back(integerMessage(0));
    items.push_back(integerMessage(-1));
    items.push_back(sio::string_message::create("orxMessage"));
    items.push_back(commandArray);
    return sio::message::list(outer);
}

// The status of one user: "userId" with "commit" (false when missing).
void enterCommit(const sio::message::ptr& object, ExamCommittedInfo& info) {
    info.userIds.insert(readString(object, "userId"), readBool(object, "commit"));
}

// Object event of the fill-in-blank overview: a payload for every object,
// success only with a question id.
void blankAnswerEvent(SignalEventType code, const sio::message::ptr& message) {
    BlankAnswerInfo* info = nullptr;
    bool ok = false;
    if (isObject(message)) {
        info = new BlankAnswerInfo();
        CClassroomExamSocket::parseBlankAnswerInfo(message, info);
        ok = !info->questionId.isEmpty();
    }
    deliver(code, QString(), ok ? 0 : -1, info);
}

}  // namespace

CClassroomExamSocket::CClassroomExamSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CClassroomExamSocket::~CClassroomExamSocket() = default;

void CClassroomExamSocket::bindEvents(sio::socket::ptr socket) {
    using C = CClassroomExamSocket;
    static const EventBinding<C> table[] = {
        {"doorexam_start", &C::on_doorexam_common_event, nullptr},
        {"studyexam_std_start", &C::on_doorexam_common_event, nullptr},
        {"doorexam_ready", &C::on_door_exam_ready_event, nullptr},
        {"studyexam_std_ready", &C::on_doorexam_common_event, nullptr},
        {"doorexam_stat_completed", &C::on_doorexam_common_event, nullptr},
        {"doorexam_completed", &C::on_doorexam_common_event, nullptr},
        {"doorexam_rank_show", &C::on_door_exam_rank_show_event, nullptr},
        {"doorexam_rank_close", &C::on_door_exam_rank_close_event, nullptr},
        {"doorexam_commit_count", &C::on_doorexam_common_event, nullptr},
        {"doorexam_end", &C::on_doorexam_common_event, nullptr},
        {"doorexam_reopenview", &C::on_doorexam_common_event, nullptr},
        {"doorexam_question_detail", &C::on_doorexam_common_event, nullptr},
        {"doorexam_update_student_answer_review", &C::on_doorexam_common_event, nullptr},
        {"doorexam_status_change", &C::on_doorexam_status_change_event, nullptr},
        {"doorexam_status_change_chunk", &C::on_doorexam_status_change_chunk_event, nullptr},
        {"doorexam_entered_stu_count", &C::on_doorexam_entered_stu_count_event, nullptr},
        {"orx_fbquestion_answer_basic", &C::on_orx_fbquestion_answer_basic_event, nullptr},
        {"orx_fbquestion_answer_basic_update", &C::on_orx_fbquestion_answer_basic_update_event,
         nullptr},
        {"orx_fbquestion_teacher_correction", &C::on_doorexam_common_event, nullptr},
    };
    bindTable(socket, this, m_life, table);
}

// ---- Exam requests: not guarded (sent whenever the session has a client).

void CClassroomExamSocket::getExamSettingInfo() {
    // The family travels with the request: the flag is the client's to change.
    const bool selfStudy = inSelfStudyExam();
    send(m_controlImpl, selfStudy ? "studyexam_std_list" : "doorexam_list", nullptr,
         guardedAck(m_life, [this, selfStudy](const sio::message::list& ack) {
             on_doorexam_list_ack(ack, selfStudy);
         }));
}

void CClassroomExamSocket::getExamRecordInfo() {
    send(m_controlImpl, "doorexam_record", nullptr,
         ackTo(m_life, this, &CClassroomExamSocket::on_doorexam_record_ack));
}

void CClassroomExamSocket::lssueExamPaper(int examTemplateId, const QString& examTypeId,
                                          int durationTime) {
    qDebug() << "CClassroomExamSocket::lssueExamPaper" << examTemplateId << examTypeId
             << durationTime;
    if (examTemplateId < 0 || examTypeId.isEmpty() || durationTime < 0) {
        deliver(SignalEventType::ACK_ERROR, translated(kLssueFailed), 0);
        return;
    }
    const bool selfStudy = inSelfStudyExam();
    send(m_controlImpl, selfStudy ? "studyexam_std_ready" : "doorexam_ready",
         Body()
             .integer("durationTime", durationTime)
             .integer("examTemplateId", examTemplateId)
             .text("examTypeId", examTypeId),
         guardedAck(m_life, [this, selfStudy](const sio::message::list& ack) {
             on_doorexam_ready_ack(ack, selfStudy);
         }));
}

void CClassroomExamSocket::getExamCommittedList(int examId) {
    qDebug() << "CClassroomExamSocket::getExamCommittedList" << examId;
    if (examId < 0) {
        deliver(SignalEventType::ACK_ERROR, translated(kCommittedFailed), 0);
        return;
    }
    send(m_controlImpl, "doorexam_committed_list", Body().integer("examId", examId),
         ackTo(m_life, this, &CClassroomExamSocket::on_doorexam_committed_list_ack));
}

// ---- Correction requests: an empty required text drops the request silently.

void CClassroomExamSocket::getBlankAnswerInfo(const QString& questionId) {
    qDebug() << "CClassroomExamSocket::getBlankAnswerInfo" << questionId;
    if (questionId.isEmpty()) return;
    send(m_controlImpl, "whiteboard_data",
         orxMessage("sendClickAnswerDetail",
                    Body().text("questionId", questionId).text("role", QStringLiteral("teacher"))),
         ackTo(m_life, this, &CClassroomExamSocket::on_send_click_answer_detail_ack));
}

void CClassroomExamSocket::getBlankAnswerCorrectInfo(const QString& questionId,
                                                     const QString& userId, int pageSize,
                                                     int pageNo) {
    qDebug() << "CClassroomExamSocket::getBlankAnswerCorrectInfo" << questionId << userId
             << pageSize << pageNo;
    if (questionId.isEmpty() || userId.isEmpty()) return;
    send(m_controlImpl, "orx_fbquestion_answer_detail",
         Body()
             .integer("pageSize", pageSize)
             .integer("pageNo", pageNo)
             .text("questionId", questionId)
             .text("userId", userId),
         ackTo(m_life, this, &CClassroomExamSocket::on_orx_fbquestion_answer_detail_ack));
}

void CClassroomExamSocket::getUserCorrectInfo(const QString& questionId, const QString& userId) {
    qDebug() << "CClassroomExamSocket::getUserCorrectInfo" << questionId << userId;
    if (questionId.isEmpty() || userId.isEmpty()) return;
    send(m_controlImpl, "orx_fbquestion_user_answer",
         Body().text("questionId", questionId).text("userId", userId),
         ackTo(m_life, this, &CClassroomExamSocket::on_orx_fbquestion_user_answer_ack));
}

void CClassroomExamSocket::correctAnswer(const QString& questionId, const QString& sid,
                                         QList<QString> correctionResults) {
    qDebug() << "CClassroomExamSocket::correctAnswer" << questionId << sid;
    if (questionId.isEmpty() || sid.isEmpty() || correctionResults.isEmpty()) return;
    const Body operation =
        Body().texts("correctionResult", QStringList(correctionResults)).text("sid", sid);
    send(m_controlImpl, "whiteboard_data",
         orxMessage("teacherCorrection", Body()
                                             .text("bizLine", QStringLiteral("vo"))
                                             .text("questionId", questionId)
                                             .text("role", QStringLiteral("teacher"))
                                             .value("operation", operation.message())),
         ackTo(m_life, this, &CClassroomExamSocket::on_orx_fbquestion_teacher_correction_ack));
}

// ---- Acknowledgements

void CClassroomExamSocket::on_doorexam_list_ack(const sio::message::list& ack, bool selfStudyExam) {
    // The label only names the reply in the log.
    const AckRule rule = AckRule(selfStudyExam ? "studyexam_std_list" : "doorexam_list",
                                 SignalEventType::DOOREXAM_LIST_ACK)
                             .descFromData();
    handleAck<ExamSettingInfo>(rule, ack, [](const sio::message::ptr& data, ExamSettingInfo& info) {
        parseExamSettingInfo(data, &info);
    });
}

void CClassroomExamSocket::on_doorexam_record_ack(const sio::message::list& ack) {
    // Read here: success from the first element, on failure its "desc" only.
    QString text;
    ExamRecordInfo* info = nullptr;
    bool ok = false;
    const sio::message::ptr first = ack.at(0);
    if (isObject(first)) {
        if (readBool(first, "success")) {
            info = new ExamRecordInfo();
            parseExamRecords(readArray(first, "data"), &info->records);
            ok = true;
        } else {
            text = readString(first, "desc");
        }
    }
    deliver(SignalEventType::DOOREXAM_RECORD_ACK, text, ok ? 0 : -1, info);
}

void CClassroomExamSocket::on_doorexam_ready_ack(const sio::message::list& ack,
                                                 bool selfStudyExam) {
    const AckRule rule = AckRule(selfStudyExam ? "studyexam_std_ready" : "doorexam_ready",
                                 SignalEventType::DOOREXAM_READY_ACK)
                             .descFromData();
    handleAck<LssueExamInfo>(rule, ack, [](const sio::message::ptr& data, LssueExamInfo& info) {
        parseLssueExamInfo(data, &info);
    });
}

void CClassroomExamSocket::on_doorexam_committed_list_ack(const sio::message::list& ack) {
    static const AckRule rule("get_exam_committed_list",
                              SignalEventType::GET_EXAM_COMMITTED_LIST_ACK);
    handleAck<ExamCommittedInfo>(
        rule, ack, [](const sio::message::ptr& data, ExamCommittedInfo& info) {
            takeInt(data, "examId", info.examId);
            takeInt(data, "examTemplateId", info.examTemplateId);
            for (const sio::message::ptr& id : elements(readArray(data, "userIds")))
                info.userIds.insert(toText(id), true);
        });
}

void CClassroomExamSocket::on_send_click_answer_detail_ack(const sio::message::list& ack) {
    // Only a failure is reported.
    static const AckRule rule =
        AckRule("whiteboard_data", SignalEventType::ACK_ERROR).silentOnSuccess();
    handleAck(rule, ack);
}

void CClassroomExamSocket::on_orx_fbquestion_answer_detail_ack(const sio::message::list& ack) {
    static const AckRule rule =
        AckRule("orx_fbquestion_answer_detail", SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK)
            .descFromData();
    handleAck<ExamCorrectInfo>(rule, ack, [](const sio::message::ptr& data, ExamCorrectInfo& info) {
        parseExamCorrectInfo(data, &info);
    });
}

void CClassroomExamSocket::on_orx_fbquestion_user_answer_ack(const sio::message::list& ack) {
    // The integer is 0 either way: a failure shows as the missing payload.
    static const AckRule rule =
        AckRule("orx_fbquestion_user_answer", SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK)
            .listForm()
            .values(0, 0);
    handleAck<UserAnswerInfo>(rule, ack, [](const sio::message::ptr& data, UserAnswerInfo& info) {
        parseUserAnswerInfo(data, &info);
    });
}

void CClassroomExamSocket::on_orx_fbquestion_teacher_correction_ack(const sio::message::list& ack) {
    static const AckRule rule = AckRule("orx_fbquestion_teacher_correction",
                                        SignalEventType::ORX_FBQUESTION_TEACHER_CORRECTION_ACK)
                                    .descFromData();
    handleAck(rule, ack);
}

// ---- Server events

void CClassroomExamSocket::on_doorexam_common_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    forwardToPage(name, data);
}

void CClassroomExamSocket::on_door_exam_ready_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CClassroomExamSocket::on_door_exam_ready_event";
    forwardToPage(name, data);
    deliver(SignalEventType::DOOREXAM_READY);
}

void CClassroomExamSocket::on_door_exam_rank_show_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CClassroomExamSocket::on_door_exam_rank_show_event";
    forwardToPage(name, data);
    deliver(SignalEventType::DOOREXAM_RANK_SHOW);
}

void CClassroomExamSocket::on_door_exam_rank_close_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CClassroomExamSocket::on_door_exam_rank_close_event";
    forwardToPage(name, data);
    deliver(SignalEventType::DOOREXAM_RANK_CLOSE);
}

void CClassroomExamSocket::on_doorexam_entered_stu_count_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CClassroomExamSocket::on_doorexam_entered_stu_count_event";
    forwardToPage(name, data);
}

void CClassroomExamSocket::on_doorexam_status_change_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "socket event: on_doorexam_status_change_event";
    objectEvent<ExamCommittedInfo>(SignalEventType::DOOREXAM_STATUS_CHANGE, data,
                                   [](const sio::message::ptr& object, ExamCommittedInfo& info) {
                                       // An absent id gives 0; the template id is not sent here.
                                       info.examId = readInt32(object, "examId");
                                       enterCommit(object, info);
                                   });
}

void CClassroomExamSocket::on_doorexam_status_change_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "socket event: on_doorexam_status_change_chunk_event";
    // Unlike other chunks, an empty one raises nothing.
    const auto& items = elements(data);
    if (items.empty()) return;
    auto* info = new ExamCommittedInfo();
    // One exam per chunk: its id is the first entry's; later ids are not read.
    if (isObject(items.front())) info->examId = readInt32(items.front(), "examId");
    for (const sio::message::ptr& item : items)
        if (isObject(item)) enterCommit(item, *info);
    deliver(SignalEventType::DOOREXAM_STATUS_CHANGE_CHUNK, QString(), 0, info);
}

void CClassroomExamSocket::on_orx_fbquestion_answer_basic_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    blankAnswerEvent(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC, data);
}

void CClassroomExamSocket::on_orx_fbquestion_answer_basic_update_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    blankAnswerEvent(SignalEventType::ORX_FBQUESTION_ANSWER_BASIC_UPDATE, data);
}

// ---- Readers

void CClassroomExamSocket::parseExamSettingInfo(const sio::message::ptr& data,
                                                ExamSettingInfo* info) {
    if (!info || !isObject(data)) return;
    if (hasKey(data, "examContents"))
        parseExamContents(member(data, "examContents"), &info->examContents);
    if (hasKey(data, "examTypes")) parseExamTypes(member(data, "examTypes"), &info->examTypes);
}

void CClassroomExamSocket::parseExamContents(const sio::message::ptr& array,
                                             QList<ExamContent>* contents) {
    if (!contents) return;
    for (const sio::message::ptr& item : elements(array)) {
        if (!isObject(item)) continue;
        ExamContent content;
        takeText(item, "title", content.title);
        takeInt(item, "examTemplateId", content.examTemplateId);
        takeInt(item, "questionCount", content.questionCount);
        takeDouble(item, "sumScore", content.sumScore);
        takeBool(item, "online", content.online, true);
        takeBool(item, "deleted", content.deleted);
        contents->append(content);
    }
}

void CClassroomExamSocket::parseExamTypes(const sio::message::ptr& array, QList<ExamType>* types) {
    if (!types) return;
    for (const sio::message::ptr& item : elements(array)) {
        if (!isObject(item)) continue;
        ExamType type;
        takeText(item, "id", type.id);
        takeInt(item, "seq", type.seq);
        takeText(item, "name", type.name);
        types->append(type);
    }
}

void CClassroomExamSocket::parseExamRecords(const sio::message::ptr& array,
                                            QList<ExamRecord>* records) {
    if (!records) return;
    for (const sio::message::ptr& item : elements(array)) {
        if (!isObject(item)) continue;
        ExamRecord record;
        takeText(item, "examTitle", record.examTitle);
        takeInt(item, "examId", record.examId);
        takeInt(item, "examTemplateId", record.examTemplateId);
        takeText(item, "examTypeId", record.examTypeId);
        takeText(item, "examTypeName", record.examTypeName);
        takeText(item, "status", record.status);
        takeInt(item, "durationTime", record.durationTime);
        records->append(record);
    }
}

void CClassroomExamSocket::parseLssueExamInfo(const sio::message::ptr& data, LssueExamInfo* info) {
    if (!info || !isObject(data)) return;
    // The record's first member holds the issued exam's id.
    takeInt(data, "examId", info->examTemplateId);
    takeInt(data, "difficultLevel", info->difficultLevel);
    takeInt(data, "questionCount", info->questionCount);
    takeDouble(data, "totalScore", info->totalScore);
    takeInt(data, "durationTime", info->durationTime);
    takeInt(data, "commitCount", info->commitCount);
    takeText(data, "examLessonTitle", info->examLessonTitle);
    if (hasKey(data, "notice")) {
        QStringList notice;
        CSocketControlImpl::parseStringList(member(data, "notice"), notice);
        info->notice.append(notice);
    }
    takeText(data, "examTypeId", info->examTypeId);
}

void CClassroomExamSocket::parseBlankAnswerInfo(const sio::message::ptr& object,
                                                BlankAnswerInfo* info) {
    if (!info || !isObject(object)) return;
    takeText(object, "questionId", info->questionId);
    takeBool(object, "questionEnd", info->questionEnd);
    takeText(object, "title", info->title);
    takeInt(object, "submitCount", info->submitCount);
    takeInt(object, "reviewedCount", info->reviewedCount);
    takeInt(object, "allUserCount", info->allUserCount);
}

void CClassroomExamSocket::parseExamCorrectInfo(const sio::message::ptr& data,
                                                ExamCorrectInfo* info) {
    if (!info || !isObject(data)) return;
    takeText(data, "questionId", info->questionId);
    takeInt(data, "total", info->total);
    takeInt(data, "curPageSize", info->curPageSize);
    if (hasKey(data, "pageData")) parseExamCorrectingData(member(data, "pageData"), &info->rows);
}

void CClassroomExamSocket::parseExamCorrectingData(const sio::message::ptr& array,
                                                   QList<ExamCorrectingData>* rows) {
    if (!rows) return;
    for (const sio::message::ptr& item : elements(array)) {
        if (!isObject(item)) continue;
        ExamCorrectingData row;
        takeText(item, "userId", row.userId);
        takeText(item, "userName", row.userName);
        takeInt(item, "timeCost", row.timeCost);
        takeText(item, "timerCountRaw", row.timerCountRaw);
        takeInt(item, "rightCount", row.rightCount);
        takeInt(item, "wrongCount", row.wrongCount);
        takeInt(item, "partRightCount", row.partRightCount);
        takeBool(item, "reviewed", row.reviewed);
        rows->append(row);
    }
}

void CClassroomExamSocket::parseUserAnswerInfo(const sio::message::ptr& array,
                                               UserAnswerInfo* info) {
    if (!info) return;
    for (const sio::message::ptr& item : elements(array)) {
        if (!isObject(item)) continue;
        ExamAnswerInfo answer;
        takeText(item, "answer", answer.answer);
        takeText(item, "rightAnswer", answer.rightAnswer);
        takeText(item, "correctionResult", answer.correctionResult);
        info->answers.append(answer);
    }
}
