// Starting checks, and the performance check: the CPU load from the sampler's
// text or the bridge's statistics, the free memory, bad readings, and the
// samplers' lifetime.
#include "devicechecktest.h"

#include "cpuinfo.h"
#include "memoryinfo.h"

#include <cmath>
#include <limits>

namespace {

using namespace DeviceCheckTest;
using Access = ProClassDetectionTestAccess;

class DetectionStarts : public DeviceCheckFixture {};

// Which starts take effect: none before initialisation, none for an unknown type, none while the
// check runs, and again one after it was decided.
TEST_F(DetectionStarts, IgnoredBeforeInitForUnknownTypesAndWhileDetecting) {
    dropService();
    // The third argument hands the engine over before it has initialised. waitInit() below
    // completes that step.
    makeEngine(false, false, false);
    // Before initialisation nothing starts and nothing stops.
    engine->startDetection(DetectionType::PERFORMANCE);
    engine->stopDetection(DetectionType::MIC);
    EXPECT_EQ(engine->getDetectionResult(DetectionType::PERFORMANCE), DetectionResult::DEFAULT);
    EXPECT_FALSE(Access::hasSamplers(*engine));
    ASSERT_TRUE(waitInit());
    // Still DEFAULT: the early start was dropped, not kept for later.
    EXPECT_EQ(engine->getDetectionResult(DetectionType::PERFORMANCE), DetectionResult::DEFAULT);

    // Types outside 0-5: ignored, read as DEFAULT.
    for (int type : {6, -1, 1000}) {
        // The casts give values that no enumerator has. Setting, starting and stopping must each
        // leave the stored results alone.
        const auto t = static_cast<DetectionType>(type);
        engine->startDetection(t);
        engine->setDetectionResult(t, DetectionResult::WELL);
        engine->stopDetection(t);
        EXPECT_EQ(engine->getDetectionResult(t), DetectionResult::DEFAULT) << type;
    }
    // Shows that the ignored writes did not land in one of the six real results either.
    QMap<QString, QString> params;
    engine->fillReportParams(params);
    for (const char* key : {"result_performance", "result_mic", "result_loudspeaker",
                            "result_camera", "result_handwriting", "result_network"})
        EXPECT_EQ(params.value(key), "default") << key;

    // A second start while it runs keeps the maximum and the window.
    engine->startDetection(DetectionType::PERFORMANCE);
    // A mark for the second start: if that start began afresh, the maximum would fall back to 0.
    engine->onCPUTotalUsage(30.0);
    QTimer* window = Access::cpuTimer(*engine);
    ASSERT_NE(window, nullptr);
    const int before = window->remainingTime();
    // The window must have run down noticeably, or a restarted timer could not be told from one
    // that went on.
    KtVoTest::runEventsFor(60);
    engine->startDetection(DetectionType::PERFORMANCE);
    EXPECT_DOUBLE_EQ(Access::maxCpuRatio(*engine), 30.0);
    // A restarted window would have its full time again, and so more than was left before.
    EXPECT_LT(window->remainingTime(), before);
    EXPECT_EQ(Access::cpuTimer(*engine), window);

    // A decided check runs again, from a fresh maximum.
    Access::holdStill(*engine);
    // Called in place of the timer. The maximum of 30 is under the limit, so the result is WELL.
    engine->onDetectionCPUTimeout();
    EXPECT_EQ(engine->getDetectionResult(DetectionType::PERFORMANCE), DetectionResult::WELL);
    engine->startDetection(DetectionType::PERFORMANCE);
    EXPECT_EQ(engine->getDetectionResult(DetectionType::PERFORMANCE), DetectionResult::DETECTING);
    EXPECT_DOUBLE_EQ(Access::maxCpuRatio(*engine), 0.0);
    // Each run uses the same timer object, which is why the pointer taken above is still good.
    EXPECT_EQ(Access::cpuTimer(*engine), window);
    EXPECT_TRUE(window->isActive());
}

TEST_F(DetectionStarts, ResultsAreWrittenAndResetByTheWindow) {
    dropService();
    makeEngine(false, false);
    engine->startDetection(DetectionType::HANDWRITING);
    EXPECT_EQ(engine->getDetectionResult(DetectionType::HANDWRITING), DetectionResult::DETECTING);
    engine->setDetectionResult(DetectionType::HANDWRITING, DetectionResult::PROBLEM);
    EXPECT_EQ(engine->getDetectionResult(DetectionType::HANDWRITING), DetectionResult::PROBLEM);
    // A result reset to DEFAULT leaves the check free to start as it did the first time.
    engine->setDetectionResult(DetectionType::HANDWRITING, DetectionResult::DEFAULT);
    engine->startDetection(DetectionType::HANDWRITING);
    EXPECT_EQ(engine->getDetectionResult(DetectionType::HANDWRITING), DetectionResult::DETECTING);
}

// The numbers are checked along with the names, because the names go into the reports. Values
// outside the list, such as 9 and -1, read "default".
TEST_F(DetectionStarts, ResultNamesAndOtherValues) {
    const struct {
        int value;
        const char* name;
    } rows[] = {{0, "default"},         {1, "detecting"},  {2, "well"},
                {3, "problem"},         {4, "cpu_high"},   {5, "ram_low"},
                {6, "problem_cpu_ram"}, {7, "no_network"}, {8, "bad_network"},
                {9, "default"},         {-1, "default"}};
    for (const auto& row : rows)
        EXPECT_EQ(CProClassDetection::resultName(static_cast<DetectionResult>(row.value)), row.name)
            << row.value;
}

// Both samplers' slots are called directly in most cases here, so the readings are exact and need
// no waiting.
class DetectionPerformance : public DeviceCheckFixture {
protected:
    // Ends the window by hand and returns the grade. The readings have to be in before this call,
    // as later ones are ignored.
    DetectionResult decide() {
        Access::holdStill(*engine);
        engine->onDetectionCPUTimeout();
        return engine->getDetectionResult(DetectionType::PERFORMANCE);
    }
};

// Texts go in as the samplers deliver them. A bad one is logged and leaves the last good value, or
// the starting one, in place.
TEST_F(DetectionPerformance, ReadingsAndBadReadings) {
    dropService();
    struct Row {
        const char* what;
        QStringList cpuTexts;
        QStringList memoryTexts;
        double maxCpu;
        // Free memory as the check keeps it, in thousandths of the reading. A row without a usable
        // reading keeps the starting 2000.
        int freeRam;
        DetectionResult result;  // teacher before a lesson: 65 %, 900
    };
    // The highest load decides, not the average: 70.25 exceeds 65 although the three loads average
    // about 38.6. Memory is multiplied by 1000, not 1024: "0.80" becomes 800, below 900, and
    // "3.25" becomes 3250. "150" and "1e300" are proper numbers but outside what a load or an
    // amount can be, so they are dropped like "abc".
    const Row rows[] = {
        {"no readings", {}, {}, 0.0, 2000, DetectionResult::WELL},
        {"the highest load counts",
         {"12.50", "70.25", "33.00"},
         {"1.50"},
         70.25,
         1500,
         DetectionResult::CPU_HIGH},
        {"free memory in GiB", {}, {"0.80"}, 0.0, 800, DetectionResult::RAM_LOW},
        {"both", {"99.99"}, {"0.25"}, 99.99, 250, DetectionResult::PROBLEM_CPU_RAM},
        {"texts that are no number",
         {"abc", "", "12,5", "nan", "inf", "-5", "150"},
         {"abc", "", "-1", "inf", "1e300"},
         0.0,
         2000,
         DetectionResult::WELL},
        {"a bad text after a good one",
         {"20", "abc"},
         {"3.25", "abc"},
         20.0,
         3250,
         DetectionResult::WELL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Free memory is not measured afresh per run: each row has its own engine.
        makeEngine(false, false);
        engine->startDetection(DetectionType::PERFORMANCE);
        // From here on only the row's own texts should count, not what this machine's samplers
        // measure.
        Access::holdStill(*engine);
        LogCapture log;
        for (const QString& t : row.cpuTexts) engine->onUpdateCPUInfo(t);
        for (const QString& t : row.memoryTexts) engine->onUpdateMemInfo(t);
        EXPECT_DOUBLE_EQ(Access::maxCpuRatio(*engine), row.maxCpu);
        EXPECT_EQ(Access::freeRam(*engine), row.freeRam);
        EXPECT_EQ(decide(), row.result);
        // Only rows with the text "abc" are sure to produce the message, so the others are not
        // checked for it.
        if (row.cpuTexts.contains("abc")) EXPECT_TRUE(log.contains("CPU reading is no number"));
        if (row.memoryTexts.contains("abc"))
            EXPECT_TRUE(log.contains("free memory reading is no amount"));
        QMap<QString, QString> params;
        engine->fillReportParams(params);
        EXPECT_EQ(params.value("free_ram"), QString::number(row.freeRam));
    }
}

// A reading before the start leaves the maximum at 0. One after the end leaves it at 50, although
// 90 is higher.
TEST_F(DetectionPerformance, ReadingsCountOnlyWhileTheCheckRuns) {
    dropService();
    makeEngine(false, false);
    engine->onCPUTotalUsage(50.0);
    EXPECT_DOUBLE_EQ(Access::maxCpuRatio(*engine), 0.0);
    engine->startDetection(DetectionType::PERFORMANCE);
    Access::holdStill(*engine);
    engine->onCPUTotalUsage(50.0);
    engine->onDetectionCPUTimeout();
    engine->onCPUTotalUsage(90.0);
    EXPECT_DOUBLE_EQ(Access::maxCpuRatio(*engine), 50.0);
}

// The load comes with the bridge's statistics instead of a sampler, and the highest one counts
// here too.
TEST_F(DetectionPerformance, TheEchoVariantReadsTheBridgesStatistics) {
    answerCredentials(goodCredentials());
    makeEngine(true, false);
    ASSERT_TRUE(Access::echoInForce(*engine));
    engine->startDetection(DetectionType::PERFORMANCE);
    Access::holdStill(*engine);
    ASSERT_TRUE(fireStats(20, 55.5));
    // An exact comparison is sound because 55.5 has an exact binary form. The wait is needed as
    // the statistics arrive through events.
    EXPECT_TRUE(waitFor([&] { return Access::maxCpuRatio(*engine) == 55.5; }));
    ASSERT_TRUE(fireStats(20, 31.0));
    // The lower load must have been handled before the next line can show that it did not replace
    // the higher one.
    drainEvents();
    EXPECT_DOUBLE_EQ(Access::maxCpuRatio(*engine), 55.5);
    engine->onDetectionCPUTimeout();
    EXPECT_EQ(engine->getDetectionResult(DetectionType::PERFORMANCE), DetectionResult::WELL);
    // Stopped: the statistics no longer reach it.
    engine->startDetection(DetectionType::PERFORMANCE);
    // The restart set the maximum to 0, so the 80 fired next would be visible at once if it still
    // got through.
    engine->stopDetection(DetectionType::PERFORMANCE);
    ASSERT_TRUE(fireStats(20, 80.0));
    drainEvents();
    EXPECT_DOUBLE_EQ(Access::maxCpuRatio(*engine), 0.0);
}

// The samplers are children of the engine and exist only between start and end, in both variants.
TEST_F(DetectionPerformance, SamplersLiveOnlyDuringTheCheck) {
    answerCredentials(goodCredentials());
    for (const bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "echo" : "fixed");
        makeEngine(echo, false);
        ASSERT_EQ(Access::echoInForce(*engine), echo);
        EXPECT_TRUE(engine->findChildren<CPUInfo*>().isEmpty());
        EXPECT_TRUE(engine->findChildren<MemoryInfo*>().isEmpty());
        engine->startDetection(DetectionType::PERFORMANCE);
        // The echo variant has no CPU sampler, since its load comes from the bridge. The memory
        // sampler exists in either case.
        EXPECT_EQ(engine->findChildren<CPUInfo*>().size(), echo ? 0 : 1);
        EXPECT_EQ(engine->findChildren<MemoryInfo*>().size(), 1);
        engine->stopDetection(DetectionType::PERFORMANCE);
        // No events run in between, so the sampler must no longer be a child the moment
        // stopDetection() returns. One merely marked for later deletion would still be found.
        EXPECT_TRUE(engine->findChildren<CPUInfo*>().isEmpty());
        EXPECT_TRUE(engine->findChildren<MemoryInfo*>().isEmpty());
        // The window ends them too.
        engine->setDetectionResult(DetectionType::PERFORMANCE, DetectionResult::DEFAULT);
        engine->startDetection(DetectionType::PERFORMANCE);
        // The window's end is the other way out of a running check and has to clear the samplers
        // just as the stop does.
        engine->onDetectionCPUTimeout();
        EXPECT_TRUE(engine->findChildren<CPUInfo*>().isEmpty());
        EXPECT_TRUE(engine->findChildren<MemoryInfo*>().isEmpty());
    }
}

// The system samplers themselves, over the platform's fixture files: a 40 %
// load and 1.5 GiB free.
TEST_F(DetectionPerformance, TheSystemSamplersFeedTheCheck) {
    // Comes before the start, which is what creates the samplers.
    useSamplerFiles();

    dropService();
    makeEngine(false, false);
    engine->startDetection(DetectionType::PERFORMANCE);
    // The window must not end before both samplers have delivered, so only the readings set the
    // pace.
    Access::cpuTimer(*engine)->stop();
    // The two samplers report independently, so both values are awaited together. The 1.5 GiB are
    // kept as 1500.
    EXPECT_TRUE(waitFor(
        [&] { return Access::maxCpuRatio(*engine) == 40.0 && Access::freeRam(*engine) == 1500; }));
    engine->onDetectionCPUTimeout();
    EXPECT_EQ(engine->getDetectionResult(DetectionType::PERFORMANCE), DetectionResult::WELL);
    QMap<QString, QString> params;
    engine->fillReportParams(params);
    EXPECT_EQ(params.value("free_ram"), "1500");
    // A whole load is reported without decimals.
    EXPECT_EQ(params.value("max_cpu_ratio"), "40");
}

}  // namespace
