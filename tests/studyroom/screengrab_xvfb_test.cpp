// The recorder's window reading on the X server: through MIT-SHM where the
// server offers it and through the plain reply, the same picture both ways;
// a window that cannot be read fails both ways and leaves the shared way on.
#include "x11window.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

class ScreenGrabXvfb : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no DISPLAY: no X server";
        c = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c));
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        const uint32_t values[] = {screen->black_pixel, 1};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, kWidth, kHeight, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c, window);
        sync();
        // Left half red, right half blue, painted once the window is mapped.
        const uint32_t gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, window, 0, nullptr);
        const uint32_t colours[2] = {0xff0000u, 0x0000ffu};
        for (int half = 0; half < 2; ++half) {
            xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colours[half]);
            const xcb_rectangle_t r{int16_t(half * kWidth / 2), 0, uint16_t(kWidth / 2), kHeight};
            xcb_poly_fill_rectangle(c, window, gc, 1, &r);
        }
        xcb_free_gc(c, gc);
        sync();
    }
    void TearDown() override {
        if (c) xcb_disconnect(c);
    }
    void sync() { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }
    static uint32_t pixel(const KtVoRecorder::Frame& f, int x, int y) {
        const uint8_t* p = f.pixels.data() + (size_t(y) * f.width + x) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];  // blue, green, red, unused
    }
    xcb_connection_t* c = nullptr;
    uint32_t window = 0;
};

TEST_F(ScreenGrabXvfb, SharedMemoryAndTheReplyReadTheSamePicture) {
    KtVoRecorder::X11Window shared, reply;
    ASSERT_TRUE(shared.connected()) << shared.error().toStdString();
    EXPECT_TRUE(shared.sharedMemory()) << "Xvfb offers MIT-SHM";
    reply.setSharedMemory(false);
    EXPECT_FALSE(reply.sharedMemory());
    KtVoRecorder::Frame a, b;
    QString why;
    ASSERT_TRUE(shared.grab(window, &a, &why)) << why.toStdString();
    ASSERT_TRUE(reply.grab(window, &b, &why)) << why.toStdString();
    EXPECT_EQ(a.width, kWidth);
    EXPECT_EQ(a.height, kHeight);
    EXPECT_EQ(pixel(a, 20, 50), 0xff0000u);
    EXPECT_EQ(pixel(a, 180, 50), 0x0000ffu);
    EXPECT_TRUE(a.pixels == b.pixels);
    // A second grab reuses the segment and still reads the window.
    ASSERT_TRUE(shared.grab(window, &a, &why)) << why.toStdString();
    EXPECT_TRUE(a.pixels == b.pixels);
}

TEST_F(ScreenGrabXvfb, AWindowThatCannotBeReadFailsBothWays) {
    KtVoRecorder::X11Window shared, reply;
    reply.setSharedMemory(false);
    KtVoRecorder::Frame f;
    QString why;
    ASSERT_TRUE(shared.grab(window, &f, &why)) << why.toStdString();
    xcb_unmap_window(c, window);
    sync();
    for (KtVoRecorder::X11Window* x : {&shared, &reply}) {
        why.clear();
        EXPECT_FALSE(x->grab(window, &f, &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // Not a fault of the shared way: it stays on for the next window.
    EXPECT_TRUE(shared.sharedMemory());
    xcb_map_window(c, window);
    sync();
    EXPECT_FALSE(shared.grab(0x7fffffff, &f, &why));
    EXPECT_TRUE(shared.sharedMemory());
}

}  // namespace
