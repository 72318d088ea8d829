// One 1280 x 720 frame through the media bridge's converter, I420 to an RGBA
// image and RGBA to I420, beside libyuv's I420ToABGR and ABGRToI420 (byte
// order R, G, B, A in memory) over the same frame in the same run. Before
// timing, both outputs are checked to agree within a small tolerance (the
// two round BT.601 differently, and libyuv takes each chroma sample from a
// 2 x 2 block where the converter takes its row pair's lower pixels); a
// disagreement ends the run with exit code 1. A summary gives the ratios and
// the bars: each conversion at most 1.2x libyuv's time. --quick: one short
// repetition of each.
#include <benchmark/benchmark.h>

#include <QImage>

#include <libyuv.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "benchcommon.h"
#include "pvyuv2image.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Both sides round BT.601 differently; point sampling of chroma matches.
constexpr int kTolerance = 6;

struct I420 {
    std::vector<uint8_t> y, u, v;
    I420() : y(kWidth * kHeight), u(kWidth * kHeight / 4), v(kWidth * kHeight / 4) {}
    ConvertData data() {
        ConvertData d;
        d.data[0] = y.data();
        d.data[1] = u.data();
        d.data[2] = v.data();
        d.linesize[0] = kWidth;
        d.linesize[1] = kWidth / 2;
        d.linesize[2] = kWidth / 2;
        d.width = kWidth;
        d.height = kHeight;
        return d;
    }
};

// A frame with gradients in every plane, so both sides convert real colour.
const I420& sourceI420() {
    static I420 f = [] {
        I420 s;
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c) s.y[r * kWidth + c] = uint8_t(16 + (r + c) % 220);
        for (int r = 0; r < kHeight / 2; ++r)
            for (int c = 0; c < kWidth / 2; ++c) {
                s.u[r * kWidth / 2 + c] = uint8_t(64 + c % 128);
                s.v[r * kWidth / 2 + c] = uint8_t(64 + r % 128);
            }
        return s;
    }();
    return f;
}

const std::vector<uint8_t>& sourceRgba() {
    static std::vector<uint8_t> rgba = [] {
        std::vector<uint8_t> p(kWidth * kHeight * 4);
        for (int r = 0; r < kHeight; ++r)
            for (int c = 0; c < kWidth; ++c) {
                uint8_t* px = &p[(r * kWidth + c) * 4];
                px[0] = uint8_t(c * 255 / kWidth);
                px[1] = uint8_t(r * 255 / kHeight);
                px[2] = uint8_t((r + c) * 255 / (kWidth + kHeight));
                px[3] = 255;
            }
        return p;
    }();
    return rgba;
}

bool libyuvToRgba(I420& in, uint8_t* out) {
    return libyuv::I420ToABGR(in.y.data(), kWidth, in.u.data(), kWidth / 2, in.v.data(), kWidth / 2,
                              out, kWidth * 4, kWidth, kHeight) == 0;
}

bool libyuvToI420(const uint8_t* rgba, I420& out) {
    return libyuv::ABGRToI420(rgba, kWidth * 4, out.y.data(), kWidth, out.u.data(), kWidth / 2,
                              out.v.data(), kWidth / 2, kWidth, kHeight) == 0;
}

int worstDifference(const uint8_t* a, const uint8_t* b, size_t n) {
    int worst = 0;
    for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

// Both sides of each pair on the same frame: a ratio of different results means nothing.
void checkAgreement() {
    I420 in = sourceI420();
    PvYuv2Image converter;
    QImage ours;
    std::vector<uint8_t> theirs(kWidth * kHeight * 4);
    if (!converter.convertYuvData(in.data(), ours, 0, 0) || !libyuvToRgba(in, theirs.data())) {
        KtVoBench::disagree("I420 to RGBA failed");
        return;
    }
    const int toRgba = worstDifference(ours.constBits(), theirs.data(), theirs.size());

    PvYuv2Image back;
    ConvertData yuv;
    I420 ref;
    std::vector<uint8_t> rgba = sourceRgba();
    if (!back.convertRgbaData(rgba.data(), kWidth, kHeight, yuv) ||
        !libyuvToI420(rgba.data(), ref)) {
        KtVoBench::disagree("RGBA to I420 failed");
        return;
    }
    const int luma = worstDifference(yuv.data[0], ref.y.data(), ref.y.size());
    // libyuv averages each 2 x 2 block's chroma, the point scaler samples one
    // pixel: compare the luma tightly and the chroma loosely on smooth input.
    const int chroma = std::max(worstDifference(yuv.data[1], ref.u.data(), ref.u.size()),
                                worstDifference(yuv.data[2], ref.v.data(), ref.v.size()));
    std::printf("agreement: I420->RGBA worst %d, RGBA->I420 luma worst %d, chroma worst %d\n",
                toRgba, luma, chroma);
    KtVoBench::agree(toRgba <= kTolerance, "I420 -> RGBA beyond the tolerance");
    KtVoBench::agree(luma <= kTolerance && chroma <= 2 * kTolerance, "RGBA -> I420 beyond the tolerance");
}

void BM_ConvertYuvData(benchmark::State& state) {
    I420 in = sourceI420();
    const ConvertData d = in.data();
    PvYuv2Image converter;
    QImage out;
    for (auto _ : state) {
        converter.convertYuvData(d, out, 0, 0);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LibyuvI420ToABGR(benchmark::State& state) {
    I420 in = sourceI420();
    for (auto _ : state) {
        // A new image each frame, as the converter hands out one that owns its pixels.
        QImage out(kWidth, kHeight, QImage::Format_RGBA8888);
        libyuvToRgba(in, out.bits());
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ConvertRgbaData(benchmark::State& state) {
    std::vector<uint8_t> rgba = sourceRgba();
    PvYuv2Image converter;
    ConvertData out;
    for (auto _ : state) {
        converter.convertRgbaData(rgba.data(), kWidth, kHeight, out);
        benchmark::DoNotOptimize(out.data[0]);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LibyuvABGRToI420(benchmark::State& state) {
    std::vector<uint8_t> rgba = sourceRgba();
    I420 out;
    for (auto _ : state) {
        libyuvToI420(rgba.data(), out);
        benchmark::DoNotOptimize(out.y.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Five repetitions each (one with --quick), registered in main.
void registerAll() {
    const int repetitions = KtVoBench::quick() ? 1 : 5;
    for (auto* b : {benchmark::RegisterBenchmark("BM_ConvertYuvData", BM_ConvertYuvData),
                    benchmark::RegisterBenchmark("BM_LibyuvI420ToABGR", BM_LibyuvI420ToABGR),
                    benchmark::RegisterBenchmark("BM_ConvertRgbaData", BM_ConvertRgbaData),
                    benchmark::RegisterBenchmark("BM_LibyuvABGRToI420", BM_LibyuvABGRToI420)}) {
        b->Unit(benchmark::kMicrosecond)->Repetitions(repetitions)->ReportAggregatesOnly(!KtVoBench::quick());
        if (KtVoBench::quick()) b->Iterations(3);
    }
}

// Medians of the real time per frame, by benchmark name.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if ((r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") ||
                (r.run_type == Run::RT_Iteration && r.repetitions <= 1))
                m_median[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ratio("I420 -> RGBA", "BM_ConvertYuvData", "BM_LibyuvI420ToABGR");
        ratio("RGBA -> I420", "BM_ConvertRgbaData", "BM_LibyuvABGRToI420");
    }

private:
    void ratio(const char* what, const std::string& ours, const std::string& theirs) {
        if (!m_median.count(ours) || !m_median.count(theirs) || m_median[theirs] <= 0) return;
        const double r = m_median[ours] / m_median[theirs];
        std::printf("%s: converter %.1f us, libyuv %.1f us, ratio %.2f\n", what, m_median[ours],
                    m_median[theirs], r);
        KtVoBench::printBar(std::string(what) + " (converter / libyuv, median)", r, 1.2, true);
    }
    std::map<std::string, double> m_median;
};

}  // namespace

int main(int argc, char** argv) {
    KtVoBench::takeQuickFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    checkAgreement();
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    std::printf("load average (1, 5, 15 min): %s\n", KtVoBench::loadAverage().c_str());
    benchmark::Shutdown();
    return KtVoBench::exitCode();
}
