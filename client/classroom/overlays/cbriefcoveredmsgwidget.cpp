/*
 * Covers its parent window with a frameless, translucent tool window that shows a sign-in prompt,
 * answer result, red packet, praise flight or answer rank. showWidget picks a builder by kind, and
 * the builder adds its container to m_backgroundLayout. Sign-in outcomes, red packet results and
 * the answer rank end through m_closeTimer, answer results through their own countdown, and the
 * red packet window through a one-second tick over its queue. Two kinds need preparation:
 * initRedPacketView before the first packet is shown, and setAnswerRank before
 * playAnswerRankAnimation. Closing also deletes the widget, so an instance must live on the heap.
 */
#include "cbriefcoveredmsgwidget.h"

#include "cgrabwidget.h"
#include "credpacketanimationbutton.h"
#include "elidedlabel.h"
#include "shellutils.h"
#include "studentheadwidget.h"
#include "watchupdateobject.h"

#include "core/csocketcontrol.h"
#include "log/logexcerpt.h"
#include "session/ktvocore.h"
#include "smoothimagelabel.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kTrackKind[] = "0090";
// The background's own sheet uses a bare QWidget selector, which Qt also applies to every
// descendant. Containers set this sheet to override it; otherwise each nested widget would paint
// the 70% black again and look darker than its surroundings.
const char kTransparentQss[] = "QWidget{background:transparent;}";

// The name is appended as it is, so it has to bring its own leading slash, as in
// "/gif/sign_in.gif".
QString dataFile(const char* name) {
    return CKtVoCore::instance()->getDataPath() + QString::fromLatin1(name);
}

// The sorted options without a separator ("C", "A" -> "AC").
QString joinedSorted(QList<QString> options) {
    // The list is taken by value, so sorting it leaves the caller's list, here the core's answer
    // record, in its own order. An empty list gives an empty string.
    std::sort(options.begin(), options.end());
    return options.join(QString());
}

// The first arg() fills the lowest placeholder, %1, with the weight and the second fills %2 with
// the colour; swapping the two calls would produce an invalid sheet.
QString messageQss(const char* colour, int weight) {
    return QStringLiteral(
               "QLabel{background:transparent;border:none;font-size:18px;"
               "font-family:Microsoft YaHei;font-weight:%1;color:%2;line-height:27px;}")
        .arg(weight)
        .arg(QString::fromLatin1(colour));
}

QString answerQss(const char* colour) {
    return QStringLiteral(
               "QLabel{background:transparent;font-size:16px;font-family:Microsoft "
               "YaHei;font-weight:500;color:%1;line-height:18px;}")
        .arg(QString::fromLatin1(colour));
}

}  // namespace

// The type given here only decides the offset and whether the red packet tick exists; the contents
// come later from showWidget or the rank operations. A red packet message therefore belongs in a
// widget constructed with WidgetType_RedPacket, because no other one counts its packets down.
CBriefCoveredMsgWidget::CBriefCoveredMsgWidget(int type, QWidget* parent)
    : CToolControlWidget<QWidget>(parent), m_parentWindow(parent) {
    if (type == WidgetType_RedPacket) {
        m_offsetX = 0;
        // The title bar stays uncovered while red packets are waiting, so the main window can
        // still be handled by it. The same offset is taken off the height below and added to the
        // position in onMainWindowPosChange.
        m_offsetY = CKtVoCore::instance()->m_uiMessage.titleBarHeight;
    }
    // With a parent of 1280 x 800 and an offset of 40, the widget becomes 1280 x 760 and is later
    // moved 40 px down, so its lower edge still meets the parent's.
    if (m_parentWindow) resize(m_parentWindow->width(), m_parentWindow->height() - m_offsetY);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Every close() in this class relies on this attribute to free the widget. Deletion is
    // deferred to the event loop, so code following a close() in the same call may still use
    // members.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_backgroundWidget = new QWidget(this);
    m_backgroundWidget->setObjectName(QStringLiteral("briefBackground"));
    m_backgroundWidget->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.7);}"));
    layout->addWidget(m_backgroundWidget);
    m_backgroundLayout = new QHBoxLayout(m_backgroundWidget);
    m_backgroundLayout->setContentsMargins(0, 0, 0, 0);

    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    // This is the interval for a plain start(). Passing a time to start() replaces the stored
    // interval as well, so later plain starts would reuse that time.
    m_closeTimer->setInterval(5000);
    connect(m_closeTimer, &QTimer::timeout, this, &CBriefCoveredMsgWidget::onCloseTimerTimeout);

    if (type == WidgetType_RedPacket) {
        m_redPacketTimer = new QTimer(this);
        m_redPacketTimer->setInterval(1000);
        connect(m_redPacketTimer, &QTimer::timeout, this,
                &CBriefCoveredMsgWidget::onReceivedRedPacketTimer);
        // The tick starts at once, before any packet is queued. The first message has to arrive
        // before the first tick a second later, since a tick that finds the queue empty closes the
        // widget.
        m_redPacketTimer->start();
    }
}

CBriefCoveredMsgWidget::~CBriefCoveredMsgWidget() = default;

// The two position arguments are ignored and the place is worked out afresh from the parent, which
// is why showWidget can pass zeros. Only the position follows the parent; the size stays as the
// constructor set it.
void CBriefCoveredMsgWidget::onMainWindowPosChange(int, int) {
    if (!m_parentWindow) return;
    // A plain child over the window (the praise flights) keeps its place in it.
    const QPoint offset(m_offsetX, m_offsetY);
    move(isWindow() ? m_parentWindow->mapToGlobal(offset) : offset);
}

// Goes straight to deleteLater() instead of close(), so no close event is sent. The deletion waits
// for the event loop, which lets the click and animation handlers that call this finish first.
void CBriefCoveredMsgWidget::onCloseTimerTimeout() {
    m_closeTimer->stop();
    deleteLater();
}

// Stops the timer first so that it can't fire between the close and the deferred deletion.
void CBriefCoveredMsgWidget::closeWidget() {
    m_closeTimer->stop();
    close();
}

// Positions and shows the widget before any contents exist. The builders' containers still appear,
// because adding a widget to the layout of a visible parent shows it unless it has been hidden
// explicitly.
void CBriefCoveredMsgWidget::showWidget(BriefCoveredMsg msg) {
    qDebug().noquote() << "CBriefCoveredMsgWidget::showWidget-" + QString::number(msg.type);
    onMainWindowPosChange(0, 0);
    show();
    switch (msg.type) {
        case WidgetType_SignIn:
            showSignIn(msg.type, dataFile("/gif/sign_in.gif"),
                       QStringLiteral("养成准时上课好习惯～ \r\n还可获得星豆哟"));
            m_closeTimer->stop();  // waits for the button, however long
            break;
        case WidgetType_SignInSuccess:
            showSignIn(
                msg.type, dataFile("/gif/sign_in_success.gif"),
                QStringLiteral("<div><label style='color: #FFFFFF; font-size:14px;'>星豆 "
                               "</label><span style='color:#FF6F28; font-size:18px;'>+%1</span>"
                               "<p style='color:#FFFFFF;font-size:14px;margin:0;padding:0;'>"
                               "准时上课的你会越来越优秀</p></div>")
                    .arg(msg.value));
            m_closeTimer->start();
            break;
        case WidgetType_SignInLate:
            showSignIn(
                msg.type, dataFile("/gif/sign_in_late.gif"),
                QStringLiteral("<div><label style='color: #FFFFFF;font-size:14px;'>星豆 "
                               "</label><span style='color:#FF6F28; font-size:18px;'>+%1</span>"
                               "<p style='color:#FFFFFF;font-size:14px;margin:0;padding:0;'>"
                               "迟到啦，下次一定要准时哦</p></div>")
                    .arg(msg.value));
            m_closeTimer->start();
            break;
        case WidgetType_AnswerRight:
        case WidgetType_AnswerWrong:
        case WidgetType_SubmitEarly:
        case WidgetType_OrxAnswerDone:
        case WidgetType_SubmitLate:
        case WidgetType_OrxAnswerRight:
        case WidgetType_OrxAnswerWrong:
        case WidgetType_NotAnswered:
            // No m_closeTimer here: showAnswerResult runs a countdown of its own that closes the
            // widget, and its close button can end it sooner.
            showAnswerResult(msg.type, msg.value);
            break;
        case WidgetType_RedPacket: {
            BriefRedPacket packet;
            packet.id = msg.value;
            packet.sender = msg.text;
            packet.type = msg.extraText;
            packet.remainSeconds = 58;
            // New packets go to the back of the queue, while the view, the grab and the removal
            // all work on the front one. A packet arriving second is queued behind the one on
            // view, but its 58 seconds already run.
            m_redPackets.append(packet);
            refreshRedPacket();
            CTrackReporter::instance()->track(QStringLiteral("rrrdp"), QLatin1String(kTrackKind));
            break;
        }
        case WidgetType_RedPacketGot: {
            showRedPacketGot(msg.value);
            m_closeTimer->start(3500);
            QMap<QString, QString> params;
            params.insert(QStringLiteral("redPackNum"),
                          QStringLiteral("json_int|%1").arg(msg.value));
            // The success field carries 0 for a packet that was won and 1 in the missed case
            // below, so it must not be read as a boolean. redPackNum holds the coins won, or 0 on
            // a miss.
            params.insert(QStringLiteral("success"), QStringLiteral("json_int|%1").arg(0));
            CTrackReporter::instance()->trackWithParams(QStringLiteral("rprp"), params,
                                                        QLatin1String(kTrackKind));
            break;
        }
        case WidgetType_RedPacketMissed: {
            showRedPacketMissed();
            m_closeTimer->start(5000);
            QMap<QString, QString> params;
            params.insert(QStringLiteral("redPackNum"), QStringLiteral("json_int|%1").arg(0));
            params.insert(QStringLiteral("success"), QStringLiteral("json_int|%1").arg(1));
            CTrackReporter::instance()->trackWithParams(QStringLiteral("rprp"), params,
                                                        QLatin1String(kTrackKind));
            break;
        }
        default:
            // Praise and the answer rank build their contents through their own
            // operations; any other kind shows only the dimmed background.
            m_closeTimer->start();
            break;
    }
    raise();
}

// The entry for praise, which needs two global points: where the picture appears and where it
// flies to. Other kinds get no contents from this overload, just the background and the default
// closing time.
void CBriefCoveredMsgWidget::showWidget(int type, const QPoint& from, const QPoint& to,
                                        QString praiseType, QString userId) {
    qDebug().noquote() << "CBriefCoveredMsgWidget::showWidget-" + QString::number(type);
    // Has to come before the animation is built: playPraiseAnimation maps the global points into
    // this widget, and the result depends on where the widget stands.
    onMainWindowPosChange(0, 0);
    show();
    if (type == WidgetType_Praise) {
        playPraiseAnimation(from, to, praiseType, userId);
        // A praise normally ends when its last flight lands. This timer ends the widget when a
        // movie never finishes and the flight count never gets back to zero; a further praise
        // restarts the five seconds.
        m_closeTimer->start(5000);
    } else {
        m_closeTimer->start();
    }
    raise();
}

// Shared by the prompt and its two outcomes. The 520 x 398 container holds a 298 px picture with
// 100 px of text beneath it, and only the prompt adds a button.
void CBriefCoveredMsgWidget::showSignIn(int type, const QString& moviePath, const QString& text) {
    auto* container = new QWidget(m_backgroundWidget);
    container->setObjectName(QStringLiteral("briefSignInView"));
    container->setStyleSheet(QString::fromLatin1(kTransparentQss));
    container->setFixedSize(520, 398);

    auto* picture = new CSmoothImageLabel(container);
    picture->setObjectName(QStringLiteral("briefMovieLabel"));
    picture->setGeometry(0, 0, 520, 298);
    auto* movie = new QMovie(moviePath, QByteArray(), this);
    movie->setScaledSize(QSize(520, 298));
    picture->setMovie(movie);
    movie->start();

    auto* label = new QLabel(container);
    label->setObjectName(QStringLiteral("briefTextLabel"));
    label->setGeometry(0, 298, container->width(), 100);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#FFFFFF;}"));
    // The prompt breaks its lines with \r\n, which rich text would collapse into a space, while
    // the outcome texts are HTML and would show their tags as plain text.
    label->setTextFormat(type == WidgetType_SignIn ? Qt::PlainText : Qt::RichText);
    label->setText(text);

    if (type == WidgetType_SignIn) {
        auto* button = new QPushButton(container);
        button->setObjectName(QStringLiteral("briefSignInButton"));
        // The button is centred across and straddles the lower edge of the picture: it starts at
        // 276 and ends at 320, with the edge at 298. Being created last, it is stacked above the
        // picture and the label.
        button->setGeometry(container->width() / 2 - 55, 298 - 22, 110, 44);
        button->setStyleSheet(
            QStringLiteral("QPushButton{border:0px solid #EF4C4F;border-radius:22px;"
                           "background-color:#EF4C4F;font-size:16px;color:#FFFFFF;}"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setText(QStringLiteral("签到"));
        connect(button, &QPushButton::clicked, this, &CBriefCoveredMsgWidget::onBtSignInClicked);
    }
    m_backgroundLayout->addWidget(container);
}

// Builds all the parts an answer result can need, then lets the kind choose which of them go into
// the info panel. The chosen rows are hidden and revealed 300 ms later, and a three-second
// countdown closes the widget. The coins are only used by the right and wrong kinds.
void CBriefCoveredMsgWidget::showAnswerResult(int type, int coins) {
    auto* container = new QWidget(m_backgroundWidget);
    container->setObjectName(QStringLiteral("briefAnswerView"));
    container->setFixedSize(480, 480);
    container->setStyleSheet(QString::fromLatin1(kTransparentQss));

    auto* movieLabel = new QLabel(container);
    movieLabel->setObjectName(QStringLiteral("briefMovieLabel"));
    movieLabel->setGeometry(0, 0, 480, 480);

    auto* info = new QWidget(movieLabel);
    info->setObjectName(QStringLiteral("briefInfoPanel"));
    info->setStyleSheet(QString::fromLatin1(kTransparentQss));
    info->setGeometry(0, 260, 480, 160);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 34);
    infoLayout->setSpacing(0);

    auto* answers = new QWidget(container);
    answers->setObjectName(QStringLiteral("briefAnswersPanel"));
    answers->setFixedSize(210, 67);
    answers->setStyleSheet(QStringLiteral("QWidget{background:#EDF8FF;border-radius:16px;}"));
    auto* answersLayout = new QVBoxLayout(answers);
    answersLayout->setContentsMargins(0, 10, 0, 10);
    answersLayout->setSpacing(10);
    const QString captionQss = answerQss("#999999");
    // Index 0 is the right answer and 1 the student's own, in the captions, colours and object
    // names alike. The texts are filled in further down, by the wrong-answer case.
    QLabel* values[2] = {nullptr, nullptr};
    const QString captions[2] = {QStringLiteral("正确答案:"), QStringLiteral("你的答案:")};
    const char* valueColours[2] = {"#2AD746", "#EF4C4F"};
    const char* valueNames[2] = {"briefRightAnswerLabel", "briefOwnAnswerLabel"};
    for (int i = 0; i < 2; ++i) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* caption = new QLabel(captions[i], answers);
        caption->setFixedSize(80, 18);
        caption->setStyleSheet(captionQss);
        values[i] = new QLabel(answers);
        values[i]->setObjectName(QString::fromLatin1(valueNames[i]));
        values[i]->setStyleSheet(answerQss(valueColours[i]));
        row->addStretch();
        row->addWidget(caption);
        row->addWidget(values[i]);
        row->addStretch();
        answersLayout->addLayout(row);
    }

    // Created as a child of the container, but infoLayout->addWidget() later moves it under the
    // info panel. The coin row and the answers panel change parents in the same way.
    auto* message = new QLabel(container);
    message->setObjectName(QStringLiteral("briefMessageLabel"));
    message->setAlignment(Qt::AlignCenter);
    message->setFixedSize(480 - 50, 35);
    message->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border:none;font-size:16px;font-family:"
                       "Microsoft YaHei;font-weight:500;color:#E37A46;line-height:18px;}"));

    auto* coinRow = new QWidget(container);
    coinRow->setObjectName(QStringLiteral("briefCoinRow"));
    coinRow->setStyleSheet(QString::fromLatin1(kTransparentQss));
    coinRow->setFixedSize(480 - 30, 40);
    auto* coinLayout = new QHBoxLayout(coinRow);
    coinLayout->setContentsMargins(0, 0, 0, 0);
    coinLayout->setSpacing(10);
    auto* coinPicture = new QLabel(coinRow);
    coinPicture->setObjectName(QStringLiteral("briefCoinPicture"));
    coinPicture->setScaledContents(true);
    coinPicture->setStyleSheet(
        QStringLiteral("QLabel{min-width:32px;max-width:32px;min-height:32px;max-height:32px;"
                       "background:transparent;background-repeat:no-repeat;"
                       "image:url(:res/images/coin.png);}"));
    auto* coinCount = new QLabel(coinRow);
    coinCount->setObjectName(QStringLiteral("briefCoinCountLabel"));
    coinCount->setStyleSheet(
        QStringLiteral("QLabel{min-width:43px;max-width:120px;min-height:24px;max-height:26px;"
                       "background:transparent;border:none;font-size:28px;font-family:Microsoft "
                       "YaHei;font-weight:600;color:#FF673D;line-height:27px;}"));
    coinLayout->addWidget(coinPicture);
    coinLayout->addWidget(coinCount);

    auto* countdownBox = new QWidget(container);
    countdownBox->setObjectName(QStringLiteral("briefCountdownBox"));
    countdownBox->setGeometry(container->width() - 100, 50, 70, 30);
    countdownBox->setStyleSheet(
        QStringLiteral("QWidget{background:rgba(255, 255, 255, 0.2);border-radius:15px;}"));
    auto* countdownLayout = new QHBoxLayout(countdownBox);
    countdownLayout->setContentsMargins(11, 0, 11, 0);
    countdownLayout->setSpacing(13);
    m_countdownLabel = new QLabel(countdownBox);
    m_countdownLabel->setObjectName(QStringLiteral("briefCountdownLabel"));
    m_countdownLabel->setFixedSize(30, 14);
    m_countdownLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;font-size:16px;font-family:Microsoft YaHei;"
                       "font-weight:400;color:#FFFFFF;line-height:22px;}"));
    auto* closeButton = new QPushButton(countdownBox);
    closeButton->setObjectName(QStringLiteral("briefCloseButton"));
    closeButton->setFlat(true);
    closeButton->setFixedSize(14, 14);
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setCursor(Qt::PointingHandCursor);
    VoClientGlobal::loadIconFont();
    closeButton->setFont(VoClientGlobal::iconFont(14));
    closeButton->setText(QString(QChar(0xE70F)));
    closeButton->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;color:#FFFFFF;border-radius:0px;}"));
    countdownLayout->addStretch();
    countdownLayout->addWidget(m_countdownLabel);
    countdownLayout->addWidget(closeButton);
    countdownLayout->addStretch();

    // Shows 3S, then 2S after one second and 1S after two; the third tick finds the count at 1 and
    // closes the widget.
    m_countdown = 3;
    m_countdownLabel->setText(QStringLiteral("%1S").arg(m_countdown));
    // The timer is created once and reused if another result is shown in the same widget, so its
    // timeout is connected a single time and a tick takes off just one second.
    if (!m_countdownTimer) {
        m_countdownTimer = new QTimer(this);
        m_countdownTimer->setInterval(1000);
        connect(m_countdownTimer, &QTimer::timeout, this,
                &CBriefCoveredMsgWidget::onCountdownTimeout);
    }
    // The timer is stopped before closing so that no tick arrives while the deletion is pending.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        m_countdownTimer->stop();
        close();
    });
    m_countdownTimer->start();

    infoLayout->addStretch();
    QString movieFile;
    QList<QWidget*> revealed;
    switch (type) {
        case WidgetType_AnswerRight:
        case WidgetType_OrxAnswerRight:
            answers->hide();
            movieFile = dataFile("/apng/right.apng");
            // Keeps the text within the label's 120 px maximum: 9999 still reads "+9999", while
            // 10000 and above read "1w+", w standing for ten thousand.
            coinCount->setText(coins > 9999 ? QStringLiteral("1w+")
                                            : QStringLiteral("+%1").arg(coins));
            infoLayout->addWidget(coinRow, 0, Qt::AlignRight | Qt::AlignVCenter);
            infoLayout->addSpacing(25);
            message->setStyleSheet(messageQss("#FF673D", 500));
            message->setText(QStringLiteral("棒棒哒，继续保持哦！"));
            infoLayout->addWidget(message, 0, Qt::AlignRight | Qt::AlignVCenter);
            revealed = {coinRow, message};
            break;
        case WidgetType_AnswerWrong:
        case WidgetType_OrxAnswerWrong: {
            movieFile = dataFile("/apng/wrong.apng");
            coinCount->setStyleSheet(QStringLiteral(
                "QLabel{min-width:43px;max-width:120px;min-height:24px;max-height:26px;"
                "background:transparent;border:none;font-size:28px;font-family:"
                "Microsoft YaHei;font-weight:600;color:#44B7FD;line-height:23px;}"));
            coinCount->setText(QStringLiteral("+%1").arg(coins));
            infoLayout->addWidget(coinRow, 0, Qt::AlignRight | Qt::AlignVCenter);
            infoLayout->addSpacing(25);
            CKtVoCore* core = CKtVoCore::instance();
            QString right;
            QString own;
            // The two wrong kinds read from different places: the Orx kind has ready-made texts in
            // the answer statistics, the other has option lists that are sorted and joined here,
            // so that "C", "A" reads "AC" on both rows and can be compared by eye.
            if (type == WidgetType_OrxAnswerWrong) {
                right = core->m_answerStatistics.rightAnswerText;
                own = core->m_answerStatistics.ownAnswerText;
            } else {
                right = joinedSorted(core->m_wrongAnswerInfo.normOptions);
                own = joinedSorted(core->m_wrongAnswerInfo.submittedOptions);
            }
            // Both values get the width of the longer one, at 12 px a character, so that the two
            // centred rows line up. "ACD" against "B" makes both labels 36 px wide.
            const int width = 12 * std::max(right.size(), own.size());
            values[0]->setFixedSize(width, 18);
            values[1]->setFixedSize(width, 18);
            values[0]->setText(right);
            values[1]->setText(own);
            auto* answersRow = new QHBoxLayout;
            answersRow->addStretch();
            answersRow->addSpacing(30);
            answersRow->addWidget(answers);
            answersRow->addStretch();
            infoLayout->addLayout(answersRow);
            revealed = {coinRow, answers};
            break;
        }
        case WidgetType_SubmitEarly:
        case WidgetType_OrxAnswerDone:
        case WidgetType_SubmitLate:
        case WidgetType_NotAnswered:
            // An explicit hide keeps a widget hidden even when its parent is shown, so neither the
            // answers panel nor the coin row appears for the kinds that only carry a message.
            answers->hide();
            coinRow->hide();
            if (type == WidgetType_SubmitLate) {
                movieFile = dataFile("/apng/finish.apng");
                message->setStyleSheet(messageQss("#44B7FD", 500));
                message->setText(QStringLiteral("老师已收到你的答卷\n下次再早一点点提交哦!"));
            } else if (type == WidgetType_NotAnswered) {
                movieFile = dataFile("/apng/notAnswer.apng");
                message->setStyleSheet(messageQss("#98A1AF", 400));
                message->setText(QStringLiteral("积极作答，才能获得奖励哦!"));
            } else {
                movieFile = dataFile("/apng/success.apng");
                message->setStyleSheet(messageQss("#FF673D", 500));
                message->setText(QStringLiteral("提前交卷的你，真优秀!"));
            }
            infoLayout->addWidget(message, 0, Qt::AlignRight | Qt::AlignVCenter);
            revealed = {message};
            break;
        default:
            break;
    }
    // The result rows come in after the animation has started.
    for (QWidget* w : revealed) w->hide();
    // Guarded pointers, because the rows belong to the container and might be gone when the delay
    // is over. With this as the context object, the delayed call is also dropped if the whole
    // widget is deleted first.
    QList<QPointer<QWidget>> later;
    for (QWidget* w : revealed) later.append(w);
    QTimer::singleShot(300, this, [later] {
        for (const QPointer<QWidget>& w : later)
            if (w) w->show();
    });

    // Must stay after the switch, which reads the option lists. Clearing runs for every kind of
    // result, so a wrong answer's options can't turn up in a later message.
    CKtVoCore::instance()->m_wrongAnswerInfo.clear();

    // Together with the stretch added before the switch, this centres the rows vertically in the
    // space above the panel's 34 px bottom margin.
    infoLayout->addStretch();
    auto* movie = new QMovie(movieFile, QByteArray(), container);
    movie->setScaledSize(QSize(480, 480));
    movieLabel->setMovie(movie);
    movie->start();
    movieLabel->show();
    m_backgroundLayout->addWidget(container);
}

// Runs once a second. The close happens on the tick that finds 1, so the label never shows 0S.
void CBriefCoveredMsgWidget::onCountdownTimeout() {
    if (m_countdown > 1) {
        --m_countdown;
        if (m_countdownLabel) m_countdownLabel->setText(QStringLiteral("%1S").arg(m_countdown));
        return;
    }
    m_countdownTimer->stop();
    close();
}

// Sends the sign-on without waiting for a reply. The prompt only schedules its own deletion, so
// the button whose click is being handled outlives this call.
void CBriefCoveredMsgWidget::onBtSignInClicked() {
    CSocketControl::instance()->signOn();
    onCloseTimerTimeout();
    CTrackReporter::instance()->track(QStringLiteral("rsgon"), QLatin1String(kTrackKind));
}

// A message would go unnoticed over a minimized window, so that window is brought back first. A
// window in any other state is left alone and doesn't take the focus.
void CBriefCoveredMsgWidget::restoreMainWindow() {
    auto* window = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
    if (window && window->isMinimized()) {
        window->showNormal();
        window->activateWindow();
    }
}

// Creates the button that refreshRedPacket fills. It has to run once, before the first red packet
// message; without it the packets are queued and counted down, but there is nothing to click.
void CBriefCoveredMsgWidget::initRedPacketView() {
    auto* container = new QWidget(m_backgroundWidget);
    container->setObjectName(QStringLiteral("briefRedPacketView"));
    container->setStyleSheet(QString::fromLatin1(kTransparentQss));
    container->setFixedSize(260, 300);

    auto* watcher = new CWatchUpdateObject(container, this);
    m_redPacketButton = new CRedPacketAnimationButton(container);
    m_redPacketButton->setObjectName(QStringLiteral("briefRedPacketButton"));
    m_redPacketButton->setGeometry(0, 0, 260, 300);
    m_redPacketButton->setFocusPolicy(Qt::NoFocus);
    m_redPacketButton->setCursor(Qt::PointingHandCursor);
    watcher->watch(m_redPacketButton);
    connect(m_redPacketButton, &QPushButton::clicked, this,
            &CBriefCoveredMsgWidget::onBtGrabRedPacketsClicked);

    // The packet breathes for as long as it is shown.
    auto* pulse = new QSequentialAnimationGroup(this);
    pulse->setObjectName(QStringLiteral("briefRedPacketPulse"));
    const QRect full(0, 0, 260, 300);
    // 20 px smaller on every side than the full rectangle, so the packet shrinks around its
    // centre. It is the button's own geometry that changes, and the clickable area with it.
    const QRect small(20, 20, 220, 260);
    for (int i = 0; i < 2; ++i) {
        auto* step = new QPropertyAnimation(m_redPacketButton, "geometry", pulse);
        step->setDuration(1000);
        step->setStartValue(i == 0 ? full : small);
        step->setEndValue(i == 0 ? small : full);
        pulse->addAnimation(step);
    }
    // Minus one repeats without end. The second step ends on the rectangle the first one starts
    // from, so the two-second cycle has no jump.
    pulse->setLoopCount(-1);
    pulse->start();

    m_backgroundLayout->addWidget(container);
}

// Puts the front packet on view and brings the widget back if a grab had hidden it. It is called
// for a new message, after the front packet expires and after a grab result has gone.
void CBriefCoveredMsgWidget::refreshRedPacket() {
    restoreMainWindow();
    // Reached with an empty queue when the grabbed packet was the last one. The widget is already
    // closing then and must not be shown again.
    if (m_redPackets.isEmpty()) return;
    const BriefRedPacket& first = m_redPackets.first();
    const bool random = first.type == QLatin1String("RANDOM");
    const QString picture = random ? QStringLiteral(":res/images/background/red_packet_ping.png")
                                   : QStringLiteral(":res/images/background/red_packet_img.png");
    const QString message =
        random ? QStringLiteral("\r\n发红包啦！快抢吧～") : QStringLiteral("\r\n给你发了一个红包~");
    if (m_redPacketButton) {
        m_redPacketButton->setPacketImage(picture, first.sender, message);
    } else {
        qWarning() << "CBriefCoveredMsgWidget::refreshRedPacket: no packet view";
    }
    show();
    raise();
}

// Takes the front packet, which is the one on view. It stays in the queue until the result is
// done, so its seconds keep running while the widget is hidden.
void CBriefCoveredMsgWidget::onBtGrabRedPacketsClicked() {
    if (m_redPackets.isEmpty()) return;
    // Kept so that removeGrabbedRedPacket can tell whether the front packet is still the one that
    // was asked for.
    m_grabbingRedPacketId = m_redPackets.first().id;
    qInfo() << "CBriefCoveredMsgWidget::onBtGrabRedPacketsClicked" << m_grabbingRedPacketId;
    CSocketControl::instance()->grab_red_packet(qint64(m_grabbingRedPacketId));
    // Out of the way until the result has been shown.
    hide();
}

// Takes a second off every waiting packet, not just the one on view, and closes the widget once
// none is left. It goes on while the widget is hidden during a grab.
void CBriefCoveredMsgWidget::onReceivedRedPacketTimer() {
    bool firstGone = false;
    // Runs from the back so that a removal doesn't shift the entries still to be visited. With 1
    // and 4 seconds left, the second packet drops to 3, then the first reaches 0 and is removed.
    for (int i = m_redPackets.size() - 1; i >= 0; --i) {
        // The decrement comes before the test, so a packet set to 58 goes on the 58th tick it
        // sees.
        if (--m_redPackets[i].remainSeconds < 1) {
            if (i == 0) firstGone = true;
            m_redPackets.removeAt(i);
        }
    }
    if (m_redPackets.isEmpty()) {
        if (m_redPacketTimer) m_redPacketTimer->stop();
        close();
        return;
    }
    // The view shows only the front packet, so it needs redrawing just when that one has gone; an
    // expiry further back changes nothing on screen.
    if (firstGone) refreshRedPacket();
}

void CBriefCoveredMsgWidget::removeGrabbedRedPacket() {
    // A packet that expired while its grab was pending has already gone; the
    // first one then is another and stays.
    if (!m_redPackets.isEmpty() && m_redPackets.first().id == m_grabbingRedPacketId)
        m_redPackets.removeFirst();
    if (m_redPackets.isEmpty()) {
        if (m_redPacketTimer) m_redPacketTimer->stop();
        close();
    }
}

// Ties the red packet window to the life of a result widget: when the result is destroyed, the
// grabbed packet is removed, the next one is shown and then afterwards runs. Nothing happens if
// there is no result widget.
void CBriefCoveredMsgWidget::followRedPacketResult(CBriefCoveredMsgWidget* result,
                                                   CBriefCoveredMsgWidget* redPackets,
                                                   std::function<void()> afterwards) {
    if (!result) return;
    // The red packet window can expire and delete itself while the result is still up. The guarded
    // pointer turns null then, and the callback returns without running afterwards.
    QPointer<CBriefCoveredMsgWidget> kept(redPackets);
    connect(result, &QObject::destroyed, [kept, afterwards] {
        if (!kept) return;
        // The removal must come before the refresh, or the grabbed packet would be shown again. If
        // it empties the queue it closes the widget, which still exists for the next call, as the
        // deletion is deferred.
        kept->removeGrabbedRedPacket();
        kept->refreshRedPacket();
        if (afterwards) afterwards();
    });
}

// Reports the coins under an event of its own, so a win is tracked twice: here, and again by
// showWidget with the outcome of the grab.
void CBriefCoveredMsgWidget::showRedPacketGot(int coins) {
    auto* container = new QWidget(m_backgroundWidget);
    container->setObjectName(QStringLiteral("briefRedPacketGotView"));
    container->setStyleSheet(QString::fromLatin1(kTransparentQss));
    container->setFixedSize(700, 394);

    auto* picture = new CSmoothImageLabel(container);
    picture->setObjectName(QStringLiteral("briefMovieLabel"));
    picture->setGeometry(0, 0, 700, 394);
    auto* movie = new QMovie(dataFile("/gif/get_red_pkg.gif"), QByteArray(), this);
    movie->setScaledSize(QSize(700, 394));
    picture->setMovie(movie);
    movie->start();

    auto* label = new QLabel(container);
    label->setObjectName(QStringLiteral("briefTextLabel"));
    label->setGeometry(0, 100, container->width(), 30);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:26px;font-weight:500;color:#FFFFFF;}"));
    label->setText(QStringLiteral("恭喜你，星豆 +") + QString::number(coins));

    QMap<QString, QString> params;
    params.insert(QStringLiteral("count"), QStringLiteral("json_int|%1").arg(coins));
    CTrackReporter::instance()->trackWithParams(QStringLiteral("redacceptsuccess"), params,
                                                QLatin1String(kTrackKind));
    m_backgroundLayout->addWidget(container);
}

// The 360 x 338 container puts 50 px of text above a 288 px picture. Unlike a win, a miss is
// reported by showWidget alone.
void CBriefCoveredMsgWidget::showRedPacketMissed() {
    auto* container = new QWidget(m_backgroundWidget);
    container->setObjectName(QStringLiteral("briefRedPacketMissedView"));
    container->setStyleSheet(QString::fromLatin1(kTransparentQss));
    container->setFixedSize(360, 338);

    auto* label = new QLabel(container);
    label->setObjectName(QStringLiteral("briefTextLabel"));
    label->setGeometry(0, 0, container->width(), 50);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel{font-size:26px;font-weight:500;color:#FFFFFF;}"));
    label->setText(QStringLiteral("呜,什么都没有抢到～"));

    auto* picture = new CSmoothImageLabel(container);
    picture->setObjectName(QStringLiteral("briefMovieLabel"));
    picture->setGeometry(0, 50, 360, 288);
    auto* movie = new QMovie(dataFile("/gif/missed_red_pkg.gif"), QByteArray(), this);
    movie->setScaledSize(QSize(360, 288));
    picture->setMovie(movie);
    movie->start();

    m_backgroundLayout->addWidget(container);
}

// Plays in two stages: the movie runs at double size around the starting point, then the picture
// shrinks and flies to the target within a second. Several praises can be under way in one widget,
// each with its own label, movie and flight.
void CBriefCoveredMsgWidget::playPraiseAnimation(const QPoint& from, const QPoint& to,
                                                 const QString& praiseType, const QString& userId) {
    static const int kFlight = 120;
    // Counted before anything can finish; onPraiseAnimationFinished takes one off for each landing
    // and ends the widget at zero.
    ++m_praiseAnimationCount;
    if (!userId.isEmpty()) m_praisedUserIds.append(userId);
    // Praise does not dim the classroom.
    m_backgroundWidget->setStyleSheet(
        QStringLiteral("QWidget{background:rgba(255, 255, 255, 0.01);}"));

    // The given points are centres, while a geometry starts at its top left corner, so half the
    // size is taken off. A centre mapped to (500, 300) gives (440, 240) for the 120 px picture and
    // (380, 180) for the 240 px one.
    const QPoint start = mapFromGlobal(from) - QPoint(kFlight / 2, kFlight / 2);
    const QPoint end = mapFromGlobal(to) - QPoint(kFlight / 2, kFlight / 2);
    const QPoint big = mapFromGlobal(from) - QPoint(kFlight, kFlight);

    auto* label = new CSmoothImageLabel(m_backgroundWidget);
    label->setObjectName(QStringLiteral("briefPraiseLabel"));
    label->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    label->setGeometry(QRect(big, QSize(2 * kFlight, 2 * kFlight)));

    auto* movie = new QMovie(this);
    if (praiseType == QLatin1String("FLOWER")) {
        movie->setFileName(QStringLiteral(":res1/images1/praise/flower.apng"));
    } else if (praiseType == QLatin1String("THUMB_UP")) {
        movie->setFileName(QStringLiteral(":res1/images1/praise/thumbs_up.apng"));
    } else if (praiseType == QLatin1String("CROWN")) {
        movie->setFileName(QStringLiteral(":res1/images1/praise/crown.apng"));
    } else if (praiseType == QLatin1String("CANDY")) {
        movie->setFileName(QStringLiteral(":res1/images1/praise/candy.apng"));
    } else {
        // The praise type comes from outside, so only an excerpt of it is logged. The movie keeps
        // no file, so this praise shows no picture and never flies.
        qWarning().noquote() << "CBriefCoveredMsgWidget::playPraiseAnimation: unknown praise type"
                             << KtVoCore::logExcerpt(praiseType, 64);
    }
    label->setScaledContents(true);
    label->setMovie(movie);
    movie->start();
    // This label is placed by hand and not through a layout, so nothing else would show it in the
    // already visible widget.
    label->show();

    // Animates the label's whole geometry. Its first value is already 120 px wide, so the label
    // drops from 240 to 120 px the moment the flight starts, and only its position changes after
    // that.
    auto* flight = new QPropertyAnimation(label, "geometry", this);
    flight->setDuration(1000);
    flight->setStartValue(QRect(start, QSize(kFlight, kFlight)));
    flight->setEndValue(QRect(end, QSize(kFlight, kFlight)));
    // Connected after the start: a movie without a picture has already ended
    // and its flight never leaves.
    connect(movie, &QMovie::finished, flight, [flight] { flight->start(); });
    connect(flight, &QPropertyAnimation::finished, this,
            &CBriefCoveredMsgWidget::onPraiseAnimationFinished);
}

// With two praises under way the first landing leaves 1 and returns; the second reaches 0, emits
// the signal and, unless a moment is to be recorded, ends the widget.
void CBriefCoveredMsgWidget::onPraiseAnimationFinished() {
    if (--m_praiseAnimationCount > 0) return;
    emit sigEndPraiseAnimation(m_recordWonderfulMoment);
    // With the moment to record, the receiver takes the picture and lets it go.
    if (!m_recordWonderfulMoment) onCloseTimerTimeout();
}

// Builds the rank card but plays nothing. playAnswerRankAnimation later takes a picture of the
// card and animates that, so this has to be called first.
void CBriefCoveredMsgWidget::setAnswerRank(const AnswerRankInfo& rankInfo) {
    m_rankCard = new QWidget(m_backgroundWidget);
    m_rankCard->setObjectName(QStringLiteral("briefRankCard"));
    // The bare QWidget selector reaches everything inside the card as well, border included. That
    // is why the cells, heads and coin labels below each set their own border and radius.
    m_rankCard->setStyleSheet(
        QStringLiteral("QWidget{background:#ffffff;border:8px solid #ffdd88;border-radius:22px;}"));
    m_rankCard->setFixedSize(540, 216);
    auto* cardLayout = new QHBoxLayout(m_rankCard);
    // The two 58 px margins leave exactly the 100 px height of a cell in the 216 px card.
    cardLayout->setContentsMargins(0, 58, 0, 58);
    cardLayout->setSpacing(0);

    // The card holds six cells of 62 px with their 20 px gaps: the members
    // past them would stand outside it.
    constexpr int kCells = (540 + 20) / (62 + 20);
    const int n = std::min<int>(rankInfo.myUserGroupRanks.size(), kCells);
    if (rankInfo.myUserGroupRanks.size() > kCells)
        qWarning() << "answer rank card:" << rankInfo.myUserGroupRanks.size()
                   << "members, showing the first" << kCells;
    // Centres the row of cells in the card. Six cells take 6 * 62 + 5 * 20 = 472 px and leave 34
    // px on each side; four take 308 px and leave 116 px.
    const int leftSpace = (540 - 62 * n - 20 * (n - 1)) / 2;
    static const char kCellQss[] =
        "QWidget{background:%1;border:0px; border-top-left-radius:31px; "
        "border-top-right-radius:31px;border-bottom-left-radius:10px; "
        "border-bottom-right-radius:10px;}";
    for (int i = 0; i < n; ++i) {
        const auto& member = rankInfo.myUserGroupRanks.at(i);
        const bool self = member.isSelf;
        auto* cell = new QWidget(m_rankCard);
        cell->setObjectName(QStringLiteral("briefRankCell"));
        cell->setFixedSize(62, 100);
        cell->setStyleSheet(QString::fromLatin1(kCellQss).arg(self ? QStringLiteral("#FFF6DC")
                                                                   : QStringLiteral("#F8F8F8")));
        cardLayout->addSpacing(i == 0 ? leftSpace : 20);
        cardLayout->addWidget(cell);

        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(0);

        auto* head = new CStudentHeadWidget(cell);
        head->resize(36, 36);
        head->setObjectName(QStringLiteral("head_widget"));
        head->setStyleSheet(
            QStringLiteral("#head_widget{background:transparent;border:0px;border-radius:0px;}"));
        head->setHead(member.userAvatar, true, false);
        cellLayout->addWidget(head, 0, Qt::AlignHCenter);

        auto* name = new CElidedLabel(cell);
        name->setObjectName(QStringLiteral("name_label"));
        QFont nameFont(QStringLiteral("Microsoft YaHei"));
        nameFont.setPixelSize(12);
        nameFont.setWeight(QFont::Normal);
        name->setFont(nameFont);
        name->setAlignment(Qt::AlignCenter);
        name->setContextMenuPolicy(Qt::NoContextMenu);
        // The property selects between the two colour rules in the sheet set at the end. Qt
        // evaluates such selectors when it polishes a widget, so the property has to be set before
        // that sheet is applied.
        name->setProperty("isSelf", self);
        // The student sees 我 (me) in place of their own name; other names are elided to 60 px,
        // just under the 62 px cell.
        name->setText(self ? QStringLiteral("我") : elideText(name->font(), member.userName, 60));
        cellLayout->addWidget(name, 0, Qt::AlignHCenter);
        cellLayout->addSpacing(10);

        auto* coinRow = new QHBoxLayout;
        coinRow->setContentsMargins(0, 0, 0, 0);
        coinRow->setSpacing(0);
        coinRow->addSpacing(16);
        auto* coin = new QLabel(cell);
        coin->setObjectName(QStringLiteral("coin_label"));
        coin->setFixedSize(12, 12);
        coin->setStyleSheet(
            QStringLiteral("QLabel#coin_label{border-image:url(:res/images/coin.png);border:0px;"
                           "border-radius:0px;}"));
        coinRow->addWidget(coin);
        coinRow->addSpacing(3);
        auto* count = new QLabel(QString::number(member.coinCount), cell);
        count->setObjectName(QStringLiteral("coin_count_label"));
        count->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        count->setProperty("isSelf", self);
        coinRow->addWidget(count);
        coinRow->addSpacing(16);
        cellLayout->addLayout(coinRow);
        cellLayout->addSpacing(12);
    }
    // Balances the space before the first cell. An empty group has no cells, so its computed space
    // of 280 px is never used.
    if (n > 0) cardLayout->addSpacing(leftSpace);

    setStyleSheet(QStringLiteral(
        "CBriefCoveredMsgWidget CElidedLabel#name_label[isSelf=true]{width:56px;height:14px;"
        "background:transparent;border-radius:0px;font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:400;line-height:20px;border:1px solid #FFF6DC;"
        "color:#FF6838;}"
        "CBriefCoveredMsgWidget CElidedLabel#name_label[isSelf=false]{width:56px;height:14px;"
        "background:transparent;border-radius:0px;font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:400;line-height:20px;border:1px solid #F8F8F8;"
        "color:#333333;}"
        "CBriefCoveredMsgWidget QLabel#coin_count_label[isSelf=false]{max-width:20px;"
        "max-height:13px;background:transparent;border:none;font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:400;line-height:12px;color:#666;}"
        "CBriefCoveredMsgWidget QLabel#coin_count_label[isSelf=true]{max-width:20px;"
        "max-height:13px;background:transparent;border:none;font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:400;line-height:12px;color:#FF6838;}"));

    m_backgroundLayout->addWidget(m_rankCard);
    m_backgroundLayout->update();
    // Stored on the card so that playAnswerRankAnimation, which doesn't receive the rank
    // information, can choose its banner.
    m_rankCard->setProperty("full_coin", rankInfo.myGroupFullCoinAcquired);
}

// Replaces the rank card with a picture of itself that grows out of the middle, then drops a
// banner on it and runs confetti over the whole window. Without a card it logs a warning and
// animates an empty frame.
void CBriefCoveredMsgWidget::playAnswerRankAnimation() {
    m_closeTimer->stop();
    restoreMainWindow();
    // The configured time is in seconds and the timer takes milliseconds, so 5 becomes 5000. The
    // time includes the animation, which starts below.
    m_closeTimer->start(CKtVoCore::instance()->m_appConfig.serverConfig.getMyGroupAswRankTime() *
                        1000);
    show();
    const int w = width();
    const int h = height();

    auto* mirror = new CGrabWidget(m_backgroundWidget);
    mirror->setFixedSize(22, 22);
    mirror->setObjectName(QStringLiteral("mirror_widget"));
    mirror->setStyleSheet(QStringLiteral(
        "QWidget#mirror_widget{background:#ffffff;border:8px solid #ffdd88;border-radius:22px;}"));
    auto* mirrorLayout = new QHBoxLayout(mirror);
    mirrorLayout->setContentsMargins(31, 31, 31, 31);
    mirrorLayout->setSpacing(0);

    bool fullCoin = false;
    if (m_rankCard) {
        fullCoin = m_rankCard->property("full_coin").toBool();
        // Grabs the inside of the card without its outer 31 px, 478 x 154 px in all. The mirror
        // has margins of 31 px and draws its own border, so at the final 540 x 216 the picture
        // stands at its original size.
        const QPixmap inner =
            m_rankCard->grab(QRect(31, 31, m_rankCard->width() - 62, m_rankCard->height() - 62));
        // Only after the grab: the card would otherwise stay in the layout beside the mirror that
        // takes its place.
        m_rankCard->hide();
        auto* picture = new QLabel(mirror);
        picture->setObjectName(QStringLiteral("pixmap_label"));
        picture->setStyleSheet(
            QStringLiteral("#pixmap_label{background:transparent;border:0px;border-radius:0px;}"));
        picture->setScaledContents(true);
        picture->setPixmap(inner);
        mirrorLayout->addWidget(picture);
    } else {
        qWarning() << "CBriefCoveredMsgWidget::playAnswerRankAnimation without a rank card";
    }
    m_backgroundLayout->addWidget(mirror);

    auto* banner = new QLabel(m_backgroundWidget);
    banner->setObjectName(QStringLiteral("rank_desc"));
    banner->resize(264, 47);
    banner->setStyleSheet(
        fullCoin
            ? QStringLiteral("QLabel#rank_desc{ image:url(:res1/images1/pk/pkrankresult1.png); "
                             "background:transparent;border:0px;}")
            : QStringLiteral("QLabel#rank_desc{ image:url(:res1/images1/pk/pkrankresult2.png); "
                             "background:transparent;border:0px;}"));
    // Hidden explicitly, so the banner stays out of sight until the end of the grow step shows it.
    banner->hide();

    auto* zoom = new QSequentialAnimationGroup(this);
    zoom->setObjectName(QStringLiteral("briefRankZoom"));
    auto* grow = new QPropertyAnimation(mirror, "fakeGeometry", zoom);
    grow->setDuration(200);
    grow->setStartValue(QRect(w / 2, h / 2, 22, 22));
    // About a tenth larger than the final card, 594 x 237 against 540 x 216, so the card
    // overshoots for 200 ms and settles back in the next 250 ms. Both rectangles are centred in
    // the widget.
    grow->setEndValue(QRect((w - 594) / 2, (h - 237) / 2, 594, 237));
    auto* settle = new QPropertyAnimation(mirror, "fakeGeometry", zoom);
    settle->setDuration(250);
    settle->setStartValue(QRect((w - 594) / 2, (h - 237) / 2, 594, 237));
    settle->setEndValue(QRect((w - 540) / 2, (h - 216) / 2, 540, 216));
    zoom->addAnimation(grow);
    zoom->addAnimation(settle);

    // The banner lands from twice its size once the card has grown.
    connect(grow, &QPropertyAnimation::finished, this, [this, banner, w, h] {
        banner->show();
        auto* landing = new QPropertyAnimation(banner, "geometry", this);
        landing->setDuration(300);
        // In a 1280 x 720 widget the banner goes from (428, 197) at 528 x 94 to (508, 231) at 264
        // x 47. It ends centred at 640 and overlaps the top edge of the settled card, which is at
        // 252.
        landing->setStartValue(QRect((w - 556) / 2 + 66, (h - 232) / 2 - 47, 528, 94));
        landing->setEndValue(QRect((w - 556) / 2 + 146, (h - 232) / 2 - 23 + 10, 264, 47));
        // The landing is created anew inside the handler and deletes itself when it stops. It
        // starts while the card is still settling, as both follow the end of the grow step.
        landing->start(QAbstractAnimation::DeleteWhenStopped);
    });
    zoom->start();

    // Created after the mirror and the banner, so the confetti is stacked above both; its
    // transparent background lets them show through.
    auto* confetti = new CSmoothImageLabel(m_backgroundWidget);
    confetti->setObjectName(QStringLiteral("briefConfettiLabel"));
    confetti->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    confetti->setGeometry(QRect(QPoint(0, 0), m_backgroundWidget->size()));
    auto* movie = new QMovie(dataFile("/apng/sanhua.apng"), QByteArray(), this);
    confetti->setScaledContents(true);
    confetti->setMovie(movie);
    movie->start();
    confetti->show();

    raise();
}
