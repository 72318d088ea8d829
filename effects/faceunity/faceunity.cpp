#include "faceunity.h"

#include "faceunityinternal.h"
#include "faceunitystate.h"
#include "offscreengl.h"
#include "renderthread.h"

#include "ikthumansegplugin.h"
#include "internal/programdir.h"

#include <QDebug>
#include <QLibrary>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace FaceUnity {

CRenderThread* g_renderThread = nullptr;
std::atomic<IKtHumanSegPlugin*> g_humanSegPlugin{nullptr};
FrameSlot g_frameSlot;
std::mutex& g_frameMutex = *new std::mutex;
std::condition_variable& g_frameReadyCond = *new std::condition_variable;
std::condition_variable& g_frameDoneCond = *new std::condition_variable;
std::atomic<bool> g_framePending{false};
std::atomic<bool> g_stopRender{false};
std::mutex& g_settingsMutex = *new std::mutex;
bool g_fuSetupDone = false;
bool g_fuSetupTried = false;
std::atomic<bool> g_renderRunning{false};
quint64 g_frameSerial = 0;
quint64 g_doneSerial = 0;
std::atomic<int> g_backgroundModeCopy{NORMAL};
QOffscreenSurface* g_offscreenSurface = nullptr;

namespace {

constexpr int kHandOverWaitMs = 1000;

bool isPluginMode(int mode) { return mode == NORMAL || mode == LOW_PERFORMANCE; }

// One plane of a frame as the producer holds it.
struct Plane {
    unsigned char* data;
    qint64 length;
};

// Copies the frame into the slot, wakes the render thread, waits at most a
// second (plus a render in progress, which holds the mutex) and copies the
// processed frame back. A frame the render thread did not reach stays as it was.
void handOver(int kind, int width, int height, const Plane* planes, int count) {
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        if (!planes[i].data || planes[i].length <= 0) return;
        total += planes[i].length;
    }
    if (width <= 0 || height <= 0 || total > INT_MAX) return;
    if (!g_renderRunning.load()) return;

    std::unique_lock<std::mutex> lock(g_frameMutex);
    if (!g_renderRunning.load()) return;
    FrameSlot& slot = g_frameSlot;
    const int size = static_cast<int>(total);
    if (slot.data && (slot.kind != kind || slot.width != width || slot.height != height || slot.size != size)) {
        std::free(slot.data);
        slot = FrameSlot();
    }
    if (!slot.data) {
        slot.kind = kind;
        slot.size = size;
        slot.width = width;
        slot.height = height;
        slot.data = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
    }
    quint64 serial = 0;
    if (slot.data) {
        unsigned char* at = slot.data;
        for (int i = 0; i < count; ++i) {
            std::memcpy(at, planes[i].data, static_cast<size_t>(planes[i].length));
            at += planes[i].length;
        }
        serial = ++g_frameSerial;
        g_framePending.exchange(true);
    }
    g_frameReadyCond.notify_all();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandOverWaitMs);
    if (serial == 0) {
        g_frameDoneCond.wait_until(lock, deadline);
        return;
    }
    // Wake-ups without our pass (spurious, or for another frame) wait on.
    g_frameDoneCond.wait_until(lock, deadline, [serial] { return g_doneSerial >= serial || !g_renderRunning.load(); });

    const bool ours = g_doneSerial >= serial && g_frameSerial == serial;
    if (!ours || !slot.data || slot.size != size || slot.kind != kind) return;
    const unsigned char* from = slot.data;
    for (int i = 0; i < count; ++i) {
        std::memcpy(planes[i].data, from, static_cast<size_t>(planes[i].length));
        from += planes[i].length;
    }
}

// The start copy of the record for the render thread (main thread).
RenderStartSettings startSettings() {
    RenderStartSettings start;
    const FaceUnityParams* params = getFaceUnityParams();
    if (!params) return start;
    start.beautyParams = params->beautyParams.values();
    auto sticker = params->stickers.constFind(params->curStickerName);
    if (sticker != params->stickers.cend()) start.stickerBundlePath = sticker->bundlePath;
    auto background = params->backgrounds.constFind(params->curBackgroundName);
    if (!isPluginMode(params->backgroundMode) && background != params->backgrounds.cend())
        start.backgroundBundlePath = background->bundlePath;
    return start;
}

IKtHumanSegPlugin* loadPlugin() {
    QLibrary library(KtVoCore::Internal::programDir() + QStringLiteral("/KtHumanSegPlugin"));
    auto create = reinterpret_cast<CreateKtHumanSegPluginFn>(library.resolve("createKtHumanSegPlugin"));
    if (!create) {
        qInfo() << "no segmentation plug-in:" << library.errorString();
        return nullptr;
    }
    // The library stays loaded: QLibrary does not unload when destroyed.
    return create();
}

}  // namespace

namespace Internal {

QThread* renderThreadForTests() { return g_renderThread; }

}  // namespace Internal

void Create() {
    ensureOffscreenSurface();
    if (!g_renderThread) {
        g_renderThread = new CRenderThread(startSettings());
        g_renderRunning.store(!g_stopRender.load());
        g_renderThread->start(QThread::InheritPriority);
    }
    if (!g_humanSegPlugin.load()) {
        IKtHumanSegPlugin* plugin = loadPlugin();
        g_humanSegPlugin.store(plugin);
        const FaceUnityParams* params = plugin ? getFaceUnityParams() : nullptr;
        if (params) {
            plugin->setMode(params->backgroundMode == LOW_PERFORMANCE ? 1 : 0);
            auto background = params->backgrounds.constFind(params->curBackgroundName);
            if (isPluginMode(params->backgroundMode) && background != params->backgrounds.cend())
                plugin->setBackground(background->pngPath);
        }
    }
}

void Release() {
    g_stopRender.store(true);
    {
        std::lock_guard<std::mutex> lock(g_frameMutex);
        g_frameReadyCond.notify_all();
    }
    if (g_renderThread) {
        g_renderThread->wait();
        delete g_renderThread;
        g_renderThread = nullptr;
    }
    delete g_humanSegPlugin.exchange(nullptr);
}

void RenderRGBAData(void* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const Plane plane{static_cast<unsigned char*>(rgba), qint64(width) * height * 4};
    handOver(kFrameRgba, width, height, &plane, 1);
}

void RenderYUV420Data(agora::media::IVideoFrameObserver::VideoFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0 || frame.yStride <= 0 || frame.uStride <= 0 ||
        frame.vStride <= 0)
        return;
    const qint64 h = frame.height;
    const Plane planes[] = {
        {static_cast<unsigned char*>(frame.yBuffer), h * frame.yStride},
        {static_cast<unsigned char*>(frame.uBuffer), h * frame.uStride / 2},
        {static_cast<unsigned char*>(frame.vBuffer), h * frame.vStride / 2},
    };
    handOver(kFrameI420, frame.width, frame.height, planes, 3);
}

bool RenderVirtualBackgroundRGBAData(QImage& out, void* rgba, int width, int height) {
    IKtHumanSegPlugin* plugin = g_humanSegPlugin.load();
    if (!plugin) return false;
    return plugin->process(out, static_cast<uchar*>(rgba), width, height);
}

bool isSelfDevelopedVirtualBackground() {
    return getFaceUnityParams() && isPluginMode(g_backgroundModeCopy.load());
}

namespace {

void setBeautyParam(const QString& name, bool text, double number, const QString& str) {
    if (name.isEmpty()) return;
    FaceUnityParams* params = getFaceUnityParams();
    if (!params) return;
    auto row = params->beautyParams.find(name);
    if (row == params->beautyParams.end()) {
        BeautyParam p;
        p.bStrParam = text;
        p.name = name;
        p.curValue = text ? 0.0 : number;
        p.maxValue = text ? 1.0 : number;
        p.strParam = text ? str : QString();
        row = params->beautyParams.insert(name, p);
    } else if (text) {
        row->strParam = str;
    } else {
        row->curValue = number;
    }
    if (g_renderThread) g_renderThread->addBeautyParam(*row);
}

}  // namespace

void SetBeautyParam(const QString& name, double value) { setBeautyParam(name, false, value, QString()); }

void SetBeautyParam(const QString& name, const QString& value) { setBeautyParam(name, true, 0.0, value); }

void SetSticker(const QString& name) {
    QString bundlePath;
    if (FaceUnityParams* params = getFaceUnityParams()) {
        params->curStickerName = name;
        auto sticker = params->stickers.constFind(name);
        if (sticker != params->stickers.cend()) {
            bundlePath = sticker->bundlePath;
            QStringList& recent = params->recentlyStickerNameList;
            if (!recent.contains(name)) {
                recent.prepend(name);
                if (recent.size() > 5) recent.removeLast();
            }
        }
    }
    if (g_renderThread) g_renderThread->setStickerPath(bundlePath);
}

void SetBackground(const QString& name) {
    FaceUnityParams* params = getFaceUnityParams();
    QString bundlePath;
    QString pngPath;
    if (params) {
        params->curBackgroundName = name;
        auto background = params->backgrounds.constFind(name);
        if (background != params->backgrounds.cend()) {
            bundlePath = background->bundlePath;
            pngPath = background->pngPath;
        }
    }
    if (!params || !isPluginMode(params->backgroundMode)) {
        if (g_renderThread) g_renderThread->setBackgroundPath(bundlePath);
    } else if (IKtHumanSegPlugin* plugin = g_humanSegPlugin.load()) {
        plugin->setBackground(pngPath);  // "" switches compositing off
    }
}

void changeVirtualBackgroundMode(BackgroundMode mode) {
    FaceUnityParams* params = getFaceUnityParams();
    if (!params) return;
    params->backgroundMode = mode;
    g_backgroundModeCopy.store(mode);
    IKtHumanSegPlugin* plugin = g_humanSegPlugin.load();
    if (isPluginMode(mode)) {
        if (plugin) plugin->setMode(mode == LOW_PERFORMANCE ? 1 : 0);
        SetBackground(params->curBackgroundName);
        if (g_renderThread) g_renderThread->setBackgroundPath(QString());
    } else if (plugin) {
        plugin->setBackground(QString());
    }
    SetBackground(params->curBackgroundName);
}

}  // namespace FaceUnity
