#pragma once

#include <QString>
#include <QWidget>

// The playback back end behind an AI-lesson player. It is never shown itself:
// each back end owns a separate view, a child of the widget its caller gave.
// getState() is the one operation called off the GUI thread (the player
// manager's worker); back ends answer it from plain shared values only.
class CKtVoInnerPlayer : public QWidget {
    Q_OBJECT

public:
    // What the worker makes of getState(): 0 (or anything outside 1..5) holds
    // every command, 1 is idle, 2..5 a medium is loaded or being loaded.
    enum StateCode { NoView = 0, Idle = 1, Opening = 2, Playing = 3, Stopping = 4, Stopped = 5 };

    CKtVoInnerPlayer();
    ~CKtVoInnerPlayer() override;

    virtual void play(QString url) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 ms) = 0;
    virtual void setMute(bool mute) = 0;
    virtual int getState() = 0;
    virtual void setPlayerVisible(bool visible) = 0;
    virtual void updateView() = 0;
    virtual void resizePlayer(int w, int h) = 0;
    virtual void setPlayerGeometry(int x, int y, int w, int h) = 0;

signals:
    void sigVoInnerPlayerShowFirstFrame();
    void sigVoInnerPlayerStarted();
    void sigVoInnerPlayerError(QString error);
};
