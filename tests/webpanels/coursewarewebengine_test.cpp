// The courseware page over a real page in QtWebEngine (offscreen), in one
// process: the test courseware page on the loopback HTTP service gets the
// login and asks the server for the current whiteboard, its signalling call
// with a callback goes to the server and its acknowledgement answers the
// callback, and a door-exam event from the server reaches its listener.
#include "webpanelstest.h"

#include "cktvowebview.h"
#include "core/csocketcontrol.h"
#include "ktvotest.h"
#include "session/ktvocore.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace WebPanelsTest;

namespace {

class CoursewareWebEngine : public WebEngineFixture<CoursewareFixture> {};

TEST_F(CoursewareWebEngine, ThePageSpeaksTheBridgeThroughTheCourseware) {
    ASSERT_TRUE(command(
        R"({"cmd":"ack","event":"doorexam_commit","args":[{"success":true,"data":{"committed":4}}]})"));
    CKtVoCore* core = CKtVoCore::instance();
    core->m_loginInfo.password = QStringLiteral("pw-Secret-1");
    core->m_loginInfo.selfUser.clientRoleText = R"({"password":"pw-Secret-1","name":"王老师"})";
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");

    const size_t start = mark();
    makeCourseware(true);
    auto* view = courseware()->findChild<CKtVoWebView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(listenToPage());
    m_window->show();
    KtVoTest::LogCapture log;
    courseware()->loadUrl(http.url("/room?t=1"));

    // The login, without the password; the default course asked of the server.
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !reportsWith(reports, "heard|loginInfo|").isEmpty(); }, 60000));
    EXPECT_FALSE(reportsWith(reports, "heard|loginInfo|").first().contains("pw-Secret-1"));
    ASSERT_TRUE(waitReceived("current_whiteboard_data", start, 10000));
    EXPECT_TRUE(core->m_courseWareInfo.resourceQueryPending);
    EXPECT_EQ(raised.count("sigGetCurrentPalettMsg"), 1);

    // The lesson state as the page shows it.
    courseware()->sendLessonStateToJs();
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !reportsWith(reports, "heard|lessonStateChange|").isEmpty(); }, 10000));
    EXPECT_EQ(
        QJsonDocument::fromJson(reportsWith(reports, "heard|lessonStateChange|").first().toUtf8())
            .object()
            .value("lesson_progress")
            .toString(),
        "IN_LESSON");

    // The page's call with a callback: at the server with an acknowledgement,
    // whose answer reaches the callback.
    const size_t from = mark();
    view->sendMessageToJs("sendMessageToJs", "test_call",
                          R"({"name":"doorexam_commit","args":[{"examId":3}]})");
    ASSERT_TRUE(waitReceived("doorexam_commit", from, 10000));
    EXPECT_EQ(received(from), std::vector<std::string>{R"(doorexam_commit (ack) [{"examId":3}])"});
    ASSERT_TRUE(
        KtVoTest::waitFor([&] { return !reportsWith(reports, "answered|").isEmpty(); }, 10000));
    const QJsonObject answer =
        QJsonDocument::fromJson(reportsWith(reports, "answered|doorexam_commit|").value(0).toUtf8())
            .object();
    EXPECT_EQ(answer.value("data").toObject().value("committed").toInt(), 4);
    EXPECT_EQ(courseware()->callbackActions(), QStringList{"doorexam_commit"});

    // A door-exam event from the server reaches the page's listener.
    ASSERT_TRUE(serverEmit("doorexam_start", R"([{"examId":3,"duration":600}])"));
    ASSERT_TRUE(KtVoTest::waitFor(
        [&] { return !reportsWith(reports, "heard|doorexam_start|").isEmpty(); }, 10000));
    EXPECT_TRUE(reportsWith(reports, "heard|doorexam_start|").first().contains("\"duration\":600"));
    EXPECT_FALSE(log.contains("pw-Secret-1"));
    courseware()->releaseWebView();
}

}  // namespace
