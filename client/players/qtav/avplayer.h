#pragma once

// The QtAV player widget: a frameless surface that owns one engine and one
// renderer and turns the engine's signals into a small status and signals of
// its own. GUI thread only; the engine's stop notices alone arrive on the
// engine's thread, so mStatus, mPosition and mDuration are atomics.
#include <QString>
#include <QTime>
#include <QUrl>
#include <QWidget>

#include <atomic>

#include "qtav_avplayer.h"

class QAction;
class QVBoxLayout;
class VideoEQConfigPage;

namespace QtAV {
class DynamicShaderObject;
class GLSLFilter;
class VideoRenderer;
}  // namespace QtAV

class AvPlayer : public QWidget {
    Q_OBJECT
public:
    AvPlayer(QWidget* parent, int mode);
    ~AvPlayer() override;

    bool isPlaying() const;
    bool isPaused() const;
    // Attaches a renderer with a widget; a null or widget-less one is refused.
    bool setRenderer(QtAV::VideoRenderer* renderer);

    int status() const { return mStatus.load(); }
    int duration() const { return mDuration.load(); }
    qint64 position() const { return mPosition.load(); }
    qint64 seekTarget() const { return mSeekTarget; }
    int lastSeekValue() const { return mLastSeekValue; }
    QString file() const { return mFile; }
    QtAV::AVPlayer* engine() const { return mpPlayer; }
    QtAV::VideoRenderer* renderer() const { return mpRenderer; }
    // Test seam: no window attaches a picture panel; the slots read this one.
    void setVideoEQForTesting(VideoEQConfigPage* page) { mpVideoEQ = page; }

public slots:
    void play(QString name);
    void play(QUrl url);
    void openFile();
    void togglePlayPause();
    void OnPlay();
    void OnPaused();
    void OnTimerRefresh();
    void stopUnload();
    void openUrl();
    void setRepeateMax(int n);
    void playOnlineVideo(QAction* a);
    void processPendingActions();
    void initPlayer();
    void setupUi();
    void onSpinBoxChanged(double v);
    void onStartPlay();
    void onStopPlay();
    void setFrameRate();
    void seek(int v, bool isRemoot = false);
    void seekValue(qint64 mtime);
    void setMute(bool value = true);
    void onPositionChange(qint64 pos);
    void repeatAChanged(QTime t);
    void repeatBChanged(QTime t);
    void handleError(QtAV::AVError e);
    void onMediaStatusChanged();
    void OnSeekValue();
    void onVideoEQEngineChanged();
    void onBrightnessChanged(int b);
    void onContrastChanged(int c);
    void onHueChanged(int h);
    void onSaturationChanged(int s);
    void onSeekFinished(qint64 pos);
    void onBufferValueChanged();
    void onAbortOnTimeoutChanged();
    void onUserShaderChanged();
    void changeClockType(QAction* a);

signals:
    void ready();
    void sigAvPlayerShowFirstFrame();
    void sigAvPlayerStarted();
    void sigAvPlayerError(QString error);
    void sigAvPlayerStopEnterUnload();
    void sigAvPlayerStopExitUnload();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The engine's pixel-format value of the RGB format the software adjustment works on.
    static constexpr int kSoftwareEQPixelFormat = 4;
    void applyPicture(int value, qreal fraction, bool (QtAV::VideoRenderer::*rendererSet)(qreal),
                      void (QtAV::AVPlayer::*engineSet)(int));

    // The AI-lesson back end reads the duration, position and status directly.
    friend class CKtVoQtAVPlayer;

    int mMode;
    std::atomic<int> mDuration{0};
    std::atomic<qint64> mPosition{0};
    qint64 mSeekTarget = 0;
    std::atomic<int> mStatus{0};
    bool mIsReady = false;
    bool mPendingPlay = false;
    int mRepeatMax = 0;
    int mLastSeekValue = 0;
    QVBoxLayout* mpVideoLayout = nullptr;
    QtAV::AVPlayer* mpPlayer = nullptr;
    QtAV::VideoRenderer* mpRenderer = nullptr;
    QString mFile;
    QtAV::DynamicShaderObject* mpShader = nullptr;
    QtAV::GLSLFilter* mpGLSLFilter = nullptr;
    VideoEQConfigPage* mpVideoEQ = nullptr;  // never attached by the client: the picture slots idle
};
