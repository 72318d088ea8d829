#include "cmicrovideoplayerwidget.h"

#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "playerpagemessages.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const int kCountIntervalMs = 1000;
const int kNextVideoMs = 5000;
const int kRetryDelayMs = 2000;
const int kMaxRetriesInRow = 3;
const QString kTrackKind = QStringLiteral("0000");

const char kPanelStyleSheet[] = R"(
CMicroVideoPlayerWidget QWidget#play_completed_widget { background-color: rgba(0, 0, 0, 0.8); }
CMicroVideoPlayerWidget QLabel#option_title_label { font-size: 16px; font-weight: 500;
    color: white; }
CMicroVideoPlayerWidget QLabel#option_content_label { font-size: 16px;
    color: rgba(255, 255, 255, 0.5); }
CMicroVideoPlayerWidget QPushButton#option_button {
    min-width: 148px; max-width: 148px; min-height: 40px; max-height: 40px;
    background-color: rgba(239, 76, 79, 1); border-radius: 20px; font-size: 16px; color: white; }
)";

bool studentInLesson() {
    CKtVoCore* core = CKtVoCore::instance();
    return core->isSelfStudent() && core->m_courseInfo.progress == QLatin1String("IN_LESSON");
}

}  // namespace

// ---- CSyncMicroVideoPlayerControl ----------------------------------------------------

void CSyncMicroVideoPlayerControl::requestBasicInfo() {
    if (!studentInLesson()) return;
    CSocketControl::instance()->microlessonGetBasicInfo(
        CStudyRoomManager::instance()->currentMicroLessonId());
}

void CSyncMicroVideoPlayerControl::reportViewAcc(const QString& videoId, int64_t positionMs,
                                                 int watchedSeconds, bool inProgress) {
    const int lessonId = CStudyRoomManager::instance()->currentMicroLessonId();
    if (!studentInLesson() || lessonId == -1) return;
    CSocketControl::instance()->microlessonViewAcc(lessonId, videoId.toInt(), int(positionMs),
                                                   watchedSeconds, inProgress);
}

// ---- CMicroVideoPlayerWidget ---------------------------------------------------------

CMicroVideoPlayerWidget::CMicroVideoPlayerWidget(QWidget* parent) : CVideoPlayerWidget(parent) {
    setStyleSheet(QString::fromLatin1(kPanelStyleSheet));
}

CMicroVideoPlayerWidget::~CMicroVideoPlayerWidget() = default;

void CMicroVideoPlayerWidget::setMicroSyncControl(CSyncMicroVideoPlayerControl* control) {
    if (control != m_microSync.get()) m_microSync.reset(control);
    if (CKtVoCore::instance()->isSelfStudent() && !m_countTimer) {
        m_countTimer = new QTimer(this);
        m_countTimer->setInterval(kCountIntervalMs);
        connect(m_countTimer, &QTimer::timeout, this, &CMicroVideoPlayerWidget::onCountAccTime);
    }
}

void CMicroVideoPlayerWidget::initCompletedPanel() {
    if (m_completedPanel) return;
    m_completedPanel = new QWidget(this);
    m_completedPanel->setObjectName(QStringLiteral("play_completed_widget"));
    m_completedPanel->hide();
    auto* layout = new QVBoxLayout(m_completedPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_optionTitleLabel = new QLabel(m_completedPanel);
    m_optionTitleLabel->setObjectName(QStringLiteral("option_title_label"));
    m_optionTitleLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_optionContentLabel = new QLabel(m_completedPanel);
    m_optionContentLabel->setObjectName(QStringLiteral("option_content_label"));
    m_optionButton = new QPushButton(m_completedPanel);
    m_optionButton->setObjectName(QStringLiteral("option_button"));
    m_optionButton->setFlat(true);
    m_optionButton->setFocusPolicy(Qt::NoFocus);
    m_optionButton->setCursor(Qt::PointingHandCursor);
    layout->addStretch();
    layout->addSpacing(64);
    layout->addWidget(m_optionTitleLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    layout->addWidget(m_optionContentLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(35);
    layout->addWidget(m_optionButton, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    layout->addStretch();
    connect(m_optionButton, &QPushButton::clicked, this, &CMicroVideoPlayerWidget::onBtOption);
    if (QWidget* picture = view())
        m_completedPanel->setGeometry(QRect(picture->mapTo(this, QPoint(0, 0)), picture->size()));
}

bool CMicroVideoPlayerWidget::eventFilter(QObject* watched, QEvent* event) {
    if (m_completedPanel && watched == view() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        m_completedPanel->setGeometry(QRect(view()->mapTo(this, QPoint(0, 0)), view()->size()));
    }
    return CVideoPlayerWidget::eventFilter(watched, event);
}

void CMicroVideoPlayerWidget::setVideoList(const QList<StartStudyMicroUserVideo>& list) {
    m_videoList = list;
    if (m_pendingCompletion) {
        showCompletedPanel();
        m_pendingCompletion = false;
    }
}

const StartStudyMicroUserVideo* CMicroVideoPlayerWidget::nextVideo() const {
    const int size = m_videoList.size();
    if (size <= 1) return nullptr;
    int current = -1;
    for (int i = 0; i < size; ++i) {
        if (m_videoList.at(i).videoId == mediaId()) {
            current = i;
            break;
        }
    }
    if (current < 0) return nullptr;
    for (int step = 1; step < size; ++step) {
        const StartStudyMicroUserVideo& entry = m_videoList.at((current + step) % size);
        if (!entry.viewCompleted) return &entry;
    }
    return nullptr;
}

bool CMicroVideoPlayerWidget::currentViewCompleted() const {
    for (const StartStudyMicroUserVideo& entry : m_videoList)
        if (entry.videoId == mediaId()) return entry.viewCompleted;
    return false;
}

void CMicroVideoPlayerWidget::showCompletedPanel() {
    if (!m_completedPanel) return;
    const StartStudyMicroUserVideo* next = nextVideo();
    const bool completed = currentViewCompleted();
    if (next) {
        m_optionTitleLabel->setText(tr("next section:") + next->videoName);
        m_optionContentLabel->hide();
        m_optionButton->setText(tr("next section"));
        m_optionAction = 0;
        if (!m_nextTimer) {
            m_nextTimer = new QTimer(this);
            m_nextTimer->setSingleShot(true);
            m_nextTimer->setInterval(kNextVideoMs);
            connect(m_nextTimer, &QTimer::timeout, this, &CMicroVideoPlayerWidget::onNextMicroTime);
        }
        m_nextTimer->start();
    } else if (m_existExamTask) {
        m_optionTitleLabel->setText(
            completed ? tr("that 's great! You've finished all the videos. Go and try to do the "
                           "next problem")
                      : tr("End of play, Go and try to do the next problem"));
        m_optionContentLabel->setText(
            tr("[") + CStudyRoomManager::instance()->studyRoomBasicInfo() + tr("]"));
        m_optionContentLabel->show();
        m_optionButton->setText(tr("go question"));
        m_optionAction = 1;
    } else {
        m_optionTitleLabel->setText(completed ? tr("that's great! You've learned all the videos")
                                              : tr("End of play"));
        m_optionContentLabel->hide();
        m_optionButton->setText(tr("exit microLesson"));
        m_optionAction = 2;
    }
    m_optionTitleLabel->adjustSize();
    m_completedPanel->show();
    m_completedPanel->raise();
}

void CMicroVideoPlayerWidget::playNextVideo() {
    const StartStudyMicroUserVideo* next = nextVideo();
    if (!next) return;
    const StartStudyMicroUserVideo entry = *next;
    setMediaId(entry.videoId);
    setTitle(entry.videoName);
    // The list's times are seconds.
    const int64_t start =
        entry.curViewTime >= entry.videoDuration ? 0 : int64_t(entry.curViewTime) * 1000;
    openMedia(entry.videoUrl, start, false);
    if (m_microSync) m_microSync->requestBasicInfo();
}

void CMicroVideoPlayerWidget::openMedia(const QString& path, int64_t startPos, bool paused) {
    if (m_nextTimer) m_nextTimer->stop();
    if (m_completedPanel) m_completedPanel->hide();
    CVideoPlayerWidget::openMedia(path, startPos, paused);
    reportProgress(true);
}

void CMicroVideoPlayerWidget::releasePlayer() {
    if (m_countTimer) m_countTimer->stop();
    if (m_retryTimer) m_retryTimer->stop();
    reportProgress(false);
    CVideoPlayerWidget::releasePlayer();
}

void CMicroVideoPlayerWidget::reportProgress(bool inProgress) {
    if (!m_microSync) return;
    m_microSync->reportViewAcc(mediaId(), currentPositionMs(), m_watchedSeconds, inProgress);
}

void CMicroVideoPlayerWidget::onViewAccAck(bool ok) {
    if (ok) {
        m_watchedSeconds = 0;
        m_retriesInRow = 0;
        if (m_retryTimer) m_retryTimer->stop();
        return;
    }
    if (m_retriesInRow >= kMaxRetriesInRow) return;
    if (!m_retryTimer) {
        m_retryTimer = new QTimer(this);
        m_retryTimer->setSingleShot(true);
        m_retryTimer->setInterval(kRetryDelayMs);
        connect(m_retryTimer, &QTimer::timeout, this, &CMicroVideoPlayerWidget::onRetryReport);
    }
    if (!m_retryTimer->isActive()) m_retryTimer->start();
}

void CMicroVideoPlayerWidget::onRetryReport() {
    ++m_retriesInRow;
    reportProgress(true);
}

void CMicroVideoPlayerWidget::onPlayCompleted() {
    if (!m_microSync) return;
    reportProgress(true);
    if (nextVideo()) {
        showCompletedPanel();
    } else {
        m_microSync->requestBasicInfo();
        m_pendingCompletion = true;
    }
}

void CMicroVideoPlayerWidget::onUpdatePlayStatus(bool bPlay) {
    CVideoPlayerWidget::onUpdatePlayStatus(bPlay);
    if (!m_countTimer) return;
    if (bPlay)
        m_countTimer->stop();
    else if (!m_countTimer->isActive())
        m_countTimer->start();
}

void CMicroVideoPlayerWidget::onCountAccTime() {
    ++m_watchedSeconds;
    if (m_watchedSeconds % 60 == 59) {
        // A regular report starts a fresh run of retries.
        m_retriesInRow = 0;
        reportProgress(true);
    }
}

void CMicroVideoPlayerWidget::onNextMicroTime() {
    playNextVideo();
    CTrackReporter::instance()->track(QStringLiteral("pc_stu_zbj_zxms_zdbfwk"), kTrackKind);
}

void CMicroVideoPlayerWidget::onBtOption() {
    switch (m_optionAction) {
        case 0:
            if (m_nextTimer) m_nextTimer->stop();
            playNextVideo();
            CTrackReporter::instance()->track(QStringLiteral("pc_stu_zbj_zxms_bfxgwk"), kTrackKind);
            break;
        case 1:
            PlayerPageMessages::sendMicroExit(QStringLiteral("exam"));
            CTrackReporter::instance()->track(QStringLiteral("pc_stu_zbj_zxms_djst"), kTrackKind);
            releasePlayer();
            break;
        default:
            PlayerPageMessages::sendMicroExit(QStringLiteral("exit"));
            CTrackReporter::instance()->track(QStringLiteral("pc_stu_zbj_zxms_tcwk"), kTrackKind);
            releasePlayer();
            break;
    }
}

void CMicroVideoPlayerWidget::onBtCloseClicked() {
    if (m_microSync) PlayerPageMessages::sendMicroExit(QStringLiteral("microLesson"));
    CVideoPlayerWidget::onBtCloseClicked();
}
