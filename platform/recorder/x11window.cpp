/*
 * Reads and paints window pictures over one xcb connection, which the constructor opens and the
 * destructor closes. A grab asks for the window's geometry, checks size and pixel layout, then
 * tries a shared segment and falls back to a plain reply. The segment and the graphics context are
 * kept between calls and replaced when a larger picture or another window needs it. Replies and
 * errors from xcb are heap blocks that each path has to free.
 */
#include "x11window.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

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
    // xcb_connect returns an object even when it fails, and that object still has to be
    // disconnected. m_connection stays null then, which is what the other methods test.
    if (xcb_connection_has_error(c)) {
        m_error = QStringLiteral("cannot connect to the X server %1")
                      .arg(qEnvironmentVariable("DISPLAY"));
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    // Comes after m_connection is set, since without a connection it leaves shared memory off.
    setSharedMemory(true);
}

X11Window::~X11Window() {
    if (!m_connection) return;
    // The segment and the graphics context are released through the connection, so both go before
    // the disconnect.
    dropSegment();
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
        // Depth and storage size differ: a window of depth 24 passes when its pixels are stored in
        // 32 bits. Once the depth is found no other entry is tried.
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
    // No reply can come with or without an error block: a dead connection gives none, hence the
    // test of e. Freeing a null e is harmless.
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

// Starts afresh on each call, so turning it on again also undoes a fallback made by grab. The
// query only shows that the extension exists; whether a segment can be attached is found out at
// the first grab.
void X11Window::setSharedMemory(bool use) {
    dropSegment();
    m_shmUsable = false;
    if (!use || !m_connection) return;
    // A remote server cannot see our memory: it says no to the attach below.
    xcb_shm_query_version_reply_t* version =
        xcb_shm_query_version_reply(m_connection, xcb_shm_query_version(m_connection), nullptr);
    m_shmUsable = version != nullptr;
    std::free(version);
}

// May be called at any stage of a half-made segment, or twice: each release has its own test, and
// the fields return to their "none" values.
void X11Window::dropSegment() {
    if (m_shmSegment && m_connection) xcb_shm_detach(m_connection, m_shmSegment);
    if (m_shmData) shmdt(m_shmData);
    m_shmSegment = 0;
    m_shmData = nullptr;
    m_shmSize = 0;
    m_shmId = -1;
}

// A segment of at least `size` bytes that the server has attached.
bool X11Window::grabShared(quint32 window, int width, int height, Frame* frame, QString* error) {
    const size_t size = size_t(width) * size_t(height) * 4;
    // The segment only grows. After a 1920 x 1080 window (8294400 bytes) an 800 x 600 one (1920000
    // bytes) reuses it, and just the first 1920000 bytes are filled and copied.
    if (size > m_shmSize) {
        dropSegment();
        // Private, ours alone, gone once both sides detach.
        m_shmId = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (m_shmId < 0) {
            *error = QStringLiteral("no shared memory of %1 bytes").arg(size);
            return false;
        }
        void* data = shmat(m_shmId, nullptr, 0);
        // Marked for removal before the result of shmat is looked at, so the id is not left behind
        // when attaching failed or the process dies. Linux still lets the server attach a marked
        // segment by its id while we hold it.
        shmctl(m_shmId, IPC_RMID, nullptr);
        if (data == reinterpret_cast<void*>(-1)) {
            *error = QStringLiteral("shared memory not attached");
            return false;
        }
        // Stored before the server is asked, so that dropSegment can unmap the memory if it
        // refuses.
        m_shmData = static_cast<uint8_t*>(data);
        m_shmSize = size;
        const uint32_t segment = xcb_generate_id(m_connection);
        xcb_generic_error_t* e =
            xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, segment,
                                                                   uint32_t(m_shmId), 0));
        if (e) {
            *error = QStringLiteral("the X server did not attach our memory: %1").arg(xError(e));
            std::free(e);
            dropSegment();
            return false;
        }
        // Set only once the server has accepted. grab reads a 0 here as "no segment" and gives up
        // shared memory, and dropSegment must not detach an id the server does not know.
        m_shmSegment = segment;
    }
    // Waiting for the reply is what makes the copy below correct: the server has finished writing
    // the pixels by then.
    xcb_generic_error_t* e = nullptr;
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
        m_connection,
        xcb_shm_get_image(m_connection, window, 0, 0, uint16_t(width), uint16_t(height), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, m_shmSegment, 0),
        &e);
    if (!reply) {
        *error = QStringLiteral("window %1 picture: %2")
                     .arg(window)
                     .arg(e ? xError(e) : QStringLiteral("no reply"));
        std::free(e);
        return false;
    }
    std::free(reply);
    frame->resize(width, height);
    std::memcpy(frame->pixels.data(), m_shmData, size);
    return true;
}

// Callers must go by the result, not by the text: when the shared try fails and the plain reply
// works, this returns true with the first try's reason still in error.
bool X11Window::grab(quint32 window, Frame* frame, QString* error) {
    if (!m_connection) {
        *error = m_error;
        return false;
    }
    int width = 0;
    int height = 0;
    uint8_t depth = 0;
    if (!geometry(window, &width, &height, &depth, error)) return false;
    // The limit also keeps later arithmetic in range: 8192 x 8192 x 4 is 268435456, which fits an
    // int, and both sides fit the 16-bit request fields.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        *error = QStringLiteral("window %1 is %2 x %3").arg(window).arg(width).arg(height);
        return false;
    }
    if (!checkLayout(depth, error)) return false;
    if (m_shmUsable) {
        if (grabShared(window, width, height, frame, error)) return true;
        // A segment the server would not take: replies from now on. Any
        // other failure (an unmapped window) fails the reply as well.
        if (!m_shmSegment) m_shmUsable = false;
    }
    return grabReply(window, width, height, frame, error);
}

bool X11Window::grabReply(quint32 window, int width, int height, Frame* frame, QString* error) {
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
    // With 32-bit pixels rows carry no padding, so the length has to match exactly before it is
    // used as the copy size.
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
    // A graphics context belongs to the screen and depth of the window it was made for, so another
    // window gets a new one. Painting the same window again reuses it.
    if (m_gcWindow != window) {
        if (m_gc) xcb_free_gc(m_connection, m_gc);
        m_gc = xcb_generate_id(m_connection);
        xcb_create_gc(m_connection, m_gc, window, 0, nullptr);
        m_gcWindow = window;
    }
    // Bands of rows, each within the server's request size.
    const uint32_t maxBytes = xcb_get_maximum_request_length(m_connection) * 4u;
    // The request limit is counted in 4-byte units, and 64 bytes are kept back for the request's
    // header. With a limit of 65535 units and a stride of 4000, (262140 - 64) / 4000 gives 65
    // rows, so 200 rows go out as 65, 65, 65 and 5. The minimum of 1 keeps the loop moving.
    const int rowsPerBand =
        std::max(1, int((maxBytes > 64 ? maxBytes - 64 : 0) / uint32_t(frame.stride())));
    for (int y = 0; y < frame.height; y += rowsPerBand) {
        const int rows = std::min(rowsPerBand, frame.height - y);
        const xcb_void_cookie_t cookie = xcb_put_image_checked(
            m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, m_gc, uint16_t(frame.width),
            uint16_t(rows), 0, int16_t(y), 0, depth, uint32_t(rows * frame.stride()),
            frame.pixels.data() + size_t(y) * size_t(frame.stride()));
        // Waits for the server after each band. A failure stops here, with the bands above already
        // painted.
        if (xcb_generic_error_t* failed = xcb_request_check(m_connection, cookie)) {
            *error = QStringLiteral("painting window %1: %2").arg(window).arg(xError(failed));
            std::free(failed);
            return false;
        }
    }
    return true;
}

}  // namespace KtVoRecorder
