/*
 * Declares one shared object that takes media requests and remembers the last MediaInfo it was
 * given. Callers reach it through instance(), make an open call, and can then read the media back
 * with lastMedia().
 */
#pragma once

#include "records/coursewarerecords.h"

#include <QPoint>
#include <QRect>

class QWidget;

// Stand-in of the classroom media-player manager: records each request.
class CMediaPlayerManager {
public:
    static CMediaPlayerManager* instance();

    void openMedia(const MediaInfo& info, const QRect& area, QWidget* toolParent);
    void autoOpenMedia(const MediaInfo& info, const QRect& area, QWidget* toolParent);
    void closeCoursewarePlayers();
    void openMicroVideo(const MediaInfo& info, const QRect& area, const QRect& limitArea,
                        QWidget* window);
    void setMicroVideoFlag(bool flag);
    void closeMicroVideo();
    bool isAudioMedia(const MediaInfo& info);
    void openMediaFromSignal();
    void openHomeMedia(const MediaInfo& info, const QPoint& pagePoint, const QRect& area,
                       QWidget* window);
    void openToolMedia(const MediaInfo& info, const QRect& area, QWidget* window);
    void closeToolPlayers();

    // The last media handed to any open call.
    MediaInfo lastMedia() const { return m_lastMedia; }

private:
    // Holds a default MediaInfo until the first open call. Closing does not reset it, and
    // lastMedia() returns a copy.
    MediaInfo m_lastMedia;
};
