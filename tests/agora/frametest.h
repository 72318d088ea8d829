#pragma once

// Pieces of the frame tests: the observers' and the plug-in's insides, a
// recorder in place of the beauty library, and frames with exactly sized
// buffers (so a write past them is caught).
#include <QImage>
#include <QMutex>
#include <QStringList>

#include <atomic>
#include <vector>

#include "agoratest.h"
#include "cbeautycalls.h"
#include "clivoraframeplugin.h"
#include "cvideoframeobserver.h"

struct AgoraFrameTestAccess {
    static CAgoraMediaManager& manager() { return *CAgoraMediaManager::instance(); }
    static CVideoFrameObserver& video() { return manager().m_videoFrameObserver; }
    static CAudioFrameObserver& audio() { return manager().m_audioFrameObserver; }
    static bool processFrames() { return video().m_bProcessFrames; }
    static int captureCount() { return video().m_nCaptureFrameCount; }
    static bool selfVideoOn() { return video().m_bSelfVideoOn; }
    static void setSelfVideoOn(bool on) { video().m_bSelfVideoOn = on; }
    static void setMirrors(bool mirror, bool encoder) {
        video().m_bMirror = mirror;
        video().m_bEncoderMirror = encoder;
    }
    static bool encoderMirror() { return video().m_bEncoderMirror; }
    static void setProcessFrames(bool on) { video().m_bProcessFrames = on; }
    static int poolSizes() {
        std::lock_guard<std::mutex> lock(video().m_poolMutex);
        return video().m_converterPool.size();
    }
    static PvYuv2Image* smallConverter(int i) { return &video().m_smallFrameConverters[i]; }
    static CLivoraFramePlugin* plugin() { return manager().m_pLivoraPlugin; }
    static bool broadcaster() { return manager().m_bIsBroadCastRole; }
    static KtUserInfo lecturer() { return manager().m_lecturer; }
    static QList<KtUserInfo> onStage() { return manager().m_onStageUsers; }
    // Back to a fresh observer's flags.
    static void resetObserver() {
        CVideoFrameObserver& v = video();
        v.m_bSelfVideoOn = false;
        v.m_bMirror = false;
        v.m_bEncoderMirror = false;
        v.m_bProcessFrames = false;
        v.m_bPreviewSelf = false;
        v.m_nCaptureFrameCount = 0;
        v.m_uid = 0;
        std::lock_guard<std::mutex> lock(v.m_poolMutex);
        for (const QList<PvYuv2Image*>& converters : qAsConst(v.m_converterPool))
            qDeleteAll(converters);
        v.m_converterPool.clear();
    }
};

namespace AgoraTest {

using VideoFrame = agora::media::IVideoFrameObserver::VideoFrame;

// Records the beauty library's calls; the background keeps the centre
// rectangle (the "person") and paints the rest in the background colour.
struct BeautyRecorder {
    static std::atomic<int> creates;
    static std::atomic<int> yuvRenders;
    static std::atomic<int> rgbaRenders;
    static std::atomic<int> backgroundRenders;
    static std::atomic<bool> selfDeveloped;
    static std::atomic<bool> backgroundFails;
    static QString backgroundName;  // main thread, before frames flow
    static QColor backgroundColour;
    static void install();
    static void uninstall();
};

// An I420 frame with its own planes; strides may carry padding.
struct I420Buffer {
    I420Buffer(int width, int height, int padding = 0, uchar luma = 80);
    std::vector<uchar> y, u, v;
    VideoFrame frame;
    // Fills the centre rectangle (half the size) with `inner`, the rest with `outer`.
    void paintCentre(uchar inner, uchar outer);
    uchar lumaAt(int x, int y) const;
};

struct RgbaBuffer {
    RgbaBuffer(int width, int height, QRgb fill = qRgba(10, 20, 30, 255));
    std::vector<uchar> pixels;
    VideoFrame frame;
    void setPixel(int x, int y, QRgb colour);
};

// Colour bars of 8-pixel columns.
QImage colourBars(int width, int height);

// The texts of the named signals, as SignalLog writes them.
QStringList images(const SignalLog& log);

}  // namespace AgoraTest
