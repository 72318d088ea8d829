/*
 * Drives one AvPlayer widget and mirrors its status, position and duration into a shared cell of
 * atomics, so getState() can answer on another thread without touching the widget. Commands go to
 * the view first and then refresh the cell; between commands the engine's signals do the same. The
 * seek limits are held once for the whole process: loadQtAVSeekConfig() fills them, and until then
 * the built-in 5 and 10 apply. The view may be deleted by its Qt parent before this object, so the
 * commands check m_view and do nothing once it is gone.
 */
#include "cktvoqtavplayer.h"

#include "avplayer.h"
#include "qtav_avplayer.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QDebug>
#include <QMap>
#include <QSettings>
#include <QUrl>

#include <cstdlib>

namespace {

// gap is in whole seconds and is compared with the distance of a seek; maxCount is the number of
// carried seeks that may pass before a count is reported.
struct SeekSettings {
    int gap = 5;
    int maxCount = 10;
};

// Returned by reference so that loadQtAVSeekConfig() changes the one instance which the seeks of
// all players read.
SeekSettings& seekSettings() {
    static SeekSettings settings;
    return settings;
}

// Only a missing key is written back. A key that is present wins even if its text is not a number,
// in which case toInt() yields 0.
int readOrWrite(QSettings& file, const QString& key, int fallback) {
    if (file.contains(key)) return file.value(key).toInt();
    file.setValue(key, fallback);
    return fallback;
}

// Marks a number inside the string parameters of a report: 1500 becomes "json_int|1500".
QString jsonInt(qint64 value) {
    return QStringLiteral("json_int|%1").arg(value);
}

}  // namespace

void loadQtAVSeekConfig() {
    QSettings file(CKtVoCore::instance()->getExeConfigDir() + QStringLiteral("/qtavconfig.ini"),
                   QSettings::IniFormat);
    const int gap = readOrWrite(file, QStringLiteral("qtav_seek_config/maxGap"), 5);
    const int maxCount = readOrWrite(file, QStringLiteral("qtav_seek_config/maxSeekCount"), 10);
    // Forces the write now, so that status() below already reflects a failure to store the
    // defaults; the values read are used either way.
    file.sync();
    if (file.status() != QSettings::NoError)
        qWarning() << "loadQtAVSeekConfig: cannot write" << file.fileName();
    const ServerAppConfig& server = CKtVoCore::instance()->m_appConfig.serverConfig;
    SeekSettings& settings = seekSettings();
    // A server value counts from 1 upwards. With 5 in the file, a server value of 8 gives 8, while
    // 0 or a negative one leaves 5.
    settings.gap = server.getSeekTimeWin() >= 1 ? server.getSeekTimeWin() : gap;
    settings.maxCount = server.getMaxSeekCountWin() >= 1 ? server.getMaxSeekCountWin() : maxCount;
    qInfo() << "loadQtAVSeekConfig gap:" << settings.gap << ",maxSeekCount:" << settings.maxCount;
}

int CKtVoQtAVPlayer::seekGap() {
    return seekSettings().gap;
}

int CKtVoQtAVPlayer::maxSeekCount() {
    return seekSettings().maxCount;
}

CKtVoQtAVPlayer::CKtVoQtAVPlayer(QString uid, QWidget* parent) : m_uid(std::move(uid)) {
    m_view = new AvPlayer(parent, 0);
    qInfo() << "CKtVoQtAVPlayer Construct" << m_uid << m_view.data();
    // The view's signals are passed on as the base class's own; with this object as context, the
    // connections end with whichever side goes first.
    connect(m_view, &AvPlayer::sigAvPlayerShowFirstFrame, this,
            [this] { emit sigVoInnerPlayerShowFirstFrame(); });
    connect(m_view, &AvPlayer::sigAvPlayerStarted, this,
            [this] { emit sigVoInnerPlayerStarted(); });
    connect(m_view, &AvPlayer::sigAvPlayerError, this,
            [this](QString error) { emit sigVoInnerPlayerError(error); });

    // The engine exists once the view is ready; its notices then keep the cell
    // current. Connected after the view's own handlers, so they see its values.
    AvPlayer* view = m_view;
    // The lambdas hold the cell by shared ownership, so a view that outlives this object still
    // writes to valid memory. For the same reason their context is the view and not this object.
    std::shared_ptr<StateCell> cell = m_cell;
    connect(view, &AvPlayer::ready, view, [view, cell] {
        // Copies the values once at readiness, since the engine signals connected below only
        // report later changes.
        mirror(view, *cell);
        QtAV::AVPlayer* engine = view->engine();
        if (!engine) return;
        auto sync = [view, cell] { mirror(view, *cell); };
        QObject::connect(engine, &QtAV::AVPlayer::started, view, sync);
        QObject::connect(engine, &QtAV::AVPlayer::positionChanged, view, sync);
        QObject::connect(engine, &QtAV::AVPlayer::durationChanged, view, sync);
        // These two come on the engine's thread; the view joins that thread
        // before its members go, so reading them there is safe.
        QObject::connect(engine, &QtAV::AVPlayer::stopped, view, sync, Qt::DirectConnection);
        QObject::connect(engine, &QtAV::AVPlayer::stopFinished, view, sync, Qt::DirectConnection);
    });
    // A weak pointer is enough here: the flag matters only while somebody still holds the cell.
    std::weak_ptr<StateCell> weak = m_cell;
    connect(view, &QObject::destroyed, [weak] {
        if (auto alive = weak.lock()) alive->alive = false;
    });
}

// A view with a parent is left to that parent. One without is deleted through the event loop, so
// alive is cleared first: getState() must answer NoView at once and not only when the deferred
// deletion runs.
CKtVoQtAVPlayer::~CKtVoQtAVPlayer() {
    if (m_view && !m_view->parent()) {
        qInfo() << m_view.data() << "has no parent, call deleteLater here.";
        m_cell->alive = false;
        m_view->deleteLater();
        m_view = nullptr;
    }
    qInfo() << "CKtVoQtAVPlayer Deconstruct";
}

// Each value is atomic by itself, but the three are not taken as one snapshot.
void CKtVoQtAVPlayer::mirror(const AvPlayer* view, StateCell& cell) {
    cell.status = view->mStatus.load();
    cell.position = view->mPosition.load();
    cell.duration = view->mDuration.load();
}

void CKtVoQtAVPlayer::play(QString url) {
    if (!m_view || url.isEmpty()) return;
    // Lesson video addresses may be signed: the log gets no query or user info.
    qInfo() << "into  CKtVoQtAVPlayer::play" << m_view.data()
            << QUrl(url)
                   .adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                   .toString();
    m_url = url;
    m_view->play(url);
    mirror(m_view, *m_cell);
}

void CKtVoQtAVPlayer::pause() {}

void CKtVoQtAVPlayer::stop() {
    if (!m_view) return;
    qInfo() << m_view.data() << "stopUnload";
    if (m_view->isPlaying()) m_view->stopUnload();
    // Refreshed even when nothing was playing, so the cell agrees with the view after every stop
    // request that reaches it.
    mirror(m_view, *m_cell);
}

// ms is the absolute target. A refused seek leaves the view, the reports and the count untouched.
void CKtVoQtAVPlayer::seek(qint64 ms) {
    if (!m_view) return;
    const qint64 position = m_view->mPosition.load();
    const qint64 duration = m_view->mDuration.load();
    // Whole seconds, rounded down. With a gap of 5 and a position of 10000, a target of 15900
    // gives 5 and is refused, while 16000 gives 6 and passes.
    const qint64 distance = std::llabs(ms - position) / 1000;
    const qint64 gap = seekSettings().gap;
    // With a gap of 5 and a duration of 60000, targets from 55000 upwards count as too near the
    // end; 54999 does not.
    const bool nearEnd = ms + gap * 1000 >= duration;
    const bool doubtful = distance <= gap || nearEnd || position <= 0 || ms <= 0;
    // A duration or position of exactly 0 means there is nothing to judge the target against, so
    // such a seek is carried out however doubtful it looks.
    if (doubtful && duration != 0 && position != 0) {
        qInfo() << "into CKtVoQtAVPlayer::seek, value may error?"
                   "?!! and seek info mtime:"
                << ms << ",duration:" << duration << ",curr position:" << position
                << ", seek position:" << distance;
        return;
    }
    qInfo() << "into CKtVoQtAVPlayer::seek, seek info mtime:" << ms << ",duration:" << duration
            << ",curr position:" << position << ", seek position:" << distance
            << ",need seek:" << (distance > gap && !nearEnd);
    m_view->seekValue(ms);
    if (!m_view->isPlaying()) m_view->OnPlay();
    m_view->OnTimerRefresh();
    mirror(m_view, *m_cell);

    CTrackReporter::instance()->trackWithParams(QStringLiteral("ai_play_seek"),
                                                {{QStringLiteral("play_progress"), jsonInt(ms)},
                                                 {QStringLiteral("play_address"), m_url},
                                                 {QStringLiteral("user_id"), m_uid}},
                                                QStringLiteral("0090"));
    ++m_seekCount;
    // With a maximum of 10, the eleventh carried seek reports 11 and the count starts again from
    // 0.
    if (m_seekCount > seekSettings().maxCount) {
        CTrackReporter::instance()->trackWithParams(
            QStringLiteral("ai_player_seekcount"),
            {{QStringLiteral("seekCount"), jsonInt(m_seekCount)},
             {QStringLiteral("play_address"), m_url},
             {QStringLiteral("user_id"), m_uid}},
            QStringLiteral("0090"));
        m_seekCount = 0;
    }
}

void CKtVoQtAVPlayer::setMute(bool mute) {
    if (!m_view) return;
    qInfo() << m_view.data() << "setMute" << mute;
    m_view->setMute(mute);
}

// Reads the cell alone and never m_view, which belongs to the GUI thread.
int CKtVoQtAVPlayer::getState() {
    const StateCell& cell = *m_cell;
    if (!cell.alive) return NoView;
    int state = NoView;
    switch (cell.status.load()) {
        case 0:
            state = Idle;
            break;
        case 1:
            state = Opening;
            break;
        case 2:
            state = Playing;
            break;
        case 3:
            state = Stopping;
            break;
        case 4:
            state = Stopped;
            break;
        default:
            state = NoView;
            break;
    }
    // Overrides whatever the switch chose: status 2 with position and duration both 0 is Idle, but
    // with position 0 and duration 60000 it stays Playing.
    if (cell.position.load() == 0 && cell.duration.load() == 0) state = Idle;
    return state;
}

void CKtVoQtAVPlayer::setPlayerVisible(bool visible) {
    if (m_view) m_view->setVisible(visible);
}

void CKtVoQtAVPlayer::updateView() {
    if (m_view) m_view->update();
}

void CKtVoQtAVPlayer::resizePlayer(int w, int h) {
    if (m_view) m_view->resize(w, h);
}

void CKtVoQtAVPlayer::setPlayerGeometry(int x, int y, int w, int h) {
    if (m_view) m_view->setGeometry(x, y, w, h);
}
