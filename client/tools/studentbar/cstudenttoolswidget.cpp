#include "cstudenttoolswidget.h"

#include "api/ktnetworkrequest.h"
#include "caitips.h"
#include "cgrouproommanager.h"
#include "core/csocketcontrol.h"
#include "cskinpeelerwidget.h"
#include "ctimerwidget.h"
#include "handsanimationbutton.h"
#include "playtime.h"
#include "session/ktvocore.h"
#include "tipswidget.h"
#include "toastmessage.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

namespace {

const QString kBarTrackKind = QStringLiteral("0090");
constexpr int kBarToastMsec = 3000;
constexpr int kBarButtonSize = 26;

const char kBarHandsUpTip[] = "AI课不支持「举手上台」功能哦，购买正价课即可解锁全部课程功能～";
const char kBarSkinTip[] = "AI课不支持「换肤」功能哦，购买正价课即可解锁全部课程功能～";

const char kBarTimerIconStyle[] =
    "QLabel{background:transparent;}QLabel [signed = false]{color:rgba(0, 0, 0, 0.8);}"
    "QLabel [signed = true]{color:#EF4C4F;}";
const char kBarTimerTextStyle[] =
    "QLabel{background:transparent;font-family:Microsoft YaHei;font-size:12px;}"
    "QLabel [signed = false]{color:rgba(0, 0, 0, 0.8);}QLabel [signed = true]{color:#EF4C4F;}";

QWidget* barMainWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

void barTrack(const char* id) {
    CTrackReporter::instance()->track(QString::fromLatin1(id), kBarTrackKind);
}

QString barImageStyle(const QString& normal) {
    return QStringLiteral("QPushButton{border-image:url(%1);}").arg(normal);
}

}  // namespace

CStudentToolsWidget::CStudentToolsWidget(QWidget* parent) : QWidget(parent) {
    CKtVoCore* core = CKtVoCore::instance();
    const bool ai = core->isAiLesson();
    setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    setMinimumHeight(44);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_btEyeProtection = makeButton("btEyeProtection");
    m_btEyeProtection->setCheckable(true);
    m_btEyeProtection->setChecked(core->isEyeProtectionModeEnabled());
    connect(m_btEyeProtection, &QPushButton::clicked, this,
            &CStudentToolsWidget::onBtEyeProtectionClicked);

    m_btSkin = makeButton("btSkin");
    connect(m_btSkin, &QPushButton::clicked, this, &CStudentToolsWidget::onBtSkinClicked);
    if (ai) addLockBadge(m_btSkin);

    m_timerBox = new QLabel(this);
    m_timerBox->setObjectName(QStringLiteral("timerBox"));
    m_timerBox->setStyleSheet(
        QStringLiteral("QLabel{border-radius:13px;background-color:rgb(255,255,255);}"));
    m_timerBox->setFixedSize(115, kBarButtonSize);
    m_timerBox->hide();
    auto* shadow = new QGraphicsDropShadowEffect(m_timerBox);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 38));
    shadow->setBlurRadius(30);
    m_timerBox->setGraphicsEffect(shadow);
    auto* timerLayout = new QHBoxLayout(m_timerBox);
    timerLayout->setContentsMargins(9, 0, 9, 0);
    timerLayout->setSpacing(5);
    m_timerIcon = new QLabel(m_timerBox);
    m_timerIcon->setFixedSize(18, 20);
    m_timerIcon->setFont(VoClientGlobal::iconFont(16));
    m_timerIcon->setText(QString(QChar(0xE6E6)));
    m_timerIcon->setAlignment(Qt::AlignCenter);
    m_timerIcon->setStyleSheet(QString::fromLatin1(kBarTimerIconStyle));
    m_timerText = new QLabel(QStringLiteral("00:00"), m_timerBox);
    m_timerText->setStyleSheet(QString::fromLatin1(kBarTimerTextStyle));
    timerLayout->addWidget(m_timerIcon);
    timerLayout->addWidget(m_timerText);
    m_countdown.setInterval(1000);
    connect(&m_countdown, &QTimer::timeout, this, &CStudentToolsWidget::onTimerTimeout);
    updateTimerColor();

    m_btHandsUp = makeButton("btHandsUp");
    m_btHandsUp->setEnabled(false);
    connect(m_btHandsUp, &QPushButton::clicked, this, &CStudentToolsWidget::onBtHandsUpClicked);
    if (ai) addLockBadge(m_btHandsUp);

    m_btHandsDown = new CHandsAnimationButton(this);
    m_btHandsDown->setObjectName(QStringLiteral("btHandsDown"));
    m_btHandsDown->installEventFilter(this);
    m_btHandsDown->hide();
    connect(m_btHandsDown, &QPushButton::clicked, this, &CStudentToolsWidget::onBtHandsDownClicked);

    m_btMark = makeButton("btMark");
    connect(m_btMark, &QPushButton::clicked, this, &CStudentToolsWidget::onBtMarkClicked);

    m_btGrab = makeButton("btGrab");
    connect(m_btGrab, &QPushButton::clicked, this, [this] {
        emit sigGrabCourseware();
        barTrack("pc_stu_zbj_jt");
    });

    layout->addWidget(m_btEyeProtection);
    layout->addSpacing(10);
    layout->addWidget(m_btSkin);
    layout->addSpacing(10);
    layout->addWidget(m_timerBox);
    layout->addStretch();
    layout->addWidget(m_btHandsUp);
    layout->addSpacing(10);
    layout->addWidget(m_btMark);
    layout->addSpacing(10);
    layout->addWidget(m_btGrab);

    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        connect(api, &CKtNetworkRequest::sigAddTagFinished, this,
                &CStudentToolsWidget::onAddTagFinished, Qt::QueuedConnection);
    updateTheme();
}

CStudentToolsWidget::~CStudentToolsWidget() {
    closeTips();
}

QPushButton* CStudentToolsWidget::makeButton(const char* objectName) {
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(kBarButtonSize, kBarButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->installEventFilter(this);
    return button;
}

void CStudentToolsWidget::addLockBadge(QPushButton* button) {
    auto* badge = new QPushButton(button);
    badge->setObjectName(QStringLiteral("lockBadge"));
    badge->setGeometry(14, 0, 10, 10);
    const QPixmap lock = QPixmap(QStringLiteral(":res/images/upload/alock.png"))
                             .scaled(10, 10, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    badge->setIcon(QIcon(lock));
    badge->setIconSize(QSize(10, 10));
}

void CStudentToolsWidget::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    m_btEyeProtection->setStyleSheet(
        QStringLiteral("QPushButton{border-image:url(%1);}QPushButton:checked{border-image:url(%2);}")
            .arg(theme.eyeProtectionIcon, theme.eyeProtectionCheckedIcon));
    m_btSkin->setVisible(theme.themeColor != int(KtGlobal::ThemeColor::GROUP));
    m_btSkin->setStyleSheet(barImageStyle(theme.skinIcon));
    m_btHandsUp->setStyleSheet(barImageStyle(theme.raiseHandIcon));
    m_btMark->setStyleSheet(barImageStyle(theme.markIcon));
    m_btGrab->setStyleSheet(barImageStyle(theme.screenshotIcon));
    m_btHandsDown->updateThemeImage();
}

void CStudentToolsWidget::onBtEyeProtectionClicked() {
    // A display that refuses the ramp leaves the button as the click set it.
    if (m_btEyeProtection->isChecked()) {
        CKtVoCore::instance()->setEyeProtectionMode(true);
        barTrack("eyeon");
    } else {
        CKtVoCore::instance()->setEyeProtectionMode(false);
        barTrack("eyeof");
    }
}

void CStudentToolsWidget::showAiTip(QPushButton* anchor, QString& text, const QString& fallback) {
    auto* tip = new CAiTips(this);
    if (text.isEmpty()) text = fallback;
    tip->setText(text);
    tip->adjustSize();
    tip->move(anchor->mapToGlobal(QPoint(0, 0)) + QPoint(anchor->width() / 2 - 25, -86));
    tip->show();
    tip->activateWindow();
}

void CStudentToolsWidget::onBtSkinClicked() {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isAiLesson()) {
        showAiTip(m_btSkin, core->m_aiTips.switchThemeTip, QString::fromUtf8(kBarSkinTip));
        return;
    }
    if (!m_skinPeeler) {
        m_skinPeeler = new CSkinPeelerWidget(this);
        CSkinPeelerWidget* peeler = m_skinPeeler;
        peeler->show();
        peeler->move(m_btSkin->mapToGlobal(QPoint(0, 0)) +
                     QPoint(m_btSkin->width() / 2 - 35, -peeler->height() + 10));
        peeler->activateWindow();
        connect(peeler, &CSkinPeelerWidget::sigDeactive, this, [this] {
            if (m_skinPeeler && !m_btSkin->underMouse()) m_skinPeeler->close();
        });
        connect(
            peeler, &CSkinPeelerWidget::sigDownloadFinished, this,
            [](bool success) {
                if (success)
                    CToastMessage::showToast(QStringLiteral("下载成功，请点击使用"),
                                             CToastMessage::SUCCESS, barMainWindow(), kBarToastMsec);
                else
                    CToastMessage::showToast(QStringLiteral("下载失败"), CToastMessage::FAILURE,
                                             barMainWindow(), kBarToastMsec);
            },
            Qt::QueuedConnection);
        barTrack("hufu");
    } else if (m_skinPeeler->isVisible()) {
        m_skinPeeler->close();
    } else {
        m_skinPeeler->activateWindow();
        m_skinPeeler->show();
    }
}

void CStudentToolsWidget::onBtHandsUpClicked() {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isAiLesson()) {
        showAiTip(m_btHandsUp, core->m_aiTips.handsUpTip, QString::fromUtf8(kBarHandsUpTip));
        return;
    }
    // The bar changes only when the classroom hears the server's answer.
    CSocketControl::instance()->handsUp();
}

void CStudentToolsWidget::onBtHandsDownClicked() {
    CSocketControl::instance()->handsDown();
}

bool CStudentToolsWidget::showHandsUp() {
    const bool student = CKtVoCore::instance()->isSelfStudent();
    if (!student || !m_btHandsDown) return student;
    const QPoint at = m_btHandsUp->mapTo(this, QPoint(0, 0));
    m_btHandsUp->hide();
    m_btHandsDown->show();
    m_btHandsDown->move(at);
    m_btHandsDown->startAnimation(QRect(at.x(), at.y(), 24, 24),
                                  QRect(at.x() - 3, at.y() - 3, 30, 30));
    barTrack("ruhd");
    return student;
}

void CStudentToolsWidget::showHandsDown() {
    if (m_btHandsDown) {
        m_btHandsDown->stopAnimation();
        m_btHandsDown->hide();
        barTrack("rdhd");
    }
    m_btHandsUp->show();
}

void CStudentToolsWidget::onBtMarkClicked() {
    CKtVoCore* core = CKtVoCore::instance();
    const bool posted = VoClientGlobal::addMark(barMainWindow(), core->m_courseInfo, -1);
    if (!posted)
        CToastMessage::showToast(QStringLiteral("标记失败"), CToastMessage::FAILURE,
                                 barMainWindow(), kBarToastMsec);
    CTrackReporter::instance()->trackWithParams(
        QStringLiteral("rcwmk"),
        {{QStringLiteral("state"),
          posted ? QStringLiteral("jsonbool|true") : QStringLiteral("jsonbool|false")}},
        kBarTrackKind);
}

void CStudentToolsWidget::onAddTagFinished(bool bSuccess, QString msg, QString filePath) {
    if (!filePath.isEmpty()) QFile::remove(filePath);
    QWidget* window = barMainWindow();
    if (bSuccess) {
        CToastMessage::showToast(QStringLiteral("标记成功,可在回放中查看"), CToastMessage::SUCCESS,
                                 window, kBarToastMsec);
    } else if (msg.contains(QLatin1String("Server Error"), Qt::CaseInsensitive)) {
        CToastMessage::showToast(tr("Network error, please try again later."),
                                 CToastMessage::FAILURE, window, kBarToastMsec);
    } else {
        msg.remove(QLatin1Char('\r'));
        msg.remove(QLatin1Char('\n'));
        CToastMessage::showToast(msg.isEmpty() ? QStringLiteral("标记失败") : msg,
                                 CToastMessage::WARNING, window, kBarToastMsec);
    }
}

void CStudentToolsWidget::startTimer(int seconds) {
    m_countdown.start();
    m_remainSeconds = std::max(0, seconds);
    m_timerBox->setFixedSize(75, kBarButtonSize);
    m_timerBox->show();
    m_timerText->setText(formatPlayTime(m_remainSeconds));
    updateTimerColor();
}

void CStudentToolsWidget::pauseTimer(int seconds) {
    m_countdown.stop();
    m_remainSeconds = std::max(0, seconds);
    m_timerBox->setFixedSize(115, kBarButtonSize);
    m_timerBox->show();
    m_timerText->setText(formatPlayTime(m_remainSeconds) + QStringLiteral(" 暂停中"));
    updateTimerColor();
}

void CStudentToolsWidget::onTimerTimeout() {
    --m_remainSeconds;
    if (m_remainSeconds <= 0) {
        m_remainSeconds = 0;
        m_countdown.stop();
    }
    m_timerText->setText(formatPlayTime(m_remainSeconds));
    updateTimerColor();
}

void CStudentToolsWidget::updateTimerColor() {
    const bool last = m_remainSeconds <= 5;
    for (QLabel* label : {m_timerIcon, m_timerText}) {
        const bool blocked = label->blockSignals(true);
        label->setProperty("signed", last);
        label->style()->unpolish(label);
        label->style()->polish(label);
        label->blockSignals(blocked);
    }
}

void CStudentToolsWidget::playTimerSound() {
    if (!m_endPlayer) {
        CTimerWidget::initTimerSound();
        m_endPlayer = new QMediaPlayer(this);
        m_endPlayer->setMedia(QUrl(QString::fromLatin1(CTimerWidget::kSoundUrl)));
    }
    m_endPlayer->play();
    m_countdown.stop();
    m_timerBox->hide();
}

void CStudentToolsWidget::closeTimer() {
    m_countdown.stop();
    m_timerBox->hide();
}

void CStudentToolsWidget::updateLessonState() {
    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    bool handsUp = course.realmStage != QLatin1String("LESSON_NOT_START");
    const bool grab = handsUp;
    bool mark = course.progress == QLatin1String("IN_LESSON") &&
                course.realmStage == QLatin1String("LESSON_STARTED");
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    if (rooms->isDrillRoomOpened()) {
        if (!rooms->isInDrillRoom()) {
            handsUp = false;
            mark = false;
        } else if (m_skinPeeler) {
            m_skinPeeler->close();
        }
    }
    m_btHandsUp->setEnabled(handsUp);
    m_btGrab->setEnabled(grab);
    m_btMark->setEnabled(mark);
    for (QPushButton* button : {m_btHandsUp, m_btGrab, m_btMark})
        VoClientGlobal::setWidgetOpacity(button, button->isEnabled() ? 1.0f : 0.3f);
    logPlaces();
}

void CStudentToolsWidget::logPlaces() const {
    if (!isVisible()) return;
    const struct {
        const char* name;
        QWidget* button;
    } buttons[] = {{"skin", m_btSkin}, {"hands up", m_btHandsUp}};
    for (const auto& b : buttons) {
        const QPoint at = b.button->mapToGlobal(QPoint(0, 0));
        qInfo().noquote() << QStringLiteral("student bar button %1 at %2,%3 %4x%5")
                                 .arg(QLatin1String(b.name))
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(b.button->width())
                                 .arg(b.button->height());
    }
}

void CStudentToolsWidget::closeTips() {
    if (!m_tipsWidget) return;
    m_tipsWidget->removeEventFilter(this);
    m_tipsWidget->close();
    m_tipsWidget->deleteLater();
    m_tipsWidget = nullptr;
}

bool CStudentToolsWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        QString text;
        if (watched == m_btEyeProtection) text = QStringLiteral("护眼");
        else if (watched == m_btSkin) text = QStringLiteral("换肤");
        else if (watched == m_btHandsUp) text = QStringLiteral("举手");
        else if (watched == m_btHandsDown) text = QStringLiteral("取消举手");
        else if (watched == m_btMark) text = QStringLiteral("标记");
        else if (watched == m_btGrab) text = QStringLiteral("截图");
        else if (watched == m_tipsWidget) m_tipsWidget->hide();
        auto* button = qobject_cast<QWidget*>(watched);
        if (!text.isEmpty() && button) {
            if (!m_tipsWidget) {
                m_tipsWidget = new CTipsWidget(this, false, QStringLiteral("#FFFFFF"),
                                               QStringLiteral("#666666"), 4, false);
                m_tipsWidget->setWindowOpacity(1);
                m_tipsWidget->installEventFilter(this);
            }
            m_tipsWidget->setText(text);
            m_tipsWidget->show();
            m_tipsWidget->adjustSize();
            const QSize tip = m_tipsWidget->size();
            m_tipsWidget->move(button->mapToGlobal(QPoint(0, 0)) -
                               QPoint(tip.width() / 2 - button->width() / 2, tip.height()));
        }
    } else if (event->type() == QEvent::Leave) {
        closeTips();
    } else if (event->type() == QEvent::Show && watched == m_btHandsUp) {
        logPlaces();
    }
    return QObject::eventFilter(watched, event);
}
