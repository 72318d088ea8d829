#pragma once

#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CKtVoInnerPlayer;

// One AI-lesson video: a controller with widget identity that owns one back
// end. Commands go through the player manager's queue; presentation calls go
// straight to the back end. GUI thread only.
class CKtVoPlayer : public QWidget {
    Q_OBJECT

public:
    enum VoPlayerAction { Play = 0, Pause = 1, Stop = 2, Seek = 3, Mute = 4, Remove = 5 };
    Q_ENUM(VoPlayerAction)

    // Made by the player manager only; `parent` becomes the view's parent.
    CKtVoPlayer(int playerId, int type, QString uid, QWidget* parent);
    ~CKtVoPlayer() override;

    void play(const QString& url, qint64 time);
    void pause();
    void stop();
    void seek(qint64 ms);
    void setMute(bool mute);
    void setPlayerVisible(bool visible);
    void updateView();
    void resizePlayer(int w, int h);
    void setPlayerGeometry(int x, int y, int w, int h);

    int getPlayerId() const { return m_playerId; }
    // What was last asked: 0 never played, 2 play, 3 pause, 1 stop.
    int getRequestedState() const { return m_requestedState; }
    QString getUrl() const { return m_url; }
    int getPlayerType() const { return m_playerType; }
    QString getUserId() const { return m_uid; }
    // Null once the back end is gone.
    CKtVoInnerPlayer* innerPlayer() const;
    // The names the classroom already calls.
    int state() const { return m_requestedState; }
    QString url() const { return m_url; }
    int backEnd() const { return m_playerType; }
    QString userId() const { return m_uid; }

    static QString actionName(VoPlayerAction action);

    // Tests: back ends made by this instead of by type (an empty one restores
    // the built-in choice).
    using BackEndFactory =
        std::function<CKtVoInnerPlayer*(int type, const QString& uid, QWidget* parent)>;
    static void setBackEndFactory(BackEndFactory factory);

signals:
    void sigVoPlayerShowFirstFrame();
    void sigVoPlayerStarted();
    void sigVoPlayerError(QString error);

private:
    void queue(VoPlayerAction action, qint64 time = 0, bool mute = false,
               const QString& url = QString());

    int m_playerType = 0;
    int m_playerId = 0;
    int m_requestedState = 0;
    QString m_uid;
    QString m_url;
    // Guarded: the back end is a top-level widget of its own and may go
    // before its player (a sweep over the windows).
    QPointer<CKtVoInnerPlayer> m_innerPlayer;
};

// One queued command. The creator fills what the action uses.
struct VoPlayerActionData {
    int playerId = 0;
    CKtVoInnerPlayer* player = nullptr;
    CKtVoPlayer::VoPlayerAction action = CKtVoPlayer::Play;
    QString url;
    qint64 time = 0;
    bool mute = false;
};
Q_DECLARE_METATYPE(VoPlayerActionData)
