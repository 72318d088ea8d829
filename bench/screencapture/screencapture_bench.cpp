// Frames a second of the recorder's window reading at 1920 x 1080: the
// shared-memory path beside the plain reply, on one window of the X server
// named by DISPLAY (for example `xvfb-run -s "-screen 0 1920x1080x24"`).
// Both paths must read the same picture before anything is timed; the
// summary gives the ratio.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "x11window.h"

namespace {

// Puts one striped window on the X server and times how fast the recorder's grab reads it, once
// through shared memory and once through the plain reply. The window's id and its connection are
// globals, so the untimed check in main and both timed cases read the same window. The reporter
// collects each case's rate in a map by benchmark name, from which main prints the ratio at the
// end.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

xcb_connection_t* g_connection = nullptr;
uint32_t g_window = 0;
std::map<std::string, double> g_fps;

// A mapped window of the size with a picture in it (bands of colour).
bool makeWindow() {
    g_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(g_connection)) return false;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(g_connection)).data;
    // X refuses to read an image from a mapped window that extends past the screen, so a smaller
    // screen ends the run here.
    if (screen->width_in_pixels < kWidth || screen->height_in_pixels < kHeight) {
        std::fprintf(stderr, "the screen is %dx%d, smaller than %dx%d\n", screen->width_in_pixels,
                     screen->height_in_pixels, kWidth, kHeight);
        return false;
    }
    g_window = xcb_generate_id(g_connection);
    // The values follow the order of the mask's bits: back pixel, then override-redirect. The
    // latter keeps a window manager from resizing or moving the window.
    const uint32_t values[] = {screen->white_pixel, 1};
    xcb_create_window(g_connection, XCB_COPY_FROM_PARENT, g_window, screen->root, 0, 0, kWidth,
                      kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(g_connection, g_window);
    const uint32_t gc = xcb_generate_id(g_connection);
    xcb_create_gc(g_connection, gc, g_window, 0, nullptr);
    for (int band = 0; band < 8; ++band) {
        const uint32_t colour = 0x203040u * uint32_t(band + 1);
        xcb_change_gc(g_connection, gc, XCB_GC_FOREGROUND, &colour);
        // Each band is 240 wide; band 7 starts at 1680 and ends at 1920, so no background shows.
        const xcb_rectangle_t r{int16_t(band * kWidth / 8), 0, uint16_t(kWidth / 8), kHeight};
        xcb_poly_fill_rectangle(g_connection, g_window, gc, 1, &r);
    }
    xcb_free_gc(g_connection, gc);
    // Waiting for any reply flushes the queued requests and proves the server has handled them.
    // Without it a grab could come before the window is mapped or drawn.
    free(xcb_get_input_focus_reply(g_connection, xcb_get_input_focus(g_connection), nullptr));
    return true;
}

void grab(benchmark::State& state, bool shared) {
    KtVoRecorder::X11Window x;
    x.setSharedMemory(shared);
    // Reads the setting back, so the plain reply is never timed under the shared-memory name.
    if (shared && !x.sharedMemory()) {
        state.SkipWithError("the X server offers no MIT-SHM");
        return;
    }
    KtVoRecorder::Frame frame;
    QString why;
    for (auto _ : state) {
        if (!x.grab(g_window, &frame, &why)) {
            state.SkipWithError(why.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
    // The library divides this by elapsed time: 300 iterations in 2 s give 150.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GrabSharedMemory(benchmark::State& state) {
    grab(state, true);
}
void BM_GrabReply(benchmark::State& state) {
    grab(state, false);
}
// UseRealTime also adds "/real_time" to the name, which main's lookups depend on.
BENCHMARK(BM_GrabSharedMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrabReply)->Unit(benchmark::kMillisecond)->UseRealTime();

class Summary : public benchmark::ConsoleReporter {
public:
    // A skipped run never set "fps", so at() would throw on it.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred) g_fps[r.benchmark_name()] = r.counters.at("fps");
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!std::getenv("DISPLAY") || !makeWindow()) {
        std::fprintf(stderr, "needs an X server of at least %dx%d in DISPLAY\n", kWidth, kHeight);
        return 2;
    }
    // Both ways read the same picture.
    KtVoRecorder::X11Window shared, reply;
    reply.setSharedMemory(false);
    KtVoRecorder::Frame a, b;
    QString why;
    if (!shared.grab(g_window, &a, &why) || !reply.grab(g_window, &b, &why) ||
        a.width != kWidth || a.height != kHeight || a.pixels != b.pixels) {
        std::fprintf(stderr, "the two ways read different pictures: %s\n", why.toUtf8().constData());
        return 1;
    }
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    // A case that was filtered out or skipped reads as 0 here, and then no ratio is printed.
    const double s = g_fps["BM_GrabSharedMemory/real_time"], r = g_fps["BM_GrabReply/real_time"];
    if (s > 0 && r > 0)
        std::printf("1920x1080 frames a second: shared memory %.1f, reply %.1f, ratio %.2f\n", s, r,
                    s / r);
    // Disconnecting destroys the window, so this comes after the last grab.
    xcb_disconnect(g_connection);
    return 0;
}
