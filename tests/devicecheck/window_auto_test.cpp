// The automatic check before a lesson, for a teacher and a student: the
// order the engine runs the checks in, each page's texts, the pictures on
// the left buttons and the start event.
#include "windowtest.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

using namespace DeviceCheckTest;

// Opens the window in automatic mode for a teacher and for a student, feeds each check an outcome
// and compares pages, left buttons, log lines and track events with what that role should get. A
// check ends in one of two ways: answer() presses a judge button, finishMeasured() delivers a
// result for the two pages that have none. Nothing is clicked to move on, so the loop depends on
// the window advancing by itself. A second test opens in manual mode as the contrast.
class DeviceCheckAutomatic : public WindowFixture {};

// Title, subtitle and the judge buttons of each running page.
QStringList runningPageTexts(DetectionType t) {
    // The entries follow the order of runningTexts(): title, subtitle, well answer, bad answer.
    // Measured pages keep two empty answers, so each list has four entries to compare.
    switch (t) {
        case DetectionType::PERFORMANCE:
            return {"设备性能检测", "玩命检测中...", "", ""};
        case DetectionType::MIC:
            return {"麦克风检测", "正在收音，你能看到音波变动吗？", "能看到", "看不到"};
        case DetectionType::LOUDSPEAKER:
            return {"扬声器检测", "正在播放音乐，你能听到声音吗？", "听得到", "听不到"};
        case DetectionType::CAMERA:
            return {"摄像头检测", "能看到下方画面吗？", "看得到", "看不到"};
        case DetectionType::HANDWRITING:
            return {"手写板检测", "1.用手写笔点击按钮试试，是否正常？", "正常", "不正常"};
        case DetectionType::NETWORK:
            return {"网络环境检测", "玩命检测中...", "", ""};
    }
    return {};
}

TEST_F(DeviceCheckAutomatic, TheRolesChecksRunInOrderToTheSummary) {
    using T = DetectionType;
    using R = DetectionResult;
    // results names the failures alone; a type missing from it counts as WELL when it is looked up
    // below.
    struct Row {
        Role role;
        QList<T> order;
        QMap<T, R> results;
    } rows[] = {
        {Role::Teacher,
         {T::PERFORMANCE, T::MIC, T::LOUDSPEAKER, T::CAMERA, T::HANDWRITING, T::NETWORK},
         {{T::CAMERA, R::PROBLEM}, {T::NETWORK, R::BAD_NETWORK}}},
        {Role::Student,
         {T::PERFORMANCE, T::MIC, T::LOUDSPEAKER, T::CAMERA, T::NETWORK},
         {{T::MIC, R::PROBLEM}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(roleName(row.role));
        setRole(row.role);
        // Captures from before open(), because the first start line is written while the window
        // opens.
        LogCapture log;
        open(true);
        ASSERT_TRUE(window);
        ASSERT_TRUE(WindowAccess::engine(*window));
        EXPECT_EQ(detection()->getDetectionResult(T::PERFORMANCE), R::DETECTING);
        for (T t : allTypes()) {
            CDeviceDetectButton* bt = WindowAccess::button(*window, t);
            EXPECT_FALSE(bt->isEnabled()) << static_cast<int>(t);
            // The tablet button is hidden for a student, whose order skips that check: with
            // HANDWRITING and Role::Student both sides are false, while a teacher or another type
            // makes one side true.
            EXPECT_EQ(bt->isVisibleTo(window), t != T::HANDWRITING || row.role != Role::Student);
        }
        for (T t : row.order) {
            // A wrong page ends the test at once, as the steps below would otherwise answer
            // another check.
            ASSERT_EQ(WindowAccess::current(*window), t);
            EXPECT_TRUE(WindowAccess::button(*window, t)->isChecked()) << static_cast<int>(t);
            EXPECT_TRUE(WindowAccess::detecting(*window)->isVisible());
            EXPECT_TRUE(WindowAccess::movieLabel(*window)->isVisible());
            EXPECT_EQ(runningTexts(), runningPageTexts(t)) << static_cast<int>(t);
            const bool measured = t == T::PERFORMANCE || t == T::NETWORK;
            EXPECT_EQ(WindowAccess::stack(*window)->isVisible(), !measured);
            if (!measured) {
                // Where the page's well answer shows, in screen pixels.
                QPushButton* well = WindowAccess::well(*window);
                // The position is read from the live button and only the size is fixed, so the
                // expected line holds wherever the window is placed.
                const QPoint at = well->mapToGlobal(QPoint(0, 0));
                EXPECT_TRUE(log.contains(QStringLiteral("device check %1 answers at %2,%3 84x32")
                                             .arg(static_cast<int>(t))
                                             .arg(at.x())
                                             .arg(at.y())))
                    << static_cast<int>(t);
            }
            // In the teacher's row CAMERA yields PROBLEM and is answered with false, NETWORK
            // passes BAD_NETWORK to finishMeasured(), and the other four fall back to WELL.
            const R result = row.results.value(t, R::WELL);
            if (measured)
                finishMeasured(result);
            else
                answer(result == R::WELL);
            // A failed ASSERT inside a helper returns from that helper alone, so the test has to
            // stop itself here.
            if (HasFatalFailure()) return;
            // The left button carries the outcome.
            CDeviceDetectButton* bt = WindowAccess::button(*window, t);
            EXPECT_TRUE(WindowAccess::resultLabel(*bt)->isVisible());
            EXPECT_EQ(WindowAccess::resultIcon(*bt),
                      result == R::WELL ? ":res1/images1/devicedetect/detect_pass.png"
                                        : ":res1/images1/devicedetect/detect_error.png");
        }
        ASSERT_TRUE(WindowAccess::allResult(*window));
        EXPECT_TRUE(WindowAccess::allResult(*window)->isVisible());
        EXPECT_TRUE(WindowAccess::resultMask(*window)->isVisible());
        // Both rows expect a count of 1 although the teacher's row holds two failures: a bad
        // network makes the whole not well but is no failed device.
        EXPECT_TRUE(
            log.contains("CDeviceDetectWidget: summary, all well:false failed device "
                         "checks:1"));

        // The first start comes before the engine is ready, which ignores it.
        QStringList started;
        // The prefix is 39 characters long, so mid(39) leaves just the type number.
        for (const QString& line : log.lines())
            if (line.startsWith("ProClassDetection: startDetection type:")) started << line.mid(39);
        QStringList expected{"0"};
        for (T t : row.order) expected << QString::number(static_cast<int>(t));
        // A teacher's run lists seven starts, a student's six, each with the early one in front.
        EXPECT_EQ(started, expected);
        // The echo test ran, as before a lesson.
        QMap<QString, QString> report;
        detection()->fillReportParams(report);
        EXPECT_EQ(report.value("detection_type"), "echo");

        const QList<TrackEvent> events = takeTrackEvents();
        const QStringList ids = eventIds(events);
        // The count also guards the loop below, which would check nothing if the event were
        // absent.
        EXPECT_EQ(ids.count("stu_pre_class_detect_enter"), 1) << ids.join(' ').toStdString();
        for (const TrackEvent& e : events)
            if (e.eid() == "stu_pre_class_detect_enter")
                EXPECT_EQ(e.detail().event_large_type, "0090");
        closeWindow();
    }
}

// In manual mode nothing is reported and the checks wait for the user.
TEST_F(DeviceCheckAutomatic, ManualModeReportsNothingAndRunsTheFixedVariant) {
    open(false);
    EXPECT_EQ(WindowAccess::current(*window), DetectionType::PERFORMANCE);
    finishMeasured(DetectionResult::WELL);
    // The result page of the check, no next check.
    EXPECT_EQ(WindowAccess::current(*window), DetectionType::PERFORMANCE);
    ASSERT_TRUE(WindowAccess::itemResult(*window));
    EXPECT_TRUE(WindowAccess::itemResult(*window)->isVisible());
    EXPECT_FALSE(WindowAccess::detecting(*window)->isVisible());
    EXPECT_FALSE(WindowAccess::movieLabel(*window)->isVisible());
    EXPECT_FALSE(
        WindowAccess::resultLabel(*WindowAccess::button(*window, DetectionType::PERFORMANCE))
            ->isVisible());
    QMap<QString, QString> report;
    detection()->fillReportParams(report);
    EXPECT_EQ(report.value("detection_type"), "fixed");
    // Taken after a check has finished, so neither the opening nor a result may have sent an
    // event.
    EXPECT_TRUE(takeTrackEvents().isEmpty());
}

}  // namespace
