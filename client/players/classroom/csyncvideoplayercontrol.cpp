#include "csyncvideoplayercontrol.h"

CSyncVideoPlayerControl::CSyncVideoPlayerControl(const MediaInfo*, CVideoPlayerWidget* window)
    : m_window(window) {}

CSyncVideoPlayerControl::~CSyncVideoPlayerControl() = default;

void CSyncVideoPlayerControl::syncOpenMedia(int, double, double, double, double, bool, bool) {}
void CSyncVideoPlayerControl::syncPlayState(bool, int) {}
void CSyncVideoPlayerControl::syncPlayEnd(int) {}
void CSyncVideoPlayerControl::syncClose() {}
void CSyncVideoPlayerControl::syncPosition(double, double, double, double, bool) {}
void CSyncVideoPlayerControl::syncProgress(int, bool, bool) {}
