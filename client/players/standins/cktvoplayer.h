#pragma once

#include <QString>
#include <QWidget>

// Stand-in of the classroom's player widget until the media players area
// replaces it: it keeps its state (0 until it has played, 1 after play) and
// URL and logs every request; it decodes nothing and never shows itself.
class CKtVoPlayer : public QWidget {
    Q_OBJECT

public:
    // `backEnd` 0 or 1, as the manager was asked.
    CKtVoPlayer(int backEnd, const QString& userId, QWidget* parent = nullptr);

    void play(const QString& url, qint64 startMs);
    void stop();
    // 0 is ignored.
    void seek(qint64 ms);
    void setMute(bool mute);
    void setPlayerVisible(bool visible);
    void updateView();
    void resizePlayer(int w, int h);
    void setPlayerGeometry(int x, int y, int w, int h);

    int state() const { return m_state; }
    QString url() const { return m_url; }
    int backEnd() const { return m_backEnd; }
    QString userId() const { return m_userId; }

signals:
    void sigVoPlayerShowFirstFrame();
    void sigVoPlayerStarted();
    void sigVoPlayerError(QString error);

private:
    int m_backEnd = 0;
    QString m_userId;
    int m_state = 0;
    QString m_url;
};
