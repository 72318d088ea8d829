// Decoding a 1280 x 720 video through the media core, each picture handed
// over as I420 and turned into an RGBA image, against a bare avcodec and
// sws_scale loop over the same file in the same run. One iteration plays the
// whole file unpaced. The QtAV layer's raster renderer takes the same frames
// the way its engine hands them over. Every path must decode the same number
// of frames (exit code 1 when not). A summary gives the ratios and the bars
// (1.2x). --quick: a one-second video, one short run of each.
//
// The RGBA step of the player path is where the client's views convert: the
// media bridge's converter (point-sampling scaler into a new RGBA image).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "benchcommon.h"
#include "mediacore.h"
#include "pvyuv2image.h"
#include "qtav_videorenderer.h"

namespace {

constexpr int kThreads = 2;  // decoder threads on both paths
std::string g_file;

// ---- The RGBA step: one converter per consumer, as each view has its own ------------

class RgbaStep {
public:
    // A new RGBA image of the frame's size, as the views' converter makes it.
    bool convert(const uint8_t* const planes[3], const int strides[3], int width, int height,
                 QImage& out) {
        ConvertData in;
        for (int i = 0; i < 3; ++i) {
            in.data[i] = const_cast<uint8_t*>(planes[i]);
            in.linesize[i] = strides[i];
        }
        in.width = width;
        in.height = height;
        return m_converter.convertYuvData(in, out, 0, 0);
    }

private:
    PvYuv2Image m_converter;
};

// ---- The bare loop --------------------------------------------------------------------

// Decodes every picture of the file; `rgba` also scales each one to RGBA.
int64_t bareLoop(bool rgba) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, g_file.c_str(), nullptr, nullptr) < 0) return -1;
    avformat_find_stream_info(fmt, nullptr);
    const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[index]->codecpar->codec_id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, fmt->streams[index]->codecpar);
    ctx->thread_count = kThreads;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    int64_t frames = 0;
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            ++frames;
            if (rgba) {
                sws = sws_getCachedContext(
                    sws, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                    frame->height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
                QImage out(frame->width, frame->height, QImage::Format_RGBA8888);
                uint8_t* dst[4] = {out.bits(), nullptr, nullptr, nullptr};
                const int dstStrides[4] = {int(out.bytesPerLine()), 0, 0, 0};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStrides);
                benchmark::DoNotOptimize(out.constBits());
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(fmt, packet) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(ctx, packet);
            drain();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(ctx, nullptr);
    drain();
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return frames;
}

// ---- The player path ------------------------------------------------------------------

// Counts the pictures and lets the benchmark thread wait for the end of the file.
class EndWaitListener : public KtMedia::PlayerListener {
public:
    void onStateChanged(KtMedia::PlayerState state, KtMedia::MediaError) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = state;
        m_changed.notify_all();
    }
    // True when the file played to its end.
    bool waitEnd() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] {
            return m_state == KtMedia::PlayerState::Ended ||
                   m_state == KtMedia::PlayerState::Failed;
        });
        return m_state == KtMedia::PlayerState::Ended;
    }
    int64_t frames = 0;  // the worker's; read after the end

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    KtMedia::PlayerState m_state = KtMedia::PlayerState::Idle;
};

class Consumer : public EndWaitListener {
public:
    explicit Consumer(bool rgba) : m_rgba(rgba) {}
    void onVideoFrame(const KtMedia::VideoFrame& frame) override {
        ++frames;
        if (!m_rgba) return;
        QImage image;
        if (m_step.convert(frame.data, frame.stride, frame.width, frame.height, image))
            benchmark::DoNotOptimize(image.constBits());
    }

private:
    const bool m_rgba;
    RgbaStep m_step;
};

int64_t playerLoop(bool rgba) {
    Consumer consumer(rgba);
    KtMedia::Player player(&consumer);
    KtMedia::OpenOptions options;
    options.pacing = KtMedia::Pacing::None;
    options.audio = false;
    options.previewFrame = false;
    options.decoderThreads = kThreads;
    player.open(g_file, options);
    player.play();
    if (!consumer.waitEnd()) return -1;
    player.stop();
    return consumer.frames;
}

// Every picture into the raster renderer, as the QtAV engine delivers it on
// the decoding thread: converted there into the image the widget paints.
class RendererFeed : public EndWaitListener {
public:
    explicit RendererFeed(QtAV::VideoRenderer* renderer) : m_renderer(renderer) {}
    void onVideoFrame(const KtMedia::VideoFrame& frame) override {
        ++frames;
        m_renderer->receive(frame);
    }

private:
    QtAV::VideoRenderer* m_renderer;
};

int64_t rasterLoop(bool) {
    static QtAV::VideoRenderer* renderer =
        QtAV::VideoRenderer::create(QtAV::VideoRendererId_Widget);
    RendererFeed feed(renderer);
    KtMedia::Player player(&feed);
    KtMedia::OpenOptions options;
    options.pacing = KtMedia::Pacing::None;
    options.audio = false;
    options.previewFrame = false;
    options.decoderThreads = kThreads;
    player.open(g_file, options);
    player.play();
    if (!feed.waitEnd()) return -1;
    player.stop();
    QCoreApplication::processEvents();  // the paints it asked for, widget hidden
    return feed.frames;
}

std::map<std::string, int64_t>& framesSeen() {
    static std::map<std::string, int64_t> seen;
    return seen;
}

void run(benchmark::State& state, int64_t (*loop)(bool), bool rgba, const char* name) {
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t n = loop(rgba);
        if (n <= 0) {
            state.SkipWithError("the video did not decode");
            return;
        }
        frames += n;
    }
    // Each path's frames of one play, for the check that all decode alike.
    framesSeen()[name] = frames / std::max<int64_t>(1, state.iterations());
    state.SetItemsProcessed(frames);
    state.counters["per_frame"] = benchmark::Counter(
        double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareDecode(benchmark::State& s) {
    run(s, bareLoop, false, "BM_BareDecode");
}
void BM_PlayerI420(benchmark::State& s) {
    run(s, playerLoop, false, "BM_PlayerI420");
}
void BM_BareDecodeRgba(benchmark::State& s) {
    run(s, bareLoop, true, "BM_BareDecodeRgba");
}
void BM_PlayerRgba(benchmark::State& s) {
    run(s, playerLoop, true, "BM_PlayerRgba");
}
void BM_QtAVRaster(benchmark::State& s) {
    run(s, rasterLoop, true, "BM_QtAVRaster");
}

BENCHMARK(BM_BareDecode)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(KtVoBench::repetitions(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlayerI420)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(KtVoBench::repetitions(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareDecodeRgba)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(KtVoBench::repetitions(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlayerRgba)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(KtVoBench::repetitions(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_QtAVRaster)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(KtVoBench::repetitions(5))
    ->ReportAggregatesOnly(true);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printSummary() const {
        std::printf("\nSummary: 1280x720 through the media core against a bare loop, same run\n");
        line("decode -> I420", "BM_PlayerI420", "BM_BareDecode");
        line("decode -> I420 -> RGBA", "BM_PlayerRgba", "BM_BareDecodeRgba");
        line("QtAV raster renderer", "BM_QtAVRaster", "BM_BareDecodeRgba");
        std::fflush(stdout);
    }

private:
    void line(const char* what, const char* player, const char* bare) const {
        const auto p = m_ms.find(player);
        const auto b = m_ms.find(bare);
        if (p == m_ms.end() || b == m_ms.end() || b->second <= 0) return;
        std::printf("  %-24s player %8.1f ms  bare %8.1f ms  ratio %.2f\n", what, p->second, b->second,
                    p->second / b->second);
        KtVoBench::printBar(what, p->second / b->second, 1.2, true);
    }
    std::map<std::string, double> m_ms;
};

}  // namespace

int main(int argc, char** argv) {
    // The raster renderer is a widget; it needs no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool quick = KtVoBench::takeQuickFlag(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir(QDir::tempPath() + "/ktvo-bench-XXXXXX");
    g_file = dir.filePath("lesson720.mp4").toStdString();
    // An H.264 lesson-like video: 10 s of moving bars at 25 fps.
    const int rc = QProcess::execute(
        "ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   QStringLiteral("testsrc2=size=1280x720:rate=25:duration=%1").arg(quick ? 1 : 10), "-c:v", "libx264", "-preset",
                   "veryfast", "-pix_fmt", "yuv420p", QString::fromStdString(g_file)});
    if (rc != 0) {
        std::fprintf(stderr, "ffmpeg could not make the test video (%d)\n", rc);
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printSummary();
    // Every path played the whole video.
    const auto& seen = framesSeen();
    for (const auto& kv : seen)
        KtVoBench::agree(kv.second == seen.begin()->second,
                         kv.first + " decoded " + std::to_string(kv.second) + " frames, " + seen.begin()->first +
                             " " + std::to_string(seen.begin()->second));
    std::printf("load average (1, 5, 15 min): %s\n", KtVoBench::loadAverage().c_str());
    return KtVoBench::exitCode();
}
