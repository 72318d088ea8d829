#pragma once

#include "cktvoinnerplayer.h"

#include <QPointer>

#include <atomic>
#include <memory>

#include "cvideoplayerwidget.h"

// AI-lesson back end over the classroom's video player window, which plays
// through the media player SDK on a media thread of its own.
class CKtVoAgoraSdkPlayer : public CKtVoInnerPlayer {
public:
    // The SDK's last state code, written on the GUI thread and read by the
    // player manager's worker; 0 once the view is gone.
    struct StateCell {
        std::atomic<int> sdkState{0};
    };

    CKtVoAgoraSdkPlayer(QString uid, QWidget* parent);
    ~CKtVoAgoraSdkPlayer() override;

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

    // The seek threshold in seconds, shared by every instance.
    static int seekThreshold();
    static int mapSdkState(int sdkState);

    CVideoPlayerWidget* view() const { return m_view.data(); }

private:
    void refreshState();

    QString m_uid;
    qint64 m_duration = 0;
    QPointer<CVideoPlayerWidget> m_view;
    std::shared_ptr<StateCell> m_cell = std::make_shared<StateCell>();
};
