#pragma once

#include "channels/channelframe.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/examrecords.h"

#include <QList>
#include <QString>

class CSocketControlImpl;

// The classroom exam channel of the signalling session: the door exam of a
// lesson ("doorexam_*") and the exam of a self-study room ("studyexam_std_*"),
// with the correction of fill-in-blank questions. Most exam events go to the
// courseware page as JSON text; the paper list, records, issued paper,
// committed list, status changes and correction data become codes.
//
// Which exam family a request uses is asked of CKtVoCore at every request
// (and acknowledgement label); both families are always bound.
class KTVOSOCKET_INTERNAL_EXPORT CClassroomExamSocket {
public:
    explicit CClassroomExamSocket(CSocketControlImpl* controlImpl);
    virtual ~CClassroomExamSocket();
    CClassroomExamSocket(const CClassroomExamSocket&) = delete;
    CClassroomExamSocket& operator=(const CClassroomExamSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // ---- Exam requests
    void getExamSettingInfo();
    void getExamRecordInfo();
    void lssueExamPaper(int examTemplateId, const QString& examTypeId, int durationTime);
    void getExamCommittedList(int examId);

    // ---- Fill-in-blank correction requests
    // The overview and the marks ride in the whiteboard data stream.
    void getBlankAnswerInfo(const QString& questionId);
    void getBlankAnswerCorrectInfo(const QString& questionId, const QString& userId, int pageSize,
                                   int pageNo);
    void getUserCorrectInfo(const QString& questionId, const QString& userId);
    // sid: the student whose answers are marked; one mark per blank, in order.
    void correctAnswer(const QString& questionId, const QString& sid,
                       QList<QString> correctionResults);

    // ---- Readers: a missing object or record does nothing; keys that are
    // absent leave the record's defaults.
    static void parseExamSettingInfo(const sio::message::ptr& data, ExamSettingInfo* info);
    static void parseExamContents(const sio::message::ptr& array, QList<ExamContent>* contents);
    static void parseExamTypes(const sio::message::ptr& array, QList<ExamType>* types);
    static void parseExamRecords(const sio::message::ptr& array, QList<ExamRecord>* records);
    static void parseLssueExamInfo(const sio::message::ptr& data, LssueExamInfo* info);
    static void parseBlankAnswerInfo(const sio::message::ptr& object, BlankAnswerInfo* info);
    static void parseExamCorrectInfo(const sio::message::ptr& data, ExamCorrectInfo* info);
    static void parseExamCorrectingData(const sio::message::ptr& array,
                                        QList<ExamCorrectingData>* rows);
    static void parseUserAnswerInfo(const sio::message::ptr& array, UserAnswerInfo* info);

    // ---- Acknowledgements (network thread)
    // selfStudyExam: the family of the request (it names the reply in the log).
    void on_doorexam_list_ack(const sio::message::list& ack, bool selfStudyExam);
    void on_doorexam_record_ack(const sio::message::list& ack);
    void on_doorexam_ready_ack(const sio::message::list& ack, bool selfStudyExam);
    void on_doorexam_committed_list_ack(const sio::message::list& ack);
    void on_send_click_answer_detail_ack(const sio::message::list& ack);
    void on_orx_fbquestion_answer_detail_ack(const sio::message::list& ack);
    void on_orx_fbquestion_user_answer_ack(const sio::message::list& ack);
    void on_orx_fbquestion_teacher_correction_ack(const sio::message::list& ack);

    // ---- Server events (network thread)
    // Page forward only.
    void on_doorexam_common_event(KTVO_SOCKET_EVENT_ARGS);
    // Page forward, then the event's code.
    void on_door_exam_ready_event(KTVO_SOCKET_EVENT_ARGS);
    void on_door_exam_rank_show_event(KTVO_SOCKET_EVENT_ARGS);
    void on_door_exam_rank_close_event(KTVO_SOCKET_EVENT_ARGS);
    void on_doorexam_entered_stu_count_event(KTVO_SOCKET_EVENT_ARGS);
    void on_doorexam_status_change_event(KTVO_SOCKET_EVENT_ARGS);
    void on_doorexam_status_change_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_orx_fbquestion_answer_basic_event(KTVO_SOCKET_EVENT_ARGS);
    void on_orx_fbquestion_answer_basic_update_event(KTVO_SOCKET_EVENT_ARGS);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
