// The manual check: leaving a check that waits for an answer, finished checks
// shown again without a run, "重新检测", results of checks already left, and
// the result page of every result.
#include "windowtest.h"

#include <QLabel>
#include <QTest>

namespace {

using namespace DeviceCheckTest;
using T = DetectionType;
using R = DetectionResult;

// Drives the manual window by clicking left buttons and compares three views of the same check:
// the result the engine stores, the page on show, and the start and stop calls in the journal and
// the log. The rule under test is that a check's stored result decides what selecting it does: a
// finished one shows its page, an unfinished one is started. Journal and log counts add up from
// the last clearJournal() or from the construction of the LogCapture, so where those stand in a
// test fixes the expected numbers.
class DeviceCheckManual : public WindowFixture {
protected:
    // The engine's stored result, which can differ from what the window shows at that moment.
    R result(T t) const { return detection()->getDetectionResult(t); }
    // The engine's "startDetection type:" lines for a type.
    static int starts(const LogCapture& log, T t) {
        return log.count(
            QStringLiteral("ProClassDetection: startDetection type:%1").arg(static_cast<int>(t)));
    }
    // The null test comes first because the result page may not have been created yet. The running
    // page must be hidden as well, since the two replace each other.
    bool resultPageShown() const {
        return WindowAccess::itemResult(*window) &&
               WindowAccess::itemResult(*window)->isVisible() &&
               !WindowAccess::detecting(*window)->isVisible();
    }
};

TEST_F(DeviceCheckManual, LeavingAWaitingMicrophoneResetsAndStopsIt) {
    open(false);
    // Drops the calls made while the window opened, so the counts below start at zero.
    KtRtcTest::clearJournal();
    clickCheck(T::MIC);
    EXPECT_EQ(result(T::MIC), R::DETECTING);
    EXPECT_EQ(calls({"startRecordingDeviceTest"}).size(), 1);
    // The performance check left running is not stopped.
    EXPECT_EQ(result(T::PERFORMANCE), R::DETECTING);

    clickCheck(T::LOUDSPEAKER);
    // A check left without an answer goes back to DEFAULT, which makes the next visit start it
    // afresh.
    EXPECT_EQ(result(T::MIC), R::DEFAULT);
    EXPECT_EQ(calls({"stopRecordingDeviceTest"}), QStringList{"stopRecordingDeviceTest()"});
    EXPECT_EQ(result(T::LOUDSPEAKER), R::DETECTING);
    EXPECT_EQ(calls({"startPlaybackDeviceTest"}).size(), 1);

    // Back to the microphone: a new test; the speaker waiting is stopped too.
    clickCheck(T::MIC);
    EXPECT_EQ(result(T::MIC), R::DETECTING);
    EXPECT_EQ(result(T::LOUDSPEAKER), R::DEFAULT);
    // The journal was not cleared in between, so this is the total of both visits.
    EXPECT_EQ(calls({"startRecordingDeviceTest"}).size(), 2);
    EXPECT_EQ(calls({"stopPlaybackDeviceTest"}).size(), 1);
    EXPECT_EQ(runningTexts().value(0), "麦克风检测");
    // The same check again changes nothing.
    clickCheck(T::MIC);
    EXPECT_EQ(calls({"startRecordingDeviceTest"}).size(), 2);
}

TEST_F(DeviceCheckManual, AFinishedCheckShowsItsPageAndRunsOnlyAgain) {
    open(false);
    // Built after open(), so the performance start made by the opening is not in this log.
    LogCapture log;
    clickCheck(T::MIC);
    // Clears the start of the microphone test; from here on a stop call belongs to the answer or
    // to leaving the page.
    KtRtcTest::clearJournal();
    answer(false);
    ASSERT_TRUE(resultPageShown());
    EXPECT_EQ(WindowAccess::itemTitle(*window)->text(), "麦克风检测异常");
    // The judged test keeps running until the check is left.
    EXPECT_TRUE(calls({"stopRecordingDeviceTest"}).isEmpty());
    clickCheck(T::CAMERA);
    EXPECT_EQ(calls({"stopRecordingDeviceTest"}).size(), 1);
    // An answered result survives leaving the check, unlike the waiting one, which is reset.
    EXPECT_EQ(result(T::MIC), R::PROBLEM);
    EXPECT_FALSE(resultPageShown());

    clickCheck(T::MIC);
    EXPECT_TRUE(resultPageShown());
    EXPECT_EQ(WindowAccess::itemTitle(*window)->text(), "麦克风检测异常");
    EXPECT_EQ(WindowAccess::itemSubtitle(*window)->text(), "麦克风设备异常");
    // Still the one start from the first click: coming back to a finished check adds none.
    EXPECT_EQ(starts(log, T::MIC), 1);
    EXPECT_EQ(result(T::MIC), R::PROBLEM);

    // "重新检测" runs it from the start.
    auto* again = WindowAccess::itemResult(*window)->findChild<QPushButton*>("itemDetectAgain");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), "重新检测");
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_EQ(result(T::MIC), R::DETECTING);
    EXPECT_EQ(starts(log, T::MIC), 2);
    EXPECT_FALSE(resultPageShown());
    EXPECT_TRUE(WindowAccess::detecting(*window)->isVisible());
    EXPECT_EQ(runningTexts(),
              (QStringList{"麦克风检测", "正在收音，你能看到音波变动吗？", "能看到", "看不到"}));
    answer(true);
    EXPECT_EQ(WindowAccess::itemTitle(*window)->text(), "麦克风工作正常");
    EXPECT_FALSE(WindowAccess::itemSolution(*window)->isVisible());

    // A measured check runs again the same way.
    clickCheck(T::PERFORMANCE);
    EXPECT_EQ(result(T::PERFORMANCE), R::DETECTING);
    finishMeasured(R::WELL);
    // The button found on the microphone's result page is used again, so the result page must stay
    // the same widget for the different checks.
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_EQ(result(T::PERFORMANCE), R::DETECTING);
    // One start from selecting the check, which was still unfinished, and one from the button. The
    // start at opening came before the log.
    EXPECT_EQ(starts(log, T::PERFORMANCE), 2);
}

TEST_F(DeviceCheckManual, AResultOfACheckLeftIsKeptNotShown) {
    open(false);
    LogCapture log;
    clickCheck(T::MIC);
    // The performance window ends while the microphone is shown.
    ProClassDetectionTestAccess::holdStill(*detection());
    // Calls the timeout handler directly instead of waiting for it, then lets queued events run
    // before looking at the outcome.
    detection()->onDetectionCPUTimeout();
    drainEvents();
    EXPECT_EQ(result(T::PERFORMANCE), R::WELL);
    EXPECT_EQ(WindowAccess::current(*window), T::MIC);
    EXPECT_FALSE(resultPageShown());
    EXPECT_EQ(runningTexts().value(0), "麦克风检测");
    // Selecting it later shows it, without a run.
    clickCheck(T::PERFORMANCE);
    EXPECT_TRUE(resultPageShown());
    EXPECT_EQ(WindowAccess::itemTitle(*window)->text(), "设备性能良好");
    // Zero, because the one run began at opening, before the log was built.
    EXPECT_EQ(starts(log, T::PERFORMANCE), 0);
}

TEST_F(DeviceCheckManual, TheResultPageOfEveryResult) {
    struct Row {
        T type;
        R result;
        const char* title;
        const char* subtitle;
    } rows[] = {
        {T::PERFORMANCE, R::WELL, "设备性能良好", "满足上课条件"},
        {T::PERFORMANCE, R::CPU_HIGH, "设备性能差", "CPU占用过高"},
        {T::PERFORMANCE, R::RAM_LOW, "设备性能差", "内存不足"},
        {T::PERFORMANCE, R::PROBLEM_CPU_RAM, "设备性能差", "CPU占用过高,内存不足"},
        {T::MIC, R::WELL, "麦克风工作正常", "满足上课条件"},
        {T::MIC, R::PROBLEM, "麦克风检测异常", "麦克风设备异常"},
        {T::LOUDSPEAKER, R::WELL, "扬声器工作正常", "满足上课条件"},
        {T::LOUDSPEAKER, R::PROBLEM, "扬声器检测异常", "扬声器设备异常"},
        {T::CAMERA, R::WELL, "摄像头工作正常", "满足上课条件"},
        {T::CAMERA, R::PROBLEM, "摄像头检测异常", "摄像头设备异常"},
        {T::HANDWRITING, R::WELL, "手写板工作正常", "满足上课条件"},
        {T::HANDWRITING, R::PROBLEM, "手写板检测异常", "手写板设备异常"},
        {T::NETWORK, R::WELL, "网络环境良好", "满足上课条件"},
        {T::NETWORK, R::NO_NETWORK, "无网络", "网络不可用"},
        {T::NETWORK, R::BAD_NETWORK, "网络卡顿", "网络环境较差"},
    };
    // One window serves all the rows, so each row has to replace the page the previous one left
    // behind.
    open(false);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.type)) + " " +
                     CProClassDetection::resultName(row.result).toStdString());
        // Clears any earlier outcome first, so that selecting the type starts it instead of
        // showing a finished page.
        detection()->setDetectionResult(row.type, R::DEFAULT);
        // Rows of one type follow each other, so the click is needed just when the type changes;
        // PERFORMANCE is already current after opening.
        if (WindowAccess::current(*window) != row.type) clickCheck(row.type);
        ASSERT_EQ(WindowAccess::current(*window), row.type);
        ProClassDetectionTestAccess::holdStill(*detection());
        // As the engine's signal or the judge buttons deliver it.
        detection()->setDetectionResult(row.type, row.result);
        window->onDetectionFinished(row.type, row.result);
        ASSERT_TRUE(resultPageShown());
        EXPECT_EQ(WindowAccess::itemTitle(*window)->text(), row.title);
        EXPECT_EQ(WindowAccess::itemSubtitle(*window)->text(), row.subtitle);
        EXPECT_EQ(WindowAccess::itemSolution(*window)->isVisible(), row.result != R::WELL);
        // The text is compared for WELL too, where the link is hidden but keeps its wording.
        EXPECT_EQ(WindowAccess::itemSolution(*window)->text(), "点击查看解决方案");
    }
}

}  // namespace
