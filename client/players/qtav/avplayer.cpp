/*
 * Wraps a QtAV engine in a frameless widget that plays one file or address at a time. Construction
 * only lays out the widget; initPlayer makes the engine later from the event loop, wires its
 * signals and emits ready(), which starts a file asked for meanwhile. Each start goes through
 * play(QString), which remembers the name, stops the previous run and hands the current Config
 * values to the engine. The engine's signals come back to update the status, position and duration
 * kept here. As the engine may not exist yet, slots test mpPlayer before using it.
 */
#include "avplayer.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "config.h"
#include "decoderconfigpage.h"
#include "qtav_shaders.h"
#include "qtav_videorenderer.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "videoeqconfigpage.h"

namespace {

// Media addresses may be signed: logs get them without user info and query.
QString loggable(const QString& name) {
    const QUrl url(name);
    // Plain names and local files have no such parts and are logged unchanged.
    if (!url.isValid() || url.isLocalFile() || url.scheme().isEmpty()) return name;
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// Gives the bare digits; the log texts put the 0x in front.
QString hex(const void* p) {
    return QString::number(quintptr(p), 16);
}

}  // namespace

AvPlayer::AvPlayer(QWidget* parent, int mode) : QWidget(parent), mMode(mode) {
    // Connected before setupUi, which schedules the code that emits ready().
    connect(this, &AvPlayer::ready, this, &AvPlayer::processPendingActions);
    setupUi();
}

AvPlayer::~AvPlayer() {
    // The engine goes first, while every member still lives: its destruction
    // joins its thread, so no stop notice is still running in here afterwards.
    delete mpPlayer;
    // Slots that still run during the rest of the destruction then see null and return.
    mpPlayer = nullptr;
}

void AvPlayer::setupUi() {
    QVBoxLayout* main = new QVBoxLayout();
    main->setSpacing(0);
    main->setContentsMargins(0, 0, 0, 0);
    setLayout(main);
    setWindowFlags(Qt::FramelessWindowHint);
    mpVideoLayout = new QVBoxLayout();
    main->addLayout(mpVideoLayout);
    // The engine is made once the event loop runs, so construction stays cheap.
    QTimer::singleShot(0, this, &AvPlayer::initPlayer);
}

void AvPlayer::initPlayer() {
    // A second call would leave two engines, so it does nothing.
    if (mpPlayer) return;
    mpPlayer = new QtAV::AVPlayer(this);
    qInfo() << this << "new" << mpPlayer;
    // Only mode 0 gets a video renderer here; in other modes mpRenderer stays as it was.
    if (mMode == 0) {
        QtAV::VideoRenderer* renderer = QtAV::VideoRenderer::create(QtAV::VideoRendererId_Widget);
        if (!renderer || !renderer->isAvailable() || !renderer->widget()) {
            QMessageBox::critical(nullptr, QStringLiteral("QtAV"),
                                  tr("Video renderer is ") + tr("not availabe on your platform!"),
                                  QMessageBox::Ok);
        }
        // A refused renderer belongs to no one else.
        if (!setRenderer(renderer)) delete renderer;
    }
    Config& config = Config::instance();
    // Changes in the settings reach the engine at once, without waiting for the next play().
    connect(&config, &Config::forceFrameRateChanged, this, &AvPlayer::setFrameRate);
    connect(&config, &Config::bufferValueChanged, this, &AvPlayer::onBufferValueChanged);
    connect(mpPlayer, &QtAV::AVPlayer::seekFinished, this, &AvPlayer::onSeekFinished);
    connect(mpPlayer, &QtAV::AVPlayer::mediaStatusChanged, this, &AvPlayer::onMediaStatusChanged);
    connect(mpPlayer, &QtAV::AVPlayer::error, this, &AvPlayer::handleError);
    connect(mpPlayer, &QtAV::AVPlayer::started, this, &AvPlayer::onStartPlay);
    connect(mpPlayer, &QtAV::AVPlayer::stopped, this, &AvPlayer::onStopPlay);
    connect(mpPlayer, &QtAV::AVPlayer::positionChanged, this, &AvPlayer::onPositionChange);
    connect(mpPlayer, &QtAV::AVPlayer::renderer_show_first_image, this,
            [this] { emit sigAvPlayerShowFirstFrame(); });
    connect(mpPlayer, &QtAV::AVPlayer::durationChanged, this, [this](qint64 duration) {
        qInfo() << mpPlayer << "triggered durationChanged(" << duration << "ms)";
        // A duration of 0 or less is ignored, so the last known one stays in force for the range
        // check in seekValue.
        if (duration > 0) mDuration = int(duration);
    });
    connect(mpPlayer, &QtAV::AVPlayer::started, this, [this] {
        // mStatus follows one run: 1 when play() begins, 2 when the engine has started, 3 when it
        // reports the stop and 4 when the stop has finished.
        mStatus = 2;
        emit sigAvPlayerStarted();
    });
    // These two arrive on the engine's thread.
    connect(
        mpPlayer, &QtAV::AVPlayer::stopped, this,
        [this] {
            // Runs directly in the emitting thread, so receivers of the signal must not assume the
            // GUI thread. onStopPlay answers the same engine signal through a normal connection
            // and so runs in this widget's thread.
            mStatus = 3;
            emit sigAvPlayerStopEnterUnload();
        },
        Qt::DirectConnection);
    connect(
        mpPlayer, &QtAV::AVPlayer::stopFinished, this,
        [this] {
            mStatus = 4;
            emit sigAvPlayerStopExitUnload();
        },
        Qt::DirectConnection);
    // Ready only once connected: a play asked for meanwhile (even from inside
    // the message box above) waits for ready().
    mIsReady = true;
    // processPendingActions is called from here and plays the remembered file, if there is one.
    emit ready();
}

bool AvPlayer::isPlaying() const {
    return mpPlayer && mpPlayer->isPlaying();
}

bool AvPlayer::isPaused() const {
    return mpPlayer && mpPlayer->isPaused();
}

// Returns true once the renderer is in use. On false the caller still owns it, as initPlayer shows
// by deleting it.
bool AvPlayer::setRenderer(QtAV::VideoRenderer* renderer) {
    if (!renderer) return false;
    if (!renderer->widget()) {
        QMessageBox::warning(nullptr, QStringLiteral("QtAV"), tr("Can not use this renderer"),
                             QMessageBox::Ok);
        return false;
    }
    if (!mpPlayer) {
        qWarning() << this << "renderer refused: no engine yet";
        return false;
    }
    // Without this return the code below would close and delete the widget that is to be shown.
    if (renderer == mpRenderer) return true;
    renderer->widget()->setMouseTracking(true);
    // The engine gets the new renderer before the old widget goes, so it isn't left pointing at a
    // deleted one.
    mpPlayer->setRenderer(renderer);
    if (mpRenderer && mpRenderer->widget()) {
        QWidget* old = mpRenderer->widget();
        mpVideoLayout->removeWidget(old);
        // Read before close(), because a widget with this attribute deletes itself on closing and
        // must not be deleted a second time.
        const bool deletesItself = old->testAttribute(Qt::WA_DeleteOnClose);
        old->close();
        if (!deletesItself) delete old;
    }
    mpRenderer = renderer;
    mpVideoLayout->addWidget(renderer->widget());
    const QtAV::VideoRendererId id = mpPlayer->renderer()->id();
    // The preferred pixel format is forced for the OpenGL and XV renderers and left free for the
    // others.
    mpPlayer->renderer()->forcePreferredPixelFormat(
        id == QtAV::VideoRendererId_GLWidget || id == QtAV::VideoRendererId_GLWidget2 ||
        id == QtAV::VideoRendererId_OpenGLWidget || id == QtAV::VideoRendererId_XV);
    return true;
}

void AvPlayer::play(QString name) {
    qDebug() << "into AvPlayer::play, fileName:" << loggable(name) << ",isReady:" << mIsReady
             << ",isPlaying" << isPlaying();
    if (name.isEmpty()) {
        qInfo() << this << "does NOT support playing with null url!";
        return;
    }
    // Stored before the ready check, so of several early requests the last one is played.
    mFile = name;
    if (!mIsReady) {
        mPendingPlay = true;
        return;
    }
    mStatus = 1;
    // The previous run ends before the settings below change and the new file starts.
    mpPlayer->stop();
    const Config& config = Config::instance();
    mpPlayer->setFrameRate(config.forceFrameRate());
    mpPlayer->setInterruptOnTimeout(config.abortOnTimeout());
    // Config's value is multiplied by 1000, as the engine counts in milliseconds: 30.5 becomes
    // 30500.
    mpPlayer->setInterruptTimeout(qint64(config.timeout() * 1000.0));
    mpPlayer->setBufferMode(QtAV::BufferPackets);
    mpPlayer->setBufferValue(config.bufferValue());
    mpPlayer->setRepeat(mRepeatMax);
    const QVariantHash options = config.avformatOptions();
    qDebug() << options;
    if (config.avformatOptionsEnabled()) mpPlayer->setOptionsForFormat(options);
    mpPlayer->play(name);
    // A new file has no earlier seek, so the window check in seekValue lets the first one through.
    mLastSeekValue = 0;
}

void AvPlayer::play(QUrl url) {
    // Percent codes are decoded before the string overload gets the name, so "a%20b.mp4" arrives
    // as "a b.mp4".
    play(QUrl::fromPercentEncoding(url.toEncoded()));
}

void AvPlayer::openFile() {
    const QString file = QFileDialog::getOpenFileName(nullptr, tr("Open a media file"),
                                                      Config::instance().lastFile());
    // An empty name means the dialog was cancelled; the current file then plays on.
    if (file.isEmpty()) return;
    Config::instance().setLastFile(file);
    play(file);
}

void AvPlayer::togglePlayPause() {
    if (!mpPlayer) return;
    bool playFlag = false;
    if (mpPlayer->isPlaying()) {
        qDebug("togglePlayPause is playing, and player.isPaused = %d", int(mpPlayer->isPaused()));
        playFlag = !mpPlayer->isPaused();
    } else {
        if (mFile.isEmpty()) return;
        play(mFile);
        playFlag = true;
    }
    qDebug() << "in togglePlayPause, and _playFlag:" << playFlag;
}

void AvPlayer::OnPlay() {
    qDebug() << "into AvPlayer::OnPlay, and isPlaying:" << isPlaying();
    // While the engine counts as playing nothing happens, so a running file isn't restarted.
    if (!mpPlayer || mpPlayer->isPlaying() || mFile.isEmpty()) return;
    play(mFile);
    mpPlayer->startNotifyTimer();
}

void AvPlayer::OnPaused() {
    qDebug() << "into AvPlayer::OnPaused, and isPlaying:" << isPlaying();
    if (mpPlayer && mpPlayer->isPlaying()) mpPlayer->pause(true, true);
}

void AvPlayer::OnTimerRefresh() {
    if (mpPlayer) mpPlayer->startNotifyTimer();
}

void AvPlayer::stopUnload() {
    if (mpPlayer) mpPlayer->stop();
}

void AvPlayer::openUrl() {
    const QString url = QInputDialog::getText(nullptr, tr("Open an url"), tr("Url"));
    if (!url.isEmpty()) play(url);
}

void AvPlayer::setRepeateMax(int n) {
    // Kept even without an engine, since play() passes it on at each start.
    mRepeatMax = n;
    if (mpPlayer) mpPlayer->setRepeat(n);
}

void AvPlayer::playOnlineVideo(QAction* a) {
    if (a) play(a->data().toString());
}

void AvPlayer::processPendingActions() {
    if (!mPendingPlay) return;
    // Cleared first, so one early request leads to one start.
    mPendingPlay = false;
    play(mFile);
}

void AvPlayer::onSpinBoxChanged(double v) {
    if (mpPlayer) mpPlayer->setSpeed(v);
}

void AvPlayer::onStartPlay() {
    if (!mpPlayer) return;
    // An empty rectangle resets the region, so the whole frame is shown again.
    if (mMode == 0 && mpRenderer) mpRenderer->setRegionOfInterest(QRectF());
    // Takes the name from the engine, so a later replay uses the file that really started.
    mFile = mpPlayer->file();
}

void AvPlayer::onStopPlay() {
    if (!mpPlayer) return;
    qInfo().noquote() << QString("AvPlayer(0x%1)::onStopPlay calling mpPlayer(0x%2)->setPriority")
                             .arg(hex(this), hex(mpPlayer));
    const Config& config = Config::instance();
    // Renewed after each stop, so a changed decoder order counts for the next run.
    mpPlayer->setPriority(DecoderConfigPage::idsFromNames(config.decoderPriorityNames()));
    qInfo().noquote() << QString("AvPlayer(0x%1)::onStopPlay mpPlayer(0x%2) repeat: %3/%4")
                             .arg(hex(this), hex(mpPlayer))
                             .arg(mpPlayer->currentRepeat())
                             .arg(mpPlayer->repeat());
    // More rounds are to come, so the settings of this run are left alone. With repeat at 2, a
    // current round of 0 or 1 returns here and 2 goes on.
    if (mpPlayer->currentRepeat() >= 0 && mpPlayer->currentRepeat() < mpPlayer->repeat()) return;
    mpPlayer->setFrameRate(config.forceFrameRate());
    if (config.avformatOptionsEnabled()) mpPlayer->setOptionsForFormat(config.avformatOptions());
}

void AvPlayer::setFrameRate() {
    if (mpPlayer) mpPlayer->setFrameRate(Config::instance().forceFrameRate());
}

void AvPlayer::seek(int v, bool isRemoot) {
    Q_UNUSED(isRemoot)
    qDebug() << "into  AvPlayer::seek v2, and value" << v;
    if (!mpPlayer) return;
    // Accurate seeking lands on the wanted time itself, at the cost of decoding up to it from an
    // earlier key frame.
    mpPlayer->setSeekType(QtAV::AccurateSeek);
    mpPlayer->seek(qint64(v));
    mLastSeekValue = v;
}

void AvPlayer::seekValue(qint64 mtime) {
    // Positions outside 1 to the known duration are dropped without a seek.
    if (mtime <= 0 || mtime > mDuration.load()) {
        qDebug() << "into AvPlayer::seekValue,mtime:" << mtime << ", duration:" << mDuration.load();
        return;
    }
    const qint64 window = CKtVoCore::instance()->m_appConfig.serverConfig.getSeekTimeWin();
    // Skips small forward jumps after the last seek; the window is in seconds and the times are in
    // milliseconds. With a window of 5 and a last seek to 10000, a request for 14000 is ignored,
    // while 16000 and the backward 9000 are carried out.
    if (mLastSeekValue > 0 && mtime > mLastSeekValue && mtime - mLastSeekValue <= window * 1000) {
        qDebug() << "into AvPlayer::seekValue,last seek is inner 5sec and ignore, mtime:" << mtime
                 << ", position:" << mPosition.load() << ",mLastSeekValue:" << mLastSeekValue;
        return;
    }
    // Kept for OnSeekValue, which can later seek to the same target accurately.
    mSeekTarget = mtime;
    qInfo() << "into AvPlayer::seekValue, mtime:" << mtime << ",mFile:" << loggable(mFile);
    if (!mpPlayer) return;
    // Key frame seeking is quick but may land beside the target; in mode 0 onSeekFinished then
    // records the position really reached.
    mpPlayer->setSeekType(QtAV::KeyFrameSeek);
    mpPlayer->seek(mtime);
    // The cast fits, because mtime is at most mDuration, which was itself stored as an int.
    mLastSeekValue = int(mtime);
}

void AvPlayer::setMute(bool value) {
    // The engine may have no audio output, hence the second test.
    if (mpPlayer && mpPlayer->audio()) mpPlayer->audio()->setMute(value);
}

void AvPlayer::onPositionChange(qint64 pos) {
    mPosition = pos;
}

void AvPlayer::repeatAChanged(QTime t) {
    // Turns a time of day into milliseconds since midnight: 00:01:30 gives 90000.
    if (mpPlayer) mpPlayer->setStartPosition(QTime(0, 0).msecsTo(t));
}

void AvPlayer::repeatBChanged(QTime t) {
    if (mpPlayer) mpPlayer->setStopPosition(QTime(0, 0).msecsTo(t));
}

void AvPlayer::handleError(QtAV::AVError e) {
    qCritical() << mpPlayer << "error -- " << e.string();
    // Only reports the error; stopping or showing it is up to the receiver.
    emit sigAvPlayerError(e.string());
}

void AvPlayer::onMediaStatusChanged() {
    // sender() is set only while a signal is being handled, so calling this slot directly ends
    // here with a warning.
    if (!mpPlayer || sender() != mpPlayer) {
        qWarning() << "invalid sender() " << sender();
        return;
    }
    const int status = mpPlayer->mediaStatus();
    qInfo() << this << "player->mediaStatus" << status;
    QString text;
    switch (status) {
        case QtAV::NoMedia:
            text = tr("No media");
            break;
        case QtAV::LoadingMedia:
            text = tr("Loading...");
            break;
        case QtAV::LoadedMedia:
            text = tr("Loaded");
            break;
        case QtAV::StalledMedia:
            text = tr("Stalled");
            break;
        case QtAV::BufferingMedia:
            text = tr("Buffering...");
            break;
        case QtAV::BufferedMedia:
            text = tr("Buffered");
            break;
        case QtAV::EndOfMedia:
            text = tr("End");
            break;
        case QtAV::InvalidMedia:
            text = tr("Invalid meida");
            break;
        // A status not listed is logged with an empty text.
        default:
            break;
    }
    qInfo() << this << "status changed" << text << ",mFile:" << loggable(mFile);
    if (status == QtAV::StalledMedia)
        CTrackReporter::instance()->track(QStringLiteral("player_qtav_stalled"),
                                          QStringLiteral("0090"));
}

void AvPlayer::OnSeekValue() {
    if (!mpPlayer || !mpPlayer->isSeekable()) return;
    mpPlayer->setSeekType(QtAV::AccurateSeek);
    // Goes to the last target that seekValue accepted.
    mpPlayer->seek(mSeekTarget);
}

// The picture slots take their values from an attached picture page; none
// is attached yet, so they idle.
// The software engine takes RGB frames from the decoder side; X11 shows its own format.
void AvPlayer::onVideoEQEngineChanged() {
    if (!mpVideoEQ || !mpPlayer || !mpRenderer) return;
    if (mpVideoEQ->engine() == VideoEQConfigPage::EngineSoftware &&
        mpRenderer->id() != QtAV::VideoRendererId_X11) {
        mpRenderer->forcePreferredPixelFormat(true);
        mpRenderer->setPreferredPixelFormat(kSoftwareEQPixelFormat);
    } else {
        mpRenderer->forcePreferredPixelFormat(false);
    }
    // The page holds fractions and the slots take hundredths, so 0.25 is sent as 25. All four are
    // sent again because the change of engine also changes which side applies them.
    onBrightnessChanged(int(mpVideoEQ->brightness() * 100.0));
    onContrastChanged(int(mpVideoEQ->contrast() * 100.0));
    onHueChanged(int(mpVideoEQ->hue() * 100.0));
    onSaturationChanged(int(mpVideoEQ->saturation() * 100.0));
}

// A renderer that takes the value does the work; otherwise the engine's software path.
void AvPlayer::applyPicture(int value, qreal fraction,
                            bool (QtAV::VideoRenderer::*rendererSet)(qreal),
                            void (QtAV::AVPlayer::*engineSet)(int)) {
    // Just one side carries the value and the other is set to 0, or the picture would be adjusted
    // twice. If the renderer accepts 0.2, the engine gets 0; if it refuses or the software engine
    // is chosen, the renderer gets 0 and the engine 20.
    if (!mpVideoEQ || !mpPlayer || !mpRenderer) return;
    if (mpVideoEQ->engine() != VideoEQConfigPage::EngineSoftware &&
        (mpRenderer->*rendererSet)(fraction)) {
        (mpPlayer->*engineSet)(0);
    } else {
        (mpRenderer->*rendererSet)(0);
        (mpPlayer->*engineSet)(value);
    }
}

void AvPlayer::onBrightnessChanged(int b) {
    // Needed although applyPicture tests it too: the page is already read while the arguments are
    // being built.
    if (!mpVideoEQ) return;
    applyPicture(b, mpVideoEQ->brightness(), &QtAV::VideoRenderer::setBrightness,
                 &QtAV::AVPlayer::setBrightness);
}
void AvPlayer::onContrastChanged(int c) {
    if (!mpVideoEQ) return;
    applyPicture(c, mpVideoEQ->contrast(), &QtAV::VideoRenderer::setContrast,
                 &QtAV::AVPlayer::setContrast);
}
void AvPlayer::onHueChanged(int h) {
    if (!mpVideoEQ) return;
    applyPicture(h, mpVideoEQ->hue(), &QtAV::VideoRenderer::setHue, &QtAV::AVPlayer::setHue);
}
void AvPlayer::onSaturationChanged(int s) {
    if (!mpVideoEQ) return;
    applyPicture(s, mpVideoEQ->saturation(), &QtAV::VideoRenderer::setSaturation,
                 &QtAV::AVPlayer::setSaturation);
}

void AvPlayer::onSeekFinished(qint64 pos) {
    if (!mpPlayer) return;
    qDebug("seek finished at %lld/%lld", static_cast<long long>(pos),
           static_cast<long long>(mpPlayer->position()));
    // Takes the engine's own position, so the window in seekValue is measured from where playback
    // really is.
    if (mMode == 0) mLastSeekValue = int(mpPlayer->position());
}

void AvPlayer::onBufferValueChanged() {
    if (mpPlayer) mpPlayer->setBufferValue(Config::instance().bufferValue());
}

void AvPlayer::onAbortOnTimeoutChanged() {
    if (mpPlayer) mpPlayer->setInterruptOnTimeout(Config::instance().abortOnTimeout());
}

void AvPlayer::onUserShaderChanged() {
    // User shaders need a renderer that draws with OpenGL; others have no such object.
    if (!mpRenderer || !mpRenderer->opengl()) return;
    const Config& config = Config::instance();
    if (!config.userShaderEnabled()) {
        // A null shader puts the renderer back on its built-in one.
        mpRenderer->opengl()->setUserShader(nullptr);
        return;
    }
    if (config.intermediateFBO()) {
        // Made once and then reused; this widget is its parent and deletes it.
        if (!mpGLSLFilter) mpGLSLFilter = new QtAV::GLSLFilter(this);
        mpRenderer->installFilter(mpGLSLFilter);
    } else if (mpGLSLFilter) {
        mpRenderer->uninstallFilter(mpGLSLFilter);
    }
    // One shader object serves all changes: its three parts are refilled from Config before it is
    // set on the renderer.
    if (!mpShader) mpShader = new QtAV::DynamicShaderObject(this);
    mpShader->setHeader(config.fragHeader());
    mpShader->setSample(config.fragSample());
    mpShader->setPostProcess(config.fragPostProcess());
    mpRenderer->opengl()->setUserShader(mpShader);
}

void AvPlayer::changeClockType(QAction* a) {
    if (!a || !mpPlayer) return;
    a->setChecked(true);
    const int value = a->data().toInt();
    // A negative value in the action's data stands for the automatic choice; others are cast to a
    // clock type.
    if (value < 0) {
        mpPlayer->masterClock()->setClockAuto(true);
    } else {
        // Automatic choice goes off first, or it could override the type set next.
        mpPlayer->masterClock()->setClockAuto(false);
        mpPlayer->masterClock()->setClockType(QtAV::AVClock::ClockType(value));
    }
}

void AvPlayer::keyPressEvent(QKeyEvent* e) {
    // Accepting the event keeps the key from going on to the parent widget.
    e->accept();
}

void AvPlayer::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
}

void AvPlayer::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

void AvPlayer::mouseMoveEvent(QMouseEvent* e) {
    // Drops a cursor set on this widget, so a hidden pointer shows again once the mouse moves.
    unsetCursor();
    e->accept();
}

void AvPlayer::closeEvent(QCloseEvent* e) {
    // Playback is stopped before the window goes away.
    if (mpPlayer) mpPlayer->stop();
    QWidget::closeEvent(e);
    // Closing this widget ends the application's event loop, not just the player; keep that in
    // mind before using it inside another window.
    QCoreApplication::quit();
}
