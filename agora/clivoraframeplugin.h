#pragma once

#include "ktvoagora_global.h"

#include <QString>

// Hands the own video and the channel's mixed audio of a recorded-class
// lesson to the outside recording library.
class KTVOAGORA_INTERNAL_EXPORT CLivoraFramePlugin {
public:
    CLivoraFramePlugin();
    ~CLivoraFramePlugin();

    void init(const QString& path);
    void start();
    void stop();
    void release();

private:
    CLivoraFramePlugin(const CLivoraFramePlugin&) = delete;
    CLivoraFramePlugin& operator=(const CLivoraFramePlugin&) = delete;

    bool m_bRunning = false;
};
