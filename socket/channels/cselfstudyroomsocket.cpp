#include "channels/cselfstudyroomsocket.h"

#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/sessionthread.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QList>
#include <QVector>

using namespace KtVoChannel;

namespace {

const char kStartFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to start study room");
const char kReopenFailed[] = QT_TRANSLATE_NOOP("QObject", "failed to reopen study room");

using ModuleStatusList = QList<StudyRoomModuleStatusInfo>;
using MicroUserVideoList = QList<StartStudyMicroUserVideo>;

void fillStartAck(const sio::message::ptr& object, StartStudyRoomAck& ack) {
    takeInt(object, "studyRoomId", ack.studyRoomId);
    takeInt(object, "microLessonId", ack.microLessonId);
    takeInt(object, "studyExamId", ack.studyExamId);
}

// One student's module with its status as the server sent it.
void fillModuleStatus(const sio::message::ptr& object, StudyRoomModuleStatusInfo& info) {
    takeText(object, "userId", info.userId);
    takeText(object, "status", info.status);
    takeText(object, "mode", info.mode);
}

void fillMicroUserVideo(const sio::message::ptr& object, StartStudyMicroUserVideo& video) {
    if (hasKey(object, "videoId")) video.videoId = QString::number(readInt(object, "videoId"));
    takeText(object, "videoName", video.videoName);
    takeText(object, "videoUrl", video.videoUrl);
    takeInt(object, "videoDuration", video.videoDuration);
    takeText(object, "videoImage", video.videoImage);
    takeText(object, "userId", video.userId);
    takeInt(object, "curViewTime", video.curViewTime);
    takeInt(object, "accTime", video.accTime);
    takeBool(object, "viewCompleted", video.viewCompleted);
}

// The event for the courseware page, then its log line.
void toPage(const std::string& event, const sio::message::ptr& message) {
    const QString name = QString::fromStdString(event);
    const QString text = jsonText(message);
    KtVoSocket::emitOnSession(&CSocketControl::sigWhiteboardDataEvent, name, text);
    qDebug() << "send to web : " << name << KtVoCore::redactAccessToken(text);
}

// The data object of a successful common acknowledgement, or none.
sio::message::ptr successData(const char* label, const sio::message::list& ack) {
    const AckOutcome outcome = checkAck(label, ack);
    return outcome.success ? outcome.data : sio::message::ptr();
}

}  // namespace

CSelfStudyRoomSocket::CSelfStudyRoomSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CSelfStudyRoomSocket::~CSelfStudyRoomSocket() = default;

void CSelfStudyRoomSocket::bindEvents(sio::socket::ptr socket) {
    using C = CSelfStudyRoomSocket;
    static const EventBinding<C> table[] = {
        {"studyroom_status_change", &C::on_studyroom_status_change_event, nullptr},
        {"studyroom_status_change_chunk", &C::on_studyroom_status_change_chunk_event, nullptr},
        {"studyroom_start", &C::on_studyroom_start_event, nullptr},
        {"studyroom_close", &C::on_studyexam_common_event, nullptr},
        {"studyroom_end", &C::on_studyexam_common_event, nullptr},
        {"studyroom_reopen", &C::on_studyexam_common_event, nullptr},
        {"studyexam_std_rank_show", &C::on_studyexam_common_event, nullptr},
        {"studyexam_std_rank_close", &C::on_studyexam_common_event, nullptr},
        {"studyexam_std_question_detail", &C::on_studyexam_common_event, nullptr},
        {"studyexam_std_update_student_answer_review", &C::on_studyexam_common_event, nullptr},
    };
    bindTable(socket, this, m_life, table);
}

// ---- Requests: not guarded (sent whenever the session has a client).

void CSelfStudyRoomSocket::startStudyRoom(const StartStudyRoomInfo& info) {
    qDebug() << "CSelfStudyRoomSocket::startStudyRoom" << info.useFreeStudy
             << info.isMicroLessonReady << info.microLessonId << info.isDoorExamReady
             << info.doorExamId;
    if (!info.useFreeStudy && !info.isMicroLessonReady && !info.isDoorExamReady) {
        deliver(SignalEventType::ACK_ERROR, translated(kStartFailed), 0);
        return;
    }
    Body body;
    body.flag("useFreeStudy", info.useFreeStudy);
    if (info.microLessonId > 0)
        body.integer("microLessonId", info.microLessonId)
            .flag("isMicroLessonReady", info.isMicroLessonReady);
    if (info.doorExamId > 0)
        body.integer("doorExamId", info.doorExamId).flag("isDoorExamReady", info.isDoorExamReady);
    send(m_controlImpl, "studyroom_start", body,
         ackTo(m_life, this, &CSelfStudyRoomSocket::on_studyroom_start_ack));
}

void CSelfStudyRoomSocket::reopenStudyRoom(int studyRoomId) {
    qDebug() << "CSelfStudyRoomSocket::reopenStudyRoom" << studyRoomId;
    if (studyRoomId <= 0) {
        deliver(SignalEventType::ACK_ERROR, translated(kReopenFailed), 0);
        return;
    }
    send(m_controlImpl, "studyroom_reopen", Body().integer("studyRoomId", studyRoomId),
         ackTo(m_life, this, &CSelfStudyRoomSocket::on_studyroom_reopen_ack));
}

void CSelfStudyRoomSocket::getStudyRoomStatusList(int studyRoomId) {
    qDebug() << "CSelfStudyRoomSocket::getStudyRoomStatusList";
    send(m_controlImpl, "studyroom_status_list", Body().integer("studyRoomId", studyRoomId),
         ackTo(m_life, this, &CSelfStudyRoomSocket::on_studyroom_status_list_ack));
}

void CSelfStudyRoomSocket::studyroomGetBasicInfo(int studyRoomId) {
    qDebug() << "CSelfStudyRoomSocket::studyroomGetBasicInfo";
    send(m_controlImpl, "studyroom_get_basic_info", Body().integer("studyRoomId", studyRoomId),
         ackTo(m_life, this, &CSelfStudyRoomSocket::on_studyroom_get_basic_info_ack));
}

void CSelfStudyRoomSocket::microLessonReady() {
    qDebug() << "CSelfStudyRoomSocket::microLessonReady";
    // One copy on the caller's thread: the client writes the list.
    const QVector<MicroLecture> lectures = CKtVoCore::instance()->m_studyRoomData;
    if (lectures.isEmpty()) {
        qDebug() << "micro lecture list is empty";
        return;
    }
    sio::message::ptr videoInfos = sio::array_message::create();
    for (const MicroLecture& lecture : lectures) {
        if (!lecture.isUseful()) continue;
        videoInfos->get_vector().push_back(Body()
                                               .integer("videoId", lecture.videoId)
                                               .text("videoName", lecture.videoName)
                                               .text("videoUrl", lecture.videoUrl)
                                               .integer("videoDuration", lecture.videoDuration)
                                               .text("videoImage", lecture.videoImage)
                                               .message());
    }
    send(m_controlImpl, "microlesson_ready", Body().value("videoInfos", videoInfos),
         ackTo(m_life, this, &CSelfStudyRoomSocket::on_microlesson_ready_ack));
}

void CSelfStudyRoomSocket::microlessonGetBasicInfo(int microLessonId) {
    send(m_controlImpl, "microlesson_get_basic_info",
         Body().integer("microLessonId", microLessonId),
         ackTo(m_life, this, &CSelfStudyRoomSocket::on_microlesson_get_basic_info_ack));
}

void CSelfStudyRoomSocket::microlessonViewAcc(int microLessonId, int videoId, int curTime,
                                              int curDuration, bool inProgress) {
    send(m_controlImpl, "microlesson_view_acc",
         Body()
             .integer("microLessonId", microLessonId)
             .integer("videoId", videoId)
             .integer("curTime", curTime)
             .integer("curDuration", curDuration)
             .flag("inProgress", inProgress),
         ackTo(m_life, this, &CSelfStudyRoomSocket::on_microlesson_view_acc_ack));
}

// ---- Acknowledgements

void CSelfStudyRoomSocket::on_studyroom_start_ack(const sio::message::list& ack) {
    static const AckRule rule =
        AckRule("studyroom_start", SignalEventType::STUDYROOM_START_ACK).descFromData();
    handleAck<StartStudyRoomAck>(rule, ack, fillStartAck);
}

void CSelfStudyRoomSocket::on_studyroom_reopen_ack(const sio::message::list& ack) {
    static const AckRule rule =
        AckRule("studyroom_reopen", SignalEventType::STUDYROOM_REOPEN_ACK).descFromData();
    handleAck<StartStudyRoomAck>(rule, ack, fillStartAck);
}

void CSelfStudyRoomSocket::on_microlesson_ready_ack(const sio::message::list& ack) {
    static const AckRule rule =
        AckRule("microlesson_ready", SignalEventType::MICROLESSON_READY_ACK).descFromData();
    handleAck<MicroLessonReadyInfo>(rule, ack,
                                    [](const sio::message::ptr& data, MicroLessonReadyInfo& info) {
                                        takeInt(data, "microLessonId", info.microLessonId);
                                    });
}

void CSelfStudyRoomSocket::on_studyroom_status_list_ack(const sio::message::list& ack) {
    const sio::message::ptr data = successData("studyroom_status_list", ack);
    const sio::message::ptr userModes = readArray(data, "userModes");
    if (!userModes) return;
    // Each module keeps the status the server reports (a paused one stays paused).
    auto* list = new ModuleStatusList();
    for (const sio::message::ptr& item : elements(userModes)) {
        if (!isObject(item)) continue;
        StudyRoomModuleStatusInfo info;
        fillModuleStatus(item, info);
        list->append(info);
    }
    deliver(SignalEventType::STUDYROOM_STATUS_LIST_ACK, QString(), 0, list);
}

void CSelfStudyRoomSocket::on_microlesson_get_basic_info_ack(const sio::message::list& ack) {
    qDebug() << "CSelfStudyRoomSocket::on_microlesson_get_basic_info_ack";
    const sio::message::ptr data = successData("microlesson_get_basic_info", ack);
    if (!hasKey(data, "basicInfo")) return;
    auto* list = new MicroUserVideoList();
    for (const sio::message::ptr& item : elements(member(data, "basicInfo"))) {
        if (!isObject(item)) continue;
        StartStudyMicroUserVideo video;
        fillMicroUserVideo(item, video);
        list->append(video);
    }
    deliver(SignalEventType::MICROLESSON_GET_BASIC_INFO_ACK, QString(), 0, list);
}

void CSelfStudyRoomSocket::on_microlesson_view_acc_ack(const sio::message::list& ack) {
    qDebug() << "CSelfStudyRoomSocket::on_microlesson_view_acc_ack";
    const sio::message::ptr data = successData("microlesson_view_acc", ack);
    if (!hasKey(data, "effect")) return;
    deliver(SignalEventType::MICROLESSON_VIEW_ACC_ACK, QString(), readBool(data, "effect") ? 1 : 0);
}

void CSelfStudyRoomSocket::on_studyroom_get_basic_info_ack(const sio::message::list& ack) {
    qDebug() << "CSelfStudyRoomSocket::on_studyroom_get_basic_info_ack";
    const sio::message::ptr data = successData("studyroom_get_basic_info", ack);
    if (!hasKey(data, "studyExamTitle")) return;
    deliver(SignalEventType::STUDYROOM_GET_BASIC_INFO_ACK, readString(data, "studyExamTitle"), 0);
}

// ---- Server events

void CSelfStudyRoomSocket::on_studyroom_status_change_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CSelfStudyRoomSocket::on_studyroom_status_change_event";
    objectEvent<ModuleStatusList>(SignalEventType::STUDYROOM_STATUS_CHANGE, data,
                                  [](const sio::message::ptr& object, ModuleStatusList& list) {
                                      StudyRoomModuleStatusInfo info;
                                      fillModuleStatus(object, info);
                                      list.append(info);
                                  });
    toPage(name, data);
}

void CSelfStudyRoomSocket::on_studyroom_status_change_chunk_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CSelfStudyRoomSocket::on_studyroom_status_change_chunk_event";
    chunkEvent<StudyRoomModuleStatusInfo>(SignalEventType::STUDYROOM_STATUS_CHANGE_CHUNK, data,
                                          fillModuleStatus);
}

void CSelfStudyRoomSocket::on_studyroom_start_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CSelfStudyRoomSocket::on_studyroom_start_event";
    objectEvent<StartStudyRoomAck>(SignalEventType::STUDYROOM_START, data, fillStartAck);
    toPage(name, data);
}

void CSelfStudyRoomSocket::on_studyexam_common_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CSelfStudyRoomSocket::on_studyexam_common_event";
    toPage(name, data);
}
