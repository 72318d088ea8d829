// What a composite costs beside the model it runs: processVideo on 320 x 240
// frames in image mode (the picture decoded on every frame, as the engine
// does) and in blur mode, each as a ratio to the bare model run measured in
// the same run. The decode of the background picture alone is shown apart.
// Each side must give its result (the model a mask, the composite a frame
// of the camera's size; exit code 1 when not). --quick:
// one short run of each.
#include "benchcommon.h"
#include "humansegplugin.h"
#include "segtestutil.h"
#include "sysinfo.h"

#include <benchmark/benchmark.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

struct Setup {
    QString models;      // folder with a trailing separator
    QString background;  // a 1280 x 720 JPEG
};
const Setup* g_setup = nullptr;
double g_modelRunSeconds = 0;  // mean of the bare model run, once measured

using Clock = std::chrono::steady_clock;

// Mean seconds per iteration of the loop it wraps.
class MeanTimer {
public:
    void start() { m_start = Clock::now(); }
    double stop(benchmark::State& state) const {
        const std::chrono::duration<double> d = Clock::now() - m_start;
        return state.iterations() ? d.count() / state.iterations() : 0;
    }

private:
    Clock::time_point m_start;
};

void reportRatio(benchmark::State& state, double meanSeconds) {
    if (g_modelRunSeconds > 0) state.counters["x_model_run"] = meanSeconds / g_modelRunSeconds;
}

cv::Mat cameraFrame() { return SegTest::personFrame(320, 240, SegTest::standardPerson()); }

void prepareInput(const cv::Mat& frame) {
    cv::Mat small, rgb;
    cv::resize(frame, small, cv::Size(kModelInputWidth, kModelInputHeight));
    cv::cvtColor(small, rgb, cv::COLOR_BGR2RGB);
    normalizeToModelInput(rgb);
}

void BM_ModelRun(benchmark::State& state) {
    const QString small = g_setup->models + "small_0426.dll";
    ONNX_Model model(small, small, false, true, false);
    if (!model.ready()) return state.SkipWithError("model not ready");
    prepareInput(cameraFrame());
    MeanTimer timer;
    timer.start();
    for (auto _ : state) {
        model.run();
        benchmark::DoNotOptimize(model.outputMask().data);
    }
    g_modelRunSeconds = timer.stop(state);
    KtVoBench::agree(!model.outputMask().empty(), "the model gave no mask");
}
BENCHMARK(BM_ModelRun)->Unit(benchmark::kMicrosecond);

// One engine for both modes, on a machine with a good processor: the small model.
HumanSegPlugin& engine() {
    static HumanSegPlugin* e = [] {
        auto* made = new HumanSegPlugin;
        made->load(QFile::encodeName(g_setup->models).constData());
        return made;
    }();
    return *e;
}

void BM_ProcessVideo(benchmark::State& state) {
    const bool imageMode = state.range(0) == 1;
    HumanSegPlugin& e = engine();
    e.setBackground(imageMode ? QFile::encodeName(g_setup->background).constData() : "");
    const cv::Mat camera = cameraFrame();
    MeanTimer timer;
    timer.start();
    for (auto _ : state) {
        cv::Mat frame = camera.clone();
        if (!e.processVideo(frame)) {
            KtVoBench::disagree("the composite refused a frame");
            return state.SkipWithError("frame refused");
        }
        if (frame.size() != camera.size()) KtVoBench::disagree("the composite changed the frame's size");
        benchmark::DoNotOptimize(frame.data);
    }
    reportRatio(state, timer.stop(state));
    state.SetLabel(imageMode ? "image" : "blur");
}
BENCHMARK(BM_ProcessVideo)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_BackgroundDecode(benchmark::State& state) {
    const std::string path = QFile::encodeName(g_setup->background).toStdString();
    MeanTimer timer;
    timer.start();
    for (auto _ : state) {
        cv::Mat picture = cv::imread(path, cv::IMREAD_COLOR), resized;
        cv::resize(picture, resized, cv::Size(320, 240));
        benchmark::DoNotOptimize(resized.data);
    }
    reportRatio(state, timer.stop(state));
}
BENCHMARK(BM_BackgroundDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    KtVoBench::takeQuickFlag(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir work(QDir::tempPath() + "/ktvo-segbench-XXXXXX");
    QDir::setCurrent(work.path());  // the engine log lands here
    Setup setup;
    setup.models = work.path() + "/models/";
    if (!SegTest::copyModels(setup.models, SegTest::allModelFiles())) return 1;
    setup.background = work.path() + "/background.jpg";
    cv::Mat picture(720, 1280, CV_8UC3);
    cv::GaussianBlur(SegTest::noiseImage(1280, 720, 3), picture, cv::Size(0, 0), 6);
    if (!cv::imwrite(QFile::encodeName(setup.background).toStdString(), picture)) return 1;
    g_setup = &setup;

    QList<KtVoPlatform::SysInfo::GraphicsAdapter> none;
    KtVoPlatform::SysInfo::setGraphicsAdaptersOverride(&none);
    const QByteArray brand = "Intel(R) Core(TM) i7-9750H CPU @ 2.60GHz";
    KtVoPlatform::SysInfo::setProcessorBrandOverride(&brand);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return KtVoBench::exitCode();
}
