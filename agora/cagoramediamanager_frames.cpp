// The capture path's switches and the recorded-class plug-in.
#include "cagoramediamanager.h"

#include "clivoraframeplugin.h"
#include "session/ktvocore.h"

void CAgoraMediaManager::setPreviewSelf(bool preview) {
    m_videoFrameObserver.setPreviewSelf(preview);
}

void CAgoraMediaManager::resetRenderDataCache() {
    m_videoFrameObserver.resetFrameCount();
}

// Whether captured frames go through beauty and background processing;
// until that processing exists they go through unchanged.
void CAgoraMediaManager::setupFrameProcessing() {
    m_videoFrameObserver.m_bProcessFrames = false;
    CKtVoCore::instance()->m_appConfig.virtualBackgroundEnabled = false;
}

void CAgoraMediaManager::startLivora(const QString& path) {
    if (m_pLivoraPlugin) return;
    m_pLivoraPlugin = new CLivoraFramePlugin;
    m_pLivoraPlugin->init(path);
    m_pLivoraPlugin->start();
}

void CAgoraMediaManager::stopLivora() {
    if (!m_pLivoraPlugin) return;
    m_pLivoraPlugin->stop();
    m_pLivoraPlugin->release();
    delete m_pLivoraPlugin;
    m_pLivoraPlugin = nullptr;
}
