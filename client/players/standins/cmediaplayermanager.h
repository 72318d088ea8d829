#pragma once

#include "records/coursewarerecords.h"
#include "records/studyroomrecords.h"

#include <QPoint>
#include <QRect>
#include <QVector>

class QWidget;

// Stand-in of the classroom media-player manager until the media players
// area replaces it: every request is logged, no player opens; queries answer
// without a line. Main thread.
class CMediaPlayerManager {
public:
    static CMediaPlayerManager* instance();

    // The in-class players.
    void closeClassPlayers();
    void closeCoursewarePlayers();
    void closeVideoPlayer();
    void closeAiVideo();
    void raisePlayers();
    void lowerPlayers();
    void toggleVideoPlay();
    void releaseVideoPlayer();
    void closeMicroVideo();
    // Media kind 1 (MediaInfo::spareNumber) is audio only.
    bool isAudioMedia(const MediaInfo& info);

    // Courseware media events of the signalling session.
    void openMediaFromSignal(MediaInfo* info, const QRect& area, QWidget* window, bool autoOpen);
    void refreshVideoProgress(MediaInfo* info, bool playing);
    void seekVideo(MediaInfo* info);
    void pauseVideo(MediaInfo* info);
    void resumeVideo(MediaInfo* info);
    void moveVideo(MediaInfo* info);
    void closeVideoById(const QString& mediaId);
    void updateMicroLectureList(const QVector<MicroLecture>& lectures);
    void reportMicroVideoProgress(bool counted);
    void updateRemoteOpenFlags();

    // What the home window's request hub asks.
    void openMedia(const MediaInfo& info, const QRect& area, QWidget* toolParent);
    void autoOpenMedia(const MediaInfo& info, const QRect& area, QWidget* toolParent);
    void openMicroVideo(const MediaInfo& info, const QRect& area, const QRect& limitArea,
                        QWidget* window);
    void setMicroVideoFlag(bool flag);
    void openHomeMedia(const MediaInfo& info, const QPoint& pagePoint, const QRect& area,
                       QWidget* window);
    void openToolMedia(const MediaInfo& info, const QRect& area, QWidget* window);
    void closeToolPlayers();

    // The last media handed to any open call.
    MediaInfo lastMedia() const { return m_lastMedia; }

private:
    MediaInfo m_lastMedia;
};
