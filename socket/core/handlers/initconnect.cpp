// Init-connect, room parameters and lecturer status: the answers that put a
// user into the lesson. They test the reply shape themselves (first argument
// an object, boolean "success", object "data") and write CKtVoCore before
// raising, so a receiver of the queued code reads the new state.
#include "core/csocketcontrol.h"
#include "core/csocketcontrolimpl.h"
#include "core/handlers/handlernumbers.h"
#include "core/messagereaders.h"
#include "core/records/lecturerstatusinfo.h"
#include "core/sessionthread.h"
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

// One code to raise, prepared on the network thread.
struct Code {
    SignalEventType code;
    QString text;
    int value;
    void* payload;
};

// The real-time room of a reply; `keepEmptyAppId` keeps a known application
// id that the reply leaves empty.
struct Room {
    int roomId = 0;
    int uid = 0;
    QString appId;
    QString token;
    bool keepEmptyAppId = false;

    void read(const sio::message::ptr& room) {
        roomId = low32(readInt(room, "roomId"));
        uid = low32(readInt(room, "uid"));
        appId = readString(room, "appId");
        token = readString(room, "token");
    }
    void apply(RtcRoomInfo& info) const {
        info.roomId = roomId;
        info.uid = uid;
        if (!appId.isEmpty() || !keepEmptyAppId) info.appId = appId;
        info.token = token;
    }
};

struct Buttons {
    bool showStart = false;
    bool showFinish = false;
    bool showSwitchTutor = false;

    void read(const sio::message::ptr& data) {
        showStart = readBool(data, "showStartBtn");
        showFinish = readBool(data, "showFinishBtn");
        showSwitchTutor = readBool(data, "showSwitchTutorBtn");
    }
    void apply(CourseInfo& course) const {
        course.showStartBtn = showStart;
        course.showFinishBtn = showFinish;
        course.showSwitchTutorBtn = showSwitchTutor;
    }
};

// What both current_user_connect answers share: page count, the page of
// groups (the payload), the teacher's statistics and the student count.
struct StudentPageReply {
    int totalPage = 0;
    StudentPage* page = nullptr;
    bool hasStuCount = false;
    int stuCount = 0;

    void read(const sio::message::ptr& data) {
        totalPage = static_cast<int>(readInt(data, "totalPage"));
        page = new StudentPage();
        page->currPageNum = static_cast<int>(readInt(data, "currPageNum"));
        for (const sio::message::ptr& element : elements(readArray(data, "studentGroups"))) {
            if (!isObject(element)) continue;
            StudentGroup group;
            CSocketControlImpl::parseStudentGroup(element, group);
            page->studentGroups.append(group);
        }
        hasStuCount = hasKey(data, "stuCount");
        if (hasStuCount) stuCount = static_cast<int>(readInt(data, "stuCount"));
    }
    void apply(CourseInfo& course) const {
        course.totalPage = totalPage;
        if (!CKtVoCore::instance()->isSelfStudent() && !page->studentGroups.isEmpty())
            course.stuStatus.updateStatistics(page->studentGroups);
        if (hasStuCount) course.stuCount = stuCount;
    }
};

// The lesson state of an init-connect answer.
struct InitConnectReply {
    bool hasRoom = false;
    Room room;
    bool hasWall = false;
    QList<KtUserInfo> wall;
    QString progress;
    QString realmStage;
    QString holderName;
    int enterTime = 0;
    Buttons buttons;
    bool flexibleRoom = false;

    void apply(CourseInfo& course) const {
        if (hasRoom) room.apply(course.rtcRoom);
        if (hasWall) {
            course.onTableUsers.clear();
            course.onWallUsers.clear();
            course.stuStatus.clear();
            const bool student = CKtVoCore::instance()->isSelfStudent();
            for (const KtUserInfo& user : wall) {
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
        course.progress = progress;
        course.realmStage = realmStage;
        course.holderName = holderName;
        course.enterTime = enterTime;
        buttons.apply(course);
        course.flexibleRoom = flexibleRoom;
    }
};

}  // namespace

void CSocketControlImpl::on_init_connect_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const sio::message::ptr data = successData(reply);
    InitConnectReply state;
    std::vector<Code> codes;
    bool picChatKnown = false;
    bool picChatOn = false;
    if (data) {
        if (const sio::message::ptr room = readObject(data, "rtcRoom")) {
            state.hasRoom = true;
            state.room.read(room);
            state.room.keepEmptyAppId = true;
        }
        if (const sio::message::ptr wall = readArray(data, "onWallStudents")) {
            state.hasWall = true;
            for (const sio::message::ptr& element : elements(wall)) {
                KtUserInfo user;
                parseUserInfo(element, user);
                state.wall.append(user);
            }
        }
        state.progress = readString(data, "progress");
        state.realmStage = readString(data, "realmStage");
        state.holderName = readString(data, "holderName");
        state.enterTime = static_cast<int>(readInt(data, "enterTime"));
        state.buttons.read(data);
        state.flexibleRoom = readBool(data, "flexibleRoom");

        if (readBool(data, "showSwitchToTutorDialog"))
            codes.push_back({SignalEventType::PROPOSE_SWITCH_TO_TUTOR, QString(), 0, nullptr});

        if (const sio::message::ptr panel = readObject(data, "switchTutorPanel")) {
            auto* info = new TutorSwitchInfo();
            parseTutorSwitchInfo(panel, *info);
            codes.push_back({SignalEventType::SWITCH_TO_TUTOR_ACK, QString(), 0, info});
        }

        if (hasKey(data, "timerStatus")) {
            auto* timer = new TimerInfo();
            timer->timerRemainSeconds = static_cast<int>(readInt(data, "timerRemainSeconds"));
            timer->timerSettingDuration = static_cast<int>(readInt(data, "timerSettingDuration"));
            timer->timerStatus = readString(data, "timerStatus");
            codes.push_back({SignalEventType::CURRENT_TIMER, QString(), 0, timer});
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
                codes.push_back({SignalEventType::CURRENT_SELECTOR, QString(), 0, selector});
            else
                delete selector;
        }

        if (hasKey(data, "spuIds")) {
            auto* ids = new QStringList();
            parseSpuIds(data, *ids);
            codes.push_back({SignalEventType::SPU_LIST, QString(), 0, ids});
        }

        if (hasKey(data, "switchOn")) {
            const bool on = readBool(data, "switchOn");
            codes.push_back({SignalEventType::SPU_WINDOW_SWITCH, QString(), on ? 1 : 0, nullptr});
            // Tells the server the goods window state it just reported.
            spuWindowSwitch(on);
        }

        if (hasKey(data, "autoForbidChat"))
            codes.push_back({readBool(data, "autoForbidChat")
                                 ? SignalEventType::AUTO_FORBID_CHAT
                                 : SignalEventType::AUTO_CANCEL_FORBID_CHAT,
                             QString(), 0, nullptr});

        if (hasKey(data, "onChat"))
            codes.push_back(
                {readBool(data, "onChat") ? SignalEventType::ON_CHAT : SignalEventType::OFF_CHAT,
                 QString(), 0, nullptr});

        if (hasKey(data, "offChatClassTutorIds")) {
            auto* ids = new QStringList();
            for (const sio::message::ptr& id : elements(readArray(data, "offChatClassTutorIds")))
                ids->append(isString(id) ? toText(id) : QString());
            codes.push_back({SignalEventType::OFF_CHAT_CLASS_TUTORS, QString(), 0, ids});
        }

        picChatKnown = hasKey(data, "stuPicChatSwitchOn");
        picChatOn = readBool(data, "stuPicChatSwitchOn");
    } else if (refused(reply)) {
        qDebug() << "on_init_connect_ack error:" << readString(reply, "desc");
    }
    const QString request =
        m_inLessonRequest ? QStringLiteral("ZuvevozgRequest") : QStringLiteral("InitRequest");
    const bool success = data != nullptr;
    inSession([success, state, codes, picChatKnown, picChatOn, request] {
        if (success) state.apply(CKtVoCore::instance()->m_courseInfo);
        for (const Code& c : codes) raiseCode(c.code, c.text, c.value, c.payload);
        if (picChatKnown) Q_EMIT CSocketControl::instance()->sigStuPicChatSwitch(picChatOn);
        raiseCode(SignalEventType::INIT_CONNECT_RESULT, request, success ? 0 : -1);
    });
}

void CSocketControlImpl::on_single_request_init_connect_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const sio::message::ptr data = successData(reply);
    Buttons buttons;
    if (data)
        buttons.read(data);
    else if (refused(reply))
        qDebug() << "on_single_request_init_connect_ack error:" << readString(reply, "desc");
    const bool success = data != nullptr;
    inSession([success, buttons] {
        if (success) buttons.apply(CKtVoCore::instance()->m_courseInfo);
        raiseCode(SignalEventType::SINGLE_REQUEST_INIT_CONNECT_ACK, QString(), success ? 0 : -1);
    });
}

void CSocketControlImpl::on_current_user_connect_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const bool success = reply && readBool(reply, "success");
    const sio::message::ptr data = success ? readObject(reply, "data") : nullptr;
    if (!success && reply)
        qDebug() << "on_current_user_connect_ack error:" << readString(reply, "desc");
    if (!data) {
        raiseCode(SignalEventType::CURRENT_USER_CONNECT_ACK, QString(), success ? 0 : -1);
        return;
    }
    // The teacher's record is updated field by field, so its reading waits
    // for the session thread; the message stays as the server sent it.
    const sio::message::ptr teacher = readObject(data, "teacher");
    const bool hasTutors = readArray(data, "tutors") != nullptr;
    QList<KtUserInfo> tutors;
    for (const sio::message::ptr& element : elements(readArray(data, "tutors"))) {
        KtUserInfo tutor;
        parseUserInfo(element, tutor);
        tutors.append(tutor);
    }
    StudentPageReply page;
    page.read(data);
    inSession([teacher, hasTutors, tutors, page] {
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        parseUserInfo(teacher, course.teacher);
        if (hasTutors) {
            course.tutors = tutors;
            if (!course.tutors.isEmpty()) course.tutor = course.tutors.first();
        }
        page.apply(course);
        raiseCode(SignalEventType::CURRENT_USER_CONNECT_ACK, QString(), 0, page.page);
    });
}

void CSocketControlImpl::on_refresh_current_user_connect_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const bool success = reply && readBool(reply, "success");
    const sio::message::ptr data = success ? readObject(reply, "data") : nullptr;
    if (!success && reply)
        qDebug() << "on_refresh_current_user_connect_ack error:" << readString(reply, "desc");
    if (!data) {
        raiseCode(SignalEventType::REFRESH_CURRENT_USER_CONNECT_ACK, QString(), success ? 0 : -1);
        return;
    }
    StudentPageReply page;
    page.read(data);
    inSession([page] {
        page.apply(CKtVoCore::instance()->m_courseInfo);
        raiseCode(SignalEventType::REFRESH_CURRENT_USER_CONNECT_ACK, QString(), 0, page.page);
    });
}

void CSocketControlImpl::on_rtc_room_param_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    const sio::message::ptr data = successData(reply);
    Room room;
    if (data)
        room.read(data);
    else if (refused(reply))
        qDebug() << "on_rtc_room_param_ack error:" << readString(reply, "desc");
    const bool success = data != nullptr;
    inSession([success, room] {
        if (success) room.apply(CKtVoCore::instance()->m_courseInfo.rtcRoom);
        raiseCode(SignalEventType::RTC_ROOM_PARAM_ACK, QString(), success ? 0 : -1);
    });
}

void CSocketControlImpl::on_lecturer_status_ack(const sio::message::list& ack) {
    const sio::message::ptr reply = firstObject(ack);
    if (!reply) return;
    if (!readBool(reply, "success")) {
        const QString msg = readString(reply, "msg");
        if (msg == QLatin1String("lesson_destroyed"))
            inSession([] {
                CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("CLOSE_LESSON");
            });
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
    raiseCode(SignalEventType::LECTURER_STATUS_ACK, QString(), 0, status);
}
