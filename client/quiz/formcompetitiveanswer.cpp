/*
 * Shows one round of a quick-answer contest on a round panel whose centre holds a button, a
 * countdown ring or a result. Callers hand over the data with setAnswerInfo and then the state
 * with setCompeteStatus, which redraws from the stored data, so that order matters. A started
 * round runs the ring; its end comes back through sigTimerAnimationEnd and leads to the answer
 * button or to the nobody result. Clicks send requests to the server and the picture then follows
 * the next status. The holder and student flags, read once in the constructor, choose texts, ring
 * length and click actions.
 */
#include "formcompetitiveanswer.h"

#include "ccompetitiveanswermanager.h"
#include "climitdclickpushbutton.h"
#include "competeresultpanel.h"
#include "core/csocketcontrol.h"
#include "quizbuttons.h"
#include "roundprogressbar.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "uifeatures.h"

#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>

#include <climits>

namespace {

constexpr int kWindowWidth = 148;
constexpr int kPanelSide = 132;
constexpr int kRingSide = 114;
constexpr int kLimiterMs = 1000;
// The ring's full scale, not a time: the animation runs from here to 0 whatever its length, so a
// 5000 ms ring stands at 100 after 2500 ms.
constexpr float kRingFull = 200;
const QChar kCloseGlyph(0xE70C);
const QColor kGreen(68, 210, 125, 255);

// Each radius is half its widget's side (132 and 66, 108 and 54, 106 and 53), which makes circles.
// The 132 and 114 pixel sides are repeated in kPanelSide and kRingSide and must change together
// with them.
const char* const kStyle = R"(
FormCompetitiveAnswer { background: transparent; }
QWidget#answer_panel { min-width: 132px; max-width: 132px; min-height: 132px; max-height: 132px;
  background: rgba(69, 69, 69, 1); border-radius: 66px; }
QWidget#timer_rounded_bar { min-width: 114px; max-width: 114px; min-height: 114px;
  max-height: 114px; }
QWidget#answer_background { min-width: 108px; max-width: 108px; min-height: 108px;
  max-height: 108px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
  stop:0 rgba(45, 45, 45, 1), stop:1 rgba(65, 65, 65, 1)); border-radius: 54px; }
QPushButton#competitive_button { min-width: 106px; max-width: 106px; min-height: 106px;
  max-height: 106px; border: none; border-radius: 53px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(68, 210, 125, 1),
  stop:1 rgba(41, 175, 95, 1)); color: white; font-family: "Microsoft YaHei";
  font-weight: 500; font-size: 16px; line-height: 22px; }
QPushButton#competitive_button[isStu="true"] { font-size: 22px; line-height: 33px; }
QPushButton#competitive_button:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,
  stop:0 rgba(104, 254, 164, 1), stop:1 rgba(52, 204, 113, 1)); }
QPushButton#close_button { min-width: 20px; max-width: 20px; min-height: 20px; max-height: 20px;
  border: none; border-radius: 10px; background: rgba(0, 0, 0, 0.35);
  color: rgba(255, 255, 255, 0.59); font-weight: 400; }
)";

// Installs the row on the widget, which must not have a layout yet. The zero margins keep the
// style's default ones from squeezing the fixed-size circles.
QHBoxLayout* bareRow(QWidget* on) {
    auto* row = new QHBoxLayout(on);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

// One warning naming the field, and the value the window goes on with.
qint64 mended(const char* field, qint64 value, qint64 low, qint64 high) {
    if (value >= low && value <= high) return value;
    // Takes the nearer bound: a remainTime of 12000 with a totalTime of 10000 becomes 10000, and a
    // totalTime of 0 becomes 1.
    const qint64 fixed = value < low ? low : high;
    qWarning().noquote() << QStringLiteral("competitive answer: \"%1\" %2 out of %3..%4, taken as %5")
                                .arg(QLatin1String(field))
                                .arg(value)
                                .arg(low)
                                .arg(high)
                                .arg(fixed);
    return fixed;
}

}  // namespace

FormCompetitiveAnswer::FormCompetitiveAnswer(QWidget* parent) : QWidget(parent) {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isUseCefSelfRendering())
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // Read before initUI, which depends on both. They are not opposites: a user may be neither,
    // and then sees a disabled button.
    m_holder = core->isSelfClassHolder();
    m_student = core->isSelfStudent();
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);
    initUI();
    // Applied after initUI has set the isStu property. Qt does not restyle a widget by itself when
    // a dynamic property changes, so a later change would need a repolish.
    setStyleSheet(QLatin1String(kStyle));
}

FormCompetitiveAnswer::~FormCompetitiveAnswer() {
    // The animation is the ring's child; no end signal may reach a dying window.
    if (m_timerAnimation) m_timerAnimation->blockSignals(true);
}

void FormCompetitiveAnswer::initUI() {
    setFixedSize(kWindowWidth, kPanelSide);
    auto* row = bareRow(this);
    m_answerPanel = new QWidget(this);
    m_answerPanel->setObjectName(QStringLiteral("answer_panel"));
    m_answerPanel->setAttribute(Qt::WA_StyledBackground);
    m_answerPanel->setFixedSize(kPanelSide, kPanelSide);
    m_btClose = QuizButtons::glyph(QStringLiteral("close_button"), kCloseGlyph, 12, this);
    m_btClose->setVisible(m_holder);
    row->addWidget(m_answerPanel);
    row->addWidget(m_btClose, 0, Qt::AlignTop);

    m_answerBackground = new QWidget(m_answerPanel);
    m_answerBackground->setObjectName(QStringLiteral("answer_background"));
    m_answerBackground->setAttribute(Qt::WA_StyledBackground);
    bareRow(m_answerPanel)->addWidget(m_answerBackground, 0, Qt::AlignCenter);

    m_btCompete = QuizButtons::flat(QStringLiteral("competitive_button"), QString(),
                                    m_answerBackground);
    // True for everyone but the holder, not just for students; it selects the larger button font
    // in the sheet.
    m_btCompete->setProperty("isStu", !m_holder);
    m_btCompete->setText(m_holder ? tr("Start ComAnswer") : tr("CompAnswer"));
    // Starts hidden: the button appears with READY or when a countdown ends. It shares a centred
    // row with the result panel, and as hidden widgets take no room, the one shown sits in the
    // middle.
    m_btCompete->hide();
    m_btCompete->setEnabled(m_holder || m_student);
    CLimitDClickPushButton::install(m_btCompete, kLimiterMs);
    m_resultPanel = new CompeteResultPanel(m_answerBackground);
    m_resultPanel->hide();
    QHBoxLayout* inner = bareRow(m_answerBackground);
    inner->addWidget(m_btCompete, 0, Qt::AlignCenter);
    inner->addWidget(m_resultPanel, 0, Qt::AlignCenter);

    // A child of the panel but in no layout, so startCountdown has to place it. At 114 pixels it
    // reaches 3 pixels beyond the 108 pixel background on each side.
    m_timerBar = new CRoundProgressBar(m_answerPanel);
    m_timerBar->setObjectName(QStringLiteral("timer_rounded_bar"));
    m_timerBar->setFixedSize(kRingSide, kRingSide);
    m_timerBar->setShowPercent(false);
    m_timerBar->setDotVisible(true);
    m_timerBar->setStartAngle(90, false);
    m_timerBar->setOutlineWidth(0);
    m_timerBar->setArcWidth(2.0f);
    m_timerBar->setDotWidth(6.0f);
    m_timerBar->setRange(0, kRingFull);
    m_timerBar->setFValue(kRingFull);
    m_timerBar->setOutlineColor(QColor(0, 0, 0, 0));
    m_timerBar->setArcColor(kGreen);
    m_timerBar->setDotColor(kGreen);
    m_timerBar->setTextColor(kGreen);
    m_timerBar->setText(m_holder ? tr("Competing") : tr("Prepare Compete"));
    m_timerBar->setTextPixelSize(m_holder ? 26 : 20);
    m_timerBar->setTextWeight(50);
    m_timerBar->hide();

    // Both ways a countdown can end meet in this signal. Its flag is true when a ring ran out and
    // false when none was needed.
    connect(this, &FormCompetitiveAnswer::sigTimerAnimationEnd, this,
            &FormCompetitiveAnswer::onTimerAnimationEnd);
    connect(m_btCompete, &QPushButton::clicked, this, &FormCompetitiveAnswer::onBtCompeteClicked);
    connect(m_btClose, &QPushButton::clicked, this, &FormCompetitiveAnswer::onBtCloseClicked);
    connect(m_resultPanel, &CompeteResultPanel::sigHideResultPanel, this,
            &FormCompetitiveAnswer::restartCompetitiveAnswer);
    connect(m_resultPanel, &CompeteResultPanel::sigAutoClose, this,
            &FormCompetitiveAnswer::onResultPanelAutoClose);
}

// Only stores; the window changes at the next setCompeteStatus. This also replaces times that
// startCountdown had corrected in the earlier data.
void FormCompetitiveAnswer::setAnswerInfo(const CompetitiveAnswerInfo& info) {
    m_answerInfo = info;
}

void FormCompetitiveAnswer::setCompeteStatus(const CompeteStatus& status) {
    const int value = static_cast<int>(status);
    // The check relies on NONE and TIMEOUT being the lowest and highest values of the enum. A
    // rejected value leaves both m_state and the picture untouched.
    if (value < static_cast<int>(CompeteStatus::NONE) ||
        value > static_cast<int>(CompeteStatus::TIMEOUT)) {
        qWarning() << "competitive answer: unknown \"status\"" << value << ", left as it is";
        return;
    }
    m_state = status;
    applyCompeteStatus();
}

void FormCompetitiveAnswer::applyCompeteStatus() {
    switch (m_state) {
        case CompeteStatus::READY:
            m_btCompete->show();
            break;
        case CompeteStatus::STARTED:
            startCountdown();
            break;
        // Changes nothing in the window itself. A refused try without a userId gives a toast
        // outside the teacher's client, an accepted one without a userId gives a warning, and a
        // try that carries a userId passes silently.
        case CompeteStatus::TRY_ANSWERED:
            if (!CKtVoCore::instance()->isTeacherClient() && !m_answerInfo.competeSuccess &&
                m_answerInfo.userId.isEmpty())
                CToastMessage::showToast(
                    tr("Failed to Compete"), CToastMessage::NOTICE,
                    qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()), 3000);
            else if (m_answerInfo.competeSuccess && m_answerInfo.userId.isEmpty())
                qWarning() << "competitive answer: an accepted try without \"userId\"";
            break;
        case CompeteStatus::COMPLETED:
            if (m_answerInfo.userId.isEmpty()) {
                // The ring is left running: its end shows the nobody result again.
                m_btCompete->hide();
                m_resultPanel->show();
                m_resultPanel->showNoResponders();
            } else {
                // The ring has to stop before the winner is shown. Its end would find the result
                // panel visible in onTimerAnimationEnd and replace the winner with the nobody
                // result.
                stopTimerAnimation();
                m_btCompete->hide();
                m_timerBar->hide();
                m_resultPanel->show();
                m_resultPanel->showCompeteResult(m_answerInfo);
            }
            break;
        // Nothing to draw: when a ring runs out, onTimerAnimationEnd sets TIMEOUT itself and shows
        // the result directly.
        case CompeteStatus::NONE:
        case CompeteStatus::TIMEOUT:
            break;
    }
}

void FormCompetitiveAnswer::startCountdown() {
    // Times are read only for the ring: a length of zero ends it at once, and
    // what an int of milliseconds cannot hold is cut.
    CompetitiveAnswerInfo& a = m_answerInfo;
    // The total comes first because it is the upper bound for the other two, and its minimum of 1
    // keeps their range valid. The reference writes the corrected values back into m_answerInfo,
    // which the code below reads.
    a.totalTime = mended("totalTime", a.totalTime, 1, INT_MAX);
    a.readyTime = mended("readyTime", a.readyTime, 0, a.totalTime);
    a.remainTime = mended("remainTime", a.remainTime, 0, a.totalTime);
    m_btCompete->hide();
    // The panel's sigAutoClose closes the whole window, so one pending from the previous result
    // must not fire during the new round.
    m_resultPanel->stopAutoClose();
    m_resultPanel->resetActionButtons();
    // Also needed for the logic: onTimerAnimationEnd takes a visible result panel as a sign to
    // show the nobody result instead of the answer button.
    m_resultPanel->hide();
    // A ring of the previous round must not end this one.
    if (m_timerAnimation) {
        m_timerAnimation->blockSignals(true);
        m_timerAnimation->stop();
    }
    m_timerBar->show();
    m_timerBar->raise();
    // Centres the ring by hand: (132 - 114) / 2 gives 9 pixels on both axes.
    m_timerBar->move((m_answerPanel->width() - m_timerBar->width()) / 2,
                     (m_answerPanel->height() - m_timerBar->height()) / 2);
    // The ready phase is over for someone who comes in late. With a total of 20000 and a ready
    // time of 5000, a remainder of 15000 or less gives the button at once, while 18000 runs the
    // ring. A ready time of 0 always ends here, since the remainder is at most the total.
    if (!m_holder && m_answerInfo.remainTime <= m_answerInfo.totalTime - m_answerInfo.readyTime) {
        emit sigTimerAnimationEnd(false);
        return;
    }
    // The holder watches the whole round, the others only the wait before they may answer.
    const qint64 length = m_holder ? m_answerInfo.totalTime : m_answerInfo.readyTime;
    auto* animation = new QPropertyAnimation(m_timerBar, "fValue", m_timerBar);
    animation->setStartValue(kRingFull);
    animation->setEndValue(0.0f);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setDuration(static_cast<int>(qBound<qint64>(0, length, INT_MAX)));
    connect(animation, &QPropertyAnimation::finished, this,
            [this] { emit sigTimerAnimationEnd(true); });
    m_timerAnimation = animation;
    // The animation deletes itself once it stops, by running out or by stop(), so code that uses
    // m_timerAnimation tests it first.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Ends the countdown without a sigTimerAnimationEnd, signals being blocked before the stop. The
// ring stays visible; hiding it is the caller's part.
void FormCompetitiveAnswer::stopTimerAnimation() {
    if (!m_timerBar->isVisible() || !m_timerAnimation ||
        m_timerAnimation->state() != QAbstractAnimation::Running)
        return;
    m_timerAnimation->blockSignals(true);
    m_timerAnimation->stop();
}

void FormCompetitiveAnswer::showNobody() {
    m_btCompete->hide();
    m_timerBar->hide();
    m_resultPanel->show();
    m_resultPanel->showNoResponders();
}

void FormCompetitiveAnswer::onTimerAnimationEnd(bool autoEnd) {
    // The holder's ring covers the whole round and a winner would have stopped it, so its end
    // means nobody answered. For the others the ring ends the ready phase, unless a result is
    // already on view.
    if (m_holder || m_resultPanel->isVisible()) {
        m_state = CompeteStatus::TIMEOUT;
        showNobody();
        return;
    }
    // The window jumps only after a ring really ran out; a student who came late finds the button
    // where the window already stands. The move comes before the position is read for the log
    // below.
    if (m_student && autoEnd) CCompetitiveAnswerManager::instance()->moveToRandomPosition();
    // The button may still read "Wait Result" from the previous round.
    m_btCompete->setText(tr("CompAnswer"));
    m_btCompete->show();
    m_timerBar->hide();
    // Where the button landed, for the demo's driver.
    const QPoint at = m_btCompete->mapToGlobal(QPoint(0, 0));
    qInfo().noquote() << QStringLiteral("competitive answer button at %1,%2 %3x%4")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(m_btCompete->width())
                             .arg(m_btCompete->height());
}

void FormCompetitiveAnswer::onBtCompeteClicked() {
    // The other branch is the holder's alone, as the button is disabled for a user who is neither.
    // The version sent is that of the data last given to setAnswerInfo.
    if (m_student) {
        m_btCompete->setText(tr("Wait Result"));
        CSocketControl::instance()->tryCompete(m_answerInfo.version);
    } else {
        CSocketControl::instance()->beginCompetitiveAnswer();
    }
}

void FormCompetitiveAnswer::onBtCloseClicked() {
    // In READY no round has begun, so the window is dismissed locally. In every other state, a
    // finished round included, the server is asked and the window stays as it is for now.
    if (m_state != CompeteStatus::READY) {
        CSocketControl::instance()->closeCompetitiveAnswer();
        return;
    }
    emit Uifeatures::instance()->sigShowCompetitiveAnswer(false, CompeteStatus::NONE, nullptr);
}

// Brings the button back without any request; the round starts when the holder clicks it. m_state
// is not reset, so until a new status arrives the close button still decides by the old one.
void FormCompetitiveAnswer::restartCompetitiveAnswer() {
    m_resultPanel->resetActionButtons();
    m_resultPanel->hide();
    m_btCompete->setText(m_holder ? tr("Start ComAnswer") : tr("CompAnswer"));
    m_btCompete->show();
}

void FormCompetitiveAnswer::onResultPanelAutoClose() {
    emit Uifeatures::instance()->sigShowCompetitiveAnswer(false, CompeteStatus::NONE, nullptr);
}
