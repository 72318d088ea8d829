/*
 * Keeps no player of its own: the open and close calls turn their arguments into one line of text
 * and pass it to StandinCalls::record. The open calls that take a MediaInfo also copy it to
 * m_lastMedia before recording, so lastMedia() tells what was asked for last. The close calls and
 * openMediaFromSignal leave that copy as it is. The widget arguments are not used.
 */
#include "cmediaplayermanager.h"

#include "standincalls.h"

namespace {
// Position first, then size: a rectangle at 10,20 that is 300 wide and 200 high gives "10,20
// 300x200".
QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
// The kind printed is spareNumber, the field isAudioMedia tests, and paused comes out as 1 or 0.
// Code that compares recorded lines depends on this exact layout.
QString mediaText(const MediaInfo& m) {
    return QStringLiteral("%1|%2|%3|kind=%4|progress=%5/%6|paused=%7")
        .arg(m.mediaId, m.mediaUrl, m.mediaName)
        .arg(m.spareNumber)
        .arg(m.mediaProgress)
        .arg(m.mediaProgressMillis)
        .arg(m.paused);
}
}  // namespace

CMediaPlayerManager* CMediaPlayerManager::instance() {
    // Built on the first call and shared by all callers, so m_lastMedia carries over from one user
    // of the instance to the next.
    static CMediaPlayerManager manager;
    return &manager;
}

void CMediaPlayerManager::openMedia(const MediaInfo& info, const QRect& area, QWidget*) {
    m_lastMedia = info;
    StandinCalls::record("CMediaPlayerManager::openMedia " + mediaText(info) + " " +
                         rectText(area));
}

void CMediaPlayerManager::autoOpenMedia(const MediaInfo& info, const QRect& area, QWidget*) {
    m_lastMedia = info;
    StandinCalls::record("CMediaPlayerManager::autoOpenMedia " + mediaText(info) + " " +
                         rectText(area));
}

void CMediaPlayerManager::closeCoursewarePlayers() {
    StandinCalls::record("CMediaPlayerManager::closeCoursewarePlayers");
}

void CMediaPlayerManager::openMicroVideo(const MediaInfo& info, const QRect& area,
                                         const QRect& limitArea, QWidget*) {
    m_lastMedia = info;
    StandinCalls::record("CMediaPlayerManager::openMicroVideo " + mediaText(info) + " " +
                         rectText(area) + " " + rectText(limitArea));
}

void CMediaPlayerManager::setMicroVideoFlag(bool flag) {
    StandinCalls::record(QStringLiteral("CMediaPlayerManager::setMicroVideoFlag %1").arg(flag));
}

void CMediaPlayerManager::closeMicroVideo() {
    StandinCalls::record("CMediaPlayerManager::closeMicroVideo");
}

// The one call that records nothing; it answers from spareNumber alone, where 1 means audio and
// any other value does not.
bool CMediaPlayerManager::isAudioMedia(const MediaInfo& info) {
    return info.spareNumber == 1;
}

void CMediaPlayerManager::openMediaFromSignal() {
    StandinCalls::record("CMediaPlayerManager::openMediaFromSignal");
}

void CMediaPlayerManager::openHomeMedia(const MediaInfo& info, const QPoint& pagePoint,
                                        const QRect& area, QWidget*) {
    m_lastMedia = info;
    StandinCalls::record(QStringLiteral("CMediaPlayerManager::openHomeMedia %1 %2,%3 %4")
                             .arg(mediaText(info))
                             .arg(pagePoint.x())
                             .arg(pagePoint.y())
                             .arg(rectText(area)));
}

void CMediaPlayerManager::openToolMedia(const MediaInfo& info, const QRect& area, QWidget*) {
    m_lastMedia = info;
    StandinCalls::record("CMediaPlayerManager::openToolMedia " + mediaText(info) + " " +
                         rectText(area));
}

void CMediaPlayerManager::closeToolPlayers() {
    StandinCalls::record("CMediaPlayerManager::closeToolPlayers");
}
