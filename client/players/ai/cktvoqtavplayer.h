#pragma once

#include "cktvoinnerplayer.h"

#include <QPointer>

#include <atomic>
#include <memory>

#include "avplayer.h"

// Reads "config/qtavconfig.ini" beside the program (writing missing keys with
// their defaults) and the server switches into the QtAV back end's seek gap and
// maximum seek count. Called once when the player manager starts.
void loadQtAVSeekConfig();

// AI-lesson back end over the QtAV player widget, with the lesson's seek
// policy: seeks that barely move or look wrong against the position are
// refused, carried seeks are tracked and counted.
class CKtVoQtAVPlayer : public CKtVoInnerPlayer {
public:
    // The view's status, position and duration as the worker may read them;
    // mirrored on the view's own threads, dead once the view is gone.
    struct StateCell {
        std::atomic<bool> alive{true};
        std::atomic<int> status{0};
        std::atomic<qint64> position{0};
        std::atomic<qint64> duration{0};
    };

    CKtVoQtAVPlayer(QString uid, QWidget* parent);
    ~CKtVoQtAVPlayer() override;

    void play(QString url) override;
    void pause() override;
    void stop() override;
    void seek(qint64 ms) override;
    void setMute(bool mute) override;
    int getState() override;
    void setPlayerVisible(bool visible) override;
    void updateView() override;
    void resizePlayer(int w, int h) override;
    void setPlayerGeometry(int x, int y, int w, int h) override;

    static int seekGap();
    static int maxSeekCount();

    AvPlayer* view() const { return m_view.data(); }
    int seekCount() const { return m_seekCount; }

private:
    static void mirror(const AvPlayer* view, StateCell& cell);
    void watchEngine();

    QString m_uid;
    QString m_url;
    QPointer<AvPlayer> m_view;
    int m_seekCount = 0;
    std::shared_ptr<StateCell> m_cell = std::make_shared<StateCell>();
};
