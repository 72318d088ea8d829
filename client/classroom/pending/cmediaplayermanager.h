#pragma once

#include <QString>

// Stand-in until the owning area lands; each call is logged as
// "stand-in: CMediaPlayerManager::<name>".
class CMediaPlayerManager {
public:
    static CMediaPlayerManager* instance();
    void closeMicroVideo();
    void releaseVideoPlayer();
    void closeClassPlayers();
    void closeAiVideo();
};
