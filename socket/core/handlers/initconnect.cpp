// Init-connect, room parameters and lecturer status: the answers that put a
// user into the lesson. They test the reply shape themselves (first argument
// an object, boolean "success", object "data") and write CKtVoCore before
// raising, so a receiver of the queued code reads the new state.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/messagereaders.h"
#include "core/records/lecturerstatusinfo.h"
#include "session/ktvocore.h"

#include <QDebug>

using namespace KtVoSocket;

namespace {

// The first argument when it is an object, else none.
sio::message::ptr firstObject(const sio::message::list& ack) {
    if (ack.empty()) return {};
    const sio::message::ptr first = ack.messages().front();
    return isObject(first) ? first : sio::message::ptr();
}

// The "data" object of a successful reply, else none.
sio::message::ptr successData(const sio::message::ptr& reply) {
    if (!reply || !readBool(reply, "success")) return {};
    return readObject(reply, "data");
}

bool refused(const sio::message::ptr& reply) {
    return reply && !readBool(reply, "success");
}

void raise(SignalEventType code, const QString& text = QString(), int value = 0,
           void* payload = nullptr) {
    Q_EMIT CSocketControl::instance()->sigSignalResponse(code, text, value, payload);
}

// The low 32 bits of the server's number: an unsigned id keeps its bits.
int low32(qint64 value) {
    return static_cast<int>(static_cast<quint32>(static_cast<quint64>(value)));
}

void readRoom(const sio::message::ptr& room, RtcRoomInfo& info, bool keepEmptyAppId) {
    info.roomId = low32(readInt(room, "roomId"));
    info.uid = low32(readInt(room, "uid"));
    const QString appId = readString(room, "appId");
    if (!appId.isEmpty() || !keepEmptyAppId) info.appId = appId;
    info.token = readString(room, "token");
}

void readButtons(const sio::message::ptr& data, CourseInfo& course) {
    course.showStartBtn = readBool(data, "showStartBtn");
    course.showFinishBtn = readBool(data, "showFinishBtn");
    course.showSwitchTutorBtn = readBool(data, "showSwitchTutorBtn");
}

// Steps shared by both current_user_connect answers: page count, the page of
// groups (the payload), the teacher's statistics and the student count.
StudentPage* readStudentPage(const sio::message::ptr& data, CourseInfo& course) {
    course.totalPage = static_cast<int>(readInt(data, "totalPage"));
    auto* page = new StudentPage();
    page->currPageNum = static_cast<int>(readInt(data, "currPageNum"));
    for (const sio::message::ptr& element : elements(readArray(data, "studentGroups"))) {
        if (!isObject(element)) continue;
        StudentGroup group;
        CSocketControlImpl::parseStudentGroup(element, group);
        page->studentGroups.append(group);
    }
    if (!CKtVoCore::instance()->isSelfStudent() && !page->studentGroups.isEmpty())
        course.stuStatus.updateStatistics(page->studentGroups);
    if (hasKey(data, "stuCount")) course.stuCount = static_cast<int>(readInt(data, "stuCount"));
    return page;
}

}  // namespace

void CSocketControlImpl::on_init_connect_ack(const sio::message::list& ack) {
    CKtVoCore* core = CKtVoCore::instance();
    CourseInfo& course = core->m_courseInfo;
    const sio::message::ptr reply = firstObject(ack);
    const sio::message::ptr data = successData(reply);
    bool success = false;
    if (data) {
        const sio::message::ptr room = readObject(data, "rtcRoom");
        if (room) readRoom(room, course.rtcRoom, true);

        const sio::message::ptr wall = readArray(data, "onWallStudents");
        if (wall) {
            course.onTableUsers.clear();
            course.onWallUsers.clear();
            course.stuStatus.clear();
            const bool student = core->isSelfStudent();
            for (const sio::message::ptr& element : elements(wall)) {
                KtUserInfo user;
                parseUserInfo(element, user);
                bool known = false;
                for (const KtUserInfo& onTable : course.onTableUsers) {
                    if (onTable.userId == user.userId) {
                        known = true;
                        break;
                    }
                }
                if (!known) {
                    course.onTableUsers.append(user);
                    course.onWallUsers.append(user);
                }
                // The statistics count what the server sent, duplicates too.
                if (!student) course.stuStatus.updateStatistics(user);
            }
        }

        course.progress = readString(data, "progress");
        course.realmStage = readString(data, "realmStage");
        course.holderName = readString(data, "holderName");
        course.enterTime = static_cast<int>(readInt(data, "enterTime"));
        readButtons(data, course);
        course.flexibleRoom = readBool(data, "flexibleRoom");

        if (readBool(data, "showSwitchToTutorDialog"))
            raise(SignalEventType::PROPOSE_SWITCH_TO_TUTOR);

        const sio::message::ptr panel = readObject(data, "switchTutorPanel");
        if (panel) {
            auto* info = new TutorSwitchInfo();
            parseTutorSwitchInfo(panel, *info);
            raise(SignalEventType::SWITCH_TO_TUTOR_ACK, QString(), 0, info);
        }

        if (hasKey(data, "timerStatus")) {
            auto* timer = new TimerInfo();
            timer->timerRemainSeconds = static_cast<int>(readInt(data, "timerRemainSeconds"));
            timer->timerSettingDuration = static_cast<int>(readInt(data, "timerSettingDuration"));
            timer->timerStatus = readString(data, "timerStatus");
            raise(SignalEventType::CURRENT_TIMER, QString(), 0, timer);
        }

        if (hasKey(data, "selectorOpen") || hasKey(data, "selectorUserId")) {
            auto* selector = new RandomSelectionInfo();
            selector->selectorOpen = readBool(data, "selectorOpen");
            selector->selectorUser.userId = readString(data, "selectorUserId");
            for (const sio::message::ptr& name :
                 elements(readArray(data, "selectorUserAllNames"))) {
                const QString text = isString(name) ? toText(name) : QString();
                if (!text.isEmpty()) selector->selectorUserAllNames.append(text);
            }
            if (selector->selectorOpen && !selector->selectorUserAllNames.isEmpty())
                raise(SignalEventType::CURRENT_SELECTOR, QString(), 0, selector);
            else
                delete selector;
        }

        if (hasKey(data, "spuIds")) {
            auto* ids = new QStringList();
            parseSpuIds(data, *ids);
            raise(SignalEventType::SPU_LIST, QString(), 0, ids);
        }

        if (hasKey(data, "switchOn")) {
            const bool on = readBool(data, "switchOn");
            raise(SignalEventType::SPU_WINDOW_SWITCH, QString(), on ? 1 : 0);
            // Tells the server the goods window state it just reported.
            spuWindowSwitch(on);
        }

        if (hasKey(data, "autoForbidChat"))
            raise(readBool(data, "autoForbidChat") ? SignalEventType::AUTO_FORBID_CHAT
                                                   : SignalEventType::AUTO_CANCEL_FORBID_CHAT);

        if (hasKey(data, "onChat"))
            raise(readBool(data, "onChat") ? SignalEventType::ON_CHAT : SignalEventType::OFF_CHAT);

        if (hasKey(data, "offChatClassTutorIds")) {
            auto* ids = new QStringList();
            for (const sio::message::ptr& id : elements(readArray(data, "offChatClassTutorIds")))
                ids->append(isString(id) ? toText(id) : QString());
            raise(SignalEventType::OFF_CHAT_CLASS_TUTORS, QString(), 0, ids);
        }

        if (hasKey(data, "stuPicChatSwitchOn"))
            Q_EMIT CSocketControl::instance()->sigStuPicChatSwitch(
                readBool(data, "stuPicChatSwitchOn"));

        success = true;
    } else if (refused(reply)) {
        qDebug() << "on_init_connect_ack error:" << readString(reply, "desc");
    }
    raise(SignalEventType::INIT_CONNECT_RESULT,
          m_inLessonRequest ? QStringLiteral("ZuvevozgRequest") : QStringLiteral("InitRequest"),
          success ? 0 : -1);
}

void CSocketControlImpl::on_single_request_init_connect_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const sio::message::ptr data = successData(reply);
    if (data)
        readButtons(data, CKtVoCore::instance()->m_courseInfo);
    else if (refused(reply))
        qDebug() << "on_single_request_init_connect_ack error:" << readString(reply, "desc");
    raise(SignalEventType::SINGLE_REQUEST_INIT_CONNECT_ACK, QString(), data ? 0 : -1);
}

void CSocketControlImpl::on_current_user_connect_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const bool success = reply && readBool(reply, "success");
    StudentPage* page = nullptr;
    if (success) {
        const sio::message::ptr data = readObject(reply, "data");
        if (data) {
            CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
            parseUserInfo(readObject(data, "teacher"), course.teacher);
            const sio::message::ptr tutors = readArray(data, "tutors");
            if (tutors) {
                course.tutors.clear();
                for (const sio::message::ptr& element : elements(tutors)) {
                    KtUserInfo tutor;
                    parseUserInfo(element, tutor);
                    course.tutors.append(tutor);
                }
                if (!course.tutors.isEmpty()) course.tutor = course.tutors.first();
            }
            page = readStudentPage(data, course);
        }
    } else if (reply) {
        qDebug() << "on_current_user_connect_ack error:" << readString(reply, "desc");
    }
    raise(SignalEventType::CURRENT_USER_CONNECT_ACK, QString(), success ? 0 : -1, page);
}

void CSocketControlImpl::on_refresh_current_user_connect_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const bool success = reply && readBool(reply, "success");
    StudentPage* page = nullptr;
    if (success) {
        const sio::message::ptr data = readObject(reply, "data");
        if (data) page = readStudentPage(data, CKtVoCore::instance()->m_courseInfo);
    } else if (reply) {
        qDebug() << "on_refresh_current_user_connect_ack error:" << readString(reply, "desc");
    }
    raise(SignalEventType::REFRESH_CURRENT_USER_CONNECT_ACK, QString(), success ? 0 : -1, page);
}

void CSocketControlImpl::on_rtc_room_param_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const sio::message::ptr data = successData(reply);
    if (data)
        readRoom(data, CKtVoCore::instance()->m_courseInfo.rtcRoom, false);
    else if (refused(reply))
        qDebug() << "on_rtc_room_param_ack error:" << readString(reply, "desc");
    raise(SignalEventType::RTC_ROOM_PARAM_ACK, QString(), data ? 0 : -1);
}

void CSocketControlImpl::on_lecturer_status_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    if (!reply) return;
    if (!readBool(reply, "success")) {
        const QString msg = readString(reply, "msg");
        if (msg == QLatin1String("lesson_destroyed"))
            CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("CLOSE_LESSON");
        qDebug() << "on_lecturer_status_ack error, msg:" << msg;
        return;
    }
    const sio::message::ptr data = readObject(reply, "data");
    if (!data) return;
    auto* status = new LecturerStatusInfo();
    const qint64 time = readInt(data, "time");
    status->teacherOnline = readBool(data, "teacherOnline");
    status->tutorOnline = readBool(data, "tutorOnline");
    status->lecturerStartTime = readInt(data, "lecturerStartTime");
    status->groupStudentCapacity = static_cast<int>(readInt(data, "groupStudentCapacity"));
    for (const sio::message::ptr& element : elements(readArray(data, "tutors"))) {
        KtUserInfo tutor;
        parseUserInfo(element, tutor);
        status->tutors.append(tutor);
    }
    // A time before the epoch is no clock: ignored like 0.
    if (time > 0)
        CSocketControl::instance()->updateServerTime(static_cast<quint64>(time));
    else if (time < 0)
        qWarning() << "on_lecturer_status_ack: server time ignored:" << time;
    raise(SignalEventType::LECTURER_STATUS_ACK, QString(), 0, status);
}
