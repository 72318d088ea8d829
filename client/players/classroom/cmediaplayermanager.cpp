/*
 * Opens, replaces, places and closes the classroom's player windows, keeping one slot for each
 * role. An opening call first empties its slot, then builds a window, gives it its limits and
 * controls, and hands it the media address with a start position. A replacing class or tool video
 * takes over the place and full-size state of the window before it. Class media also carries a
 * mark per kind that tells whether openMediaFromSignal opened it, and closeCoursewarePlayers
 * spares windows so marked. Area changes arrive through the web view observer and move the limits
 * of open windows.
 */
#include "cmediaplayermanager.h"

#include "caivideoplayerwidget.h"
#include "caudioplayerwidget.h"
#include "cmicrovideoplayerwidget.h"
#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "csyncvideoplayercontrol.h"
#include "cvideoplayerwidget.h"
#include "kitgeometry.h"
#include "limitmoveposwidget.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"
#include "webviewrectobservermanager.h"

#include <QDebug>

#include <cmath>

namespace {

// Wait between scheduleCloseMedia and the close message; cancelPendingClose can still stop it in
// that time.
const int kCloseDelayMs = 500;
// Passed to setMoveAreaHeight for the teacher's class video and for class audio; the other windows
// pass 0.
const int kDragStrip = 40;
const QSize kClassVideoSize(640, 448);
const QSize kToolVideoSize(742, 500);
// Used only to work out the centred place of the tool audio window; the window is not resized to
// it.
const QSize kAudioSize(440, 96);
const QSize kAiVideoSize(742, 500);

using ClassVideo = CLimitMovePosWidget<CVideoPlayerWidget>;
using ClassAudio = CLimitMovePosWidget<CAudioPlayerWidget>;
using MicroVideo = CLimitMovePosWidget<CMicroVideoPlayerWidget>;
using AiVideo = CToolControlWidget<CLimitMovePosWidget<CAiVideoPlayerWidget>>;

bool isTeacher() {
    return CKtVoCore::instance()->isSelfTeacher();
}

// A global point in the coordinates `window` moves in.
QPoint toMovePos(const QWidget* window, const QPoint& global) {
    // move() takes parent coordinates for an embedded child but screen coordinates for a top-level
    // window. A window that has a parent but is not embedded therefore keeps the global point.
    QWidget* parent = window->parentWidget();
    if (parent && KitGeometry::isEmbeddedWindow(window->windowFlags(), true))
        return parent->mapFromGlobal(global);
    return global;
}

bool hasPosition(const MediaInfo& info) {
    // Four zeros stand for "no geometry given", so the caller picks a place itself; a single
    // nonzero value is enough to count as a position.
    return info.left != 0 || info.top != 0 || info.width != 0 || info.height != 0;
}

// Percentages of an area, as a command carries them. Beyond this a window
// could not be placed at all (and the pixel values would overflow).
bool sanePercent(double v) {
    return std::isfinite(v) && std::fabs(v) <= 1000.0;
}

bool sanePosition(const MediaInfo& info) {
    // All four values have to pass, since the window is placed from the set as a whole. A refused
    // set is logged and the caller goes on without it.
    if (sanePercent(info.left) && sanePercent(info.top) && sanePercent(info.width) &&
        sanePercent(info.height))
        return true;
    qWarning() << "CMediaPlayerManager: media geometry ignored for" << info.mediaId << info.left
               << info.top << info.width << info.height;
    return false;
}

// What a replaced video window leaves for the one that takes its place.
struct ReplacedVideo {
    bool existed = false;
    // The place to return to from full size. It matters only when fullSize is set, because
    // globalTopLeft is then the corner of the full-size window.
    QPoint savedPos;
    QPoint globalTopLeft;
    bool fullSize = false;
};

ReplacedVideo remember(CVideoPlayerWidget* window) {
    ReplacedVideo r;
    // Has to run before closeWindow or releaseWindow, which empty the slot. With no window the
    // result has existed == false, and the other fields must not be used for placing.
    if (!window) return r;
    r.existed = true;
    r.savedPos = window->savedPos();
    r.globalTopLeft = window->mapToGlobal(QPoint(0, 0));
    r.fullSize = window->isFullSize();
    return r;
}

template <typename W>
void closeWindow(QPointer<W>& window) {
    if (!window) return;
    // The stop signal goes out before the window is told to close, while its connections are still
    // there to carry it. Clearing the slot afterwards makes it read as empty at once, whether or
    // not the widget has been deleted by then.
    emit window->sigStopMediaPlayer();
    window->onBtCloseClicked();
    window = nullptr;
}

template <typename W>
void releaseWindow(QPointer<W>& window) {
    if (!window) return;
    // Same order as closeWindow, but ends in releasePlayer instead of the close button's handler.
    // Used where a video is replaced or released by the program.
    emit window->sigStopMediaPlayer();
    window->releasePlayer();
    window = nullptr;
}

}  // namespace

CMediaPlayerManager* CMediaPlayerManager::instance() {
    // Built on the first call, so that call has to come from the GUI thread: the close timer
    // belongs to the thread that constructs it.
    static CMediaPlayerManager manager;
    return &manager;
}

CMediaPlayerManager::CMediaPlayerManager() : m_closeTimer(this) {
    m_closeTimer.setInterval(kCloseDelayMs);
    // One close message per schedule; a repeating timer would send it again every 500 ms.
    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, &CMediaPlayerManager::onLaterSendCloseTimeout);
    // From here on area changes reach this object; the destructor has to take the registration
    // back so that no call goes to a destroyed observer.
    CWebViewRectObserverManager::instance()->addObserver(this);
}

CMediaPlayerManager::~CMediaPlayerManager() {
    CWebViewRectObserverManager::instance()->removeObserver(this);
}

CToolControlWidget<CLimitMovePosWidget<CAiVideoPlayerWidget>>* CMediaPlayerManager::aiVideoPlayer()
    const {
    // The slot holds a plain QWidget pointer, so the real type has to be restored. The static cast
    // holds because openAiVideo is the only place that fills the slot, and it stores an AiVideo.
    return static_cast<AiVideo*>(m_aiVideoPlayer.data());
}

ClassVideo* CMediaPlayerManager::classVideoPlayer() const {
    return m_classVideoPlayer;
}
ClassAudio* CMediaPlayerManager::classAudioPlayer() const {
    return m_classAudioPlayer;
}
ClassVideo* CMediaPlayerManager::toolVideoPlayer() const {
    return m_toolVideoPlayer;
}
ClassAudio* CMediaPlayerManager::toolAudioPlayer() const {
    return m_toolAudioPlayer;
}
MicroVideo* CMediaPlayerManager::microVideoPlayer() const {
    return m_microVideoPlayer;
}

QSize CMediaPlayerManager::defaultSizeIn(const QRect& area, const QSize& fallback) {
    const int w = area.width();
    const int h = area.height();
    // An area smaller than the fallback in either direction gets a reduced size with the area's
    // own proportions: 80 comes off the height, the matching share off the width, and 70 percent
    // of the rest is used. For 600 x 400 and a fallback of 640 x 448, the width is (600 - 120) *
    // 70 / 100 = 336 and the height (400 - 80) * 70 / 100 = 224. The h > 0 test also keeps the
    // division from running on a height of 0.
    if ((w < fallback.width() || h < fallback.height()) && h > 0)
        return QSize((w - w * 80 / h) * 70 / 100, (h - 80) * 70 / 100);
    return fallback;
}

QPoint CMediaPlayerManager::centredIn(const QRect& area, const QSize& size) {
    // An area at (100, 50) of 1000 x 600 puts a 640 x 448 window at (280, 126). If the window is
    // larger than the area, the difference is negative and the corner falls outside the area.
    return QPoint(area.left() + (area.width() - size.width()) / 2,
                  area.top() + (area.height() - size.height()) / 2);
}

bool CMediaPlayerManager::isAudioMedia(const MediaInfo* info) {
    if (!info) return true;
    const int kind = mediaKind(*info);
    // A kind set on the record wins over the address: 2 is video, any other nonzero value is
    // audio. Only kind 0 falls through to the ending, which is compared with case, so "a.MP4"
    // counts as audio.
    if (kind != 0) return kind != 2;
    return !info->mediaUrl.endsWith(QLatin1String(".mp4"), Qt::CaseSensitive);
}

bool CMediaPlayerManager::hasWindowOfKind(bool audio) const {
    // Looks at the class slots only; tool, micro-lecture and AI windows do not count.
    return audio ? !m_classAudioPlayer.isNull() : !m_classVideoPlayer.isNull();
}

// ---- Opening in-class media ------------------------------------------------------------

void CMediaPlayerManager::openMedia(const MediaInfo& info, const QRect& area, QWidget* parent) {
    // Clearing the mark makes this window one that closeCoursewarePlayers may close.
    if (isAudioMedia(&info))
        m_audioOpenedRemotely = false;
    else
        m_videoOpenedRemotely = false;
    // showClassPlayer can write the full-size state into the record, and the caller's is const.
    MediaInfo copy = info;
    showClassPlayer(copy, area, parent);
    syncOpenedVideo(copy);
}

void CMediaPlayerManager::autoOpenMedia(const MediaInfo& info, const QRect& area, QWidget* parent) {
    const bool audio = isAudioMedia(&info);
    bool& mark = audio ? m_audioOpenedRemotely : m_videoOpenedRemotely;
    // A window opened by a signal is not replaced by an automatic open of the same kind. Both
    // tests are needed: a mark left over from a window that has since gone must not block the
    // opening.
    if (hasWindowOfKind(audio) && mark) return;
    mark = false;
    MediaInfo copy = info;
    showClassPlayer(copy, area, parent);
    syncOpenedVideo(copy);
}

void CMediaPlayerManager::openMediaFromSignal(MediaInfo& info, const QRect& area, QWidget* parent,
                                              bool announce) {
    // Set before the window is built and for its kind only, so a remote video does not protect a
    // courseware audio player.
    if (isAudioMedia(&info))
        m_audioOpenedRemotely = true;
    else
        m_videoOpenedRemotely = true;
    // Works on the caller's own record, so after a replacement the caller finds the kept full-size
    // state in info.fullScreen.
    showClassPlayer(info, area, parent);
    if (announce) syncOpenedVideo(info);
}

void CMediaPlayerManager::showClassPlayer(MediaInfo& info, const QRect& area, QWidget* parent) {
    if (isAudioMedia(&info)) {
        // Class audio gets a window for the teacher only; for others the call ends here without
        // opening anything.
        if (isTeacher()) showClassAudio(info, area, parent);
        return;
    }
    showClassVideo(info, area, parent);
}

void CMediaPlayerManager::showClassVideo(MediaInfo& info, const QRect& area, QWidget* parent) {
    // The old window's place has to be read before it is released.
    const ReplacedVideo old = remember(m_classVideoPlayer);
    releaseWindow(m_classVideoPlayer);

    auto* window = new ClassVideo(parent);
    m_classVideoPlayer = window;
    window->setMediaId(info.mediaId);
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isSelfTeacher()) {
        // A recording room gets no sync control even when its user is the teacher.
        if (!core->isRECRoom()) window->setSyncControl(new CSyncVideoPlayerControl(&info, window));
        window->setMoveAreaHeight(kDragStrip);
    } else {
        // Everyone but the teacher gets a window without a drag strip and without controls; it
        // follows pauseVideo, seekVideo, moveVideo and the like.
        window->setMoveAreaHeight(0);
        window->hideControls();
    }
    window->setVideoLimitRect(area);
    // The qualified name picks CVideoPlayerWidget's own setLimitRect. It takes the rectangle the
    // window reports back, so setVideoLimitRect has to come first.
    window->CVideoPlayerWidget::setLimitRect(window->limitRect());
    window->initPlayer();
    window->setTitle(info.mediaName);
    window->setPlayerSize(defaultSizeIn(area, kClassVideoSize));
    // Three sources of a place, in order: usable geometry in the record, the replaced window, the
    // centre of the area. Geometry that sanePosition refuses falls through to the other two.
    if (hasPosition(info) && sanePosition(info)) {
        window->setRelativeGeometry(info.left, info.top, info.width, info.height, info.fullScreen);
    } else if (old.existed) {
        // When the old window was full size, its corner is not the place to go back to, so the
        // saved one is handed on. An old window of normal size needs only its corner.
        if (old.fullSize) window->setSavedPos(old.savedPos);
        info.fullScreen = old.fullSize;
        window->placeWindow(old.globalTopLeft, old.fullSize);
    } else {
        const QPoint p = centredIn(area, defaultSizeIn(area, kClassVideoSize));
        // Opening at full size still needs a normal place to return to, so the centre is stored
        // before the window is placed.
        if (info.fullScreen) window->setSavedPos(p);
        window->placeWindow(p, info.fullScreen);
    }
    window->show();
    // Comes last, when limits, player and place are set up.
    window->openMedia(info.mediaUrl, info.getMediaProgressMs(), info.paused);
}

void CMediaPlayerManager::showClassAudio(const MediaInfo& info, const QRect& area,
                                         QWidget* parent) {
    closeWindow(m_classAudioPlayer);
    auto* window = new ClassAudio(parent);
    m_classAudioPlayer = window;
    window->setMediaId(info.mediaId);
    // The recording room plays audio through the window's SDK player, others through the RTC one.
    if (CKtVoCore::instance()->isRECRoom())
        window->initSdkPlayer();
    else
        window->initRtcPlayer();
    window->setMoveAreaHeight(kDragStrip);
    window->setVideoLimitRect(area);
    window->openMedia(info.mediaUrl, info.getMediaProgressMs(), info.paused);
    window->setMediaName(info.mediaName);
    window->show();
    // Left and top are percentages of the area: with area.left() 100, width 1000 and info.left 25,
    // x is 350. Width, height and full screen in the record are not used for audio. Without usable
    // geometry the window goes to the lower left, 10 in from the left and 106 above area.bottom().
    QPoint p;
    if (hasPosition(info) && sanePosition(info))
        p = QPoint(int(area.left() + area.width() * info.left / 100),
                   int(area.top() + area.height() * info.top / 100));
    else
        p = QPoint(area.left() + 10, area.bottom() - 106);
    // The point was worked out in the area's global coordinates and has to be converted for an
    // embedded window.
    window->move(toMovePos(window, p));
}

void CMediaPlayerManager::syncOpenedVideo(const MediaInfo& info) {
    // Audio has no open state to pass on, and the slot can be empty.
    if (isAudioMedia(&info) || !m_classVideoPlayer) return;
    m_classVideoPlayer->syncOpenStateAt(info.getMediaProgressMs(), info.paused);
}

// ---- Closing ---------------------------------------------------------------------------

void CMediaPlayerManager::closeCoursewarePlayers() {
    // Only the teacher's windows are closed here. Windows marked as opened by a signal stay until
    // another closing method or a replacement takes them.
    if (!isTeacher()) return;
    if (!m_videoOpenedRemotely) closeWindow(m_classVideoPlayer);
    if (!m_audioOpenedRemotely) closeWindow(m_classAudioPlayer);
}

void CMediaPlayerManager::closeClassPlayers() {
    closeWindow(m_classVideoPlayer);
    closeWindow(m_classAudioPlayer);
}

void CMediaPlayerManager::closeVideoPlayer() {
    closeWindow(m_classVideoPlayer);
}

void CMediaPlayerManager::releaseVideoPlayer() {
    qInfo() << "CMediaPlayerManager::releaseVideoPlayer" << !m_classVideoPlayer.isNull();
    releaseWindow(m_classVideoPlayer);
}

void CMediaPlayerManager::closeVideoById(const QString& mediaId) {
    // The id test keeps a late close for an earlier video from hitting the one that has replaced
    // it. Unlike releaseWindow, no stop signal is sent first.
    if (!m_classVideoPlayer || m_classVideoPlayer->mediaId() != mediaId) return;
    m_classVideoPlayer->releasePlayer();
    m_classVideoPlayer = nullptr;
}

void CMediaPlayerManager::cancelPendingClose() {
    // Both parts go together: the timer must not fire for an id that has been dropped.
    m_pendingCloseMediaId.clear();
    m_closeTimer.stop();
}

void CMediaPlayerManager::scheduleCloseMedia(const QString& mediaId) {
    // There is room for one pending close. start() restarts a running timer, so scheduling A and,
    // 300 ms later, B sends only B's close, 800 ms after the first call.
    m_pendingCloseMediaId = mediaId;
    m_closeTimer.start();
}

void CMediaPlayerManager::onLaterSendCloseTimeout() {
    CSocketControl::instance()->closeMedia(m_pendingCloseMediaId);
}

// ---- Students' players follow the teacher -----------------------------------------------

void CMediaPlayerManager::seekVideo(const MediaInfo* info) {
    if (!info || !m_classVideoPlayer) return;
    emit m_classVideoPlayer->sigSeekMediaPlayer(info->getMediaProgressMs());
}

void CMediaPlayerManager::pauseVideo(const MediaInfo& info) {
    if (!m_classVideoPlayer) return;
    // Pausing comes first, so the picture then settles on the teacher's position instead of
    // running past it.
    emit m_classVideoPlayer->sigPauseMediaPlayer();
    emit m_classVideoPlayer->sigSeekMediaPlayer(info.getMediaProgressMs());
}

void CMediaPlayerManager::resumeVideo(const MediaInfo& info) {
    if (!m_classVideoPlayer) return;
    // Seeking comes before playing, so playback resumes from the teacher's position.
    emit m_classVideoPlayer->sigSeekMediaPlayer(info.getMediaProgressMs());
    emit m_classVideoPlayer->sigPlayMediaPlayer();
}

void CMediaPlayerManager::moveVideo(const MediaInfo& info) {
    // Refused geometry leaves the window where it is.
    if (!m_classVideoPlayer || !sanePosition(info)) return;
    m_classVideoPlayer->setRelativeGeometry(info.left, info.top, info.width, info.height,
                                            info.fullScreen);
}

void CMediaPlayerManager::refreshVideoProgress(const MediaInfo* info, bool broadcast) {
    if (!info || isAudioMedia(info) || !m_classVideoPlayer) return;
    m_classVideoPlayer->syncProgress(int(info->getMediaProgressMs()), broadcast, false);
}

void CMediaPlayerManager::toggleVideoPlay() {
    if (!m_classVideoPlayer) return;
    m_classVideoPlayer->syncOpenState(!m_classVideoPlayer->isPlaying());
}

void CMediaPlayerManager::lowerPlayers() {
    // The casts give both pointers one type for the list, and null stays null. Windows that are
    // not embedded are left alone. The audio window is lowered first and the video after it, so
    // the video ends up beneath the audio.
    for (QWidget* w : {static_cast<QWidget*>(m_classAudioPlayer.data()),
                       static_cast<QWidget*>(m_classVideoPlayer.data())})
        if (w && w->parentWidget() && KitGeometry::isEmbeddedWindow(w->windowFlags(), true))
            w->lower();
}

void CMediaPlayerManager::raisePlayers() {
    // Raised in the same order, so here the video ends up above the audio.
    for (QWidget* w : {static_cast<QWidget*>(m_classAudioPlayer.data()),
                       static_cast<QWidget*>(m_classVideoPlayer.data())})
        if (w && w->parentWidget() && KitGeometry::isEmbeddedWindow(w->windowFlags(), true))
            w->raise();
}

bool CMediaPlayerManager::isCoursewareMedia(const QString& mediaId) const {
    bool ok = false;
    // An id that is empty or not a decimal number cannot match a courseware entry, whose ids are
    // integers.
    const int id = mediaId.toInt(&ok, 10);
    if (!ok) return false;
    for (const CourseWareVideo& video : CKtVoCore::instance()->m_courseWareInfo.videos)
        if ((video.mediaKind == 2 || video.mediaKind == 3) && video.id == id) return true;
    return false;
}

void CMediaPlayerManager::updateRemoteOpenFlags() {
    // Judged against the courseware held by CKtVoCore at the time of the call. A window whose
    // media is not in that list loses its mark, so the next closeCoursewarePlayers closes it. With
    // no window the mark stays as it is.
    if (m_classVideoPlayer && !isCoursewareMedia(m_classVideoPlayer->mediaId()))
        m_videoOpenedRemotely = false;
    if (m_classAudioPlayer && !isCoursewareMedia(m_classAudioPlayer->mediaId()))
        m_audioOpenedRemotely = false;
}

// ---- Tool players of the home window -----------------------------------------------------

QRect CMediaPlayerManager::applyPageOffset(const QRect& rect) const {
    QRect r = rect;
    // setLeft and setTop move one edge each and leave the right and bottom edges in place, so the
    // area shrinks instead of shifting. A 1000 x 600 area at (0, 0) with offset (60, 40) becomes
    // 940 x 560 at (60, 40).
    r.setLeft(rect.left() + m_pageOffset.x());
    r.setTop(rect.top() + m_pageOffset.y());
    return r;
}

void CMediaPlayerManager::openHomeMedia(const MediaInfo& info, const QPoint& pageOffset,
                                        const QRect& area, QWidget* parent) {
    // Stored as well as used, because onHomeWindowRectChanged applies it again to later areas.
    m_pageOffset = pageOffset;
    showToolPlayer(info, applyPageOffset(area), parent, false);
}

void CMediaPlayerManager::openToolMedia(const MediaInfo& info, const QRect& area, QWidget* parent) {
    // The area is used as given; the stored page offset is neither applied nor changed.
    showToolPlayer(info, area, parent, true);
}

void CMediaPlayerManager::showToolPlayer(const MediaInfo& source, const QRect& area,
                                         QWidget* parent, bool masked) {
    MediaInfo info = source;
    const ReplacedVideo old = remember(m_toolVideoPlayer);
    // Both tool slots are emptied whatever the new kind is, so a tool video and a tool audio
    // player are not open side by side.
    closeWindow(m_toolVideoPlayer);
    closeWindow(m_toolAudioPlayer);

    if (!isAudioMedia(&info)) {
        ClassVideo* window = nullptr;
        if (masked) {
            // The window is created as the mask's child and then handed to it as its content. The
            // flags have to be set before show(), since changing them hides a widget.
            auto* mask = new CMaskWidget(parent, 0);
            window = new ClassVideo(mask);
            window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
            mask->setContentWidget(window);
        } else {
            window = new CToolControlWidget<ClassVideo>(parent);
        }
        m_toolVideoPlayer = window;
        window->setPlayerSize(defaultSizeIn(area, kToolVideoSize));
        window->initPlayer();
        window->setMoveAreaHeight(0);
        window->setLimitRect(area, true);
        window->CVideoPlayerWidget::setLimitRect(area);
        window->setTitle(info.mediaName);
        window->show();
        // The last argument is fixed, so tool media opens paused whatever info.paused says.
        window->openMedia(info.mediaUrl, info.getMediaProgressMs(), true);
        // Placement works as for a class video, except that geometry in the record is not looked
        // at.
        if (old.existed) {
            if (old.fullSize) window->setSavedPos(old.savedPos);
            info.fullScreen = old.fullSize;
            window->placeWindow(old.globalTopLeft, old.fullSize);
        } else {
            window->placeWindow(centredIn(area, defaultSizeIn(area, kToolVideoSize)),
                                info.fullScreen);
        }
        return;
    }
    // By now the old tool windows are closed, so for anyone but the teacher an audio record only
    // closes them.
    if (!isTeacher()) return;
    auto* window = new CToolControlWidget<ClassAudio>(parent);
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_toolAudioPlayer = window;
    window->initSdkPlayer();
    window->setMoveAreaHeight(0);
    const QPoint p = centredIn(area, kAudioSize);
    window->setLimitRect(area, true);
    window->openMedia(info.mediaUrl, info.getMediaProgressMs(), true);
    window->setMediaName(info.mediaName);
    window->show();
    window->move(toMovePos(window, p));
}

void CMediaPlayerManager::closeToolPlayers() {
    closeWindow(m_toolVideoPlayer);
    closeWindow(m_toolAudioPlayer);
}

// ---- Micro-lecture player ----------------------------------------------------------------

void CMediaPlayerManager::openMicroVideo(const MediaInfo& info, const QRect& playerRect,
                                         const QRect& limitRect, QWidget* parent) {
    // Tested before the slot is touched: an audio record leaves a running micro-lecture alone.
    if (isAudioMedia(&info)) return;
    bool fullSize = false;
    // Only the full-size state is carried over; the place comes from playerRect.
    if (m_microVideoPlayer) fullSize = m_microVideoPlayer->isFullSize();
    releaseWindow(m_microVideoPlayer);

    auto* window = new MicroVideo(parent);
    m_microVideoPlayer = window;
    window->setMediaId(info.mediaId);
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isRECRoom()) window->setMicroSyncControl(new CSyncMicroVideoPlayerControl);
    window->setRoundedCorners(false);
    window->setMoveAreaHeight(0);
    window->initCompletedPanel();
    window->CVideoPlayerWidget::setLimitRect(limitRect);
    window->initPlayer();
    window->setTitle(info.mediaName);
    // The normal place is stored before placeWindow, so a window that starts at full size can
    // return to it.
    window->setSavedPos(playerRect.topLeft());
    window->setPlayerSize(playerRect.size());
    window->placeWindow(playerRect.topLeft(), fullSize);
    window->show();
    window->openMedia(info.mediaUrl, info.getMediaProgressMs(), info.paused);
    if (core->isSelfStudent())
        CSocketControl::instance()->microlessonGetBasicInfo(
            CStudyRoomManager::instance()->currentMicroLessonId());
}

void CMediaPlayerManager::closeMicroVideo() {
    qInfo() << "CMediaPlayerManager::closeMicroVideo" << !m_microVideoPlayer.isNull();
    closeWindow(m_microVideoPlayer);
}

void CMediaPlayerManager::setMicroVideoFlag(bool existExamTask) {
    // Without a window this call and the two below are dropped; nothing is kept for a window
    // opened later.
    if (m_microVideoPlayer) m_microVideoPlayer->setExistExamTask(existExamTask);
}

void CMediaPlayerManager::updateMicroLectureList(const QList<StartStudyMicroUserVideo>& list) {
    if (m_microVideoPlayer) m_microVideoPlayer->setVideoList(list);
}

void CMediaPlayerManager::reportMicroVideoProgress(bool counted) {
    if (m_microVideoPlayer) m_microVideoPlayer->onViewAccAck(counted);
}

// ---- AI replay video ---------------------------------------------------------------------

void CMediaPlayerManager::openAiVideo(const MediaInfo& info, const QRect& area, QWidget* parent) {
    // The old window goes before the address is checked, so an address that does not end in ".mp4"
    // closes it and opens nothing.
    if (AiVideo* old = aiVideoPlayer()) {
        emit old->sigStopMediaPlayer();
        old->onBtCloseClicked();
        m_aiVideoPlayer = nullptr;
    }
    if (!info.mediaUrl.endsWith(QLatin1String(".mp4"), Qt::CaseSensitive)) return;
    auto* window = new AiVideo(parent);
    m_aiVideoPlayer = window;
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Uses the fixed size even in a small area, with no reduction as in defaultSizeIn.
    const QPoint p(area.left() + (area.width() - kAiVideoSize.width()) / 2,
                   area.top() + (area.height() - kAiVideoSize.height()) / 2);
    window->initPlayer();
    window->setMoveAreaHeight(0);
    window->setLimitRect(area, true);
    window->CAiVideoPlayerWidget::setLimitRect(area);
    window->setTitle(info.mediaName);
    window->placeWindow(p, info.fullScreen);
    window->show();
    // Starts playing whatever info.paused says.
    window->openMedia(info.mediaUrl, info.getMediaProgressMs(), false);
}

void CMediaPlayerManager::closeAiVideo() {
    // The slot is not cleared here; the QPointer turns null once the widget is destroyed.
    if (AiVideo* window = aiVideoPlayer()) window->onBtCloseClicked();
}

// ---- Areas move --------------------------------------------------------------------------

void CMediaPlayerManager::onWebViewRectChanged(const QRect& area) {
    if (m_classVideoPlayer) {
        // Same order as on opening: the window takes the area first, then its limitRect() is
        // passed to the base class.
        m_classVideoPlayer->setVideoLimitRect(area);
        m_classVideoPlayer->CVideoPlayerWidget::setLimitRect(m_classVideoPlayer->limitRect());
    }
    if (m_microVideoPlayer) {
        // The micro-lecture window fills the new area, which replaces the playerRect it was opened
        // with; only its full-size state is kept.
        m_microVideoPlayer->setSavedPos(area.topLeft());
        m_microVideoPlayer->setPlayerSize(area.size());
        m_microVideoPlayer->placeWindow(area.topLeft(), m_microVideoPlayer->isFullSize());
    }
    if (m_classAudioPlayer) m_classAudioPlayer->setVideoLimitRect(area);
}

void CMediaPlayerManager::onHomeWindowRectChanged(const QRect& rect) {
    const QRect a = applyPageOffset(rect);
    if (m_toolVideoPlayer) {
        // Recentred by its present frame size, which may be the full-size one. The saved place is
        // worked out from the normal tool size instead: an area of 1000 x 600 at (0, 0) gives
        // (129, 50).
        m_toolVideoPlayer->storeLimitRect(a);
        m_toolVideoPlayer->CVideoPlayerWidget::setLimitRect(a);
        m_toolVideoPlayer->placeWindow(centredIn(a, m_toolVideoPlayer->frameGeometry().size()),
                                       m_toolVideoPlayer->isFullSize());
        m_toolVideoPlayer->setSavedPos(centredIn(a, kToolVideoSize));
    }
    if (m_toolAudioPlayer) {
        m_toolAudioPlayer->storeLimitRect(a);
        const QPoint p = centredIn(a, m_toolAudioPlayer->frameGeometry().size());
        m_toolAudioPlayer->move(toMovePos(m_toolAudioPlayer, p));
    }
}
