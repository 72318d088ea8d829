// V4L2 camera nodes and the capture of an FFmpeg input (FFmpeg's libavdevice
// v4l2 reader for cameras: the same decoding and scaling path then serves any
// input a test names, such as lavfi's testsrc2, with no window system behind it).
#include "rtcsdk_camera.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtcsdk_codes.h"

using namespace agora::rtc;

namespace KtRtcInternal {

namespace {

constexpr int64_t kOpenTimeoutUs = 5000000;
constexpr int64_t kFrameTimeoutUs = 3000000;

std::string avText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int streamError(int averror) {
    switch (averror) {
        case AVERROR(EBUSY):
            return KT_LOCAL_STREAM_ERROR_BUSY;
        case AVERROR(EACCES):
        case AVERROR(EPERM):
            return KT_LOCAL_STREAM_ERROR_NO_PERMISSION;
        case AVERROR(ENOENT):
        case AVERROR(ENODEV):
        case AVERROR(ENXIO):
            return KT_LOCAL_STREAM_ERROR_NO_DEVICE;
        default:
            return KT_LOCAL_STREAM_ERROR_CAPTURE;
    }
}

int interruptCheck(void* self) {
    return static_cast<const CameraCapture*>(self)->shouldStop() ? 1 : 0;
}

bool isVideoNodeName(const char* name) {
    return std::strncmp(name, "video", 5) == 0;
}

}  // namespace

KtRtcTest::CameraProbeResult probeV4l2(const std::string& path) {
    KtRtcTest::CameraProbeResult r;
    // Non-blocking: a node held by another program still answers its capabilities.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.why = std::string("cannot open: ") + std::strerror(errno);
        return r;
    }
    v4l2_capability cap{};
    if (::ioctl(fd, VIDIOC_QUERYCAP, &cap) < 0) {
        r.why = std::string("not a V4L2 device: ") + std::strerror(errno);
        ::close(fd);
        return r;
    }
    ::close(fd);
    const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps
                                                                      : cap.capabilities;
    r.ok = true;
    r.capture = (caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) != 0;
    r.card.assign(reinterpret_cast<const char*>(cap.card),
                  strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
    if (!r.capture) r.why = "captures no video (a metadata or output node)";
    return r;
}

std::vector<KtRtcTest::Device> listCameras(const std::string& dir,
                                           const KtRtcTest::CameraProbe& probe,
                                           std::vector<std::string>* skipped) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (isVideoNodeName(e->d_name)) names.push_back(e->d_name);
        ::closedir(d);
    } else if (skipped) {
        skipped->push_back(dir + ": " + std::strerror(errno));
    }
    // video2 before video10.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<KtRtcTest::Device> cameras;
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            if (skipped) skipped->push_back(path + ": " + std::strerror(errno));
            continue;
        }
        if (!S_ISCHR(st.st_mode)) {
            if (skipped) skipped->push_back(path + ": not a device node");
            continue;
        }
        const KtRtcTest::CameraProbeResult r = probe ? probe(path) : probeV4l2(path);
        if (!r.ok || !r.capture) {
            if (skipped) skipped->push_back(path + ": " + r.why);
            continue;
        }
        cameras.push_back({path, r.card.empty() ? name : r.card, "v4l2", path});
    }
    return cameras;
}

// ---- Folder watch -------------------------------------------------------------------

FolderWatch::FolderWatch(const std::string& dir, std::function<void()> changed)
    : m_changed(std::move(changed)) {
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) return;
    if (::inotify_add_watch(m_inotify, dir.c_str(),
                            IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO) < 0)
        return;
    m_thread = std::thread([this] { run(); });
}

FolderWatch::~FolderWatch() {
    if (m_wake[1] >= 0) {
        const char c = 0;
        (void)!::write(m_wake[1], &c, 1);
    }
    if (m_thread.joinable()) m_thread.join();
    for (int fd : {m_inotify, m_wake[0], m_wake[1]})
        if (fd >= 0) ::close(fd);
}

void FolderWatch::run() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        bool ours = false;
        ssize_t n;
        while ((n = ::read(m_inotify, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len && isVideoNodeName(e->name)) ours = true;
                p += sizeof(inotify_event) + e->len;
            }
        }
        // udev sets a new node's rights just after making it.
        if (ours) {
            ::usleep(100000);
            m_changed();
        }
    }
}

// ---- Capture ------------------------------------------------------------------------

CameraCapture::CameraCapture(std::string format, std::string address, int width, int height,
                             int fps, Failed failed)
    : m_format(std::move(format)), m_address(std::move(address)), m_width(std::max(2, width & ~1)),
      m_height(std::max(2, height & ~1)), m_fps(std::max(1, fps)), m_failed(std::move(failed)) {
    m_thread = std::thread([this] { run(); });
}

CameraCapture::~CameraCapture() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

bool CameraCapture::shouldStop() const {
    if (m_stop) return true;
    const int64_t deadline = m_deadlineUs;
    return deadline > 0 && av_gettime_relative() > deadline;
}

bool CameraCapture::latest(std::vector<uint8_t>& i420) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_picture.empty()) return false;
    i420 = m_picture;
    return true;
}

void CameraCapture::run() {
    std::string why;
    int error = KT_LOCAL_STREAM_ERROR_CAPTURE;
    if (!capture(&why, &error) && !m_stop && m_failed) m_failed(error, why);
}

bool CameraCapture::capture(std::string* why, int* error) {
    static std::once_flag devices;
    std::call_once(devices, [] { avdevice_register_all(); });
    const std::string name = m_format + " " + m_address;
    const AVInputFormat* input = av_find_input_format(m_format.c_str());
    if (!input) {
        *why = name + ": no such input format";
        return false;
    }
    AVFormatContext* ctx = avformat_alloc_context();
    if (!ctx) {
        *why = name + ": out of memory";
        return false;
    }
    ctx->interrupt_callback = AVIOInterruptCB{&interruptCheck, this};
    AVDictionary* options = nullptr;
    if (m_format == "v4l2") {
        // Asked of the camera; one that cannot is scaled below.
        av_dict_set(&options, "video_size",
                    (std::to_string(m_width) + "x" + std::to_string(m_height)).c_str(), 0);
        av_dict_set(&options, "framerate", std::to_string(m_fps).c_str(), 0);
    }
    m_deadlineUs = av_gettime_relative() + kOpenTimeoutUs;
    int r = avformat_open_input(&ctx, m_address.c_str(), input, &options);
    av_dict_free(&options);
    if (r < 0 && m_format == "v4l2" && r != AVERROR(EBUSY) && r != AVERROR(EACCES) &&
        r != AVERROR(ENOENT) && !m_stop) {
        // The camera's own size and rate, then.
        ctx = avformat_alloc_context();
        if (ctx) {
            ctx->interrupt_callback = AVIOInterruptCB{&interruptCheck, this};
            m_deadlineUs = av_gettime_relative() + kOpenTimeoutUs;
            r = avformat_open_input(&ctx, m_address.c_str(), input, nullptr);
        }
    }
    if (r < 0) {
        *why = name + ": " + avText(r);
        *error = streamError(r);
        return false;
    }
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    bool ok = false;
    int stream = -1;
    int64_t firstPts = AV_NOPTS_VALUE;
    const int64_t startedUs = av_gettime_relative();
    [&] {
        if (!packet || !frame) {
            *why = name + ": out of memory";
            return;
        }
        r = avformat_find_stream_info(ctx, nullptr);
        if (r < 0) {
            *why = name + ": " + avText(r);
            return;
        }
        stream = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) {
            *why = name + ": no video";
            return;
        }
        const AVCodecParameters* par = ctx->streams[stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!decoder || avcodec_parameters_to_context(decoder, par) < 0 ||
            avcodec_open2(decoder, codec, nullptr) < 0) {
            *why = name + ": no decoder for its pictures";
            return;
        }
        const AVRational tb = ctx->streams[stream]->time_base;
        std::vector<uint8_t> picture(size_t(m_width) * m_height * 3 / 2);
        while (!m_stop) {
            m_deadlineUs = av_gettime_relative() + kFrameTimeoutUs;
            r = av_read_frame(ctx, packet);
            if (r == AVERROR(EAGAIN)) {
                av_usleep(5000);
                continue;
            }
            if (r < 0) {
                if (m_stop) return;
                *why = name + (r == AVERROR_EOF ? std::string(": the input ended")
                                                : ": " + avText(r));
                *error = r == AVERROR_EXIT ? KT_LOCAL_STREAM_ERROR_CAPTURE : streamError(r);
                if (r == AVERROR_EXIT) *why = name + ": no picture in time";
                return;
            }
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
            while (avcodec_receive_frame(decoder, frame) == 0) {
                // Inputs that are not devices come as fast as read: keep their pace.
                const int64_t pts = frame->best_effort_timestamp;
                if (pts != AV_NOPTS_VALUE && m_format != "v4l2") {
                    if (firstPts == AV_NOPTS_VALUE) firstPts = pts;
                    const int64_t dueUs = startedUs + av_rescale_q(pts - firstPts, tb, {1, 1000000});
                    while (!m_stop && av_gettime_relative() < dueUs)
                        av_usleep(unsigned(std::min<int64_t>(20000, dueUs - av_gettime_relative())));
                }
                scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                              AVPixelFormat(frame->format), m_width, m_height,
                                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                              nullptr);
                if (!scaler) {
                    *why = name + ": pictures of a format that cannot be converted";
                    return;
                }
                uint8_t* planes[3] = {picture.data(), picture.data() + m_width * m_height,
                                      picture.data() + m_width * m_height * 5 / 4};
                int strides[3] = {m_width, m_width / 2, m_width / 2};
                sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
                av_frame_unref(frame);
                std::lock_guard<std::mutex> lock(m_mutex);
                m_picture = picture;
                ++m_serial;
            }
        }
        ok = true;
    }();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&ctx);
    return ok || m_stop;
}

void i420ToRgba(const uint8_t* i420, int width, int height, uint8_t* rgba) {
    SwsContext* s = sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height,
                                   AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!s) return;
    const uint8_t* planes[3] = {i420, i420 + width * height, i420 + width * height * 5 / 4};
    const int strides[3] = {width, width / 2, width / 2};
    uint8_t* out[1] = {rgba};
    const int outStrides[1] = {width * 4};
    sws_scale(s, planes, strides, 0, height, out, outStrides);
    sws_freeContext(s);
}

}  // namespace KtRtcInternal
