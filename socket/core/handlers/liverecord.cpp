// Live record, AI-lesson replay and answer results: the events of the recorded
// lecturer's playback and the courseware answer result.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/handlers/handlernumbers.h"
#include "core/messagereaders.h"
#include "core/sessionthread.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

// One user's playback of "liveMediaInfos"; elements that are no object are skipped.
QList<UserVedioInfo>* readLiveMediaInfos(const sio::message::ptr& array) {
    auto* list = new QList<UserVedioInfo>();
    for (const sio::message::ptr& element : elements(array)) {
        if (!isObject(element)) continue;
        UserVedioInfo info;
        info.userId = readString(element, "userId");
        info.role = readString(element, "role");
        info.liveVideoUrl = readString(element, "liveVideoUrl");
        info.liveProgress = low32(readInt(element, "liveProgress"));
        list->append(info);
    }
    return list;
}

// Resume and suspend: the server's clock time, when positive.
void raiseRecordTs(const char* label, SignalEventType code, const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = CSocketControlImpl::parseCommonAck(label, ack, success, desc);
    if (!data) return;
    const qint64 ts = readInt(data, "ts");
    if (ts <= 0) return;
    raiseCode(code, QString::number(ts), 0, nullptr);
}

}  // namespace

void CSocketControlImpl::on_exam_result_event(sio::event& event) {
    const sio::message::list& args = event.get_messages();
    if (args.size() < 2) return;
    const sio::message::ptr first = args.at(0);
    const sio::message::ptr second = args.at(1);
    if (!first || first->get_flag() != sio::message::flag_integer) return;
    if (!second || second->get_flag() != sio::message::flag_boolean) return;
    const int value = low32(toInt(first));
    const bool right = toBool(second);
    if (value < 0) return;
    // Dropped once the running question has reached its later stages.
    inSession([value, right] {
        if (CKtVoCore::instance()->m_answerStatistics.answerStage >= 3) return;
        raiseCode(right ? SignalEventType::EXAM_RESULT_YES : SignalEventType::EXAM_RESULT_NO,
                  QString(), value);
    });
}

void CSocketControlImpl::on_imitation_refresh_rtc_info_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "socket event: on_imitation_refresh_rtc_info_event";
    if (!hasKey(data, "rtcLecturerUid")) return;
    const qint64 uid = readInt(data, "rtcLecturerUid");
    raiseCode(SignalEventType::IMITATION_REFRESH_RTC_INFO, QString::number(uid), 0, nullptr);
}

void CSocketControlImpl::on_imitation_refresh_live_progress_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "socket event: on_imitation_refresh_live_progress_event";
    if (!hasKey(data, "liveProgress")) return;
    const qint64 progress = readInt(data, "liveProgress");
    raiseCode(SignalEventType::IMITATION_REFRESH_LIVE_PROGRESS, QString(), low32(progress),
              nullptr);
}

void CSocketControlImpl::on_imitation_refresh_live_media_progress_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CSocketControlImpl::on_imitation_refresh_live_media_progress_event";
    const sio::message::ptr infos = readArray(data, "liveMediaInfos");
    if (!infos) return;
    raiseCode(SignalEventType::IMITATION_REFRESH_LIVE_MEDIA_PROGRESS, QString(), 0,
              readLiveMediaInfos(infos));
}

void CSocketControlImpl::on_imitation_switch_live_media_event(KTVO_SOCKET_EVENT_ARGS) {
    Q_UNUSED(name)
    Q_UNUSED(needAck)
    Q_UNUSED(ackResp)
    qDebug() << "CSocketControlImpl::on_imitation_switch_live_media_event";
    if (!isObject(data)) return;
    auto* info = new UserVedioInfo();
    if (hasKey(data, "userId")) info->userId = readString(data, "userId");
    if (hasKey(data, "role")) info->role = readString(data, "role");
    if (hasKey(data, "liveVideoUrl")) info->liveVideoUrl = readString(data, "liveVideoUrl");
    raiseCode(SignalEventType::IMITATION_SWITCH_LIVE_MEDIA, QString(), 0, info);
}

void CSocketControlImpl::on_resume_live_record_ack(const sio::message::list& ack) {
    raiseRecordTs("on_resume_live_record_ack", SignalEventType::RESUME_LIVE_RECORD_ACK, ack);
}

void CSocketControlImpl::on_suspend_live_record_ack(const sio::message::list& ack) {
    raiseRecordTs("on_suspend_live_record_ack", SignalEventType::SUSPEND_LIVE_RECORD_ACK, ack);
}

void CSocketControlImpl::on_imitation_user_connect_page_ack(const sio::message::list& ack) {
    bool success = false;
    StudentPage* page = nullptr;
    const sio::message::ptr first = ack.at(0);
    if (isObject(first)) {
        if (readBool(first, "success")) {
            success = true;
            if (const sio::message::ptr data = readObject(first, "data")) {
                page = new StudentPage();
                page->currPageNum = low32(readInt(data, "currPageNum"));
                for (const sio::message::ptr& element :
                     elements(readArray(data, "studentGroups"))) {
                    if (!isObject(element)) continue;
                    StudentGroup group;
                    parseStudentGroup(element, group);
                    page->studentGroups.append(group);
                }
            }
        } else {
            qDebug() << "on_imitation_user_connect_page_ack error:" << readString(first, "desc");
        }
    }
    raiseCode(SignalEventType::IMITATION_USER_CONNECT_PAGE_ACK, QString(), success ? 0 : -1, page);
}

void CSocketControlImpl::on_imitation_live_meta_ack(const sio::message::list& ack) {
    bool success = false;
    QString desc;
    const sio::message::ptr data = parseCommonAck("on_imitation_live_meta_ack", ack, success, desc);
    if (!data) return;
    const qint64 rtcLecturerUid = readInt(data, "rtcLecturerUid");
    // "currGroupType" and "currGroupPageNum" come along; the classroom does not use them.
    const QString recordDegree = readString(data, "recordDegree");
    const QString liveVideoUrl = readString(data, "liveVideoUrl");
    const qint64 liveProgress = readInt(data, "liveProgress");

    inSession([rtcLecturerUid, recordDegree, liveVideoUrl, liveProgress] {
        CKtVoCore* core = CKtVoCore::instance();
        AiLessonLiveMeta& meta = core->m_courseInfo.aiLiveMeta;
        meta.rtcLecturerUid = rtcLecturerUid;
        meta.recordDegree = recordDegree;
        meta.liveVideoUrl = liveVideoUrl;
        meta.liveProgress = liveProgress;
        core->m_liveVideoUrl = liveVideoUrl;
        core->m_liveProgressBase = 0;
        raiseCode(SignalEventType::IMITATION_LIVE_META_ACK);
    });
}

void CSocketControlImpl::on_imitation_live_media_progress_ack(const sio::message::list& ack) {
    qDebug() << "CSocketControlImpl::on_imitation_live_media_progress_ack";
    bool success = false;
    QString desc;
    const sio::message::ptr data =
        parseCommonAck("on_imitation_live_media_progress_ack", ack, success, desc);
    const sio::message::ptr infos = readArray(data, "liveMediaInfos");
    if (!infos) return;
    raiseCode(SignalEventType::IMITATION_LIVE_MEDIA_PROGRESS_ACK, QString(), 0,
              readLiveMediaInfos(infos));
}
