#include "renderthread.h"

#include "faceunitystate.h"
#include "offscreengl.h"

#include "beautysdk.h"

#include <cstdlib>

namespace FaceUnity {

CRenderThread::CRenderThread(const RenderStartSettings& start) : m_start(start) {
    setObjectName(QStringLiteral("FaceUnityRender"));
}

// Deleting a running thread would abort the process: end it first.
CRenderThread::~CRenderThread() {
    if (isRunning()) {
        g_stopRender.store(true);
        {
            std::lock_guard<std::mutex> lock(g_frameMutex);
            g_frameReadyCond.notify_all();
        }
        wait();
    }
}

void CRenderThread::addBeautyParam(const BeautyParam& param) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    m_pendingParams.append(param);
    m_paramsChanged.exchange(true);
}

void CRenderThread::setStickerPath(const QString& path) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    m_stickerBundlePath = path;
    m_stickerChanged.exchange(true);
}

void CRenderThread::setBackgroundPath(const QString& path) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    m_backgroundBundlePath = path;
    m_backgroundChanged.exchange(true);
}

void CRenderThread::applyPendingChanges(CNamaContext& context) {
    if (!m_paramsChanged.load() && !m_stickerChanged.load() && !m_backgroundChanged.load()) return;
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    for (const BeautyParam& p : qAsConst(m_pendingParams)) context.applyBeautyParam(p);
    m_pendingParams.clear();
    m_paramsChanged.exchange(false);
    if (m_stickerChanged.exchange(false)) context.loadSticker(m_stickerBundlePath);
    if (m_backgroundChanged.exchange(false)) context.setBackground(m_backgroundBundlePath);
}

void CRenderThread::run() {
    // Released before this thread got going: the library does not restart
    // within a process, and the SDK must not be touched from a second thread.
    if (g_stopRender.load()) {
        finish();
        return;
    }
    auto* context = new CNamaContext;
    context->build(m_start);
    while (!g_stopRender.load()) {
        std::unique_lock<std::mutex> lock(g_frameMutex);
        // The stop flag is tested again under the lock: Release may set it
        // between the loop's test and this wait, and its wake-up would be lost.
        if (!g_framePending.load() && !g_stopRender.load()) g_frameReadyCond.wait(lock);
        FrameSlot& slot = g_frameSlot;
        if (g_framePending.load() && slot.data && slot.size > 0) {
            applyPendingChanges(*context);
            context->render(slot, slot.kind == kFrameI420 ? FU_FORMAT_I420_BUFFER : FU_FORMAT_RGBA_BUFFER);
        }
        g_framePending.exchange(false);
        g_doneSerial = g_frameSerial;
        g_frameDoneCond.notify_all();
    }
    finish();
    context->tearDown();
    delete context;
    doneOpenGL();
}

// Frees the slot and lets a waiting producer go with its frame.
void CRenderThread::finish() {
    std::lock_guard<std::mutex> lock(g_frameMutex);
    std::free(g_frameSlot.data);
    g_frameSlot = FrameSlot();
    g_renderRunning.store(false);
    g_frameDoneCond.notify_all();
}

}  // namespace FaceUnity
