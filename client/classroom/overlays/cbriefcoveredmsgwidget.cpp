#include "cbriefcoveredmsgwidget.h"

#include "core/csocketcontrol.h"
#include "session/ktvocore.h"
#include "smoothimagelabel.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kTrackKind[] = "0090";
const char kTransparentQss[] = "QWidget{background:transparent;}";

QString dataFile(const char* name) {
    return CKtVoCore::instance()->getDataPath() + QString::fromLatin1(name);
}

// The sorted options without a separator ("C", "A" -> "AC").
QString joinedSorted(QList<QString> options) {
    std::sort(options.begin(), options.end());
    return options.join(QString());
}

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

CBriefCoveredMsgWidget::CBriefCoveredMsgWidget(int type, QWidget* parent)
    : CToolControlWidget<QWidget>(parent), m_parentWindow(parent) {
    if (type == WidgetType_RedPacket) {
        m_offsetX = 0;
        m_offsetY = CKtVoCore::instance()->m_uiMessage.titleBarHeight;
    }
    if (m_parentWindow) resize(m_parentWindow->width(), m_parentWindow->height() - m_offsetY);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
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
    m_closeTimer->setInterval(5000);
    connect(m_closeTimer, &QTimer::timeout, this, &CBriefCoveredMsgWidget::onCloseTimerTimeout);

    if (type == WidgetType_RedPacket) {
        m_redPacketTimer = new QTimer(this);
        m_redPacketTimer->setInterval(1000);
        connect(m_redPacketTimer, &QTimer::timeout, this,
                &CBriefCoveredMsgWidget::onReceivedRedPacketTimer);
        m_redPacketTimer->start();
    }
}

CBriefCoveredMsgWidget::~CBriefCoveredMsgWidget() = default;

void CBriefCoveredMsgWidget::onMainWindowPosChange(int, int) {
    if (!m_parentWindow) return;
    move(m_parentWindow->mapToGlobal(QPoint(m_offsetX, m_offsetY)));
}

void CBriefCoveredMsgWidget::onCloseTimerTimeout() {
    m_closeTimer->stop();
    deleteLater();
}

void CBriefCoveredMsgWidget::closeWidget() {
    m_closeTimer->stop();
    close();
}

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
            showAnswerResult(msg.type, msg.value);
            break;
        case WidgetType_RedPacket: {
            BriefRedPacket packet;
            packet.id = msg.value;
            packet.sender = msg.text;
            packet.type = msg.extraText;
            packet.remainSeconds = 58;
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

void CBriefCoveredMsgWidget::showWidget(int type, const QPoint& from, const QPoint& to,
                                        QString praiseType, QString userId) {
    qDebug().noquote() << "CBriefCoveredMsgWidget::showWidget-" + QString::number(type);
    onMainWindowPosChange(0, 0);
    show();
    if (type == WidgetType_Praise) {
        playPraiseAnimation(from, to, praiseType, userId);
        m_closeTimer->start(5000);
    } else {
        m_closeTimer->start();
    }
    raise();
}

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
    label->setTextFormat(type == WidgetType_SignIn ? Qt::PlainText : Qt::RichText);
    label->setText(text);

    if (type == WidgetType_SignIn) {
        auto* button = new QPushButton(container);
        button->setObjectName(QStringLiteral("briefSignInButton"));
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

    m_countdown = 3;
    m_countdownLabel->setText(QStringLiteral("%1S").arg(m_countdown));
    if (!m_countdownTimer) {
        m_countdownTimer = new QTimer(this);
        m_countdownTimer->setInterval(1000);
        connect(m_countdownTimer, &QTimer::timeout, this,
                &CBriefCoveredMsgWidget::onCountdownTimeout);
    }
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
            if (type == WidgetType_OrxAnswerWrong) {
                right = core->m_answerStatistics.rightAnswerText;
                own = core->m_answerStatistics.ownAnswerText;
            } else {
                right = joinedSorted(core->m_wrongAnswerInfo.normOptions);
                own = joinedSorted(core->m_wrongAnswerInfo.submittedOptions);
            }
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
    QList<QPointer<QWidget>> later;
    for (QWidget* w : revealed) later.append(w);
    QTimer::singleShot(300, this, [later] {
        for (const QPointer<QWidget>& w : later)
            if (w) w->show();
    });

    CKtVoCore::instance()->m_wrongAnswerInfo.clear();

    infoLayout->addStretch();
    auto* movie = new QMovie(movieFile, QByteArray(), container);
    movie->setScaledSize(QSize(480, 480));
    movieLabel->setMovie(movie);
    movie->start();
    movieLabel->show();
    m_backgroundLayout->addWidget(container);
}

void CBriefCoveredMsgWidget::onCountdownTimeout() {
    if (m_countdown > 1) {
        --m_countdown;
        if (m_countdownLabel) m_countdownLabel->setText(QStringLiteral("%1S").arg(m_countdown));
        return;
    }
    m_countdownTimer->stop();
    close();
}

void CBriefCoveredMsgWidget::onBtSignInClicked() {
    CSocketControl::instance()->signOn();
    onCloseTimerTimeout();
    CTrackReporter::instance()->track(QStringLiteral("rsgon"), QLatin1String(kTrackKind));
}

void CBriefCoveredMsgWidget::initRedPacketView() {
    qInfo() << "CBriefCoveredMsgWidget::initRedPacketView";
}

void CBriefCoveredMsgWidget::removeGrabbedRedPacket(int redPacketId) {
    qInfo() << "CBriefCoveredMsgWidget::removeGrabbedRedPacket" << redPacketId;
}

void CBriefCoveredMsgWidget::refreshRedPacket() {
    qInfo() << "CBriefCoveredMsgWidget::refreshRedPacket queued" << m_redPackets.size();
}

void CBriefCoveredMsgWidget::showRedPacketGot(int coins) {
    qInfo() << "CBriefCoveredMsgWidget::showRedPacketGot" << coins;
}

void CBriefCoveredMsgWidget::showRedPacketMissed() {
    qInfo() << "CBriefCoveredMsgWidget::showRedPacketMissed";
}

void CBriefCoveredMsgWidget::onReceivedRedPacketTimer() {
    qDebug() << "CBriefCoveredMsgWidget::onReceivedRedPacketTimer" << m_redPackets.size();
}

void CBriefCoveredMsgWidget::onBtGrabRedPacketsClicked() {
    qInfo() << "CBriefCoveredMsgWidget::onBtGrabRedPacketsClicked" << m_grabbingRedPacketId;
}

void CBriefCoveredMsgWidget::playPraiseAnimation(const QPoint& from, const QPoint& to,
                                                 const QString& praiseType, const QString& userId) {
    qInfo() << "CBriefCoveredMsgWidget::playPraiseAnimation" << praiseType << userId << from << to;
}

void CBriefCoveredMsgWidget::onPraiseAnimationFinished() {
    qInfo() << "CBriefCoveredMsgWidget::onPraiseAnimationFinished" << m_praiseAnimationCount;
}

void CBriefCoveredMsgWidget::setAnswerRank(const AnswerRankInfo& rankInfo) {
    qInfo() << "CBriefCoveredMsgWidget::setAnswerRank" << rankInfo.myUserGroupRanks.size();
}

void CBriefCoveredMsgWidget::playAnswerRankAnimation() {
    qInfo() << "CBriefCoveredMsgWidget::playAnswerRankAnimation";
}
