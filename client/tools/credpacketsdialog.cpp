/*
 * Runs the sending of red packets: it asks for the state and the subject list, lets the user
 * choose a subject, a type and an amount, and sends the packet. Requests go out through
 * CSocketControl; answers come back through the response hub to onRedPacketsResponse(), which
 * passes each code to its own method. The sends left, the maximum per student, the type, the
 * subject and the amount text together decide whether the send button is enabled, so code that
 * changes one of them must lead to updateSendButton(). In test mode, prepared answers go through
 * the same handler after a delay.
 */
#include "credpacketsdialog.h"

#include "ceditmoneywidget.h"
#include "core/csocketcontrol.h"
#include "cpopupselectwidget.h"
#include "redpacketrules.h"
#include "redpackettips.h"
#include "session/ktvocore.h"
#include "tipswidget.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

const char kCaptionLook[] = "QLabel{font-weight:500;font-size:14px;color:rgb(255,255,255);}";
const char kRemainingLook[] =
    "QLabel{font-weight:400;font-size:12px;color:rgba(255,255,255,0.5);}";
const char kRemainingUsedUpLook[] = "QLabel{font-weight:400;font-size:12px;color:#EF4F4C;}";
const char kTabLook[] =
    "QPushButton{outline: none;border-style:solid;border-width:1px;border-color:#6A6A6A;"
    "border-top-left-radius:%1px;border-top-right-radius:%2px;border-bottom-left-radius:%1px;"
    "border-bottom-right-radius:%2px;background-color:#454545;font-weight:400;font-size:14px;"
    "color:rgba(255,255,255,0.5);}"
    "QPushButton:checked{background-color:#6A6A6A;font-weight:500;color:rgb(255,255,255);}";
// Both hints stop in mid-sentence: the text of the type switch next to them, the name of the other
// type, completes them.
const char kLuckyHint[] = "当前为拼手气红包，改为";
const char kOrdinaryHint[] = "当前为普通红包，改为";

constexpr int kSampleDelayMs = 3000;
constexpr int kCloseDelayMs = 2000;

// The parent owns the label and the geometry is relative to it. The name and the look are read as
// Latin-1, so Chinese text has to be set by the caller afterwards.
QLabel* sendPageLabel(QWidget* parent, const char* name, const QRect& geometry, const char* look) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setStyleSheet(QLatin1String(look));
    return label;
}

QPushButton* tabButton(QWidget* parent, const char* name, const QString& text, bool leftSide) {
    auto* tab = new QPushButton(text, parent);
    tab->setObjectName(QLatin1String(name));
    tab->setCheckable(true);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setCursor(Qt::PointingHandCursor);
    // arg() replaces all places of the lowest marker, so the first call fills both left corners
    // and the second both right ones. The left tab gets 4 and 0, the right tab 0 and 4, and
    // together they look like one rounded bar.
    tab->setStyleSheet(QString::fromLatin1(kTabLook).arg(leftSide ? 4 : 0).arg(leftSide ? 0 : 4));
    return tab;
}

// The test mode's subject list.
RedPacketsPayload sampleSubjects() {
    // The list has the same type that onSubjectsAnswer() asks payloadAs() for; the two must change
    // together.
    auto list = std::make_shared<QList<RedPacketsSubject>>();
    for (const auto& [name, count] : {std::pair<const char*, int>{"WHOLE", 90},
                                      {"EXAM_RECENT_CORRECT", 80},
                                      {"EXAM_CORRECT_RATE_100", 80},
                                      {"EXAM_CORRECT_RATE_80", 80}}) {
        RedPacketsSubject subject;
        subject.subjectType = QLatin1String(name);
        subject.spareNumber = count;
        list->append(subject);
    }
    return list;
}

}  // namespace

CRedPacketsDialog::CRedPacketsDialog(QWidget* parent) : KtBaseMsgBox(480, 400, parent, false, 0, true) {
    setObjectName(QStringLiteral("red_packets_dialog"));
    setMaskColor(Qt::black, 0.01);
    setMovable(true);
    showRightButtonOnly();
    hideRightButton();
    // With no sends left, updateSendButton() keeps the button disabled until the state answer
    // brings a positive count, however valid the amount is.
    m_remainingTimes = 0;
    m_maxCoinPerStudent = 0;
    m_redPacketType = RedPacketRules::lucky();
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(kCloseDelayMs);
    connect(m_closeTimer, &QTimer::timeout, this, &CRedPacketsDialog::closeWindow);
    initUI();
    // Connected before the requests below, so that an answer finds its slot however early it
    // comes, and after initUI(), because the answer methods write to the labels and the popup
    // built there.
    connect(CRedPacketsResponseHub::instance(), &CRedPacketsResponseHub::sigRedPacketsResponse,
            this, &CRedPacketsDialog::onRedPacketsResponse);
    CSocketControl* socket = CSocketControl::instance();
    socket->red_packet_state();
    socket->wholeInteractSubjectTargetUser();
    updateSendButton();
    // For the state, "5" is read as the maximum per student and 0 as the sends left. For the
    // subjects, 0 merely means "not -1", and the text "error" would be shown only on a failure.
    armSamples({{SignalEventType::RED_PACKET_STATE_ACK, QStringLiteral("5"), 0, nullptr},
                {SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK, QStringLiteral("error"),
                 0, sampleSubjects()}});
}

CRedPacketsDialog::~CRedPacketsDialog() = default;

void CRedPacketsDialog::closeWindow() {
    onCloseWindow();
}

// ---- Frame and send page

void CRedPacketsDialog::initUI() {
    QWidget* content = m_mainWidget;
    auto* title = sendPageLabel(content, "title_label", QRect(20, 10, 55, 28),
                                "QLabel{font-weight:600;font-size:16px;color:#ffffff;}");
    title->setText(QStringLiteral("发红包"));
    m_remainingLabel =
        sendPageLabel(content, "remaining_label", QRect(75, 15, 200, 20), kRemainingLook);
    m_remainingLabel->setText(QStringLiteral("你还可以发%1次").arg(m_remainingTimes));
    m_closeButton->move(content->width() - 60, 15);
    auto* line = sendPageLabel(content, "head_line", QRect(0, 50, content->width(), 1),
                               "QLabel{background-color:rgba(255,255,255,0.1);}");
    Q_UNUSED(line);

    // The tabs meet at the centre: for a content 480 px wide, the send tab covers x 150 to 240 and
    // the history tab 240 to 330.
    const int centre = content->width() / 2;
    m_sendTab = tabButton(content, "send_tab", QStringLiteral("发红包"), true);
    m_sendTab->setGeometry(centre - 90, 70, 90, 32);
    m_sendTab->setChecked(true);
    m_historyTab = tabButton(content, "history_tab", QStringLiteral("红包记录"), false);
    m_historyTab->setGeometry(centre, 70, 90, 32);
    connect(m_sendTab, &QPushButton::clicked, this, &CRedPacketsDialog::onBtSwitchSendClicked);
    connect(m_historyTab, &QPushButton::clicked, this, &CRedPacketsDialog::onBtSwitchHistoryClicked);

    initSendPage();
    // Must follow initSendPage(), since it uses m_sendPage without a null test.
    onBtSwitchSendClicked();
    // Gives the focus to the dialog and not to the money edit, whose FocusIn event opens the
    // amount tip.
    setFocus();
}

void CRedPacketsDialog::initSendPage() {
    // The page is built once; a second run would double the widgets and their connections.
    if (m_sendPage) return;
    m_sendPage = new QWidget(m_mainWidget);
    m_sendPage->setObjectName(QStringLiteral("send_page"));
    // The page starts just under the tabs, which end at y 102. Positions below are relative to the
    // page, not to the dialog.
    m_sendPage->setGeometry(0, 105, m_mainWidget->width(), m_mainWidget->height() - 105);
    QWidget* page = m_sendPage;

    auto* countCaption = sendPageLabel(page, "count_caption", QRect(59, 50, 70, 36), kCaptionLook);
    countCaption->setText(QStringLiteral("发放人数"));
    countCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_subjectChooser = new QPushButton(page);
    m_subjectChooser->setObjectName(QStringLiteral("subject_chooser"));
    m_subjectChooser->setGeometry(139, 50, 270, 36);
    m_subjectChooser->setStyleSheet(QStringLiteral(
        "QPushButton{outline: none;border-radius:4px;background-color:rgba(0,0,0,0.2);"
        "padding-left:10px;text-align:left;font-size:14px;color:#ffffff;}"));
    connect(m_subjectChooser, &QPushButton::pressed, this, &CRedPacketsDialog::onBtSelectTypeClicked);
    // The font has to be loaded before the arrow uses it: 0xE614 lies in Unicode's private use
    // area and has no standard glyph.
    VoClientGlobal::loadIconFont();
    auto* arrow = new QLabel(QString(QChar(0xE614)), m_subjectChooser);
    arrow->setObjectName(QStringLiteral("chooser_arrow"));
    arrow->setFont(VoClientGlobal::iconFont(14));
    arrow->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:rgba(255,255,255,0.5);}"));
    // In the 270 x 36 chooser this puts the arrow at (244, 10), centred in height.
    arrow->setGeometry(m_subjectChooser->width() - 26, (m_subjectChooser->height() - 16) / 2, 16, 16);

    m_subjectText = sendPageLabel(page, "subject_text", QRect(149, 91, 300, 16),
                                  "QLabel{font-size:12px;color:#999999;}");

    m_amountCaption = sendPageLabel(page, "amount_caption", QRect(59, 120, 70, 36), kCaptionLook);
    m_amountCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amountCaption->setText(QStringLiteral("总金额"));
    // The three right-aligned characters of the lucky caption start near x 87, so the icon fits in
    // front of them at 68 to 84. The four characters of the ordinary caption start near 73 and
    // would touch it, but the icon is hidden for that type.
    m_luckIcon = sendPageLabel(page, "luck_icon", QRect(68, 131, 16, 16),
                               "QLabel{border-image:url(:res/images/ping.png);}");

    m_editMoney = new CEditMoneyWidget(page);
    m_editMoney->setObjectName(QStringLiteral("edit_money"));
    m_editMoney->setGeometry(139, 120, 270, 36);
    m_editMoney->setStyleSheet(QStringLiteral(
        "CEditMoneyWidget{border:0px solid #DDDDDD;border-radius:4px;padding-left:10px;"
        "padding-right:100;background-color:rgba(0,0,0,0.2);font-weight:400;font-size:14px;"
        "color:#ffffff;}"));
    m_moneyEdit = m_editMoney->lineEdit();
    m_moneyEdit->setObjectName(QStringLiteral("money_edit"));
    // Takes 180 of the 270 px and leaves the right end free for the painted currency word.
    m_moneyEdit->setGeometry(0, 0, 180, 36);
    m_moneyEdit->installEventFilter(this);
    // textChanged is also sent for setText(), so amounts set by code refresh the total and the
    // button just as typed ones do.
    connect(m_moneyEdit, &QLineEdit::textChanged, this,
            &CRedPacketsDialog::onLineEditMoneyTextChanged);

    auto* hintRow = new QWidget(page);
    hintRow->setObjectName(QStringLiteral("type_hint_row"));
    hintRow->setGeometry(149, 159, 400, 25);
    auto* hintLayout = new QHBoxLayout(hintRow);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->setSpacing(0);
    m_typeHint = new QLabel(QString::fromUtf8(kLuckyHint), hintRow);
    m_typeHint->setObjectName(QStringLiteral("type_hint"));
    m_typeHint->setFixedHeight(16);
    m_typeHint->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:#999999;}"));
    m_typeSwitch = new QPushButton(QStringLiteral("普通红包"), hintRow);
    m_typeSwitch->setObjectName(QStringLiteral("type_switch"));
    m_typeSwitch->setFixedHeight(24);
    m_typeSwitch->setCursor(Qt::PointingHandCursor);
    m_typeSwitch->setStyleSheet(QStringLiteral(
        "QPushButton{outline: none;border-style:solid;background:transparent;font-size:12px;"
        "color:#FF9B1A;}"));
    connect(m_typeSwitch, &QPushButton::clicked, this, &CRedPacketsDialog::onRedpacketTypeChanged);
    hintLayout->addWidget(m_typeHint);
    hintLayout->addSpacing(4);
    hintLayout->addWidget(m_typeSwitch);
    hintLayout->addStretch();

    m_totalLabel = new QLabel(page);
    m_totalLabel->setObjectName(QStringLiteral("total_label"));
    m_totalLabel->setGeometry(100, 196, page->width() - 200, 25);
    m_totalLabel->setAlignment(Qt::AlignCenter);
    // The total belongs to the ordinary type, and the dialog starts with the lucky one.
    m_totalLabel->hide();

    m_sendButton = new QPushButton(QStringLiteral("发红包"), page);
    m_sendButton->setObjectName(QStringLiteral("send_button"));
    m_sendButton->setGeometry(page->width() / 2 - 73, page->height() - 60, 146, 40);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    m_sendButton->setStyleSheet(QStringLiteral(
        "QPushButton{outline: none;border-style:solid;border-radius:20px;"
        "background-color:#EF4F4C;font-weight:500;font-size:16px;color:#FFFFFF;}"
        "QPushButton:disabled{background-color:rgba(239,79,76,0.3);color:rgba(255,255,255,0.3);}"));
    m_sendButton->setEnabled(false);
    m_sendButton->installEventFilter(this);
    connect(m_sendButton, &QPushButton::clicked, this, &CRedPacketsDialog::onBtSendClicked);

    // A queued connection can carry the subject only if its type is registered.
    qRegisterMetaType<RedPacketsSubject>("RedPacketsSubject");
    m_popup = new CPopupSelectWidget(this);
    m_popup->setObjectName(QStringLiteral("subject_popup"));
    // Connected before the first setSubjects() call, whose report of the first row gives m_subject
    // and the chooser their values.
    connect(m_popup, &CPopupSelectWidget::sigRedPacketsSubjectChanged, this,
            &CRedPacketsDialog::onRedPacketsSubjectChanged);
}

void CRedPacketsDialog::onBtSwitchSendClicked() {
    closeAmountTip();
    // The tabs are checkable but not exclusive: a click on the checked tab has just unchecked it,
    // and the other tab does not change by itself. So both states are set here.
    m_sendTab->setChecked(true);
    m_historyTab->setChecked(false);
    m_sendPage->show();
    if (m_historyPage) m_historyPage->hide();
}

void CRedPacketsDialog::onBtSelectTypeClicked() {
    if (!m_popup || m_popup->isVisible()) return;
    // The popup is placed in global coordinates, 1 px below the chooser: a height of 36 gives the
    // local point (0, 37).
    m_popup->move(m_subjectChooser->mapToGlobal(QPoint(0, m_subjectChooser->height() + 1)));
    m_popup->show();
}

void CRedPacketsDialog::onRedPacketsSubjectChanged(RedPacketsSubject subject) {
    if (!m_sendPage) return;
    m_subject = subject;
    m_subjectChooser->setText(QString::number(subject.spareNumber) + QStringLiteral("人"));
    m_subjectText->setText(subject.reservedText);
    // One coin a student to begin with.
    if (m_redPacketType == RedPacketRules::lucky())
        m_moneyEdit->setText(QString::number(subject.spareNumber));
    // setText() sends textChanged only when the text differs, and the ordinary type keeps its
    // amount here. The new head count changes the total and the limits in both cases, so both
    // updates are called directly.
    updateTotalAmount();
    updateSendButton();
}

void CRedPacketsDialog::onRedpacketTypeChanged() {
    if (m_redPacketType == RedPacketRules::lucky()) {
        // The type is changed before the amount, because setText() below runs
        // onLineEditMoneyTextChanged() at once and that reads the type.
        m_redPacketType = RedPacketRules::ordinary();
        m_luckIcon->hide();
        m_typeHint->setText(QString::fromUtf8(kOrdinaryHint));
        m_typeSwitch->setText(QStringLiteral("拼手气红包"));
        m_amountCaption->setText(QStringLiteral("每人获得"));
        m_moneyEdit->setText(QStringLiteral("1"));
        // Needed when the amount was already "1": setText() then sends no signal and the total
        // would keep its old value.
        updateTotalAmount();
        m_totalLabel->show();
    } else {
        m_redPacketType = RedPacketRules::lucky();
        m_luckIcon->show();
        m_typeHint->setText(QString::fromUtf8(kLuckyHint));
        m_typeSwitch->setText(QStringLiteral("普通红包"));
        m_amountCaption->setText(QStringLiteral("总金额"));
        // The amount now means the whole packet again, so the amount per student is replaced by
        // one coin for each student: 80 students give 80.
        m_moneyEdit->setText(QString::number(m_subject.spareNumber));
        m_totalLabel->hide();
    }
    updateSendButton();
}

void CRedPacketsDialog::onLineEditMoneyTextChanged(const QString& text) {
    Q_UNUSED(text);
    updateTotalAmount();
    updateSendButton();
}

void CRedPacketsDialog::updateTotalAmount() {
    // For a lucky packet the amount already is the total, so there is nothing to work out.
    if (m_redPacketType != RedPacketRules::ordinary() || !m_moneyEdit) return;
    int amount = 0;
    RedPacketRules::parseAmount(m_moneyEdit->text(), amount);
    m_totalLabel->setText(RedPacketRules::totalText(amount, m_subject.spareNumber));
}

bool CRedPacketsDialog::isAmountValid() const {
    int amount = 0;
    // A text that does not parse is refused before the rules see it. The send button and
    // onBtSendClicked() both rely on this one check.
    if (!m_moneyEdit || !RedPacketRules::parseAmount(m_moneyEdit->text(), amount)) return false;
    return RedPacketRules::isAmountValid(m_redPacketType == RedPacketRules::lucky(),
                                         m_subject.spareNumber, amount, m_maxCoinPerStudent);
}

void CRedPacketsDialog::updateSendButton() {
    if (m_sendButton) m_sendButton->setEnabled(m_remainingTimes > 0 && isAmountValid());
}

void CRedPacketsDialog::showAmountTip() {
    if (!m_moneyEdit) return;
    if (!m_amountTip) m_amountTip = RedPacketTips::make(this);
    // If the edit had no focus, its FocusIn event leads back here through eventFilter(). That
    // inner call finds the edit focused already, so it goes no deeper.
    m_moneyEdit->setFocus();
    RedPacketTips::showAbove(m_amountTip,
                             RedPacketRules::amountTipText(m_redPacketType == RedPacketRules::lucky(),
                                                           m_subject.spareNumber,
                                                           m_maxCoinPerStudent),
                             m_moneyEdit);
}

void CRedPacketsDialog::closeAmountTip() {
    if (m_amountTip) m_amountTip->close();
}

void CRedPacketsDialog::showSendLimitTip() {
    if (!m_sendLimitTip) m_sendLimitTip = RedPacketTips::make(this);
    RedPacketTips::showAbove(m_sendLimitTip, QStringLiteral("本课堂发红包次数已用完"), m_sendButton);
}

void CRedPacketsDialog::showToast(const QString& text, int type, const QString& description) {
    QString shown = text;
    // A failure with the description "timeout" ends in "(timeout)"; other types ignore the
    // description.
    if (type == CToastMessage::FAILURE && !description.isEmpty())
        shown += QLatin1Char('(') + description + QLatin1Char(')');
    CToastMessage::showToast(shown, type, m_mainWidget, 3000, QString());
}

void CRedPacketsDialog::onBtSendClicked() {
    int amount = 0;
    RedPacketRules::parseAmount(m_moneyEdit ? m_moneyEdit->text() : QString(), amount);
    // The button is normally disabled for such an amount; the check is repeated so that a click
    // that still gets here shows the permitted amount and sends nothing.
    if (!isAmountValid()) {
        showAmountTip();
        return;
    }
    // A refusal enables the button again through updateSendButton(); after a success it is left as
    // it is.
    m_sendButton->setEnabled(false);
    // Kept apart from the form, because the user may change the subject or the amount before the
    // answer comes, and the announcement must match what was sent.
    m_sentPacket.coinAmount = amount;
    m_sentPacket.packetQuantity = m_subject.spareNumber;
    m_sentPacket.subject = m_subject.subjectType;
    // Set before the request, so that onSendAnswer() takes the answer as this dialog's own however
    // soon it comes.
    m_sendInFlight = true;
    CSocketControl::instance()->award_red_packet(m_subject.subjectType, m_redPacketType, amount);
    // The value 0 is not -1, so test mode follows the path of a successful send in spite of the
    // text.
    armSamples({{SignalEventType::AWARD_RED_PACKET_ACK, QStringLiteral("error"), 0, nullptr}});
}

bool CRedPacketsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_moneyEdit) {
        if (event->type() == QEvent::FocusIn) showAmountTip();
        if (event->type() == QEvent::FocusOut) closeAmountTip();
    } else if (watched == m_sendButton) {
        // Enter reaches a disabled button too, and with no sends left the button is disabled; the
        // tip tells the user why.
        if (event->type() == QEvent::Enter && m_remainingTimes <= 0) showSendLimitTip();
        if (event->type() == QEvent::Leave && m_sendLimitTip) m_sendLimitTip->close();
    }
    // The events are watched here, not consumed; the base class decides about them.
    return KtBaseMsgBox::eventFilter(watched, event);
}

void CRedPacketsDialog::mousePressEvent(QMouseEvent* event) {
    // A press on the dialog's own area takes the focus from the edit, and the FocusOut event then
    // closes the amount tip.
    if (m_moneyEdit) m_moneyEdit->clearFocus();
    KtBaseMsgBox::mousePressEvent(event);
}

// ---- Answers

void CRedPacketsDialog::onRedPacketsResponse(SignalEventType code, QString text, int value,
                                             RedPacketsPayload payload) {
    // The hub also delivers answers to requests made elsewhere; codes not listed here are ignored.
    switch (code) {
        case SignalEventType::WHOLE_INTERACT_SUBJECT_TARGET_USER_ACK:
            onSubjectsAnswer(code, text, value, payload);
            break;
        case SignalEventType::RED_PACKET_STATE_ACK:
            onStateAnswer(code, text, value);
            break;
        case SignalEventType::AWARD_RED_PACKET_ACK:
            onSendAnswer(text, value);
            break;
        case SignalEventType::RED_PACKET_LIST_ACK:
            onPacketListAnswer(code, text, value, payload);
            break;
        case SignalEventType::RED_PACKET_INFO_ACK:
            onResultPageAnswer(code, text, value, payload);
            break;
        default:
            break;
    }
}

bool CRedPacketsDialog::readable(SignalEventType code, const QString& text, int value,
                                 const RedPacketsPayload& payload, const QString& failure) {
    // -1 is the only failure: the low word of a seq past 2^31 can be negative.
    if (value == -1) {
        showToast(failure, CToastMessage::FAILURE, text);
        return false;
    }
    // A null payload passes only for a code declared to carry none. onStateAnswer() always passes
    // nullptr and so depends on that declaration.
    if (payload || signalEventPayload(static_cast<int>(code)) == SignalPayload::None) return true;
    RedPacketRules::logBadField(code, "data", QStringLiteral("is missing; nothing changes"));
    return false;
}

void CRedPacketsDialog::onSubjectsAnswer(SignalEventType code, const QString& text, int value,
                                         const RedPacketsPayload& payload) {
    const auto* received = CRedPacketsResponseHub::payloadAs<QList<RedPacketsSubject>>(code, payload);
    // readable() comes first so that a failure shows its toast even when there is no list. The
    // test of received then stops a payload that could not be read as a list of subjects.
    if (!readable(code, text, value, payload, QStringLiteral("请求失败，请重新打开")) || !received)
        return;
    // A separate list, so the corrections below do not touch the received payload, which is const
    // here.
    QList<RedPacketsSubject> subjects = RedPacketRules::capped(code, "data", *received, "subjects");
    for (RedPacketsSubject& subject : subjects) {
        if (!RedPacketRules::isKnownSubject(subject.subjectType))
            RedPacketRules::logBadField(
                code, "data", QStringLiteral("has the unknown subject \"%1\"; it shows without a text")
                                  .arg(subject.subjectType));
        // The count becomes the chooser's text, the starting lucky amount and a factor of the
        // total, so -3 must not get through.
        if (subject.spareNumber < 0) {
            RedPacketRules::logBadField(code, "data",
                                        QStringLiteral("counts %1 students for \"%2\"; read as 0")
                                            .arg(subject.spareNumber)
                                            .arg(subject.subjectType));
            subject.spareNumber = 0;
        }
    }
    // Reports the first subject before it returns, which fills the chooser and the amount. An
    // empty list reports nothing, so the previous subject stays.
    m_popup->setSubjects(subjects);
}

void CRedPacketsDialog::onStateAnswer(SignalEventType code, const QString& text, int value) {
    if (!readable(code, text, value, nullptr, QStringLiteral("请求失败，请重新打开"))) return;
    // The text carries the maximum per student and the value the sends left. A maximum that cannot
    // be read becomes 0 and does not keep an earlier one.
    if (!RedPacketRules::readMaximum(code, "data[1]", text, m_maxCoinPerStudent, "read as 0"))
        m_maxCoinPerStudent = 0;
    m_remainingTimes = RedPacketRules::readSendsLeft(code, "data[0]", value);
    // Anything below 1 is shown as 0 in red and keeps the send button disabled.
    if (m_remainingTimes < 1) {
        m_remainingTimes = 0;
        m_remainingLabel->setStyleSheet(QLatin1String(kRemainingUsedUpLook));
    }
    m_remainingLabel->setText(QStringLiteral("你还可以发%1次").arg(m_remainingTimes));
    updateSendButton();
}

void CRedPacketsDialog::onSendAnswer(const QString& text, int value) {
    // Another window's send: its answer is not ours to announce.
    if (!m_sendInFlight) return;
    // Cleared before the result is looked at, so a refusal and a success both end this send, and a
    // later answer is ignored until the next one.
    m_sendInFlight = false;
    // The refusal's own words stand without its description.
    if (value == -1) {
        showToast(RedPacketRules::sendRefusalText(text), CToastMessage::FAILURE);
        updateSendButton();
        return;
    }
    RedPacketRules::announceClassPacket(m_sentPacket.subject, m_sentPacket.coinAmount,
                                        m_sentPacket.packetQuantity, value, text);
    // The history tab is off for the two seconds until the timer closes the dialog.
    m_historyTab->setEnabled(false);
    showToast(QStringLiteral(" 红包发送成功 "), CToastMessage::SUCCESS);
    m_closeTimer->start();
}

// ---- Test mode

void CRedPacketsDialog::armSamples(QList<Sample> samples) {
    // Outside test mode nothing is armed, and only real answers arrive.
    if (!CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest || samples.isEmpty()) return;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(kSampleDelayMs);
    connect(timer, &QTimer::timeout, this, &CRedPacketsDialog::onTestSampleTimeout);
    // Each batch keeps its own timer, so a send can arm another batch while an earlier one is
    // still waiting.
    m_samples.emplace_back(timer, std::move(samples));
    timer->start();
}

void CRedPacketsDialog::onTestSampleTimeout() {
    if (m_samples.empty()) return;
    // All timers have the same delay, so the oldest batch, at the front, is taken as the one that
    // is due. It is moved into locals and leaves the queue before its answers are played.
    auto [timer, samples] = std::move(m_samples.front());
    m_samples.pop_front();
    timer->stop();
    // The timer may be the sender of the signal being handled, so it is deleted later, from the
    // event loop, and not in the middle of its own call.
    timer->deleteLater();
    // An answer may end in the dialog's deletion. The pointer then turns null and the loop stops
    // before it touches a member; the samples are local and outlive the dialog.
    QPointer<CRedPacketsDialog> self(this);
    for (const Sample& s : samples) {
        if (!self) return;
        onRedPacketsResponse(s.code, s.text, s.value, s.payload);
    }
}
