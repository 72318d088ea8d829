/*
 * Turns the courseware page's JSON requests into calls on the shared CMediaPlayerManager.
 * install() hands the hub four function pointers. The two opening handlers parse the text, fill a
 * MediaInfo, work out screen rectangles and open a player over the classroom window; the two
 * closing ones just forward to the manager. No state is kept here, and a request with bad JSON or
 * no widget is dropped silently.
 */
#include "coursewareplayers.h"

#include "aulinbasewindow.h"
#include "cmediaplayermanager.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "uifeatures.h"
#include "voclientglobal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

namespace CoursewarePlayers {

namespace {

// `ok` becomes false for malformed text and also for valid JSON whose top level is not an object,
// such as "[1]"; the returned object is then empty.
QJsonObject parseObject(const QString& text, bool* ok) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    *ok = error.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}

// Null when the main window is missing or of another class, so callers test it before use.
CAulinBaseWindow* classroomWindow() {
    return qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
}

}  // namespace

void install() {
    Uifeatures::CoursewarePlayerHandlers handlers;
    handlers.openPlayer = &openPlayer;
    handlers.closePlayer = &closePlayer;
    handlers.startMicroLessonPlayer = &startMicroLessonPlayer;
    handlers.endMicroLessonPlayer = &endMicroLessonPlayer;
    Uifeatures::setCoursewarePlayerHandlers(std::move(handlers));
}

void openPlayer(const QString& strValue, QWidget* widget) {
    bool ok = false;
    const QJsonObject object = parseObject(strValue, &ok);
    if (!ok || !widget) return;
    MediaInfo media;
    media.mediaId = object.value("mediaId").toString();
    media.mediaUrl = object.value("mediaUrl").toString();
    media.mediaName = object.value("mediaName").toString();
    const QString mode = object.value("mode").toString();
    const QString type = object.value("type").toString();
    if (type.compare(QLatin1String("video"), Qt::CaseInsensitive) == 0)
        media.spareNumber = 2;
    else if (type.compare(QLatin1String("audio"), Qt::CaseInsensitive) == 0)
        media.spareNumber = 1;
    const QRect area = VoClientGlobal::globalRect(widget);

    CKtVoCore* core = CKtVoCore::instance();
    // pageNo counts from 0 and the core's page from 1: pageNo 4 passes only while page 5 is shown.
    // A request without pageNo skips this check.
    if (object.contains("pageNo") &&
        object.value("pageNo").toInt() + 1 != core->m_courseWareInfo.orxInfo.page)
        return;
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    // Worked out before the exam check because a running exam blocks video but still lets audio
    // through.
    const bool audio = players->isAudioMedia(media);
    if (core->isClassroomExamStarted() && !audio) return;
    if (core->isInSelfStudyRoom() && !core->inDrillRoom()) return;
    if (core->m_courseWareInfo.whiteboardType != 0) return;
    CAulinBaseWindow* window = classroomWindow();
    QWidget* toolParent = window ? window->getToolParent() : nullptr;
    if (mode.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        players->autoOpenMedia(media, area, toolParent);
    else
        players->openMedia(media, area, toolParent);
    if (window) window->lowerToolWindows();
    CTrackReporter::instance()->track(
        audio ? QStringLiteral("open_player_audio_orx") : QStringLiteral("open_player_video_orx"),
        QStringLiteral("0000"));
}

void closePlayer(const QString&) {
    CMediaPlayerManager::instance()->closeCoursewarePlayers();
}

void startMicroLessonPlayer(const QString& strValue, QWidget* widget) {
    bool ok = false;
    const QJsonObject object = parseObject(strValue, &ok);
    if (!ok || !widget) return;
    const QJsonObject video = object.value("curVideoInfo").toObject();
    MediaInfo media;
    // Going through QVariant accepts the id as a JSON number or as a numeric string.
    media.mediaId = QString::number(video.value("videoId").toVariant().toLongLong());
    media.mediaUrl = video.value("videoUrl").toString();
    media.mediaName = video.value("videoName").toString();
    const qint64 viewTime = video.value("curViewTime").toVariant().toLongLong();
    const qint64 duration = video.value("videoDuration").toVariant().toLongLong();
    media.mediaProgress = viewTime;
    media.mediaProgressMillis = viewTime * 1000;
    // A video watched to its end starts over: 300 s of 300 resets to 0, while 299 s resumes at
    // 299000 ms. A missing duration reads as 0 and so also starts from the beginning.
    if (viewTime >= duration) {
        media.mediaProgress = 0;
        media.mediaProgressMillis = 0;
    }
    media.paused = false;
    CAulinBaseWindow* window = classroomWindow();
    // With no classroom window the limit is a null rectangle.
    const QRect limit = window ? VoClientGlobal::globalRect(window) : QRect();
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    players->openMicroVideo(media, VoClientGlobal::globalRect(widget), limit, window);
    // A missing existExamTask reads as false.
    players->setMicroVideoFlag(object.value("existExamTask").toBool());
    if (window) window->lowerToolWindows();
}

void endMicroLessonPlayer() {
    CMediaPlayerManager::instance()->closeMicroVideo();
}

}  // namespace CoursewarePlayers
