#pragma once

#include "cvideoplayerwidget.h"
#include "records/studyroomrecords.h"

#include <QList>
#include <QObject>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

// Its presence turns on the micro-lecture window's viewing reports.
class CSyncMicroVideoPlayerControl : public QObject {
    Q_OBJECT

public:
    // Fresh video list of the current micro lesson (students in a lesson only).
    void requestBasicInfo();
    void reportViewAcc(const QString& videoId, int64_t positionMs, int watchedSeconds,
                       bool inProgress);
};

// The player window of a study room's micro lectures: a video window with a
// completion panel (next section, the exam, or leave), an automatic next
// section after 5 s, and viewing reports to the server.
class CMicroVideoPlayerWidget : public CVideoPlayerWidget {
    Q_OBJECT

public:
    explicit CMicroVideoPlayerWidget(QWidget* parent = nullptr);
    ~CMicroVideoPlayerWidget() override;

    void openMedia(const QString& path, int64_t startPos, bool paused) override;
    void releasePlayer() override;

    void setMicroSyncControl(CSyncMicroVideoPlayerControl* control);
    void initCompletedPanel();
    void setExistExamTask(bool exist) { m_existExamTask = exist; }
    void setVideoList(const QList<StartStudyMicroUserVideo>& list);
    void onViewAccAck(bool ok);
    void resetWatchedSeconds() { m_watchedSeconds = 0; }
    void reportProgress(bool inProgress);

    // For tests.
    QWidget* completedPanel() const { return m_completedPanel; }
    QLabel* optionTitleLabel() const { return m_optionTitleLabel; }
    QLabel* optionContentLabel() const { return m_optionContentLabel; }
    QPushButton* optionButton() const { return m_optionButton; }
    int optionAction() const { return m_optionAction; }
    QTimer* countTimer() const { return m_countTimer; }
    QTimer* nextTimer() const { return m_nextTimer; }
    QTimer* retryTimer() const { return m_retryTimer; }
    int watchedSeconds() const { return m_watchedSeconds; }
    bool pendingCompletion() const { return m_pendingCompletion; }
    int retriesInRow() const { return m_retriesInRow; }
    // The entry offered after the current one; null when there is none.
    const StartStudyMicroUserVideo* nextVideo() const;

public slots:
    void onBtCloseClicked() override;
    void onBtOption();
    void onUpdatePlayStatus(bool bPlay = true) override;
    void onPlayCompleted() override;
    void onCountAccTime();
    void onNextMicroTime();
    // The refused report again, a little later.
    void onRetryReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCompletedPanel();
    void playNextVideo();
    bool currentViewCompleted() const;

    std::unique_ptr<CSyncMicroVideoPlayerControl> m_microSync;
    QWidget* m_completedPanel = nullptr;
    QLabel* m_optionTitleLabel = nullptr;
    QLabel* m_optionContentLabel = nullptr;
    QPushButton* m_optionButton = nullptr;
    int m_optionAction = 2;
    QList<StartStudyMicroUserVideo> m_videoList;
    QTimer* m_countTimer = nullptr;
    QTimer* m_nextTimer = nullptr;
    int m_watchedSeconds = 0;
    bool m_pendingCompletion = false;
    bool m_existExamTask = false;
    // A refused report is sent again a little later, a few times in a row at most.
    QTimer* m_retryTimer = nullptr;
    int m_retriesInRow = 0;
};
