// Hand-over of RGBA frames through the render thread with an empty render
// (no OpenGL context here, so the thread hands every frame back as it came),
// against two plain copies of the frame: what the hand-over copies anyway.
// Both must give the frame back as it came (exit code 1 when not). After the
// table a summary gives the ratio for each frame size. --quick: one short
// run of each.
#include "benchcommon.h"
#include "faceunity.h"
#include "internal/programdir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

void BM_HandOver(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    std::vector<unsigned char> frame(static_cast<size_t>(w) * h * 4, 100);
    for (auto _ : state) {
        FaceUnity::RenderRGBAData(frame.data(), w, h);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(frame.size()));
}

void BM_TwoCopies(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1)) * 4;
    std::vector<unsigned char> frame(size, 100);
    // A slot allocated the way the library allocates its own.
    auto* slot = static_cast<unsigned char*>(std::malloc(size));
    for (auto _ : state) {
        std::memcpy(slot, frame.data(), size);
        benchmark::ClobberMemory();
        std::memcpy(frame.data(), slot, size);
        benchmark::ClobberMemory();
    }
    std::free(slot);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// The hand-over and the two copies leave a frame as it was.
void checkAgreement() {
    std::vector<unsigned char> frame(320 * 240 * 4), copy(frame.size());
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<unsigned char>(i * 7);
    const std::vector<unsigned char> original = frame;
    FaceUnity::RenderRGBAData(frame.data(), 320, 240);
    std::memcpy(copy.data(), original.data(), copy.size());
    KtVoBench::agree(frame == original && copy == original, "the hand-over changed the frame");
}

// Medians of several runs: the hand-over crosses threads, so one run is noisy.
BENCHMARK(BM_HandOver)->Args({320, 240})->Args({640, 480})->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->Repetitions(KtVoBench::repetitions(7))->ReportAggregatesOnly(true);
BENCHMARK(BM_TwoCopies)->Args({320, 240})->Args({640, 480})->Unit(benchmark::kMicrosecond)->UseRealTime()
    ->Repetitions(KtVoBench::repetitions(7))->ReportAggregatesOnly(true);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string key = r.run_name.function_name + "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_us[key] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && !m_us.count(key))
                m_us[key] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printSummary() const {
        std::printf("\nSummary: hand-over against two frame copies, same run\n");
        for (const char* size : {"320/240", "640/480"}) {
            const double hand = get(std::string("BM_HandOver/") + size);
            const double copies = get(std::string("BM_TwoCopies/") + size);
            if (hand <= 0 || copies <= 0) continue;
            std::printf("  %-8s hand-over %9.1f us  two copies %9.1f us  ratio %.2f\n", size, hand, copies,
                        hand / copies);
        }
        std::fflush(stdout);
    }

private:
    double get(const std::string& run) const {
        auto it = m_us.find(run);
        return it == m_us.end() ? 0 : it->second;
    }
    std::map<std::string, double> m_us;
};

}  // namespace

int main(int argc, char** argv) {
    // Frame-sized blocks always get pages of their own. Left to itself, malloc
    // moves its mmap threshold after the first free, later frames land in the
    // heap next to each other, and a copy between two such blocks can be many
    // times slower than between the library's blocks: a baseline of luck.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    KtVoBench::takeQuickFlag(argc, argv);
    // Nothing of the user's: no assets, no parameters file, no plug-in.
    QTemporaryDir root(QDir::tempPath() + "/ktvo-bench-XXXXXX");
    qputenv("XDG_DATA_HOME", root.filePath("data").toUtf8());
    QCoreApplication app(argc, argv);
    KtVoCore::Internal::setProgramDirForTests(root.filePath("program"));
    QDir::setCurrent(root.path());
    benchmark::Initialize(&argc, argv);
    FaceUnity::Create();
    checkAgreement();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    FaceUnity::Release();
    reporter.printSummary();
    return KtVoBench::exitCode();
}
