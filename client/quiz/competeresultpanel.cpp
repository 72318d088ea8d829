/*
 * Shows the outcome of a competitive answer in one of two forms, chosen once by whether this
 * client is the class holder. showCompeteResult and showNoResponders swap the winner block and the
 * tip, and for everybody but the holder they also start the countdown that ends in sigAutoClose.
 * For the holder a winner triggers a request for that user's data, and updates arriving in
 * onUpdateUserInfo set the captions and states of the action buttons. The stored m_answerInfo ties
 * this together: updates are matched against its userId and clicks act on it.
 */
#include "competeresultpanel.h"

#include "elidedlabel.h"
#include "quizbuttons.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "uifeatures.h"
#include "voclientglobal.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The header's initial m_autoCloseSeconds and the first "3s Close" caption hold the same 3, so
// change them together.
constexpr int kAutoCloseSeconds = 3;
constexpr int kTickMs = 1000;
// kStyle names the same picture as the button's border image. The button's mask is cut from this
// one, so both paths must stay equal.
const QString kRestartPicture = QStringLiteral(":/res/images/competitiveanswerbg.png");
const QChar kRestartGlyph(0xE6F2);

// The radius of 54 px is half of the 108 px side, which makes the panel a disc. The restart button
// gets a font family only when isStu is "true"; for the holder the family is left to setFont,
// because the caption is a glyph of the icon font.
const char* const kStyle = R"(
CompeteResultPanel { min-width: 108px; max-width: 108px; min-height: 108px; max-height: 108px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(45, 45, 45, 1),
  stop:1 rgba(65, 65, 65, 1)); border-radius: 54px; }
QLabel#compete_success { min-width: 70px; max-width: 70px; min-height: 25px; max-height: 25px;
  font-family: "Microsoft YaHei"; font-size: 16px; font-weight: 500;
  color: rgba(68, 210, 125, 1); }
QLabel#stu_name { min-width: 90px; max-width: 90px; min-height: 22px; max-height: 22px;
  font-family: "Microsoft YaHei"; font-size: 14px; font-weight: 500; color: white; }
QPushButton#stepup_button, QPushButton#lianmai_button { min-width: 38px; max-width: 38px;
  min-height: 20px; max-height: 20px; border: none; border-radius: 2px;
  background: rgba(216, 216, 216, 0.3); font-family: "Microsoft YaHei"; font-size: 12px;
  font-weight: 400; color: rgba(255, 255, 255, 0.8); }
QPushButton#stepup_button:hover, QPushButton#lianmai_button:hover {
  background: rgba(216, 216, 216, 0.4); color: rgba(255, 255, 255, 0.9); }
QPushButton#stepup_button:disabled, QPushButton#lianmai_button:disabled {
  background: rgba(216, 216, 216, 0.1); color: rgba(255, 255, 255, 0.2); }
QLabel#no_compete_tip { min-width: 80px; max-width: 80px; min-height: 25px; max-height: 25px;
  font-family: "Microsoft YaHei"; font-size: 16px; font-weight: 500;
  color: rgba(255, 255, 255, 0.5); }
QPushButton#restart_button { min-width: 72px; max-width: 72px; min-height: 24px; max-height: 24px;
  border: none; border-image: url(:/res/images/competitiveanswerbg.png);
  color: rgba(255, 255, 255, 0.8); font-size: 14px; }
QPushButton#restart_button[isStu="true"] { font-family: "Microsoft YaHei"; font-size: 12px; }
QPushButton#restart_button:hover { color: rgba(255, 255, 255, 0.9); }
)";

}  // namespace

CompeteResultPanel::CompeteResultPanel(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_StyledBackground);
    // Read before initUI, which builds the restart button from it. It is not read again, so a
    // panel keeps its form even if the user's role changes later.
    m_holder = CKtVoCore::instance()->isSelfClassHolder();
    initUI();
    // Applied after initUI, so the isStu property already has its value when the rules are
    // matched.
    setStyleSheet(QLatin1String(kStyle));
    // Only the holder sees the stage and voice buttons, so nobody else needs the updates.
    if (m_holder)
        connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this,
                &CompeteResultPanel::onUpdateUserInfo);
}

CompeteResultPanel::~CompeteResultPanel() = default;

void CompeteResultPanel::initUI() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 0);
    layout->setSpacing(10);

    m_completeWidget = new QWidget(this);
    m_completeWidget->setObjectName(QStringLiteral("complete_widget"));
    auto* complete = new QVBoxLayout(m_completeWidget);
    complete->setContentsMargins(0, 0, 0, 0);
    complete->setSpacing(5);
    m_lbCompeteSuccess = new QLabel(tr("Compete Success"), m_completeWidget);
    m_lbCompeteSuccess->setObjectName(QStringLiteral("compete_success"));
    m_lbCompeteSuccess->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_lbCompeteSuccess->hide();
    m_lbStuName = new CElidedLabel(m_completeWidget);
    m_lbStuName->setObjectName(QStringLiteral("stu_name"));
    m_lbStuName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_lbStuName->setContextMenuPolicy(Qt::NoContextMenu);
    // A name containing markup is shown literally.
    m_lbStuName->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_btStepUp = QuizButtons::flat(QStringLiteral("stepup_button"), tr("StepUp"), m_completeWidget);
    m_btMicUp = QuizButtons::flat(QStringLiteral("lianmai_button"), tr("MicUp"), m_completeWidget);
    row->addStretch();
    row->addWidget(m_btStepUp);
    row->addWidget(m_btMicUp);
    row->addStretch();
    complete->addWidget(m_lbCompeteSuccess, 0, Qt::AlignHCenter);
    complete->addWidget(m_lbStuName, 0, Qt::AlignHCenter);
    complete->addLayout(row);

    m_lbNoCompeteTip = new QLabel(tr("NoResponders"), this);
    m_lbNoCompeteTip->setObjectName(QStringLiteral("no_compete_tip"));
    m_lbNoCompeteTip->setWordWrap(false);
    m_lbNoCompeteTip->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    m_btRestart = QuizButtons::flat(QStringLiteral("restart_button"), QString(), this);
    const QPixmap shape(kRestartPicture);
    // Limits the button, for painting and for the mouse, to the opaque part of the picture.
    // Without the picture it stays a rectangle.
    if (!shape.isNull()) m_btRestart->setMask(shape.mask());
    m_btRestart->setProperty("isStu", !m_holder);
    VoClientGlobal::loadIconFont();
    m_btRestart->setFont(VoClientGlobal::iconFont(14));
    m_btRestart->setText(m_holder ? QString(kRestartGlyph) : tr("3s Close"));
    // For everybody but the holder the button merely carries the countdown caption; being
    // disabled, it cannot send sigHideResultPanel.
    m_btRestart->setEnabled(m_holder);

    layout->addWidget(m_completeWidget, 0, Qt::AlignCenter);
    layout->addWidget(m_lbNoCompeteTip, 0, Qt::AlignCenter);
    layout->addWidget(m_btRestart, 0, Qt::AlignHCenter);

    connect(m_btRestart, &QPushButton::clicked, this, &CompeteResultPanel::sigHideResultPanel);
    connect(m_btStepUp, &QPushButton::clicked, this, &CompeteResultPanel::onBtStepUpClicked);
    connect(m_btMicUp, &QPushButton::clicked, this, &CompeteResultPanel::onBtMicUpClicked);
}

void CompeteResultPanel::showCompeteResult(const CompetitiveAnswerInfo& info) {
    // Stored before the request below, because onUpdateUserInfo drops any update whose id differs
    // from this one.
    m_answerInfo = info;
    m_completeWidget->show();
    m_lbStuName->setText(info.name);
    if (m_holder) {
        m_lbCompeteSuccess->hide();
        m_btStepUp->show();
        m_btMicUp->show();
        if (!info.userId.isEmpty()) emit Uifeatures::instance()->sigGetUserInfoById(info.userId);
    } else {
        m_lbCompeteSuccess->show();
        m_btStepUp->hide();
        m_btMicUp->hide();
    }
    m_lbNoCompeteTip->hide();
    if (!m_holder) startAutoClose();
}

// m_answerInfo keeps the previous winner here, but the buttons that act on it are hidden with the
// winner block.
void CompeteResultPanel::showNoResponders() {
    m_completeWidget->hide();
    m_lbNoCompeteTip->show();
    if (!m_holder) startAutoClose();
}

// Puts both buttons into the state of an online user who is neither on stage nor on voice, until
// the next update says otherwise.
void CompeteResultPanel::resetActionButtons() {
    m_btMicUp->setText(tr("MicUp"));
    m_btStepUp->setText(tr("StepUp"));
    m_btMicUp->setEnabled(true);
    m_btStepUp->setEnabled(true);
}

void CompeteResultPanel::onUpdateUserInfo(KtUserInfo userInfo) {
    // The first test matters while no winner is stored: an update with an empty id would otherwise
    // match the empty stored one.
    if (userInfo.userId.isEmpty() || userInfo.userId != m_answerInfo.userId) return;
    m_btStepUp->setText(userInfo.onTable ? tr("StepDown") : tr("StepUp"));
    m_btStepUp->setEnabled(userInfo.online);
    m_btMicUp->setText(userInfo.onRtVoice ? tr("MicDown") : tr("MicUp"));
    // Voice can be switched here only for a user who is online and off the stage. A winner who is
    // online and on the table gets an enabled "StepDown" and a disabled voice button; an offline
    // one gets both disabled.
    m_btMicUp->setEnabled(userInfo.online && !userInfo.onTable);
    // Passes the same state to Uifeatures, which the click handlers ask for the direction instead
    // of reading the captions.
    Uifeatures::instance()->updateUserMediaState(userInfo.userId, userInfo.onTable,
                                                 userInfo.onRtVoice);
}

void CompeteResultPanel::onBtStepUpClicked() {
    const QString& id = m_answerInfo.userId;
    if (id.isEmpty()) return;
    // Decided at the moment of the click, so one button serves both directions.
    if (Uifeatures::instance()->isUserOnTable(id))
        CTableMicController::instance()->userStepDown(id);
    else
        CTableMicController::instance()->userStepUp(VoClientGlobal::TABLE, id, -1, QRect());
}

void CompeteResultPanel::onBtMicUpClicked() {
    const QString& id = m_answerInfo.userId;
    if (id.isEmpty()) return;
    if (Uifeatures::instance()->isUserOnMic(id))
        CTableMicController::instance()->closeRTVoice(id);
    else
        CTableMicController::instance()->openRTVoice(id, -1);
}

// A second result restarts the one timer, so the caption never steps faster
// than once a second.
void CompeteResultPanel::startAutoClose() {
    // The timer exists only during a countdown, since stopAutoClose discards it and isCountingDown
    // tests the pointer.
    if (!m_autoCloseTimer) {
        m_autoCloseTimer = new QTimer(this);
        m_autoCloseTimer->setSingleShot(true);
        m_autoCloseTimer->setInterval(kTickMs);
        connect(m_autoCloseTimer, &QTimer::timeout, this, &CompeteResultPanel::onAutoCloseTimeout);
    }
    // The seconds are not reset here: a result arriving with 2 left shows "2s" again and gives
    // that number a full second.
    m_autoCloseTimer->stop();
    // A new round's stop left the seconds at 3: the caption starts from "3s".
    m_btRestart->setText(tr("%1s Close").arg(m_autoCloseSeconds));
    m_autoCloseTimer->start();
}

// One call per second. From 3 the captions go to "2s" and "1s"; the third call reaches 0 and ends
// the countdown, about three seconds after its start.
void CompeteResultPanel::onAutoCloseTimeout() {
    --m_autoCloseSeconds;
    if (m_autoCloseSeconds > 0) {
        m_btRestart->setText(tr("%1s Close").arg(m_autoCloseSeconds));
        if (m_autoCloseTimer) m_autoCloseTimer->start();
        return;
    }
    // Done before the signal, so that a receiver finds the countdown over and the seconds back at
    // 3, and may start a new round at once.
    stopAutoClose();
    emit sigAutoClose();
}

void CompeteResultPanel::stopAutoClose() {
    // Comes before the null test, so the seconds are reset even when no countdown runs.
    m_autoCloseSeconds = kAutoCloseSeconds;
    if (!m_autoCloseTimer) return;
    m_autoCloseTimer->stop();
    m_autoCloseTimer->disconnect(this);
    // This can run inside the timer's own timeout signal, where deleting the sender directly would
    // be unsafe. deleteLater waits for the event loop, and the disconnect keeps the old timer from
    // calling back meanwhile.
    m_autoCloseTimer->deleteLater();
    m_autoCloseTimer = nullptr;
}
