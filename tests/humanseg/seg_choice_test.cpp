// The hardware probe, the load-time model choice and the mode switch.
#include "segenginefixture.h"
#include "ktvotest.h"

#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using SegChoiceTest = SegEngineTest;

// The prefix the probe puts before its own log lines.
const QString P = "Fetch_HardWare_Info_and_Setting,";
// Four processor names for four outcomes: kI7 is a good CPU, kI5 matches nothing, kR7 counts as
// both a good CPU and a good GPU, kR5 is a good CPU alone.
const char kI7[] = "Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz";
const char kI5[] = "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz";
const char kR7[] = "AMD Ryzen 7 5800H with Radeon Graphics";
const char kR5[] = "AMD Ryzen 5 4600H with Radeon Graphics";

// When ok is false, major and minor do not count and blockMajor takes their place. A blockMajor of
// 0 means that no fallback version is set.
struct OsRow {
    bool ok;        // the version call succeeds
    int major, minor;
    int blockMajor;  // the process-block fallback, when the call fails
};
const OsRow kWin10 = {true, 10, 0, 0};

// One machine with what load() should make of it: adapters, brand, cpus and os go in, the log
// lines and the one filled slot come out.
struct ChoiceRow {
    const char* what;
    QList<QByteArray> adapters;
    const char* brand;
    int cpus;
    OsRow os;
    QStringList lines;  // from "load begin" up to the first model line; {fre} any number
    HumanSegPlugin::Slot slot;
};

// The frequency differs from machine to machine, so {fre} stays in the text as a placeholder;
// arg() fills %1 and %2 alone, and lineMatches() later accepts any number there.
QString cpuLine(int cpus, const char* brand) {
    return P + QString("cpu fre: {fre},cpu nums:%1,cpu type:%2").arg(cpus).arg(brand);
}
// The three lines after the probe.
QStringList afterProbe(bool gpu, bool cpu, int threads, const QString& processor,
                       const char* model) {
    // These lines report the judgement before the system version is looked at. A version below 10
    // still changes the model afterwards, so the processor and model named here may differ from
    // the slot that ends up filled.
    return {QString("HumanSegPlugin::load, omp_nums:%1").arg(threads),
            QString("HumanSegPlugin::load, after Fetch_HardWare_Info_and_Setting,has good GPU:%1,"
                    "has good CPU:%2")
                .arg(gpu ? "Yes" : "No", cpu ? "Yes" : "No"),
            QString("The GPU and CPU judge result is:processor:%1,model:%2").arg(processor, model)};
}
const QString kOs10 = "osMajorVersion:10, osMinorVersion:0";
const QString kNoGoodGpu = P + "after loop the gpuss,not find the good gpu";
const QString kNoGoodCpu = P + "after loop cpu,not find the good cpu";

// The thread count follows one pattern in all rows: 1 when a GPU is chosen, otherwise half the
// CPUs, so 12 gives 6 and 8 gives 4.
std::vector<ChoiceRow> choiceRows() {
    const QString begin = "HumanSegPlugin::load begin";
    std::vector<ChoiceRow> rows;
    // A risk GPU is logged but not used, so the processor decides: a good CPU with 12 cores listed
    // gives 6 threads and the small model on the CPU.
    rows.push_back({"GTX 1050 Ti is a risk; i7-9750H is good", {"NVIDIA GeForce GTX 1050 Ti"}, kI7,
                    12, kWin10,
                    QStringList{begin, P + "gpu_id: 0,gpu type:NVIDIA GeForce GTX 1050 Ti",
                                P + "find the risk gpu:GTX 1050", kNoGoodGpu, cpuLine(12, kI7),
                                P + "find the good cpu: i7-9750H"} +
                        afterProbe(false, true, 6, "CPU", "small") + QStringList{kOs10},
                    HumanSegPlugin::CpuSmall});
    // Names are matched by a part of the text: "GTX 16" is found inside "GTX 1650". The GPU wins
    // although the CPU matches nothing.
    rows.push_back({"GTX 1650 is good through GTX 16", {"NVIDIA GeForce GTX 1650"}, kI5, 8, kWin10,
                    QStringList{begin, P + "gpu_id: 0,gpu type:NVIDIA GeForce GTX 1650",
                                P + "find the good gpu: GTX 16", cpuLine(8, kI5), kNoGoodCpu} +
                        afterProbe(true, false, 1, "GPU:GTX 16", "small") + QStringList{kOs10},
                    HumanSegPlugin::GpuSmall});
    // An adapter that is neither good nor a risk gets no verdict line of its own; the summary
    // after the loop follows directly. With no good CPU either, the little model is taken.
    rows.push_back({"MX250 matches nothing and says nothing", {"NVIDIA GeForce MX250"}, kI5, 8,
                    kWin10,
                    QStringList{begin, P + "gpu_id: 0,gpu type:NVIDIA GeForce MX250", kNoGoodGpu,
                                cpuLine(8, kI5), kNoGoodCpu} +
                        afterProbe(false, false, 4, "CPU", "little") + QStringList{kOs10},
                    HumanSegPlugin::CpuLittle});
    // The Intel adapter gets its own "not find" line, and the loop goes on to the next one. The
    // match at index 1 still counts.
    rows.push_back({"Intel UHD then RTX 2060", {"Intel(R) UHD Graphics 630", "NVIDIA GeForce RTX 2060"},
                    kI5, 8, kWin10,
                    QStringList{begin, P + "gpu_id: 0,gpu type:Intel(R) UHD Graphics 630",
                                P + "not find the good gpu",
                                P + "gpu_id: 1,gpu type:NVIDIA GeForce RTX 2060",
                                P + "find the good gpu: RTX", cpuLine(8, kI5), kNoGoodCpu} +
                        afterProbe(true, false, 1, "GPU:RTX", "small") + QStringList{kOs10},
                    HumanSegPlugin::GpuSmall});
    rows.push_back({"AMD RX 580", {"AMD Radeon RX 580 Series"}, kI5, 8, kWin10,
                    QStringList{begin, P + "gpu_id: 0,gpu type:AMD Radeon RX 580 Series",
                                P + "find the good gpu: RX", cpuLine(8, kI5), kNoGoodCpu} +
                        afterProbe(true, false, 1, "GPU:RX", "small") + QStringList{kOs10},
                    HumanSegPlugin::GpuSmall});
    // No adapter at all, but "58" in the processor name marks both CPU and GPU as good. As no
    // adapter matched, the name after "GPU:" stays empty.
    rows.push_back({"Ryzen 7 5800H counts as a good GPU", {}, kR7, 16, kWin10,
                    QStringList{begin, kNoGoodGpu, cpuLine(16, kR7), P + "find the good cpu: 58"} +
                        afterProbe(true, true, 1, "GPU:", "small") + QStringList{kOs10},
                    HumanSegPlugin::GpuSmall});
    // Unlike "58", a match on "46" makes only the CPU good, so the small model runs on the CPU
    // with 6 threads.
    rows.push_back({"Ryzen 5 4600H is a good CPU", {}, kR5, 12, kWin10,
                    QStringList{begin, kNoGoodGpu, cpuLine(12, kR5), P + "find the good cpu: 46"} +
                        afterProbe(false, true, 6, "CPU", "small") + QStringList{kOs10},
                    HumanSegPlugin::CpuSmall});
    rows.push_back({"i5-8250U matches nothing", {}, kI5, 8, kWin10,
                    QStringList{begin, kNoGoodGpu, cpuLine(8, kI5), kNoGoodCpu} +
                        afterProbe(false, false, 4, "CPU", "little") + QStringList{kOs10},
                    HumanSegPlugin::CpuLittle});
    // The judgement lines still say GPU and small. The version check comes after them and drops
    // the choice to the little CPU model.
    rows.push_back({"version 6.1 clears a good GPU", {"NVIDIA GeForce GTX 1650"}, kI5, 8,
                    {true, 6, 1, 0},
                    QStringList{begin, P + "gpu_id: 0,gpu type:NVIDIA GeForce GTX 1650",
                                P + "find the good gpu: GTX 16", cpuLine(8, kI5), kNoGoodCpu} +
                        afterProbe(true, false, 1, "GPU:GTX 16", "small") +
                        QStringList{"osMajorVersion:6, osMinorVersion:1", "the os is under win10"},
                    HumanSegPlugin::CpuLittle});
    // With the version call failed there is no osMajorVersion line. The major version 6 from the
    // process block is below 10, so even a good CPU ends with the little model.
    rows.push_back({"failed version call, process block 6.3", {}, kI7, 12, {false, 0, 0, 6},
                    QStringList{begin, kNoGoodGpu, cpuLine(12, kI7), P + "find the good cpu: i7-9750H"} +
                        afterProbe(false, true, 6, "CPU", "small") +
                        QStringList{"GetVersionEx() failed,will use assembly language to get os version",
                                    "the os is under win10"},
                    HumanSegPlugin::CpuLittle});
    // Same failure, but the block says 10, so the choice of the small model stands.
    rows.push_back({"failed version call, process block 10", {}, kI7, 12, {false, 0, 0, 10},
                    QStringList{begin, kNoGoodGpu, cpuLine(12, kI7), P + "find the good cpu: i7-9750H"} +
                        afterProbe(false, true, 6, "CPU", "small") +
                        QStringList{"GetVersionEx() failed,will use assembly language to get os version"},
                    HumanSegPlugin::CpuSmall});
    return rows;
}

// The whole line has to match. Brand names hold brackets and dots, so the text is escaped first;
// the placeholder is then looked up in its escaped form, as the plain one is no longer there.
bool lineMatches(const QString& actual, const QString& expected) {
    QString pattern = QRegularExpression::escape(expected);
    pattern.replace(QRegularExpression::escape("{fre}"), "-?\\d+");
    return QRegularExpression("^" + pattern + "$").match(actual).hasMatch();
}

// Holds the device number load() asked the GPU check for; -1 means it was not asked.
std::atomic<int> g_gpuAsked{-1};
// Answers no, so the test needs no real GPU. The model still has to come up in the GpuSmall slot
// after this answer.
bool recordGpuAsk(int device) {
    g_gpuAsked = device;
    return false;
}

TEST_F(SegChoiceTest, ProbeAndLoadChooseTheModelWithTheirLogLines) {
    SegGpu::setCheckForTests(&recordGpuAsk);
    for (const ChoiceRow& row : choiceRows()) {
        SCOPED_TRACE(row.what);
        setMachine(row.adapters, row.brand, row.cpus);
        setOsVersion(row.os.ok, row.os.major, row.os.minor);
        if (row.os.blockMajor) setProcessBlockVersion(row.os.blockMajor, 0);
        // The probe lines are compared from the first one on, so lines left by the row before
        // would shift them all.
        QFile::remove(m_root + "/KT_Human_Seg.log");
        SegLog::open("elsewhere.log");  // the engine below opens the fresh file
        g_gpuAsked = -1;
        HumanSegPlugin engine;
        ASSERT_TRUE(engine.load(modelDirBytes().constData()));

        QStringList lines = messages();
        const int modelStart = lines.indexOf("ONNX_Model constructor begin");
        // indexOf() gives -1 when no model was made, and 0 would mean that nothing was logged
        // before it. Both end the test here.
        ASSERT_GT(modelStart, 0);
        const QStringList probe = lines.mid(0, modelStart);
        // Has to stop the test when it fails, because the loop below reads row.lines at the same
        // indexes.
        ASSERT_EQ(probe.size(), row.lines.size()) << probe.join('\n').toStdString();
        for (int i = 0; i < probe.size(); ++i)
            EXPECT_TRUE(lineMatches(probe.at(i), row.lines.at(i)))
                << probe.at(i).toStdString() << "\n  expected " << row.lines.at(i).toStdString();
        EXPECT_EQ(lines.last(), "HumanSegPlugin::load end");

        for (int s = 0; s < HumanSegPlugin::SlotCount; ++s) {
            const auto slot = static_cast<HumanSegPlugin::Slot>(s);
            // Checks every slot, so a second model made by mistake is found as well as a missing
            // one.
            EXPECT_EQ(engine.slotModel(slot) != nullptr, slot == row.slot) << "slot " << s;
        }
        EXPECT_EQ(engine.modelInUse(), engine.slotModel(row.slot));
        // The GPU provider is asked for device 0 whichever adapter matched.
        EXPECT_EQ(g_gpuAsked.load(), row.slot == HumanSegPlugin::GpuSmall ? 0 : -1);
        // Clears the fallback version, so a row that sets one does not pass it on to the next.
        SysInfo::setProcessBlockVersionOverride(nullptr);
    }
}

TEST_F(SegChoiceTest, DefaultVersionIsTenNotTheKernels) {
    // Without a forced version the system counts as 10.0, so the i7 keeps its small model and no
    // "under win10" line appears.
    SysInfo::setOsVersionOverride(nullptr);
    setMachine({}, kI7, 8);
    HumanSegPlugin engine;
    ASSERT_TRUE(engine.load(modelDirBytes().constData()));
    EXPECT_TRUE(messages().contains(kOs10));
    EXPECT_FALSE(messages().contains("the os is under win10"));
    EXPECT_NE(engine.slotModel(HumanSegPlugin::CpuSmall), nullptr);
}

TEST_F(SegChoiceTest, MissingModelFileFailsTheLoadQuietlyAndAllowsARetry) {
    // The fixture's default machine is judged as CPU and little, so this is the file that load()
    // will want.
    QFile::remove(modelPath("best_little_0427.dll"));
    HumanSegPlugin engine;
    EXPECT_FALSE(engine.load(modelDirBytes().constData()));
    EXPECT_FALSE(engine.loaded());
    EXPECT_EQ(engine.modelInUse(), nullptr);
    const QStringList lines = messages();
    // The failure comes between the choice and the model: the judgement is logged, but no
    // constructor line and no end line follow.
    EXPECT_TRUE(lines.contains("The GPU and CPU judge result is:processor:CPU,model:little"));
    EXPECT_FALSE(lines.contains("HumanSegPlugin::load end"));
    EXPECT_FALSE(lines.contains("ONNX_Model constructor begin"));

    // The same engine object is used again: a failed load must leave it in a state where load()
    // still works.
    ASSERT_TRUE(SegTest::copyModels(m_modelDir, {"best_little_0427.dll"}));
    EXPECT_TRUE(engine.load(modelDirBytes().constData()));
}

TEST_F(SegChoiceTest, LoadSucceedsOnlyOnceAndSilently) {
    auto engine = loadedEngine();
    const int before = messages().size();
    // The second load is refused before it writes even its "begin" line, so the log does not grow.
    EXPECT_FALSE(engine->load(modelDirBytes().constData()));
    EXPECT_EQ(messages().size(), before);
}

// A failure inside load: true only when a model came up before it.
TEST_F(SegChoiceTest, LoadExceptionCountsOnlyWithAModel) {
    struct Row {
        const char* stage;
        bool result;
    };
    // The fault at "probe" comes before there is a model, so load() returns false. The one at
    // "model" comes when a model is already up, so load() returns true in spite of the exception.
    for (const Row row : {Row{"probe", false}, Row{"model", true}}) {
        SCOPED_TRACE(row.stage);
        // A std::string, so that the comparison in the hook is by text; two char pointers would be
        // compared by address. The hook holds its own copy.
        const std::string stage = row.stage;
        HumanSegPlugin::setLoadFaultForTests([stage](const char* at) {
            if (stage == at) throw std::runtime_error("fault");
        });
        HumanSegPlugin engine;
        EXPECT_EQ(engine.load(modelDirBytes().constData()), row.result);
        EXPECT_EQ(engine.loaded(), row.result);
        EXPECT_EQ(engine.modelInUse() != nullptr, row.result);
        QStringList levels;
        const QStringList lines = messages(&levels);
        EXPECT_EQ(lines.last(), "HumanSegPlugin::load exception");
        EXPECT_EQ(levels.last(), "ERR");
        // Taken out before the second load, which would otherwise run into the same fault.
        HumanSegPlugin::setLoadFaultForTests({});
        // Without a model the next load tries again; with one it is done.
        EXPECT_EQ(engine.load(modelDirBytes().constData()), !row.result);
    }
}

TEST_F(SegChoiceTest, SameModeTwiceStopsAfterTheFirstLine) {
    auto engine = loadedEngine();
    // The engine starts in mode 0, so this first call is a real switch and logs to its end.
    engine->setAlgrithmModule(1);
    const QStringList first = messages();
    EXPECT_EQ(first.last(), "OpenCVUnityPlugin::setAlgrithmModule end");
    EXPECT_TRUE(first.contains(
        "OpenCVUnityPlugin::setAlgrithmModule,switch model:processor:CPU,model:micro"));
    engine->setAlgrithmModule(1);
    const QStringList second = messages();
    // One line more and no other: the call is logged, then found to ask for the current mode, and
    // nothing is switched.
    EXPECT_EQ(second.size(), first.size() + 1);
    EXPECT_EQ(second.last(), switchLine(1, 1));
}

TEST_F(SegChoiceTest, SwitchingBackAndForthMakesEachModelOnce) {
    auto engine = loadedEngine();
    ONNX_Model* normal = engine->modelInUse();
    ASSERT_NE(normal, nullptr);
    engine->setAlgrithmModule(1);
    ONNX_Model* micro = engine->modelInUse();
    EXPECT_EQ(micro, engine->slotModel(HumanSegPlugin::CpuMicro));
    EXPECT_NE(micro, normal);
    // Going back to mode 0 finds the first model still in its slot, hence the same pointer as
    // before.
    engine->setAlgrithmModule(0);
    EXPECT_EQ(engine->modelInUse(), normal);
    engine->setAlgrithmModule(1);
    EXPECT_EQ(engine->modelInUse(), micro);
    // Three switches but two constructors: one model from the load, one from the first change to
    // mode 1. The last change to mode 1 reuses the second.
    EXPECT_EQ(messages().count("ONNX_Model constructor begin"), 2);
    EXPECT_EQ(messages().count(
                  "OpenCVUnityPlugin::setAlgrithmModule,switch model:processor:CPU,model:little"),
              1);
    EXPECT_EQ(engine->modeType(), 1);
    EXPECT_FALSE(engine->switching());
}

TEST_F(SegChoiceTest, FrameDuringAHeldSwitchIsRefusedUntouched) {
    auto engine = loadedEngine();
    engine->setBackground("");
    // Two signals run between the threads: "holding" tells the test that the switch has reached
    // its pause, "release" lets the switch go on.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> holding;
    HumanSegPlugin::setSwitchPauseForTests([&] {
        // A promise can be set once; a second call would throw, so this hook serves a single
        // switch.
        holding.set_value();
        released.wait();
    });
    // The switch needs its own thread because it stops inside the hook, while this thread sends a
    // frame.
    std::thread ui([&] { engine->setAlgrithmModule(1); });
    const auto ceiling = std::chrono::milliseconds(KtVoTest::scaledMs(10000));
    // The wait has a limit, so a switch that never reaches the pause fails the test instead of
    // hanging it.
    const bool held = holding.get_future().wait_for(ceiling) == std::future_status::ready;
    cv::Mat frame = SegTest::personFrame(320, 240, SegTest::standardPerson());
    const cv::Mat before = frame.clone();
    // Starts as true, so that nothing but a refused frame can make it false.
    bool during = true;
    if (held) {
        EXPECT_TRUE(engine->switching());
        during = engine->processVideo(frame);
    }
    // Released and joined before the first ASSERT: leaving the test with the thread still running
    // would end the whole program, and the promises it uses would be gone.
    release.set_value();
    ui.join();
    ASSERT_TRUE(held);
    EXPECT_FALSE(during);
    // NORM_INF is the largest difference in any single value, so 0 means that the refused frame
    // was not changed at all.
    EXPECT_EQ(cv::norm(frame, before, cv::NORM_INF), 0);
    EXPECT_FALSE(engine->switching());
    // The same frame is taken once the switch is over, so the refusal came from the switch and not
    // from the picture.
    EXPECT_TRUE(engine->processVideo(frame));
}

TEST_F(SegChoiceTest, SwitchToAMissingFileIsAbandonedAndCanBeRetried) {
    auto engine = loadedEngine();
    ONNX_Model* normal = engine->modelInUse();
    // The micro model's file is removed after the load, so the engine runs and the failure hits
    // the switch alone.
    QFile::remove(modelPath("ddr_op13_0602.dll"));
    engine->setAlgrithmModule(1);
    QStringList levels;
    const QStringList lines = messages(&levels);
    EXPECT_EQ(lines.last(),
              "OpenCVUnityPlugin::setAlgrithmModule,model file missing:ddr_op13_0602.dll,switch "
              "abandoned");
    EXPECT_EQ(levels.last(), "ERR");
    // The mode has to stay 0: were it already 1, the retry below would count as the same mode and
    // stop after its first line.
    EXPECT_EQ(engine->modeType(), 0);
    EXPECT_FALSE(engine->switching());
    EXPECT_EQ(engine->modelInUse(), normal);
    EXPECT_EQ(engine->slotModel(HumanSegPlugin::CpuMicro), nullptr);

    engine->setBackground("");
    cv::Mat frame = SegTest::personFrame(320, 240, SegTest::standardPerson());
    // The model from before the failed switch still handles frames.
    EXPECT_TRUE(engine->processVideo(frame));

    ASSERT_TRUE(SegTest::copyModels(m_modelDir, {"ddr_op13_0602.dll"}));
    // With the file back, the same request now runs to its end and fills the slot.
    engine->setAlgrithmModule(1);
    EXPECT_EQ(messages().last(), "OpenCVUnityPlugin::setAlgrithmModule end");
    EXPECT_NE(engine->slotModel(HumanSegPlugin::CpuMicro), nullptr);
}

}  // namespace
