// The recorded-lesson room window called member by member: its answer mark,
// its courseware buttons and tools, each call's state read back and no
// window popped up.
#include "aulinstudyroomwindow.h"
#include "pagesinkrecorder.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <functional>
#include <vector>

TEST(RecRoomCalls, RecordedLessonRoomWindow) {
    // Its courseware page without a browser.
    WebPanelsTest::PageSinkRecorder::install();
    struct Uninstall {
        ~Uninstall() { WebPanelsTest::PageSinkRecorder::uninstall(); }
    } uninstall;
    // In the developer test mode the room is not entered: no dialog shows.
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = true;
    CAulinStudyRoomWindow room;
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = false;
    std::vector<std::function<void()>> r;
    // The window's own operations, and the state they leave.
    r.push_back([&] { room.lowerToolWindows(); });
    r.push_back([&] {
        room.onAnswerStart();
        room.onAnswerEnd();
        ASSERT_EQ(room.dotList().size(), 1);
        EXPECT_EQ(room.dotList().first().dotType, QStringLiteral("answer"));
        EXPECT_TRUE(room.dotLocked());
    });
    // Its courseware, document tabs and tools: the state they leave.
    r.push_back([&] {
        CKtVoCore::instance()->m_courseWareInfo.clear();
        room.onCourseRequestFinished();
    });
    r.push_back([&] {
        CourseWareForTeacher a, b;
        a.lesHash = QStringLiteral("h");
        b.lesHash = QStringLiteral("k");
        a.current = b.current = true;
        CKtVoCore::instance()->m_courseWareInfo.documents = {a, b};
        room.onCoursewareInfoUpdate();
        EXPECT_EQ(room.coursewareButtons().keys(), QStringList({"h", "k"}));
    });
    r.push_back([&] { room.onCoursewareLayoutChange(); });
    r.push_back([&] {
        room.onCoursewareClose("h");
        EXPECT_TRUE(room.coursewareButtons().isEmpty());
        CKtVoCore::instance()->m_courseWareInfo.clear();
    });
    r.push_back([&] { room.onOrxMessage("e", "{}"); });
    r.push_back([&] { room.onUserTimer(); });
    WidgetTest::expectEachShowsNoWindow(r);
}

