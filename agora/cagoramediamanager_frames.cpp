// The capture path's switches and the recorded-class plug-in.
#include "cagoramediamanager.h"

#include "cbeautycalls.h"
#include "clivoraframeplugin.h"
#include "session/ktvocore.h"

void CAgoraMediaManager::setPreviewSelf(bool preview) {
    m_videoFrameObserver.setPreviewSelf(preview);
}

void CAgoraMediaManager::resetRenderDataCache() {
    m_videoFrameObserver.resetFrameCount();
}

// Whether captured frames go through beauty and background processing.
// Students never process their frames.
void CAgoraMediaManager::setupFrameProcessing() {
    CKtVoCore* core = CKtVoCore::instance();
    m_videoFrameObserver.m_bProcessFrames = false;
    core->m_appConfig.virtualBackgroundEnabled = false;
    if (!core->isSelfStudent()) {
        m_videoFrameObserver.m_bProcessFrames =
            core->m_appConfig.serverConfig.openBeautyWin && core->m_appConfig.beautyEnabled;
        if (core->m_appConfig.serverConfig.openBackgroudWin)
            core->m_appConfig.virtualBackgroundEnabled = !beautyCalls().backgroundName().isEmpty();
    }
    if (m_videoFrameObserver.m_bProcessFrames) beautyCalls().create();
}

void CAgoraMediaManager::startLivora(const QString& path) {
    std::lock_guard<std::mutex> lock(m_livoraMutex);
    if (m_pLivoraPlugin) return;
    m_pLivoraPlugin = new CLivoraFramePlugin;
    m_pLivoraPlugin->init(path);
    m_pLivoraPlugin->start();
}

void CAgoraMediaManager::stopLivora() {
    std::lock_guard<std::mutex> lock(m_livoraMutex);
    if (!m_pLivoraPlugin) return;
    m_pLivoraPlugin->stop();
    m_pLivoraPlugin->release();
    delete m_pLivoraPlugin;
    m_pLivoraPlugin = nullptr;
}
