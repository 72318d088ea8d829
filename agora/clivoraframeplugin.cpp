#include "clivoraframeplugin.h"

#include "livora.h"

#include <QDebug>

// The records have the engine's own layouts, sized by their types.
CLivoraFramePlugin::CLivoraFramePlugin()
    : m_pAudioFrame(new AudioFrame()),
      m_pVideoFrame(new VideoFrame()),
      m_pPlugin(createAVFramePlugin()) {}

CLivoraFramePlugin::~CLivoraFramePlugin() {
    release();
}

void CLivoraFramePlugin::init(const QString& path) {
    if (m_pPlugin) m_pPlugin->init(path.toUtf8().constData());
}

void CLivoraFramePlugin::start() {
    if (!m_pPlugin) return;
    m_pPlugin->start();
    m_bRunning = true;
}

void CLivoraFramePlugin::stop() {
    m_bRunning = false;
    if (m_pPlugin) m_pPlugin->stop();
}

void CLivoraFramePlugin::release() {
    m_bRunning = false;
    if (m_pPlugin) {
        m_pPlugin->release();
        m_pPlugin = nullptr;
    }
    delete m_pAudioFrame;
    m_pAudioFrame = nullptr;
    delete m_pVideoFrame;
    m_pVideoFrame = nullptr;
}

void CLivoraFramePlugin::updateAudioData() {
    if (!m_bRunning || !m_pPlugin || !m_pAudioFrame) return;
    if (!m_pPlugin->updateAudioData(m_pAudioFrame)) qDebug().noquote() << "updateAudioData failed";
}

void CLivoraFramePlugin::updateVideoData() {
    if (!m_bRunning || !m_pPlugin || !m_pVideoFrame) return;
    if (!m_pPlugin->updateVideoData(m_pVideoFrame)) qDebug().noquote() << "updateVideoData failed";
}
