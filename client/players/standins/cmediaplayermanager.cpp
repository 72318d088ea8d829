/*
 * Answers media requests by writing them to the stub log, with the media record flattened to one
 * line of text. The open calls also copy their record into m_lastMedia, the only state held here,
 * which lastMedia() returns. Refreshing, seeking, pausing, moving and closing leave that copy
 * alone.
 */
#include "cmediaplayermanager.h"

#include "standincalls.h"

namespace {
// Joins id, URL and name with bars, then the numbers. With spareNumber 1, mediaProgress 12 and
// mediaProgressMillis 12000 the middle reads "kind=1|progress=12/12000".
QString mediaText(const MediaInfo& m) {
    return QStringLiteral("%1|%2|%3|kind=%4|progress=%5/%6|paused=%7")
        .arg(m.mediaId, m.mediaUrl, m.mediaName)
        .arg(m.spareNumber)
        .arg(m.mediaProgress)
        .arg(m.mediaProgressMillis)
        .arg(m.paused);
}
// Lets the calls that take a pointer log it without a check of their own: null becomes the text
// "null".
QString mediaText(const MediaInfo* m) {
    return m ? mediaText(*m) : QStringLiteral("null");
}
constexpr const char* kClass = "CMediaPlayerManager";
}  // namespace

CMediaPlayerManager* CMediaPlayerManager::instance() {
    // Built on the first call and shared from then on, so m_lastMedia is common to all callers.
    static CMediaPlayerManager manager;
    return &manager;
}

void CMediaPlayerManager::closeClassPlayers() {
    StandinCalls::stub(kClass, "closeClassPlayers");
}
void CMediaPlayerManager::closeCoursewarePlayers() {
    StandinCalls::stub(kClass, "closeCoursewarePlayers");
}
void CMediaPlayerManager::closeVideoPlayer() {
    StandinCalls::stub(kClass, "closeVideoPlayer");
}
void CMediaPlayerManager::closeAiVideo() {
    StandinCalls::stub(kClass, "closeAiVideo");
}
void CMediaPlayerManager::raisePlayers() {
    StandinCalls::stub(kClass, "raisePlayers");
}
void CMediaPlayerManager::lowerPlayers() {
    StandinCalls::stub(kClass, "lowerPlayers");
}
void CMediaPlayerManager::toggleVideoPlay() {
    StandinCalls::stub(kClass, "toggleVideoPlay");
}
void CMediaPlayerManager::releaseVideoPlayer() {
    StandinCalls::stub(kClass, "releaseVideoPlayer");
}
void CMediaPlayerManager::closeMicroVideo() {
    StandinCalls::stub(kClass, "closeMicroVideo");
}

// Looks at spareNumber alone and writes no log line, unlike the requests around it.
bool CMediaPlayerManager::isAudioMedia(const MediaInfo& info) {
    return info.spareNumber == 1;
}

void CMediaPlayerManager::openMediaFromSignal(MediaInfo* info, const QRect& area, QWidget* window,
                                              bool autoOpen) {
    // Copied by value, so the caller's record need not outlive the call. A null request is still
    // logged, but the previous record stays in place.
    if (info) m_lastMedia = *info;
    StandinCalls::stub(kClass, "openMediaFromSignal", mediaText(info), area, window, autoOpen);
}
// Here and in the four calls below, info is only read for the log; null is accepted.
void CMediaPlayerManager::refreshVideoProgress(MediaInfo* info, bool playing) {
    StandinCalls::stub(kClass, "refreshVideoProgress", mediaText(info), playing);
}
void CMediaPlayerManager::seekVideo(MediaInfo* info) {
    StandinCalls::stub(kClass, "seekVideo", mediaText(info));
}
void CMediaPlayerManager::pauseVideo(MediaInfo* info) {
    StandinCalls::stub(kClass, "pauseVideo", mediaText(info));
}
void CMediaPlayerManager::resumeVideo(MediaInfo* info) {
    StandinCalls::stub(kClass, "resumeVideo", mediaText(info));
}
void CMediaPlayerManager::moveVideo(MediaInfo* info) {
    StandinCalls::stub(kClass, "moveVideo", mediaText(info));
}
void CMediaPlayerManager::closeVideoById(const QString& mediaId) {
    StandinCalls::stub(kClass, "closeVideoById", mediaId);
}
void CMediaPlayerManager::updateMicroLectureList(const QVector<MicroLecture>& lectures) {
    // Logs the number of lectures, not their contents.
    StandinCalls::stub(kClass, "updateMicroLectureList", lectures.size());
}
void CMediaPlayerManager::reportMicroVideoProgress(bool counted) {
    StandinCalls::stub(kClass, "reportMicroVideoProgress", counted);
}
void CMediaPlayerManager::updateRemoteOpenFlags() {
    StandinCalls::stub(kClass, "updateRemoteOpenFlags");
}

// Takes a reference, so there is always a record to keep. The widget argument is unnamed because
// it is neither used nor logged.
void CMediaPlayerManager::openMedia(const MediaInfo& info, const QRect& area, QWidget*) {
    m_lastMedia = info;
    StandinCalls::stub(kClass, "openMedia", mediaText(info), area);
}

void CMediaPlayerManager::autoOpenMedia(const MediaInfo& info, const QRect& area, QWidget*) {
    m_lastMedia = info;
    StandinCalls::stub(kClass, "autoOpenMedia", mediaText(info), area);
}

void CMediaPlayerManager::openMicroVideo(const MediaInfo& info, const QRect& area,
                                         const QRect& limitArea, QWidget*) {
    // limitArea goes to the log only; the record is the part that is kept.
    m_lastMedia = info;
    StandinCalls::stub(kClass, "openMicroVideo", mediaText(info), area, limitArea);
}

void CMediaPlayerManager::setMicroVideoFlag(bool flag) {
    StandinCalls::stub(kClass, "setMicroVideoFlag", flag);
}

void CMediaPlayerManager::openHomeMedia(const MediaInfo& info, const QPoint& pagePoint,
                                        const QRect& area, QWidget*) {
    m_lastMedia = info;
    StandinCalls::stub(kClass, "openHomeMedia", mediaText(info), pagePoint, area);
}

void CMediaPlayerManager::openToolMedia(const MediaInfo& info, const QRect& area, QWidget*) {
    m_lastMedia = info;
    StandinCalls::stub(kClass, "openToolMedia", mediaText(info), area);
}

// lastMedia() still returns the last opened record afterwards.
void CMediaPlayerManager::closeToolPlayers() {
    StandinCalls::stub(kClass, "closeToolPlayers");
}
