#include "x11window.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace KtVoRecorder {

namespace {

// Larger windows are refused: one picture is read in a single reply.
constexpr int kMaxSide = 8192;

QString xError(const xcb_generic_error_t* e) {
    return QStringLiteral("X error %1 (major %2)").arg(e->error_code).arg(e->major_code);
}

}  // namespace

X11Window::X11Window() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        m_error = QStringLiteral("no DISPLAY");
        return;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        m_error = QStringLiteral("cannot connect to the X server %1")
                      .arg(qEnvironmentVariable("DISPLAY"));
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
}

X11Window::~X11Window() {
    if (!m_connection) return;
    if (m_gc) xcb_free_gc(m_connection, m_gc);
    xcb_disconnect(m_connection);
}

// Only the little-endian 32-bit layout that X servers use on this platform.
bool X11Window::checkLayout(uint8_t depth, QString* error) const {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        *error = QStringLiteral("the X server sends pixels most significant byte first");
        return false;
    }
    xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup);
    for (; it.rem; xcb_format_next(&it)) {
        if (it.data->depth != depth) continue;
        if (it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32) return true;
        break;
    }
    *error = QStringLiteral("window depth %1 has no 32-bit pixel layout").arg(depth);
    return false;
}

bool X11Window::geometry(quint32 window, int* width, int* height, uint8_t* depth,
                         QString* error) const {
    xcb_generic_error_t* e = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), &e);
    if (!reply) {
        *error = QStringLiteral("window %1: %2").arg(window).arg(e ? xError(e) : QStringLiteral("no reply"));
        std::free(e);
        return false;
    }
    *width = reply->width;
    *height = reply->height;
    *depth = reply->depth;
    std::free(reply);
    return true;
}

bool X11Window::grab(quint32 window, Frame* frame, QString* error) {
    if (!m_connection) {
        *error = m_error;
        return false;
    }
    int width = 0;
    int height = 0;
    uint8_t depth = 0;
    if (!geometry(window, &width, &height, &depth, error)) return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        *error = QStringLiteral("window %1 is %2 x %3").arg(window).arg(width).arg(height);
        return false;
    }
    if (!checkLayout(depth, error)) return false;
    xcb_generic_error_t* e = nullptr;
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(width),
                      uint16_t(height), ~0u),
        &e);
    if (!image) {
        // An unmapped window has no picture to read.
        *error = QStringLiteral("window %1 picture: %2")
                     .arg(window)
                     .arg(e ? xError(e) : QStringLiteral("no reply"));
        std::free(e);
        return false;
    }
    const int length = xcb_get_image_data_length(image);
    if (length != width * height * 4) {
        *error = QStringLiteral("window %1 picture of %2 bytes for %3 x %4")
                     .arg(window)
                     .arg(length)
                     .arg(width)
                     .arg(height);
        std::free(image);
        return false;
    }
    frame->resize(width, height);
    std::memcpy(frame->pixels.data(), xcb_get_image_data(image), size_t(length));
    std::free(image);
    return true;
}

bool X11Window::paint(quint32 window, const Frame& frame, QString* error) {
    if (!m_connection) {
        *error = m_error;
        return false;
    }
    if (frame.empty()) return true;
    int width = 0;
    int height = 0;
    uint8_t depth = 0;
    if (!geometry(window, &width, &height, &depth, error) || !checkLayout(depth, error))
        return false;
    if (m_gcWindow != window) {
        if (m_gc) xcb_free_gc(m_connection, m_gc);
        m_gc = xcb_generate_id(m_connection);
        xcb_create_gc(m_connection, m_gc, window, 0, nullptr);
        m_gcWindow = window;
    }
    // Bands of rows, each within the server's request size.
    const uint32_t maxBytes = xcb_get_maximum_request_length(m_connection) * 4u;
    const int rowsPerBand =
        std::max(1, int((maxBytes > 64 ? maxBytes - 64 : 0) / uint32_t(frame.stride())));
    for (int y = 0; y < frame.height; y += rowsPerBand) {
        const int rows = std::min(rowsPerBand, frame.height - y);
        const xcb_void_cookie_t cookie = xcb_put_image_checked(
            m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, m_gc, uint16_t(frame.width),
            uint16_t(rows), 0, int16_t(y), 0, depth, uint32_t(rows * frame.stride()),
            frame.pixels.data() + size_t(y) * size_t(frame.stride()));
        if (xcb_generic_error_t* failed = xcb_request_check(m_connection, cookie)) {
            *error = QStringLiteral("painting window %1: %2").arg(window).arg(xError(failed));
            std::free(failed);
            return false;
        }
    }
    return true;
}

}  // namespace KtVoRecorder
