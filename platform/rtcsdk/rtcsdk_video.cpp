// Own video on the capture thread, remote users' video on the render threads.
#include <algorithm>

#include "rtcsdk_camera.h"
#include "rtcsdk_canvas.h"
#include "rtcsdk_engine.h"
#include "rtcsdk_pattern.h"

using namespace agora::rtc;
using Observer = agora::media::IVideoFrameObserver;

namespace KtRtcInternal {

namespace {

Clock::duration framePeriod(int fps) {
    return std::chrono::microseconds(1000000 / std::max(1, fps));
}

// The next due time of a steady frame clock; a clock that fell behind a whole
// period starts again on the grid from now rather than bursting.
Clock::time_point nextDue(Clock::time_point due, int fps) {
    const Clock::time_point now = Clock::now();
    const Clock::time_point next = due + framePeriod(fps);
    return next + framePeriod(fps) < now ? frameGridDue(now, fps) : next;
}

int64_t msSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

struct CanvasTarget {
    view_t view = nullptr;
    int mode = RENDER_MODE_HIDDEN;
};

// A frame over the camera's tight I420 picture, or over its RGBA form.
void cameraFrame(VideoFrame& frame, std::vector<uint8_t>& i420, std::vector<uint8_t>& rgba,
                 int type, int width, int height) {
    frame = VideoFrame();
    frame.width = width;
    frame.height = height;
    if (type == Observer::FRAME_TYPE_RGBA) {
        rgba.resize(size_t(width) * height * 4);
        i420ToRgba(i420.data(), width, height, rgba.data());
        frame.type = Observer::FRAME_TYPE_RGBA;
        frame.yBuffer = rgba.data();
        frame.yStride = width * 4;
        return;
    }
    frame.type = Observer::FRAME_TYPE_YUV420;
    frame.yBuffer = i420.data();
    frame.uBuffer = i420.data() + size_t(width) * height;
    frame.vBuffer = i420.data() + size_t(width) * height * 5 / 4;
    frame.yStride = width;
    frame.uStride = frame.vStride = width / 2;
}

}  // namespace

Clock::time_point frameGridDue(Clock::time_point t, int fps) {
    const Clock::duration period = framePeriod(fps);
    const Clock::duration since = t.time_since_epoch();
    return Clock::time_point((since + period - Clock::duration(1)) / period * period);
}

void EngineCore::captureTick(uint64_t gen, Clock::time_point due) {
    int width, height;
    uint32_t counter;
    bool send, mirrorSend, mirrorView;
    std::vector<CanvasTarget> targets;
    Clock::time_point startedAt;
    std::vector<uint8_t> picture;  // the camera's newest, when a camera is open
    bool fromCamera = false;
    {
        std::lock_guard<std::mutex> lock(m);
        if (gen != captureGen || captureState != LOCAL_VIDEO_STREAM_STATE_CAPTURING) return;
        width = encoder.dimensions.width;
        height = encoder.dimensions.height;
        if (camera) {
            fromCamera = true;
            const Clock::time_point next = nextDue(due, encoder.frameRate);
            // No picture yet while the camera opens: no frame this time.
            if (!camera->latest(picture)) {
                capture->post([this, gen, next] { captureTick(gen, next); }, next);
                return;
            }
            width = camera->width();
            height = camera->height();
        }
        counter = ++captureFrames;
        startedAt = captureStartedAt;
        send = connected() && role == CLIENT_ROLE_BROADCASTER && flagLocalSend;
        mirrorSend = encoder.mirrorMode == VIDEO_MIRROR_MODE_ENABLED;
        mirrorView = localViewMirror == "forceMirror";
        const auto addTarget = [&targets](view_t view, int mode) {
            if (!view) return;
            for (const auto& t : targets)
                if (t.view == view) return;
            targets.push_back({view, mode});
        };
        if (flagLocalRender) addTarget(localCanvas.view, localCanvas.renderMode);
        if (cameraTest) addTarget(cameraTestView, RENDER_MODE_HIDDEN);
        if (echoTest) addTarget(echoView, RENDER_MODE_HIDDEN);
        const Clock::time_point next = nextDue(due, encoder.frameRate);
        capture->post([this, gen, next] { captureTick(gen, next); }, next);
    }

    const KtRtcTest::Knobs k = knobs();
    int type = Observer::FRAME_TYPE_YUV420;
    uint32_t positions = agora::media::KT_POSITION_POST_CAPTURER;
    videoObserver.call([&](Observer& o) {
        if (o.getVideoFormatPreference() == Observer::FRAME_TYPE_RGBA)
            type = Observer::FRAME_TYPE_RGBA;
        positions = o.getObservedFramePosition();
    });
    if (k.captureRgba) type = Observer::FRAME_TYPE_RGBA;
    PatternFrame pattern(fromCamera ? Observer::FRAME_TYPE_YUV420 : type, fromCamera ? 2 : width,
                         fromCamera ? 2 : height, k.captureStridePadding, counter);
    VideoFrame& frame = pattern.frame;
    std::vector<uint8_t> rgba;
    if (fromCamera) cameraFrame(frame, picture, rgba, type, width, height);
    frame.renderTimeMs = msSince(startedAt);

    if (positions & agora::media::KT_POSITION_POST_CAPTURER)
        videoObserver.call([&](Observer& o) { o.onCaptureVideoFrame(frame); });
    if (counter == 1) {
        const int elapsed = static_cast<int>(msSince(startedAt));
        postEvent([width, height, elapsed](IRtcEngineEventHandler& h) {
            h.onFirstLocalVideoFrame(width, height, elapsed);
        });
    }
    if (send) {
        if (positions & agora::media::KT_POSITION_PRE_ENCODER)
            videoObserver.call([&](Observer& o) { o.onPreEncodeVideoFrame(frame); });
        KtRtcTest::SentFrame copy = sentCopy(frame, mirrorSend);
        std::lock_guard<std::mutex> lock(m);
        if (gen == captureGen) {
            ++sentFrames;
            lastSent = std::move(copy);
        }
    }
    if (!targets.empty()) {
        const QImage picture = frameImage(frame, mirrorView);
        for (const auto& t : targets) canvases->post(t.view, picture, t.mode);
    }
}

void EngineCore::renderTick(uid_t remoteUid, uint64_t gen, Clock::time_point due) {
    KtRtcTest::RemoteUser user;
    uint32_t counter;
    std::string channel;
    CanvasTarget target;
    {
        std::lock_guard<std::mutex> lock(m);
        const auto it = reception.find(remoteUid);
        if (it == reception.end() || !it->second.video || it->second.videoGen != gen) return;
        bool found = false;
        for (const auto& u : remoteUsers())
            if (u.uid == remoteUid) {
                user = u;
                found = true;
            }
        if (!found) return;
        counter = ++it->second.frames;
        channel = channelId;
        const auto canvas = remoteCanvases.find(remoteUid);
        if (canvas != remoteCanvases.end())
            target = {canvas->second.view, canvas->second.renderMode};
        const Clock::time_point next = nextDue(due, user.fps);
        render[it->second.renderThread]->post(
            [this, remoteUid, gen, next] { renderTick(remoteUid, gen, next); }, next);
    }
    PatternFrame pattern(user.frameType, std::max(1, user.width), std::max(1, user.height), 0,
                         counter);
    VideoFrame& frame = pattern.frame;
    frame.rotation = user.rotation;
    frame.renderTimeMs = static_cast<int64_t>(counter) * 1000 / std::max(1, user.fps);
    videoObserver.call([&](Observer& o) {
        if (!(o.getObservedFramePosition() & agora::media::KT_POSITION_PRE_RENDERER)) return;
        if (o.isMultipleChannelFrameWanted())
            o.onRenderVideoFrameEx(channel.c_str(), remoteUid, frame);
        else
            o.onRenderVideoFrame(remoteUid, frame);
    });
    if (target.view) canvases->post(target.view, frameImage(frame, false), target.mode);
}

}  // namespace KtRtcInternal
