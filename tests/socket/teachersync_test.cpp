// Teacher sync, group view, emotions and virtual commodities, driven with
// message trees; the group view request once over the wire.
#include "classroomstate_util.h"
#include "socket_testutil.h"

#include <mutex>

using namespace KtVoSocketTest;

namespace {

// The codes and the page messages in one order.
class TeacherSync : public SocketSessionTest {
protected:
    // The base fixture is set up first, then three slots write into one trail. That shared list is
    // what lets a test check whether a code came before or after a page message, which the
    // recorder's codes alone can't tell.
    void SetUp() override {
        SocketSessionTest::SetUp();
        // Makes a slot that prefixes its entries with `kind`. The pointer is kept, not the text,
        // so `kind` must outlive the connection; the string literals passed below do.
        auto page = [this](const char* kind) {
            return [this, kind](QString event, QString json) {
                std::lock_guard<std::mutex> lock(mutex);
                trail.append(QLatin1String(kind) + event + QLatin1Char('|') + json);
            };
        };
        // A direct connection runs the slot inside the emit, on the emitting thread. The trail
        // therefore has the true order and is complete when a handler called by the test returns,
        // without an event loop; the mutex covers emits from another thread.
        conns << QObject::connect(control(), &CSocketControl::sigWhiteboardDataEvent, control(),
                                  page("board:"), Qt::DirectConnection);
        conns << QObject::connect(control(), &CSocketControl::sigChatMessageEvent, control(),
                                  page("chat:"), Qt::DirectConnection);
        conns << QObject::connect(
            control(), &CSocketControl::sigSignalResponse, control(),
            [this](SignalEventType code, QString, int, void*) {
                std::lock_guard<std::mutex> lock(mutex);
                trail.append(QStringLiteral("code:%1").arg(int(code)));
            },
            Qt::DirectConnection);
    }
    void TearDown() override {
        // The facade is a shared instance that outlives the fixture, and the slots capture `this`.
        // Left connected, they would write into a destroyed trail during a later test.
        for (const auto& c : conns) QObject::disconnect(c);
        SocketSessionTest::TearDown();
    }
    // Hands a message tree straight to the session's handler, so most tests here need no
    // connection. The handler is chosen by the member pointer; `name` is passed along separately
    // and has to be kept in step with it.
    void event(CSocketControlImpl::EventHandler handler, const std::string& name,
               const std::string& json) {
        callEvent(impl(), handler, name, json);
    }
    // Empties the trail while taking it, so a second call returns just what came in between.
    QStringList takeTrail() {
        std::lock_guard<std::mutex> lock(mutex);
        QStringList out;
        out.swap(trail);
        return out;
    }

    QList<QMetaObject::Connection> conns;
    std::mutex mutex;
    QStringList trail;
};

}  // namespace

TEST_F(TeacherSync, CoursewareSyncReachesTheWhiteboardPage) {
    using I = CSocketControlImpl;
    event(&I::on_teacher_sync_orx_event, "teacher_sync_orx", R"({"page":2,"b":[true]})");
    event(&I::on_teacher_sync_orx_event, "teacher_sync_orx", R"([1,"x"])");
    event(&I::on_teacher_sync_orx_event, "teacher_sync_orx", R"("text")");
    event(&I::on_teacher_sync_orx_event, "teacher_sync_orx", "null");
    // Objects and arrays are passed on as compact JSON with the object's keys sorted, hence "b"
    // before "page". A plain text or null still produces the message, with nothing after the bar.
    EXPECT_EQ(takeTrail(),
              (QStringList{QStringLiteral(R"(board:teacher_sync_orx|{"b":[true],"page":2})"),
                           QStringLiteral(R"(board:teacher_sync_orx|[1,"x"])"),
                           QStringLiteral("board:teacher_sync_orx|"),
                           QStringLiteral("board:teacher_sync_orx|")}));
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_teacher_sync_orx_event")), 4);
}

TEST_F(TeacherSync, GroupViewLecturers) {
    // Of the five replies only the first two raise the code: an empty array counts as a valid
    // list, while an object in its place, a missing key or a failure raises nothing.
    impl()->on_switch_user_group_view_ack(ackOf(R"({"success":true,"data":{"lecturerInfos":[
        {"userId":"t1","username":"Ann","role":"TUTOR","onlineStuCount":3,"stuCount":4294967306},
        "skip",{"userId":"t2"}]}})"));
    impl()->on_switch_user_group_view_ack(ackOf(R"({"success":true,"data":{"lecturerInfos":[]}})"));
    impl()->on_switch_user_group_view_ack(ackOf(R"({"success":true,"data":{"lecturerInfos":{}}})"));
    impl()->on_switch_user_group_view_ack(ackOf(R"({"success":true,"data":{}})"));
    impl()->on_switch_user_group_view_ack(
        ackOf(R"({"success":false,"desc":"no","data":{"lecturerInfos":[{}]}})"));
    ASSERT_EQ(recorder->codes(), (std::vector<int>{SignalEventType::SWITCH_USER_GROUP_VIEW_ACK,
                                                   SignalEventType::SWITCH_USER_GROUP_VIEW_ACK}));
    const auto* list = recorder->payload<QList<LecturerInfo*>>(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0)->userId, QStringLiteral("t1"));
    EXPECT_EQ(list->at(0)->username, QStringLiteral("Ann"));
    EXPECT_EQ(list->at(0)->role, QStringLiteral("TUTOR"));
    EXPECT_EQ(list->at(0)->onlineStuCount, 3);
    // 4294967306 is 2^32 + 10, and the low 32 bits that remain are 10.
    EXPECT_EQ(list->at(0)->stuCount, 10);
    EXPECT_EQ(list->at(1)->userId, QStringLiteral("t2"));
    EXPECT_EQ(list->at(1)->stuCount, 0);
    // The empty array arrives as an empty list and not as null, so a receiver can tell "no
    // lecturers" from no payload.
    ASSERT_NE(recorder->payload<QList<LecturerInfo*>>(1), nullptr);
    EXPECT_TRUE(recorder->payload<QList<LecturerInfo*>>(1)->isEmpty());
    EXPECT_TRUE(log->contains(QStringLiteral("switch_user_group_view error:")));
}

TEST_F(TeacherSync, ScreenshotAcknowledgementIsOnlyLogged) {
    impl()->on_interact_scene_screenshot_ack(ackOf(R"({"success":false,"desc":"x"})"));
    impl()->on_interact_scene_screenshot_ack(sio::message::list());
    // Neither a failed reply nor one without arguments raises a code or a page message; both still
    // reach the log line.
    EXPECT_TRUE(takeTrail().isEmpty());
    EXPECT_EQ(log->count(QStringLiteral("==send screenImage end")), 2);
}

TEST_F(TeacherSync, EmotionEchoOrFailureCode) {
    impl()->on_send_emotion_ack(
        ackOf(R"({"success":true,"data":{"type":"CHAT_EMOTICON","id":5}})"));
    impl()->on_send_emotion_ack(ackOf(R"({"success":true,"data":"sent"})"));
    impl()->on_send_emotion_ack(ackOf(R"({"success":false,"desc":"","msg":"too fast"})"));
    impl()->on_send_emotion_ack(ackOf(R"({"success":false,"desc":"forbidden","msg":"m"})"));
    impl()->on_send_emotion_ack(ackOf(R"({"success":false})"));
    impl()->on_send_emotion_ack(sio::message::list());
    impl()->on_send_emotion_ack(ackOf("[true]"));
    // Seven replies leave four entries. Data that is an object goes to the chat page, and the
    // three replies with "success" false give the failure code. Data that is a text, an empty
    // argument list and a reply that is not an object leave no trace.
    EXPECT_EQ(takeTrail(),
              (QStringList{QStringLiteral(R"(chat:chat_message|{"id":5,"type":"CHAT_EMOTICON"})"),
                           QStringLiteral("code:64"), QStringLiteral("code:64"),
                           QStringLiteral("code:64")}));
    const auto e = recorder->entries();
    ASSERT_EQ(e.size(), 3u);
    // "desc" is present but empty here, so the text falls back to "msg"; in the next entry "desc"
    // is filled and wins over "msg". With neither, the code is still raised with an empty text.
    EXPECT_EQ(e[0].text, QStringLiteral("too fast"));
    EXPECT_EQ(e[0].value, -1);
    EXPECT_EQ(e[1].text, QStringLiteral("forbidden"));
    EXPECT_TRUE(e[2].text.isEmpty());
    EXPECT_EQ(e[2].value, -1);
}

TEST_F(TeacherSync, CommodityList) {
    impl()->on_virtual_commodity_list_ack(
        ackOf(R"({"success":true,"data":{"userVirtualCommodities":[
        {"userId":"u1","portraitWidgets":[{"commodityImg":"p1"},{"commodityImg":"p2"}],
         "medals":[{"commodityImg":"m1","commodityName":"Gold"}]},
        {"userId":"u2","portraitWidgets":["p"],"medals":[]},
        {"userId":"u3","portraitWidgets":{"commodityImg":"p"},"medals":[{"commodityName":7}]},
        4]}})"));
    impl()->on_virtual_commodity_list_ack(
        ackOf(R"({"success":true,"data":{"userVirtualCommodities":{}}})"));
    impl()->on_virtual_commodity_list_ack(ackOf(R"({"success":false,"desc":"x"})"));
    // The second reply has an object where the array belongs and the third failed, so neither adds
    // a code.
    ASSERT_EQ(recorder->codes(), std::vector<int>{SignalEventType::VIRTUAL_COMMODITY_LIST_ACK});
    const auto* list = recorder->payload<QList<VirtualCommodity>>(0);
    ASSERT_NE(list, nullptr);
    // The trailing 4 is dropped, but users with unusable widgets or medals keep their place.
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(list->at(0).userId, QStringLiteral("u1"));
    // The first widget counts; "p2" is ignored.
    EXPECT_EQ(list->at(0).portraitWidgetImg, QStringLiteral("p1"));
    EXPECT_EQ(list->at(0).medalImg, QStringLiteral("m1"));
    EXPECT_EQ(list->at(0).medalName, QStringLiteral("Gold"));
    EXPECT_TRUE(list->at(1).portraitWidgetImg.isEmpty());  // first entry not an object
    EXPECT_TRUE(list->at(1).medalImg.isEmpty());
    EXPECT_TRUE(list->at(1).medalName.isEmpty());
    EXPECT_TRUE(list->at(2).portraitWidgetImg.isEmpty());  // not an array
    // The name is the number 7, which is not turned into a text.
    EXPECT_TRUE(list->at(2).medalName.isEmpty());
    EXPECT_TRUE(list->at(2).medalImg.isEmpty());
}

TEST_F(TeacherSync, CommodityRefreshThenTheChatPage) {
    using I = CSocketControlImpl;
    const std::string refresh = R"({"userVirtualCommodities":[
        {"userId":"u1","commodityTypes":["MEDAL",3,"PORTRAIT_WIDGET"],
         "medals":[{"commodityImg":"m","commodityName":"n"}]},
        {"userId":"u2","commodityTypes":"MEDAL"},null]})";
    event(&I::on_refresh_virtual_commodity_event, "refresh_virtual_commodity", refresh);
    event(&I::on_refresh_virtual_commodity_event, "refresh_virtual_commodity",
          R"({"userVirtualCommodities":{"userId":"u"}})");
    event(&I::on_refresh_virtual_commodity_event, "refresh_virtual_commodity", R"({"other":1})");
    event(&I::on_refresh_virtual_commodity_event, "refresh_virtual_commodity", "[]");

    const QStringList trail = takeTrail();
    // Four events leave three entries. The valid list raises the code and then goes to the chat
    // page, the object in place of the array goes to the page alone, and the last two, which lack
    // the key, do neither.
    ASSERT_EQ(trail.size(), 3) << qPrintable(trail.join('\n'));
    EXPECT_EQ(trail[0], QStringLiteral("code:211"));
    EXPECT_TRUE(trail[1].startsWith(
        QStringLiteral("chat:refresh_virtual_commodity|{\"userVirtualCommodities\":[")))
        << qPrintable(trail[1]);
    EXPECT_EQ(trail[2],
              QStringLiteral(
                  R"(chat:refresh_virtual_commodity|{"userVirtualCommodities":{"userId":"u"}})"));

    const auto* list = recorder->payload<QList<RefreshVirtualCommodity>>(0);
    ASSERT_NE(list, nullptr);
    // null is dropped, while "u2" stays although its "commodityTypes" is a text and reads as
    // empty.
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0).commodity.userId, QStringLiteral("u1"));
    EXPECT_EQ(list->at(0).commodityTypes,
              (QStringList{QStringLiteral("MEDAL"), QStringLiteral("PORTRAIT_WIDGET")}));
    EXPECT_EQ(list->at(0).commodity.medalName, QStringLiteral("n"));
    EXPECT_EQ(list->at(0).commodity.medalImg, QStringLiteral("m"));
    EXPECT_TRUE(list->at(1).commodityTypes.isEmpty());
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_refresh_virtual_commodity_event")), 4);
}

TEST_F(TeacherSync, GroupViewOverTheWire) {
    connectTo();
    ASSERT_TRUE(cannedAck(server, "switch_user_group_view", R"([
        {"success":true,"data":{"lecturerInfos":[{"userId":"a"},{"userId":"b"}]}}])"));
    // Taken before the request, so that records of the connection phase are not searched.
    const size_t from = server.recordCount();
    control()->switchUserGroupView(true);
    const int at = recorder->waitFor(SignalEventType::SWITCH_USER_GROUP_VIEW_ACK);
    ASSERT_GE(at, 0);
    // The acknowledgement can reach the client before the test has read the server's record of the
    // request, so that record is waited for separately.
    ASSERT_TRUE(waitServerEvent("switch_user_group_view", from));
    const auto sent = serverEvents("switch_user_group_view", from);
    ASSERT_EQ(sent.size(), 1u);
    // `true` goes out as the view type TUTOR_VIEW, in a single object argument.
    EXPECT_NE(sent[0].line.find(R"("args":[{"viewType":"TUTOR_VIEW"}])"), std::string::npos)
        << sent[0].line;
    const auto* list = recorder->payload<QList<LecturerInfo*>>(at);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0)->userId, QStringLiteral("a"));
    EXPECT_EQ(list->at(1)->userId, QStringLiteral("b"));
}
