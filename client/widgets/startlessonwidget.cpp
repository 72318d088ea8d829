/*
 * Lays out a frameless window with a pulsing start button and two labels that stay hidden until a
 * countdown runs. startCountdown shows the labels, disables the button and starts the one-second
 * timer; the timer slot counts down and restores the button at zero. A click on the button is
 * passed on as sigStartLessonClicked, and what follows is up to the receiver.
 */
#include "startlessonwidget.h"

#include "animationbutton.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QLabel>

CStartLessonWidget::CStartLessonWidget(QWidget* parent) : QWidget(parent) {
    // Read once: the fixed size and all positions below derive from it, so a later change of the
    // board's width is not followed.
    const int w = CKtVoCore::instance()->m_uiMessage.boardWidth;
    const int h = 500;
    setFixedSize(w, h);
    // Qt::Tool makes this a window of its own even when it has a parent.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* background = new QWidget(this);
    background->setGeometry(0, 0, w, h);
    background->setStyleSheet(
        QStringLiteral("QWidget{background:transparent;background-repeat:no-repeat;}"));

    m_waitingLabel = new QLabel(background);
    m_waitingLabel->setGeometry(w / 2 - 100, h - 146, 200, 20);
    m_waitingLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;font-size:12px;font-weight:400;color:#FFFFFF;}"));
    m_waitingLabel->setAlignment(Qt::AlignCenter);
    m_waitingLabel->setText(QStringLiteral("班主任正在准备正式上课，请稍后"));
    m_waitingLabel->hide();

    m_countdownLabel = new QLabel(background);
    m_countdownLabel->setGeometry(w / 2 - 20, h - 120, 40, 20);
    m_countdownLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;font-size:18px;font-weight:600;color:#FFFFFF;}"));
    m_countdownLabel->setAlignment(Qt::AlignCenter);
    // Matches the initial m_count, as the text is not written again before the first tick.
    m_countdownLabel->setText(QStringLiteral("10S"));
    m_countdownLabel->hide();

    const QRect r(w / 2 - 90, h - 85, 180, 44);
    // The same centre as r, 9px wider on the left and right and 2px taller above and below. For w
    // = 1000, r is 180 x 44 at (410, 415) and grown is 198 x 48 at (401, 413).
    const QRect grown(r.left() - 9, r.top() - 2, r.width() + 18, r.height() + 4);
    m_startButton = new CAnimationButton(background);
    m_startButton->setGeometry(r);
    m_startButton->drawButtonImage(r.size(), QColor(239, 76, 79), 22, QStringLiteral("开始上课"),
                                   16, Qt::white);
    m_startButton->setFocusPolicy(Qt::NoFocus);
    m_startButton->setCursor(Qt::PointingHandCursor);
    m_startButton->setTipText(
        QStringLiteral("已做好上课准备，\n\r请点击\"开始上课\"后进行正式上课"));
    m_startButton->startAnimation(r, grown, 16, 19);
    connect(m_startButton, &QPushButton::clicked, this, &CStartLessonWidget::onStartLessonClicked);

    m_countTimer.setInterval(1000);
    m_countTimer.setSingleShot(false);
    connect(&m_countTimer, &QTimer::timeout, this, &CStartLessonWidget::onCountTimerTimeout);
}

CStartLessonWidget::~CStartLessonWidget() = default;

void CStartLessonWidget::startCountdown() {
    m_waitingLabel->show();
    m_countdownLabel->show();
    VoClientGlobal::setWidgetOpacity(m_startButton, 0.6f);
    // A disabled button emits no clicked, so no start request can come from it while the timer
    // runs.
    m_startButton->setEnabled(false);
    m_countTimer.start();
}

// Starting from 10, the first tick comes after a second and shows "9S". The tenth brings the count
// to 0, stops the timer and hides the labels in the same call.
void CStartLessonWidget::onCountTimerTimeout() {
    --m_count;
    m_countdownLabel->setText(QStringLiteral("%1S").arg(m_count));
    if (m_count > 0) return;
    m_countTimer.stop();
    m_waitingLabel->hide();
    m_countdownLabel->hide();
    VoClientGlobal::setWidgetOpacity(m_startButton, 1.0f);
    m_startButton->setEnabled(true);
}

void CStartLessonWidget::onStartLessonClicked() {
    emit sigStartLessonClicked();
}
