/*
 * Declares the single owner of the player window slots and the rules that tell the slots apart.
 * Public open calls for class media meet in showClassPlayer, which splits them into video and
 * audio; home and tool media meet in showToolPlayer. The delayed close works through one timer and
 * one remembered id. Slots are QPointers, so a window that is destroyed on its own leaves a null
 * slot, and callers have to allow for that after any close.
 */
#pragma once

#include "records/coursewarerecords.h"
#include "records/studyroomrecords.h"
#include "webviewrectobserver.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

// Declared only, which keeps the widget headers out of this one; code that calls into a window has
// to include them itself.
template <typename T>
class CLimitMovePosWidget;
template <typename T>
class CToolControlWidget;
class CAiVideoPlayerWidget;
class CAudioPlayerWidget;
class CMicroVideoPlayerWidget;
class CVideoPlayerWidget;
class QWidget;

// The media kind the courseware page sets on a record: 2 video, 1 audio, 0 not said.
inline int mediaKind(const MediaInfo& info) {
    // The record has no field named for the kind; it travels in spareNumber.
    return info.spareNumber;
}

// Decides which media player windows exist and where: the in-class video and
// audio players inside the courseware area, the home window's tool players,
// the micro-lecture player and the AI replay video. GUI thread only.
class CMediaPlayerManager : public QObject, public CWebViewRectObserver {
    Q_OBJECT

public:
    static CMediaPlayerManager* instance();

    // Areas here are in global coordinates. The three class openers differ in the mark they leave:
    // this one clears it, the next clears it unless it leaves a signal-opened window standing, the
    // third sets it.
    void openMedia(const MediaInfo& info, const QRect& area, QWidget* parent);
    void autoOpenMedia(const MediaInfo& info, const QRect& area, QWidget* parent);
    void openMediaFromSignal(MediaInfo& info, const QRect& area, QWidget* parent, bool announce);
    void closeCoursewarePlayers();
    // Unlike closeCoursewarePlayers, this looks at neither the user's role nor the marks.
    void closeClassPlayers();
    void closeVideoPlayer();
    void releaseVideoPlayer();
    void seekVideo(const MediaInfo* info);
    void pauseVideo(const MediaInfo& info);
    void resumeVideo(const MediaInfo& info);
    void moveVideo(const MediaInfo& info);
    void closeVideoById(const QString& mediaId);
    void refreshVideoProgress(const MediaInfo* info, bool broadcast);
    void toggleVideoPlay();
    void lowerPlayers();
    void raisePlayers();
    void updateRemoteOpenFlags();
    void openHomeMedia(const MediaInfo& info, const QPoint& pageOffset, const QRect& area,
                       QWidget* parent);
    void openToolMedia(const MediaInfo& info, const QRect& area, QWidget* parent);
    void closeToolPlayers();
    // playerRect gives place and size, limitRect the bounds; full-size state is taken from a
    // window being replaced.
    void openMicroVideo(const MediaInfo& info, const QRect& playerRect, const QRect& limitRect,
                        QWidget* parent);
    void closeMicroVideo();
    void setMicroVideoFlag(bool existExamTask);
    void updateMicroLectureList(const QList<StartStudyMicroUserVideo>& list);
    void reportMicroVideoProgress(bool counted);
    void openAiVideo(const MediaInfo& info, const QRect& area, QWidget* parent);
    void closeAiVideo();
    // Null: audio.
    bool isAudioMedia(const MediaInfo* info);
    bool isAudioMedia(const MediaInfo& info) { return isAudioMedia(&info); }
    void cancelPendingClose();
    // A second call replaces the id and starts the wait again.
    void scheduleCloseMedia(const QString& mediaId);

    void onWebViewRectChanged(const QRect& area) override;
    void onHomeWindowRectChanged(const QRect& rect) override;

    // Size of a player in an area: the default unless the area is smaller.
    static QSize defaultSizeIn(const QRect& area, const QSize& fallback);
    // The result is in the coordinates of the area passed in.
    static QPoint centredIn(const QRect& area, const QSize& size);

    // For tests.
    CLimitMovePosWidget<CVideoPlayerWidget>* classVideoPlayer() const;
    CLimitMovePosWidget<CAudioPlayerWidget>* classAudioPlayer() const;
    CLimitMovePosWidget<CVideoPlayerWidget>* toolVideoPlayer() const;
    CLimitMovePosWidget<CAudioPlayerWidget>* toolAudioPlayer() const;
    CLimitMovePosWidget<CMicroVideoPlayerWidget>* microVideoPlayer() const;
    CToolControlWidget<CLimitMovePosWidget<CAiVideoPlayerWidget>>* aiVideoPlayer() const;
    bool audioOpenedRemotely() const { return m_audioOpenedRemotely; }
    bool videoOpenedRemotely() const { return m_videoOpenedRemotely; }
    QString pendingCloseMediaId() const { return m_pendingCloseMediaId; }
    const QTimer& closeTimer() const { return m_closeTimer; }
    QPoint pageOffset() const { return m_pageOffset; }

public slots:
    void onLaterSendCloseTimeout();

private:
    // Private, so instance() is the only way to get an object.
    CMediaPlayerManager();
    ~CMediaPlayerManager() override;

    // A replacing video writes its full-size state into `info`.
    void showClassPlayer(MediaInfo& info, const QRect& area, QWidget* parent);
    void showClassVideo(MediaInfo& info, const QRect& area, QWidget* parent);
    void showClassAudio(const MediaInfo& info, const QRect& area, QWidget* parent);
    void showToolPlayer(const MediaInfo& info, const QRect& area, QWidget* parent, bool masked);
    void syncOpenedVideo(const MediaInfo& info);
    bool isCoursewareMedia(const QString& mediaId) const;
    QRect applyPageOffset(const QRect& rect) const;
    bool hasWindowOfKind(bool audio) const;

    QPointer<CLimitMovePosWidget<CVideoPlayerWidget>> m_toolVideoPlayer;
    QPointer<CLimitMovePosWidget<CAudioPlayerWidget>> m_toolAudioPlayer;
    // Offset from the latest openHomeMedia, needed again whenever the home window's rectangle
    // changes.
    QPoint m_pageOffset{0, 0};
    QPointer<CLimitMovePosWidget<CVideoPlayerWidget>> m_classVideoPlayer;
    QPointer<CLimitMovePosWidget<CAudioPlayerWidget>> m_classAudioPlayer;
    // True while the latest class media of that kind came through openMediaFromSignal. The marks
    // are not cleared when a window closes, so they mean something only together with a filled
    // slot.
    bool m_audioOpenedRemotely = false;
    bool m_videoOpenedRemotely = false;
    // Held as a plain QWidget; aiVideoPlayer() casts it back to the full type.
    QPointer<QWidget> m_aiVideoPlayer;
    QPointer<CLimitMovePosWidget<CMicroVideoPlayerWidget>> m_microVideoPlayer;
    QTimer m_closeTimer;
    // Keeps its value after the timer has fired; only cancelPendingClose empties it.
    QString m_pendingCloseMediaId;
};
