/*
 * Drives the card from one repeating timer whose interval and meaning change with the counter. The
 * constructor builds the card and starts the timer at 100 ms; each tick lowers m_count, which
 * starts at 20. Values above 10 move the window sideways, 10 switches to one-second ticks, and
 * lower values are written to the label. The shake direction lives in a process-wide flag, so it
 * carries over from one card to the next until resetShakeFlag() is called.
 */
#include "tutorremindwidget.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace {
bool g_shakeLeft = false;
}

bool CTutorRemindWidget::shakeFlag() {
    return g_shakeLeft;
}

void CTutorRemindWidget::resetShakeFlag() {
    g_shakeLeft = false;
}

CTutorRemindWidget::CTutorRemindWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(190, 120);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    // The white panel leaves 10 pixels free on every side of the 190 x 120 window, room for the
    // blur of radius 10 that would otherwise be cut off.
    auto* main = new QWidget(this);
    main->setGeometry(10, 10, 170, 100);
    main->setObjectName(QStringLiteral("MainWidget"));
    main->setStyleSheet(
        QStringLiteral("QWidget#MainWidget{border-radius:4px;background-color:rgb(255,255,255);}"));
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#515151")));
    shadow->setOffset(0, 0);
    main->setGraphicsEffect(shadow);

    auto* title = new QLabel(main);
    title->setGeometry(20, 20, 150, 40);
    title->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;font-size:14px;font-weight:400;color:#282626;}"));
    title->setText(QStringLiteral("主讲老师准备上课\r\n请准备进入正式课堂"));

    m_countdownLabel = new QLabel(main);
    m_countdownLabel->setGeometry(20, 69, 40, 20);
    m_countdownLabel->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;font-size:16px;font-weight:500;color:#EF4C4F;}"));
    m_countdownLabel->setText(QStringLiteral("10S"));

    auto* note = new QLabel(main);
    note->setGeometry(47, 69, 120, 20);
    note->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;font-size:10px;font-weight:500;color:rgb(200,200,200);}"));
    note->setText(QStringLiteral("将切换为主讲授课"));

    m_countTimer.setSingleShot(false);
    connect(&m_countTimer, &QTimer::timeout, this, &CTutorRemindWidget::onCountTimerTimeout);
    m_countTimer.start(100);
}

CTutorRemindWidget::~CTutorRemindWidget() = default;

// Ticks 1 to 9 (count 19 to 11) shake, tick 10 only slows the timer, and ticks 11 to 20 show 9S
// down to 0S. The label already reads 10S from the constructor, so count 10 writes nothing.
void CTutorRemindWidget::onCountTimerTimeout() {
    --m_count;
    if (m_count > 10) {
        g_shakeLeft = !g_shakeLeft;
        move(pos() + QPoint(g_shakeLeft ? -15 : 15, 0));
        return;
    }
    if (m_count == 10) {
        m_countTimer.start(1000);
        return;
    }
    m_countdownLabel->setText(QStringLiteral("%1S").arg(m_count));
    if (m_count <= 0) m_countTimer.stop();
}
