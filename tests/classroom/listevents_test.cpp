// Server events that carry lists, each with 100,000 entries, into connected
// teacher and student windows: the window keeps answering (no gap of its
// event loop over half a second), builds no widget per entry and its memory
// stays bounded.
#include "classroomtest.h"

#include "loopgap.h"

#include <QApplication>
#include <QFile>

#include <functional>
#include <string>

#include <unistd.h>

using namespace ClassroomTest;

namespace {

constexpr int kEntries = 100000;

// "[e(0),e(1),...]" for n entries.
std::string list(int n, const std::function<std::string(int)>& entry) {
    std::string out = "[";
    out.reserve(size_t(n) * 48);
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        out += entry(i);
    }
    return out + ']';
}

std::string id(int i) {
    return "\"u" + std::to_string(i) + '"';
}

// The keys the views group and show a student by; the rest keep their defaults.
std::string user(int i) {
    return "{\"userId\":" + id(i) + "}";
}

std::string ids(int n) {
    return list(n, id);
}

std::string users(int n) {
    return list(n, user);
}

// The resident size of this process in MB.
long residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024) : 0;
}

struct Row {
    const char* event;
    SignalEventType code;  // what the window frees once it has handled the event
    std::function<std::string(int n)> args;  // the event's argument list as JSON
};

class ListEvents : public ClassroomFixture {
protected:
    // The packets are big: the server keeps no record of them.
    KtVoSioTest::ServerOptions serverOptions() const override {
        KtVoSioTest::ServerOptions options;
        options.quiet = true;
        return options;
    }

    void runRows(Role role, Lesson lesson, const std::vector<Row>& rows) {
        beforeWindow = [] {
            CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
            course.realmStage = QStringLiteral("LESSON_STARTED");
            course.progress = QStringLiteral("IN_LESSON");
        };
        // The classroom's init-connect is answered, so its watchdog leaves the session open.
        ASSERT_TRUE(server.command(
            R"({"cmd":"ack","event":"init_connect","args":[{"success":true,"data":)"
            R"({"progress":"IN_LESSON","realmStage":"LESSON_STARTED"}}]})"));
        makeWindow(role, lesson, true, true);
        ASSERT_TRUE(waitConnected());
        pump(300);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.event);
            const int widgetsBefore = QApplication::allWidgets().size();
            const long rssBefore = residentMb();
            const int freedBefore = freedCount(row.code);
            const std::string args = row.args(kEntries);
            KtVoTest::LoopGap gap;
            gap.start();
            ASSERT_TRUE(serverEmit(row.event, args));
            const bool handled = KtVoTest::waitFor(
                [&] { return freedCount(row.code) > freedBefore; }, 60000);
            // What the window does later (layouts, queued work) counts too.
            pump(300);
            gap.stop();
            const qint64 longestGap = gap.longest();
            // A window that left its session hears none of the later rows.
            ASSERT_TRUE(handled);
            EXPECT_LT(longestGap, KtVoTest::scaledMs(500)) << "after " << gap.elapsed() << " ms";
            // A widget per entry would be tens of thousands; a record per
            // entry kept, hundreds of MB.
            EXPECT_LT(QApplication::allWidgets().size() - widgetsBefore, 2000);
            EXPECT_LT(residentMb() - rssBefore, 1024);
            std::fprintf(stderr, "list event %s: %lld ms, longest gap %lld ms, %d widgets, %ld MB\n",
                         row.event, static_cast<long long>(gap.elapsed()),
                         static_cast<long long>(longestGap),
                         QApplication::allWidgets().size() - widgetsBefore, residentMb() - rssBefore);
        }
    }
};

// Each row's lists hold 100,000 entries between them; an entry carries the
// keys its handler needs and no more (the parse of a packet is the run's
// cost, on the signalling thread).
std::string entries(int n, const char* head, const char* tail = "}") {
    return list(n, [head, tail](int i) { return std::string(head) + id(i) + tail; });
}

std::string usersWith(int n, const char* more) {
    return entries(n, "{\"userId\":", more);
}

std::string pkSides(int n) {
    return "\"pkId\":1,\"leftUsers\":" + users(n / 2) + ",\"rightUsers\":" + users(n - n / 2);
}

TEST_F(ListEvents, TeacherWindowStaysResponsive) {
    const std::vector<Row> rows = {
        {"user_connect_chunk", SignalEventType::USER_CONNECT_CHUNK,
         [](int n) { return "[" + users(n) + "]"; }},
        {"refresh_user_info_chunk", SignalEventType::REFRESH_USER_INFO_CHUNK,
         [](int n) { return "[" + users(n) + "]"; }},
        {"update_coin", SignalEventType::UPDATE_COIN,
         [](int n) { return "[" + usersWith(n, ",\"coinCount\":3}") + "]"; }},
        {"update_praise_count", SignalEventType::UPDATE_PRAISE_COUNT,
         [](int n) { return "[" + usersWith(n, ",\"count\":2}") + "]"; }},
        {"on_table", SignalEventType::ON_TABLE,
         [](int n) { return "[{\"groupSeq\":1,\"appletUsers\":" + ids(n) + "}]"; }},
        {"off_table", SignalEventType::OFF_TABLE,
         [](int n) { return "[{\"offUsers\":" + ids(n) + "}]"; }},
        {"on_wall", SignalEventType::ON_WALL,
         [](int n) {
             return "[{\"onWallUser\":\"u1\",\"offUser\":\"u2\",\"position\":{\"position\":\"wall\"},"
                    "\"appletUsers\":" + ids(n) + "}]";
         }},
        {"off_wall", SignalEventType::OFF_WALL,
         [](int n) { return "[{\"offUsers\":" + ids(n) + "}]"; }},
        {"on_user_mic", SignalEventType::USER_MIC_VIDEO_CHANGED,
         [](int n) { return "[{\"groupSeq\":0,\"onUsers\":" + ids(n) + "}]"; }},
        {"off_user_mic", SignalEventType::USER_MIC_VIDEO_CHANGED,
         [](int n) { return "[{\"groupSeq\":0,\"offUsers\":" + ids(n) + "}]"; }},
        {"on_user_mic#2.3.0", SignalEventType::USER_MIC_VIDEO_CHANGED,
         [](int n) { return "[{\"groupSeq\":0,\"onUsers\":" + ids(n) + "}]"; }},
        {"on_user_video", SignalEventType::USER_MIC_VIDEO_CHANGED,
         [](int n) { return "[{\"groupSeq\":0,\"onUsers\":" + ids(n) + "}]"; }},
        {"off_user_video", SignalEventType::USER_MIC_VIDEO_CHANGED,
         [](int n) { return "[{\"groupSeq\":0,\"offUsers\":" + ids(n) + "}]"; }},
        {"hands_up_chunk", SignalEventType::HANDS_UP,
         [](int n) { return "[" + usersWith(n, ",\"handsUpCount\":1,\"ts\":1}") + "]"; }},
        {"hands_down_chunk", SignalEventType::HANDS_DOWN,
         [](int n) { return "[" + usersWith(n, ",\"handsUpCount\":0,\"ts\":2}") + "]"; }},
        {"praise", SignalEventType::PRAISE,
         [](int n) { return "[{\"type\":\"USER\",\"seq\":1,\"praiseInfos\":" + users(n) + "}]"; }},
        {"open_rt_voice", SignalEventType::OPEN_RT_VOICE,
         [](int n) { return "[{\"openRTVoiceUserInfos\":" + users(n) + "}]"; }},
        {"close_rt_voice", SignalEventType::CLOSE_RT_VOICE,
         [](int n) { return "[{\"closeRTVoiceUserInfos\":" + users(n) + "}]"; }},
        {"add_realm_group", SignalEventType::ADD_REALM_GROUP,
         [](int n) {
             return "[{\"seq\":60,\"name\":\"g\",\"lecturerRealm\":\"TEACHER\",\"students\":" + users(n) +
                    "}]";
         }},
        {"set_spu_list", SignalEventType::SPU_LIST,
         [](int n) { return "[{\"switchOn\":false,\"spuIds\":" + ids(n) + "}]"; }},
        {"refresh_virtual_commodity", SignalEventType::REFRESH_VIRTUAL_COMMODITY,
         [](int n) { return "[{\"userVirtualCommodities\":" + users(n) + "}]"; }},
        {"imitation_refresh_live_media_progress", SignalEventType::IMITATION_REFRESH_LIVE_MEDIA_PROGRESS,
         [](int n) { return "[{\"liveMediaInfos\":" + users(n) + "}]"; }},
        {"submit_question_chunk", SignalEventType::SUBMIT_QUESTION_CHUNK,
         [](int n) {
             return "[" + list(n, [](int i) {
                        return "{\"seq\":" + std::to_string(i + 1) + ",\"questionStat\":{\"stuCount\":3}}";
                    }) + "]";
         }},
        {"selector_begin", SignalEventType::SELECTOR_BEGIN,
         [](int n) { return "[{\"userInfo\":" + user(1) + ",\"allUserNames\":" + ids(n) + "}]"; }},
        {"selector_student", SignalEventType::SELECTOR_STUDENT,
         [](int n) { return "[{\"userInfo\":" + user(2) + ",\"allUserNames\":" + ids(n) + "}]"; }},
        {"add_allocated_group", SignalEventType::ADD_ALLOCATED_GROUP,
         [](int n) { return "[{\"seq\":70,\"name\":\"t\",\"students\":" + users(n) + "}]"; }},
        {"choose_allocated_group_chunk", SignalEventType::CHOOSE_ALLOCATED_GROUP_CHUNK,
         [](int n) { return "[" + usersWith(n, ",\"allocatedGroupSeq\":1}") + "]"; }},
        {"cancel_allocated_group_chunk", SignalEventType::CANCEL_ALLOCATED_GROUP_CHUNK,
         [](int n) { return "[" + usersWith(n, ",\"cancelAllocatedGroupSeq\":1}") + "]"; }},
        {"join_user_group_chunk", SignalEventType::JOIN_USER_GROUP_CHUNK,
         [](int n) { return "[" + usersWith(n, ",\"groupAliasName\":\"a\"}") + "]"; }},
        {"pk_ready", SignalEventType::PK_READY, [](int n) { return "[{" + pkSides(n) + "}]"; }},
        {"pk_add_user", SignalEventType::PK_ADD_USER, [](int n) { return "[{" + pkSides(n) + "}]"; }},
        {"pk_remove_user", SignalEventType::PK_REMOVE_USER,
         [](int n) { return "[{" + pkSides(n) + "}]"; }},
        {"pk_start", SignalEventType::PK_START, [](int n) { return "[{" + pkSides(n) + "}]"; }},
        {"refresh_user_coin_chunk", SignalEventType::REFRESH_USER_COIN_CHUNK,
         [](int n) { return "[" + usersWith(n, ",\"totalCoinCount\":5}") + "]"; }},
        {"doorexam_status_change_chunk", SignalEventType::DOOREXAM_STATUS_CHANGE_CHUNK,
         [](int n) { return "[" + usersWith(n, ",\"examId\":9,\"commit\":true}") + "]"; }},
        {"user_disconnect_chunk", SignalEventType::USER_DISCONNECT_CHUNK,
         [](int n) { return "[" + users(n) + "]"; }},
    };
    runRows(Role::Teacher, Lesson::Small, rows);
}

// A group room that opens takes the classroom into it (a new init-connect):
// these go to a window of their own.
TEST_F(ListEvents, TeacherWindowWithAGroupRoomStaysResponsive) {
    const std::vector<Row> rows = {
        {"join_drill_room_user", SignalEventType::JOIN_DRILL_ROOM_USER,
         [](int n) { return "[{\"roomRealm\":\"r1\",\"joinUserSeatInfos\":" + users(n) + "}]"; }},
        {"detach_drill_room_user", SignalEventType::DETACH_DRILL_ROOM_USER,
         [](int n) {
             return "[{\"roomRealm\":\"r1\",\"detachUserInfos\":" + usersWith(n, ",\"username\":\"n\"}") +
                    "}]";
         }},
        {"open_drill_room", SignalEventType::OPEN_DRILL_ROOM,
         [](int n) { return "[{\"roomRealm\":\"r1\",\"seatInfos\":" + users(n) + "}]"; }},
    };
    runRows(Role::Teacher, Lesson::Small, rows);
}

TEST_F(ListEvents, StudentWindowStaysResponsive) {
    // The group ranks and the own group's members, half each.
    const auto rank = [](int n) {
        return "\"rankGroupsCount\":" + std::to_string(n / 2) + ",\"rankGroups\":" +
               list(n / 2,
                    [](int i) {
                        return "{\"groupSeq\":" + std::to_string(i + 1) + ",\"rankNo\":" +
                               std::to_string(i + 1) + ",\"percent\":50}";
                    }) +
               ",\"myUserGroupRanks\":" + users(n - n / 2);
    };
    const auto questions = [](int n) {
        return "[{\"seq\":7,\"category\":\"CHOICE\",\"questionInfos\":" +
               list(n, [](int i) { return "{\"index\":" + std::to_string(i) + "}"; }) + "}]";
    };
    const std::vector<Row> rows = {
        {"tool_question_rank", SignalEventType::TOOL_QUESTION_RANK,
         [&](int n) { return "[{" + rank(n) + "}]"; }},
        {"orx_question_rank", SignalEventType::ORX_QUESTION_RANK,
         [&](int n) { return "[{\"questionId\":\"q\"," + rank(n) + "}]"; }},
        {"start_question", SignalEventType::START_QUESTION, questions},
        {"publish_question_answer", SignalEventType::PUBLISH_QUESTION_ANSWER, questions},
        {"on_user_mic", SignalEventType::USER_MIC_VIDEO_CHANGED,
         [](int n) { return "[{\"groupSeq\":0,\"onUsers\":" + ids(n) + "}]"; }},
        {"user_connect_chunk", SignalEventType::USER_CONNECT_CHUNK,
         [](int n) { return "[" + users(n) + "]"; }},
        {"praise", SignalEventType::PRAISE,
         [](int n) { return "[{\"type\":\"USER\",\"seq\":2,\"praiseInfos\":" + users(n) + "}]"; }},
    };
    runRows(Role::Student, Lesson::Small, rows);
}

}  // namespace
