// Shared media and the class timer: the media events with their "paused"
// defaults, the timer events and acknowledgements, and the picture-chat switch.
#include "interaction_testutil.h"

#include "records/coursewarerecords.h"

using namespace KtVoSocketTest;

namespace {

class SharedMedia : public InteractionTest {
protected:
    const MediaInfo* mediaOf(const std::string& event, const std::string& arg,
                             SignalEventType code) {
        const size_t mark = recorder->size();
        const auto items = emitAndSettle(event, arg);
        if (items.empty()) return nullptr;
        EXPECT_EQ(codesOf(items), std::vector<int>{code});
        EXPECT_EQ(items.front().value, 0);
        return recorder->payload<MediaInfo>(indexOf(code, mark));
    }
};

using Kind = SignalTrail::Item::Kind;

// Every key of every media event, so each event shows which ones it reads.
const char* const kAllKeys =
    R"({"mediaId":"m1","mediaUrl":"http://127.0.0.1/v.mp4","mediaName":"V","left":12,)"
    R"("top":1.5,"width":"640","height":360.25,"fullScreen":true,"paused":false,)"
    R"("mediaProgress":61,"mediaProgressMillis":61500})";

}  // namespace

TEST_F(SharedMedia, EachEventReadsItsOwnKeys) {
    struct Case {
        const char* event;
        SignalEventType code;
        bool source, geometry, progress;
        bool paused;  // what the record says
    };
    const Case cases[] = {
        {"open_media", SignalEventType::OPEN_MEDIA, true, true, true, false},
        {"refresh_media_progress", SignalEventType::REFRESH_MEDIA_PROGRESS, false, false, true, true},
        {"pause_media", SignalEventType::PAUSE_MEDIA, false, false, true, true},
        {"resume_media", SignalEventType::RESUME_MEDIA, false, false, true, true},
        {"adjust_media_position", SignalEventType::ADJUST_MEDIA_POSITION, false, true, false, true},
        {"close_media", SignalEventType::CLOSE_MEDIA, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const MediaInfo* m = mediaOf(c.event, kAllKeys, c.code);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->mediaId, QStringLiteral("m1"));
        EXPECT_EQ(m->mediaUrl, c.source ? QStringLiteral("http://127.0.0.1/v.mp4") : QString());
        EXPECT_EQ(m->mediaName, c.source ? QStringLiteral("V") : QString());
        // "left" as an integer converts, "width" as text reads 0.
        EXPECT_DOUBLE_EQ(m->left, c.geometry ? 12.0 : 0.0);
        EXPECT_DOUBLE_EQ(m->top, c.geometry ? 1.5 : 0.0);
        EXPECT_DOUBLE_EQ(m->width, 0.0);
        EXPECT_DOUBLE_EQ(m->height, c.geometry ? 360.25 : 0.0);
        EXPECT_EQ(m->fullScreen, c.geometry);
        EXPECT_EQ(m->paused, c.paused);
        EXPECT_EQ(m->mediaProgress, c.progress ? 61 : 0);
        EXPECT_EQ(m->mediaProgressMillis, c.progress ? 61500 : 0);
        EXPECT_EQ(m->spareNumber, 0);
    }
}

TEST_F(SharedMedia, PausedDefaultsAndProgress) {
    // "open_media" reads a missing "paused" as false; the others keep the record's true.
    const MediaInfo* m = mediaOf("open_media", R"({"mediaId":"m"})", SignalEventType::OPEN_MEDIA);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->paused);
    m = mediaOf("open_media", R"({"mediaId":"m","paused":"yes"})", SignalEventType::OPEN_MEDIA);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->paused);
    m = mediaOf("open_media", R"({"paused":true,"mediaProgress":3})", SignalEventType::OPEN_MEDIA);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->paused);
    EXPECT_EQ(m->getMediaProgressMs(), 3000);

    m = mediaOf("pause_media", R"({"mediaId":"m","mediaProgressMillis":61500})",
                SignalEventType::PAUSE_MEDIA);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mediaProgressMillis, 61500);
    EXPECT_EQ(m->mediaProgress, 0);
    EXPECT_TRUE(m->paused);
    EXPECT_EQ(m->getMediaProgressMs(), 61500);

    m = mediaOf("resume_media", R"({"mediaProgress":4294967296,"mediaProgressMillis":1.5})",
                SignalEventType::RESUME_MEDIA);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mediaProgress, 4294967296LL);
    EXPECT_EQ(m->mediaProgressMillis, 0);
    EXPECT_TRUE(m->paused);

    // Anything but an object delivers nothing, the bare media id included.
    const char* const events[] = {"open_media",   "refresh_media_progress", "pause_media",
                                  "resume_media", "adjust_media_position",  "close_media"};
    for (const char* event : events)
        for (const char* arg : {R"("m1")", R"([{"mediaId":"m1"}])", ""})
            EXPECT_TRUE(emitAndSettle(event, arg).empty()) << event << " " << arg;
}

TEST_F(SharedMedia, TimerEvents) {
    struct Case {
        const char* event;
        const char* arg;
        int code;  // 0: nothing
        int value;
    };
    const Case cases[] = {
        {"timer_begin", R"({"remainTime":300})", SignalEventType::TIMER_BEGIN, 300},
        {"timer_pause", R"({"remainTime":45})", SignalEventType::TIMER_PAUSE, 45},
        {"timer_continue", R"({"remainTime":44})", SignalEventType::TIMER_CONTINUE, 44},
        {"timer_begin", R"({"remainTime":"300"})", SignalEventType::TIMER_BEGIN, 0},
        {"timer_pause", "{}", SignalEventType::TIMER_PAUSE, 0},
        {"timer_begin", "300", 0, 0},
        {"timer_continue", "", 0, 0},
        {"timer_close", R"({"remainTime":5})", SignalEventType::TIMER_CLOSE, 0},
        {"timer_close", "", SignalEventType::TIMER_CLOSE, 0},
        {"timer_complete", R"("anything")", SignalEventType::TIMER_COMPLETE, 0},
        {"timer_complete", R"({"remainTime":5})", SignalEventType::TIMER_COMPLETE, 0},
        {"timer_complete", "", SignalEventType::TIMER_COMPLETE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.arg);
        const auto items = emitAndSettle(c.event, c.arg);
        if (!c.code) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(codesOf(items), std::vector<int>{c.code});
        EXPECT_EQ(items[0].value, c.value);
        EXPECT_TRUE(items[0].text.isEmpty());
    }
    EXPECT_EQ(recorder->count(SignalEventType::TIMER_COMPLETE), 3u);
}

TEST_F(SharedMedia, PictureChatSwitch) {
    struct Case {
        const char* arg;
        int signal;  // -1: none, else the flag
        const char* relayed;
    };
    const Case cases[] = {
        {R"({"stuPicChatSwitchOn":true})", 1, R"({"stuPicChatSwitchOn":true})"},
        {R"({"stuPicChatSwitchOn":false})", 0, R"({"stuPicChatSwitchOn":false})"},
        {R"({"stuPicChatSwitchOn":1})", 0, R"({"stuPicChatSwitchOn":1})"},
        {"{}", -1, "{}"},
        {R"("on")", -1, ""},
        {"", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        const auto items = emitAndSettle("stu_pic_chat_switch", c.arg);
        ASSERT_EQ(items.size(), c.signal < 0 ? 1u : 2u);
        if (c.signal >= 0) {
            EXPECT_EQ(items[0].kind, Kind::PicChat);
            EXPECT_EQ(items[0].flag, c.signal == 1);
        }
        EXPECT_EQ(items.back().kind, Kind::Chat);
        EXPECT_EQ(items.back().name, QStringLiteral("stu_pic_chat_switch"));
        EXPECT_EQ(items.back().text, QString::fromLatin1(c.relayed));
    }
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_stu_pic_chat_switch_event")), 6);
    // The relay's own line too (the closing relay of each case adds one).
    EXPECT_EQ(log->count(QStringLiteral("socket event: on_chat_message_event")),
              2 * static_cast<int>(std::size(cases)));
}

TEST_F(SharedMedia, TimerAcknowledgements) {
    struct Case {
        const char* args;
        int value;  // -1: nothing delivered
    };
    const Case cases[] = {
        {R"([{"success":true,"data":{"remainTime":45}}])", 45},
        {R"([{"success":true,"data":{"remainTime":"45"}}])", 0},
        {R"([{"success":true,"data":{}}])", 0},
        {R"([{"success":true}])", -1},
        {R"([{"success":false,"desc":"no","data":{"remainTime":45}}])", -1},
        {"[]", -1},
    };
    const std::tuple<const char*, SignalEventType, bool> requests[] = {
        {"timer_pause", SignalEventType::TIMER_PAUSE_ACK, true},
        {"timer_continue", SignalEventType::TIMER_CONTINUE_ACK, false}};
    for (const auto& r : requests) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(std::get<0>(r)) + " " + c.args);
            cannedAck(std::get<0>(r), c.args);
            const auto items = requestAndSettle(std::get<0>(r), [&] {
                if (std::get<2>(r))
                    control()->timerPause(50);
                else
                    control()->timerContinue(50);
            });
            if (c.value < 0) {
                EXPECT_TRUE(items.empty());
                continue;
            }
            ASSERT_EQ(codesOf(items), std::vector<int>{std::get<1>(r)});
            EXPECT_EQ(items[0].value, c.value);
            EXPECT_TRUE(items[0].text.isEmpty());
        }
    }
}
