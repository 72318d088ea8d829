/*
 * Shows one small hint at a time in a frameless tool window placed over the parent window.
 * showWidget is the centre: it stores the kind in m_type, clears what was there, lets one of the
 * show functions build or refill its part, then sizes the window to that part and slides the
 * background in. Parts are built on first use and kept, so later calls only refresh what depends
 * on the kind. Handlers that close the hint go back through showWidget(SLIDE_HIDE), and the
 * question buttons read m_type to learn which question their shared panel is asking.
 */
#include "cslidemsgwidget.h"

#include "core/csocketcontrol.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>

namespace {

// The panels are children of the background widget, whose QWidget rule matches them too. Without
// this override each would paint a second dark rounded box over the first.
const char kPanelQss[] = "QWidget{background:transparent;border-radius:0px;}";
const char kCloseQss[] =
    "QPushButton{border-style:solid;border-width:0px;border-image:url(:res/images/close.png);"
    "background-repeat:no-repeat;}";
const char kWhite14Qss[] = "QLabel{font-size:14px;color:#FFFFFF;}";

QLabel* makeLabel(QWidget* parent, const QRect& geometry, const char* qss) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setStyleSheet(QString::fromLatin1(qss));
    return label;
}

QPushButton* makeButton(QWidget* parent, const QRect& geometry, const QString& qss) {
    auto* button = new QPushButton(parent);
    button->setGeometry(geometry);
    button->setStyleSheet(qss);
    // A click on the hint's buttons does not move keyboard focus to them.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

CSlideMsgWidget::CSlideMsgWidget(QWidget* parent) : QWidget(parent), m_parentWindow(parent) {
    setFixedSize(226, 30);
    // Qt::Tool makes this a top-level window although it has a parent, so move() takes global
    // coordinates and the hint does not follow the parent unless updatePosition is called.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // This child carries the visible dark box and is what the animation moves. The window around
    // it is translucent and stays put, so it clips the box while that slides in.
    m_bgWidget = new QWidget(this);
    m_bgWidget->setObjectName(QStringLiteral("slideBackground"));
    m_bgWidget->setGeometry(0, 0, width(), height());
    m_bgWidget->setStyleSheet(
        QStringLiteral("QWidget{border-radius:6px;background-color:rgba(0,0,0,0.7);}"));
    updateThemeStyle();
}

CSlideMsgWidget::~CSlideMsgWidget() = default;

void CSlideMsgWidget::updateThemeStyle() {}

void CSlideMsgWidget::showWidget(int type) {
    qDebug().noquote() << "CSlideMsgWidget::showWidget-" + QString::number(type);
    // A device hint on screen gives way only to being hidden.
    if (type != SLIDE_HIDE && isVisible() &&
        (m_type == SLIDE_AV_NOT_SEEN || m_type == SLIDE_DEVICE_ABNORMAL))
        return;
    m_type = type;
    // A timer left over from a network hint would otherwise hide its successor: a help hint shown
    // 3 seconds after a network hint would vanish 2 seconds later.
    if (m_hideTimer) m_hideTimer->stop();
    if (m_slideAnimation) m_slideAnimation->stop();
    // Parts not yet built are still null and are skipped.
    for (QWidget* part :
         {static_cast<QWidget*>(m_networkLabel), m_devicePanel, m_helpPanel, m_questionPanel})
        if (part) part->hide();
    if (type == SLIDE_HIDE) {
        hide();
        return;
    }
    // Stays empty for an unknown kind, and the window then keeps the size it had.
    QSize part(0, 0);
    switch (type) {
        case SLIDE_NETWORK_POOR:
        case SLIDE_NETWORK_FAIR:
            showNetwork(type);
            part = m_networkLabel->size();
            break;
        case SLIDE_AV_NOT_SEEN:
        case SLIDE_DEVICE_ABNORMAL:
            showDevice(type);
            part = m_devicePanel->size();
            break;
        case SLIDE_AV_CONNECT_HELP:
            showHelp();
            part = m_helpPanel->size();
            break;
        case SLIDE_ANSWER_TOO_LONG:
        case SLIDE_ORX_ANSWER_TOO_LONG:
            showQuestion(type);
            part = m_questionPanel->size();
            break;
        default:
            break;  // only the empty background
    }
    // Each part sits at (10, 10), so 20 extra pixels leave an equal margin all round: the 230 by
    // 20 network label gives a window of 250 by 40.
    if (!part.isEmpty()) setFixedSize(part + QSize(20, 20));
    // Only the network hints go away by themselves; the other kinds stay until something hides or
    // replaces them.
    if (type == SLIDE_NETWORK_POOR || type == SLIDE_NETWORK_FAIR) {
        if (!m_hideTimer) {
            m_hideTimer = new QTimer(this);
            m_hideTimer->setSingleShot(true);
            m_hideTimer->setInterval(5000);
            connect(m_hideTimer, &QTimer::timeout, this, &CSlideMsgWidget::onHideTimerTimeout);
        }
        // The timer was stopped above, so a repeated network hint gets its full five seconds
        // again.
        m_hideTimer->start();
    }
    // Must follow the resize of the window and precede the animation values, since the start
    // position is taken from this width.
    m_bgWidget->resize(size());
    if (!m_slideAnimation) m_slideAnimation = new QPropertyAnimation(m_bgWidget, "pos", this);
    m_slideAnimation->setDuration(500);
    // Starts one full width to the left, just outside the window: for a network hint the box
    // travels from x = -250 to 0.
    m_slideAnimation->setStartValue(QPoint(-m_bgWidget->width(), 0));
    m_slideAnimation->setEndValue(QPoint(0, 0));
    m_slideAnimation->start();
    // Comes after the final size is set, because the top edge is worked out from the hint's own
    // height.
    updatePosition();
    show();
}

// Puts the hint 10 pixels right of boardLeft, with its lower edge 60 pixels above the parent's.
// With a parent 800 high and a hint 40 high, top is 700 and the lower edge lies at 740. The result
// is a point inside the parent, so it is mapped to the screen before the move. Does nothing once
// the parent is gone.
void CSlideMsgWidget::updatePosition() {
    if (!m_parentWindow) return;
    const int left = CKtVoCore::instance()->m_uiMessage.boardLeft + 10;
    const int top = m_parentWindow->height() - 60 - height();
    move(m_parentWindow->mapToGlobal(QPoint(left, top)));
}

// Serves the close buttons as well as the timer.
void CSlideMsgWidget::onHideTimerTimeout() {
    showWidget(SLIDE_HIDE);
}

void CSlideMsgWidget::onRefreshClassClicked() {
    // Hiding comes first, so that a hint shown by a directly connected receiver is neither refused
    // by the device-hint rule nor hidden again straight afterwards.
    showWidget(SLIDE_HIDE);
    emit sigRefreshClass();
}

void CSlideMsgWidget::onHelpClicked() {
    showWidget(SLIDE_HIDE);
    emit sigHelp();
}

QPushButton* CSlideMsgWidget::makeCloseButton(QWidget* panel, const QRect& geometry) {
    QPushButton* close = makeButton(panel, geometry, QString::fromLatin1(kCloseQss));
    close->setObjectName(QStringLiteral("slideCloseButton"));
    connect(close, &QPushButton::clicked, this, &CSlideMsgWidget::onHideTimerTimeout);
    return close;
}

// Builds the label once and replaces its rich text on each call; only the coloured middle word
// differs between the two kinds.
void CSlideMsgWidget::showNetwork(int type) {
    if (!m_networkLabel) {
        m_networkLabel = makeLabel(m_bgWidget, QRect(10, 10, 230, 20),
                                   "QLabel{background:transparent;font-size:16px;color:#ffffff;}");
        m_networkLabel->setObjectName(QStringLiteral("slideNetworkLabel"));
        m_networkLabel->setAlignment(Qt::AlignCenter);
    }
    const QString middle = type == SLIDE_NETWORK_POOR
                               ? QStringLiteral("<font color=#EF4C4F>较差</font>")
                               : QStringLiteral("<font color=#FF9B1A>一般</font>");
    m_networkLabel->setText(QStringLiteral("<font color=#ffffff>当前网络</font>") + middle +
                            QStringLiteral("<font color=#ffffff>，可能会有卡顿</font>"));
    m_networkLabel->show();
}

// Both device kinds share one panel. Its layout is fixed at creation, and the title and text are
// set on each call because the kind may have changed.
void CSlideMsgWidget::showDevice(int type) {
    if (!m_devicePanel) {
        m_devicePanel = new QWidget(m_bgWidget);
        m_devicePanel->setObjectName(QStringLiteral("slideDevicePanel"));
        m_devicePanel->setGeometry(10, 10, 265, 100);
        m_devicePanel->setStyleSheet(QString::fromLatin1(kPanelQss));
        const int w = m_devicePanel->width();
        m_deviceTitleLabel = makeLabel(
            m_devicePanel, QRect(0, 0, w - 25, 20),
            "QLabel{background:transparent;font-size:16px;font-weight:500;color:#FFFFFF;}");
        m_deviceTitleLabel->setObjectName(QStringLiteral("slideTitleLabel"));
        makeCloseButton(m_devicePanel, QRect(w - 15, 5, 15, 15));
        m_deviceTextLabel =
            makeLabel(m_devicePanel, QRect(0, 23, w, 35),
                      "QLabel{background:transparent;font-size:14px;color:#FFFFFF;}");
        m_deviceTextLabel->setObjectName(QStringLiteral("slideTextLabel"));
        m_deviceTextLabel->setWordWrap(true);
        VoClientGlobal::setWidgetOpacity(m_deviceTextLabel, 0.5f);
        m_btnRefresh =
            makeButton(m_devicePanel, QRect(0, 68, 70, 28),
                       QStringLiteral("QPushButton{border:0px solid #EF4C4F;border-radius:14px;"
                                      "background-color:#EF4C4F;font-size:14px;color:#FFFFFF;}"));
        m_btnRefresh->setObjectName(QStringLiteral("slideRefreshButton"));
        m_btnRefresh->setText(QStringLiteral("刷新"));
        connect(m_btnRefresh, &QPushButton::clicked, this, &CSlideMsgWidget::onRefreshClassClicked);
    }
    if (type == SLIDE_AV_NOT_SEEN) {
        m_deviceTitleLabel->setText(QStringLiteral("看不到画面或听不到声音？"));
        m_deviceTextLabel->setText(QStringLiteral("可能音视频连接有问题，\r\n请刷新试试"));
    } else {
        m_deviceTitleLabel->setText(QStringLiteral("系统检测到你的音视频设备异常"));
        // The role is asked for each time the hint is shown, not once when the panel is built.
        m_deviceTextLabel->setText(
            CKtVoCore::instance()->isSelfStudent()
                ? QStringLiteral("可能会影响老师请你上台或连麦，\r\n请刷新试试")
                : QStringLiteral("可能音视频连接有问题，\r\n请刷新试试"));
    }
    m_devicePanel->show();
}

// This hint has a single wording, so everything is set at creation and later calls just show the
// panel.
void CSlideMsgWidget::showHelp() {
    if (!m_helpPanel) {
        m_helpPanel = new QWidget(m_bgWidget);
        m_helpPanel->setObjectName(QStringLiteral("slideHelpPanel"));
        m_helpPanel->setGeometry(10, 10, 170, 76);
        m_helpPanel->setStyleSheet(QString::fromLatin1(kPanelQss));
        const int w = m_helpPanel->width();
        QLabel* title = makeLabel(m_helpPanel, QRect(0, 0, w - 30, 20),
                                  "QLabel{font-size:16px;color:#FFFFFF;}");
        title->setObjectName(QStringLiteral("slideTitleLabel"));
        title->setText(QStringLiteral("音视频连接不上？"));
        makeCloseButton(m_helpPanel, QRect(w - 12, 0, 12, 12));
        QLabel* text = makeLabel(m_helpPanel, QRect(0, 20, w, 32), kWhite14Qss);
        text->setObjectName(QStringLiteral("slideTextLabel"));
        text->setText(QStringLiteral("请联系老师或查看帮助"));
        VoClientGlobal::setWidgetOpacity(text, 0.5f);
        QPushButton* help =
            makeButton(m_helpPanel, QRect(0, 58, 60, 20),
                       QStringLiteral("QPushButton{border:0px solid #EF4C4F;background:transparent;"
                                      "font-size:14px;color:#6FB2FF;}"));
        help->setObjectName(QStringLiteral("slideHelpButton"));
        help->setText(QStringLiteral("查看帮助"));
        connect(help, &QPushButton::clicked, this, &CSlideMsgWidget::onHelpClicked);
    }
    m_helpPanel->show();
}

// The two question kinds share one panel but need different widths, so the width-dependent
// children are created with empty rectangles and placed on every call. The two lower buttons have
// fixed places and get them once.
void CSlideMsgWidget::showQuestion(int type) {
    if (!m_questionPanel) {
        m_questionPanel = new QWidget(m_bgWidget);
        m_questionPanel->setObjectName(QStringLiteral("slideQuestionPanel"));
        m_questionPanel->setStyleSheet(QString::fromLatin1(kPanelQss));
        m_questionTitleLabel = makeLabel(m_questionPanel, QRect(), "");
        m_questionTitleLabel->setObjectName(QStringLiteral("slideTitleLabel"));
        m_questionTitleLabel->setStyleSheet(
            QStringLiteral("QLabel{font-family:\"Microsoft YaHei\";font-size:16px;font-weight:500;"
                           "color:#FFFFFF;}"));
        QPushButton* close = makeCloseButton(m_questionPanel, QRect());
        // Replaces the name given by makeCloseButton, since the placement below finds the button
        // by this one.
        close->setObjectName(QStringLiteral("slideQuestionCloseButton"));
        m_questionTextLabel = makeLabel(m_questionPanel, QRect(), kWhite14Qss);
        m_questionTextLabel->setObjectName(QStringLiteral("slideTextLabel"));
        m_questionTextLabel->setWordWrap(true);
        VoClientGlobal::setWidgetOpacity(m_questionTextLabel, 0.5f);
        m_btnEndNow = makeButton(
            m_questionPanel, QRect(0, 68, 80, 28),
            QStringLiteral("QPushButton{border:none;border-radius:14px;background:#EF4C4F;"
                           "font-family:\"Microsoft YaHei\";font-size:14px;font-weight:400;"
                           "color:#FFFFFF;line-height:14px;}"));
        m_btnEndNow->setObjectName(QStringLiteral("slideEndNowButton"));
        m_btnSecond = makeButton(
            m_questionPanel, QRect(110, 74, 80, 20),
            QStringLiteral("QPushButton{border:none;background:transparent;"
                           "font-family:\"Microsoft YaHei\";font-size:16px;font-weight:400;"
                           "color:#76B7FD;line-height:16px;}"));
        m_btnSecond->setObjectName(QStringLiteral("slideSecondButton"));
        connect(m_btnEndNow, &QPushButton::clicked, this, &CSlideMsgWidget::onEndNowClicked);
        connect(m_btnSecond, &QPushButton::clicked, this, &CSlideMsgWidget::onSecondClicked);
    }
    // All the widths below derive from this one: at 310 the title is 285 wide and the close button
    // starts at x = 295, which leaves 10 pixels between them.
    const int w = type == SLIDE_ANSWER_TOO_LONG ? 310 : 330;
    m_questionPanel->setGeometry(10, 10, w, 100);
    m_questionTitleLabel->setGeometry(0, 0, w - 25, 20);
    m_questionPanel->findChild<QPushButton*>(QStringLiteral("slideQuestionCloseButton"))
        ->setGeometry(w - 15, 0, 15, 15);
    m_questionTextLabel->setGeometry(0, 23, w, 32);
    m_questionTitleLabel->setText(type == SLIDE_ANSWER_TOO_LONG
                                      ? tr("Do you need to end answer?")
                                      : tr("Do you need to end ORX answer?"));
    m_questionTextLabel->setText(
        tr("If you do not end the answer, the system will continue to be disabled"));
    m_btnEndNow->setText(tr("End Now"));
    m_btnSecond->setText(type == SLIDE_ANSWER_TOO_LONG ? tr("Deal Later") : tr("Goto view"));
    m_questionPanel->show();
}

// The ORX question is only signalled to the outside, while the ordinary one is ended here through
// the socket control. Neither path hides the hint itself.
void CSlideMsgWidget::onEndNowClicked() {
    if (m_type == SLIDE_ORX_ANSWER_TOO_LONG) {
        emit sigEndORXQuestion();
        return;
    }
    const int seq = CKtVoCore::instance()->m_currentQuestion.questionSeq;
    // A sequence number of zero or less sends nothing.
    if (seq > 0) CSocketControl::instance()->endQuestion(seq);
}

// The second button's meaning follows its label: for the ORX question it asks for the answer view
// and leaves the hint up, otherwise it just puts the hint away.
void CSlideMsgWidget::onSecondClicked() {
    if (m_type == SLIDE_ORX_ANSWER_TOO_LONG)
        emit sigGotoViewORXAnswer();
    else
        showWidget(SLIDE_HIDE);
}
