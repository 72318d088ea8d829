/*
 * Runs the light send dialog: choose a subject, type an amount, send, and close shortly after
 * success. Choosing a subject sets the student count, from which setTargetCount derives the
 * allowed amount range and whether sending is possible. Three kinds of answer arrive through the
 * hub: the state with sends left and the maximum per student, a subject's student count, and the
 * result of a send. State and count answers are taken whoever asked, but a send result only when
 * this dialog has a send of its own out.
 */
#include "csendredpacketsdialog.h"

#include "core/csocketcontrol.h"
#include "credpacketamountvalidator.h"
#include "messagetip.h"
#include "redpacketrules.h"
#include "redpackettips.h"
#include "session/ktvocore.h"

#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kSendWidth = 580;
constexpr int kSendHeight = 285;
// How long one count request holds back the next when no answer comes.
constexpr int kSendCountWindowMs = 2000;
// Leaves the success tip a second over the open dialog before it closes.
constexpr int kSendCloseDelayMs = 1000;

// One choice on the left: name goes into requests and identifies the button, text is its UTF-8
// caption, and geometry is its place in the main widget.
struct Subject {
    const char* name;
    const char* text;
    QRect geometry;
};

// The whole class first; the others ask their number of students.
const Subject kSendSubjects[4] = {
    {"WHOLE", "全部", QRect(20, 60, 140, 36)},
    {"EXAM_RECENT_CORRECT", "本题正确的学生", QRect(20, 106, 140, 36)},
    {"EXAM_CORRECT_RATE_100", "答题准确率\r\n100%", QRect(20, 152, 140, 56)},
    {"EXAM_CORRECT_RATE_80", "答题准确率超过\r\n80%", QRect(20, 218, 140, 56)},
};

// The left padding of 30 px keeps the caption clear of the icon, which is a background image
// swapped when the button is checked.
const char kSendExamChoiceLook[] =
    "QPushButton{border:1px solid #EEEEEE;border-radius:4px;background-color:transparent;"
    "background-image:url(:/res/images/uibase/infor_normal.png);background-position:left top;"
    "background-repeat:no-repeat;padding-left:30px;text-align:left;font-size:14px;color:#333333;}"
    "QPushButton:checked{background-image:url(:/res/images/uibase/info_select.png);"
    "border-color:#FEB8B9;color:#EF4C4F;}";
const char kSendTitleLook[] = "QLabel{font-weight:600;font-size:20px;color:#333333;}";
const char kSendRemainingLook[] = "QLabel{font-weight:400;font-size:14px;color:#999999;}";
const char kSendLineLook[] = "QLabel{background-color:#EEEEEE;}";
const char kSendCaptionLook[] = "QLabel{font-weight:400;font-size:14px;color:#333333;}";
const char kSendQuantityLook[] =
    "QLineEdit{border:1px solid #DDDDDD;border-radius:4px;padding-right:100;font-weight:600;"
    "font-size:14px;color:#BBBBBB;}";
const char kSendAmountLook[] =
    "QLineEdit{border:1px solid #DDDDDD;border-radius:4px;padding-right:100;font-weight:600;"
    "font-size:14px;color:#333333;}";
const char kSendSuffixLook[] = "QLabel{font-size:12px;color:#BBBBBB;}";

QLabel* makeSendLabel(QWidget* parent, const QString& text, const QRect& geometry, const char* look,
                  const char* name = nullptr) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setStyleSheet(QLatin1String(look));
    return label;
}

// Puts a unit text inside the edit, 80 px wide and ending 10 px before its right border. In a 244
// px edit it spans 154 to 234, while the edit's right padding of 100 keeps typed text left of it.
QLabel* makeSendSuffix(QLineEdit* edit, const QString& text, const char* name) {
    QLabel* suffix = makeSendLabel(edit, text, QRect(edit->width() - 90, 0, 80, edit->height()),
                               kSendSuffixLook, name);
    suffix->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return suffix;
}

}  // namespace

const char CSendRedPacketsDialog::kChoiceLook[] =
    "QPushButton{border:1px solid #EEEEEE;border-radius:4px;background-color:transparent;"
    "padding-left:10px;text-align: left;font-size:14px;color:#333333;}"
    "QPushButton:checked{border-color:#FEB8B9;color:#EF4C4F;}";

CSendRedPacketsDialog::CSendRedPacketsDialog(QWidget* parent)
    : KtBaseMsgBox(kSendWidth, kSendHeight, parent, true, 0, false) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // The timers first: an answer may use them as soon as the hub is heard.
    m_requestTimer = new QTimer(this);
    m_requestTimer->setSingleShot(true);
    m_requestTimer->setInterval(kSendCountWindowMs);
    connect(m_requestTimer, &QTimer::timeout, this, &CSendRedPacketsDialog::onRequestTimeout);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(kSendCloseDelayMs);
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);
    initUI();
    // Fills the fields from the course's own student count without waiting for an answer. It
    // writes to the edits, so initUI has to come first.
    setTargetCount(studentCount());
    connect(CRedPacketsResponseHub::instance(), &CRedPacketsResponseHub::sigRedPacketsResponse,
            this, &CSendRedPacketsDialog::onRedPacketsResponse);
    // Asked last, with the slot already connected. The answer brings the maximum per student,
    // without which sending stays off.
    CSocketControl::instance()->red_packet_state();
}

CSendRedPacketsDialog::~CSendRedPacketsDialog() = default;

// Creates the widgets that the other methods use without null checks, so it runs once, before
// anything that sets a count or handles an answer.
void CSendRedPacketsDialog::initUI() {
    QWidget* box = m_mainWidget;
    makeSendLabel(box, QStringLiteral("发红包"), QRect(20, 10, 70, 28), kSendTitleLook, "send_title");
    m_remainingLabel =
        makeSendLabel(box, QString(), QRect(90, 15, 200, 20), kSendRemainingLook, "send_remaining");
    updateRemainingLabel();
    makeSendLabel(box, QString(), QRect(0, 50, kSendWidth, 1), kSendLineLook);
    makeSendLabel(box, QString(), QRect(180, 50, 1, kSendHeight - 50), kSendLineLook);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        const Subject& s = kSendSubjects[i];
        auto* button = new QPushButton(QString::fromUtf8(s.text), box);
        button->setObjectName(QStringLiteral("subject_%1").arg(QLatin1String(s.name)));
        // onButtonClicked reads the subject back from this property, so it must hold the same name
        // as the table.
        button->setProperty("subject", QLatin1String(s.name));
        button->setGeometry(s.geometry);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QLatin1String(i == 0 ? kChoiceLook : kSendExamChoiceLook));
        m_group->addButton(button);
        m_subjectButtons[i] = button;
    }
    // Checking in code does not emit buttonClicked, so onButtonClicked does not run here; the
    // constructor sets the first count itself.
    m_subjectButtons[0]->setChecked(true);
    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CSendRedPacketsDialog::onButtonClicked);

    makeSendLabel(box, QStringLiteral("红包数量"), QRect(236, 87, 76, 20), kSendCaptionLook);
    m_quantityEdit = new QLineEdit(box);
    m_quantityEdit->setObjectName(QStringLiteral("send_quantity"));
    m_quantityEdit->setGeometry(312, 80, 244, 34);
    // Read only for the user: the quantity follows from the chosen subject's student count.
    m_quantityEdit->setEnabled(false);
    m_quantityEdit->setStyleSheet(QLatin1String(kSendQuantityLook));
    m_quantitySuffix = makeSendSuffix(m_quantityEdit, QString(), "send_quantity_suffix");

    makeSendLabel(box, QStringLiteral("总金额"), QRect(236, 137, 76, 20), kSendCaptionLook);
    m_amountEdit = new QLineEdit(box);
    m_amountEdit->setObjectName(QStringLiteral("send_amount"));
    m_amountEdit->setGeometry(312, 130, 244, 34);
    m_amountEdit->setStyleSheet(QLatin1String(kSendAmountLook));
    // Digits of an int only: a range past an int is never typed into.
    m_amountEdit->setValidator(new CRedPacketAmountValidator(QStringLiteral("send_amount"), m_amountEdit));
    // The filter turns the edit's focus changes into showing and closing the range tip.
    m_amountEdit->installEventFilter(this);
    makeSendSuffix(m_amountEdit, QStringLiteral("星豆"), "send_amount_suffix");

    m_leftButton->setText(QStringLiteral("取消"));
    m_leftButton->move(316, 218);
    m_rightButton->setText(QStringLiteral("发红包"));
    m_rightButton->move(446, 218);
}

int CSendRedPacketsDialog::studentCount() const {
    return CKtVoCore::instance()->m_courseInfo.stuCount;
}

// Returns the last count kept for a subject. The whole class, like any name not matched here, gets
// the course's student count.
int CSendRedPacketsDialog::subjectCount(const QString& subject) const {
    if (subject == QLatin1String(kSendSubjects[1].name)) return m_recentCorrectCount;
    if (subject == QLatin1String(kSendSubjects[2].name)) return m_rate100Count;
    if (subject == QLatin1String(kSendSubjects[3].name)) return m_rate80Count;
    return studentCount();
}

void CSendRedPacketsDialog::updateRemainingLabel() {
    m_remainingLabel->setText(QStringLiteral("你还可以发%1次").arg(m_remainingTimes));
}

// Makes count the new target: it fills the quantity, sets the amount range and resets the typed
// amount to the minimum. Each student gets at least one coin, so 30 students with a maximum of 10
// each give a range of 30 to 300. A count of 0 or less gives 0 to 0 and turns sending off.
void CSendRedPacketsDialog::setTargetCount(int count) {
    m_quantityEdit->setText(QString::number(count));
    m_quantitySuffix->setText(QStringLiteral("%1学生").arg(count));
    if (count > 0) {
        m_amountMinimum = count;
        // Widened before multiplying: 100000 students at 50000 coins make 5000000000, which is
        // past an int.
        m_amountMaximum = qint64(count) * m_maxCoinPerStudent;
    } else {
        m_amountMinimum = 0;
        m_amountMaximum = 0;
    }
    m_rightButton->setEnabled(count > 0 && m_maximumKnown);
    // The edit takes an int; a minimum is a count of students, which is one.
    m_amountEdit->setText(QString::number(m_amountMinimum));
}

// Switches the target to the clicked subject. The whole class needs no request; the others show
// their last kept count at once and then ask for a fresh one.
void CSendRedPacketsDialog::onButtonClicked(QAbstractButton* button) {
    if (!button) return;
    // Takes the focus from the amount edit, whose FocusOut closes the range tip.
    setFocus();
    const QString subject = button->property("subject").toString();
    if (subject == QLatin1String(kSendSubjects[0].name)) {
        m_remainingLabel->show();
        m_subject = subject;
        setTargetCount(studentCount());
        return;
    }
    m_remainingLabel->hide();
    m_subject = subject;
    setTargetCount(subjectCount(subject));
    // Only one count request is out at a time. The answer handler sees a number but no subject, so
    // m_countInFlight, the table index 1 to 3 or 0 for none, is what tells whose count it is.
    if (m_countInFlight != 0) return;
    for (int i = 1; i < 4; ++i)
        if (subject == QLatin1String(kSendSubjects[i].name)) m_countInFlight = i;
    CSocketControl::instance()->interact_subject_target_user(subject);
    m_requestTimer->start();
}

// Lets the next choice ask again. With the index back at 0, a late answer matches no subject and
// overwrites none of the kept counts.
void CSendRedPacketsDialog::onRequestTimeout() { m_countInFlight = 0; }

void CSendRedPacketsDialog::onRedPacketsResponse(SignalEventType code, QString text, int value,
                                                 RedPacketsPayload payload) {
    Q_UNUSED(payload);
    switch (code) {
        case SignalEventType::RED_PACKET_STATE_ACK:
            onStateAnswer(text, value);
            break;
        case SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK:
            onCountAnswer(text, value);
            break;
        case SignalEventType::AWARD_RED_PACKET_ACK:
            // Other windows may send packets too. Without this check, their result would be
            // announced here with this dialog's amount and would close it.
            if (m_asks.take(code)) onSendAnswer(text, value);
            break;
        default:
            break;
    }
}

// On success value supplies the sends left and text the maximum per student. A failure changes no
// field and leaves only the error tip.
void CSendRedPacketsDialog::onStateAnswer(const QString& text, int value) {
    const SignalEventType code = SignalEventType::RED_PACKET_STATE_ACK;
    // -1 is the only failure, as for every red-packet answer.
    if (value == -1) {
        showTip(QStringLiteral("请求失败，请重新打开"), text, false);
        return;
    }
    m_remainingTimes = RedPacketRules::readSendsLeft(code, "data[0]", value);
    m_maximumKnown = RedPacketRules::readMaximum(code, "data[1]", text, m_maxCoinPerStudent,
                                                 "sending stays off until a maximum comes");
    updateRemainingLabel();
    if (m_subject == QLatin1String(kSendSubjects[0].name))
        setTargetCount(studentCount());
    else
        m_rightButton->setEnabled(m_maximumKnown && m_amountMinimum > 0);
}

// Any count answer ends the wait, so the timer stops first. A failure frees the slot for a new
// request and leaves the shown count and range as they were.
void CSendRedPacketsDialog::onCountAnswer(const QString& text, int value) {
    m_requestTimer->stop();
    if (value == -1) {
        m_countInFlight = 0;
        showTip(QStringLiteral("请求失败"), text, false);
        return;
    }
    const int count = RedPacketRules::readSendsLeft(SignalEventType::INTERACT_SUBJECT_TARGET_USER_ACK,
                                                    "data", value);
    // One that comes after its window is shown, not kept.
    if (m_countInFlight == 1) m_recentCorrectCount = count;
    if (m_countInFlight == 2) m_rate100Count = count;
    if (m_countInFlight == 3) m_rate80Count = count;
    setTargetCount(count);
    m_countInFlight = 0;
}

// Checks the amount again before sending, both ends of the range included: with 30 to 300, 29 and
// 301 are refused, 30 and 300 pass. The check on the minimum also stops a target without students,
// where 0 would lie within 0 to 0. A refusal shows the range tip and sends nothing.
void CSendRedPacketsDialog::onBtRightClicked() {
    int amount = 0;
    const bool parsed = RedPacketRules::parseAmount(m_amountEdit->text(), amount);
    if (!parsed || !m_maximumKnown || amount < m_amountMinimum || amount > m_amountMaximum ||
        m_amountMinimum <= 0) {
        showAmountTip();
        return;
    }
    // Kept because the answer comes later, when the subject and fields may have changed;
    // onSendAnswer announces the packet from this copy.
    m_sentPacket.coinAmount = amount;
    m_sentPacket.packetQuantity = m_quantityEdit->text().toInt();
    m_sentPacket.subject = m_subject;
    // Counted before the request goes out, so that its answer is always recognised as this
    // dialog's own.
    m_asks.ask(SignalEventType::AWARD_RED_PACKET_ACK);
    CSocketControl::instance()->award_red_packet(m_subject, QStringLiteral("RANDOM"), amount);
}

// A refused send leaves the dialog open for another try. A successful one is announced, confirmed
// by a tip and followed by the delayed close.
void CSendRedPacketsDialog::onSendAnswer(const QString& text, int value) {
    if (value == -1) {
        showTip(RedPacketRules::sendRefusalText(text), text, false);
        return;
    }
    RedPacketRules::announceClassPacket(m_sentPacket.subject, m_sentPacket.coinAmount,
                                        m_sentPacket.packetQuantity, value, text);
    showTip(QStringLiteral(" 红包发送成功 "), QString(), true);
    m_closeTimer->start();
}

// Used both as a hint when the amount edit gets the focus and as the reply to an amount that
// cannot be sent. The text is made anew each time, since the range moves with the subject.
void CSendRedPacketsDialog::showAmountTip() {
    if (!m_amountTip) m_amountTip = RedPacketTips::make(this);
    RedPacketTips::showAbove(m_amountTip, RedPacketRules::rangeTipText(m_amountMaximum, m_amountMinimum),
                             m_amountEdit);
}

void CSendRedPacketsDialog::showTip(const QString& text, const QString& description, bool success) {
    if (success) {
        // Outlives the dialog, which closes before the tip does: a window
        // of the classroom, not of the dialog.
        QWidget* mask = parentWidget();
        // With a mask the dialog's parent is the mask, so the lasting window is one level further
        // up; without one it is the parent itself.
        QWidget* host = withMask() && mask ? mask->parentWidget() : mask;
        auto* tip = new CMessageTip(host, CMessageTip::INFO);
        tip->setObjectName(QStringLiteral("send_success_tip"));
        tip->setWindowFlags(Qt::FramelessWindowHint | Qt::ToolTip);
        tip->showTip(text, m_mainWidget, true, CMessageTip::INFO);
        // Centres the tip on the box by height, which takes the tip's own height, so its text is
        // set first. A box of 285 and a tip of 45 give an offset of 120.
        tip->setTopOffset((m_mainWidget->height() - tip->height()) / 2);
        tip->moveToWidget(m_mainWidget);
        return;
    }
    // One error tip, a child of the dialog, serves every failure and is given new text each time.
    if (!m_errorTip) {
        m_errorTip = new CMessageTip(this, CMessageTip::WRONG);
        m_errorTip->setObjectName(QStringLiteral("send_error_tip"));
        m_errorTip->setCloseOnTimeout(false);
        m_errorTip->setTopOffset(30);
    }
    m_errorTip->showTip(text, m_mainWidget, true, CMessageTip::WRONG, description);
}

bool CSendRedPacketsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_amountEdit) {
        if (event->type() == QEvent::FocusIn) showAmountTip();
        if (event->type() == QEvent::FocusOut && m_amountTip) m_amountTip->close();
    }
    return KtBaseMsgBox::eventFilter(watched, event);
}

// A press that reaches the dialog itself ends editing: the lost focus closes the range tip through
// eventFilter.
void CSendRedPacketsDialog::mousePressEvent(QMouseEvent* event) {
    m_amountEdit->clearFocus();
    KtBaseMsgBox::mousePressEvent(event);
}
