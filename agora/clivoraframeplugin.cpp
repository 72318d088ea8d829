#include "clivoraframeplugin.h"

CLivoraFramePlugin::CLivoraFramePlugin() = default;

CLivoraFramePlugin::~CLivoraFramePlugin() {
    release();
}

void CLivoraFramePlugin::init(const QString& path) {}

void CLivoraFramePlugin::start() {
    m_bRunning = true;
}

void CLivoraFramePlugin::stop() {
    m_bRunning = false;
}

void CLivoraFramePlugin::release() {
    m_bRunning = false;
}
