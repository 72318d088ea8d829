#include "cspecificredpackets.h"

#include "core/csocketcontrol.h"
#include "credpacketamountvalidator.h"
#include "elidedlabel.h"
#include "redpacketrules.h"
#include "toastlabel.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPopupCloseDelayMs = 2000;
constexpr int kPopupToastMs = 2000;

// Fixed, whatever the client's theme. The separator is named: a rule for
// every label would squeeze the toasts shown inside the pop-up too.
const char kPopupLook[] =
    "CSpecificRedPackets QWidget#bgWidget{min-width:244px;max-width:244px;min-height:160px;"
    "max-height:160px;background-color:rgba(69, 69, 69, 1);border:none;border-radius:8px;}"
    "CSpecificRedPackets QLabel#userNameLabel{min-width:166px;max-width:166px;min-height:20px;"
    "max-height:20px;background:transparent;border:none;font-size:14px;"
    "font-family:\"Microsoft YaHei\";font-weight:500;color:rgba(255, 255, 255, 0.98);"
    "line-height:20px;}"
    "CSpecificRedPackets QPushButton#closeButton{min-width:20px;max-width:20px;min-height:20px;"
    "max-height:20px;background-color:rgba(69, 69, 69, 1);border:none;font-weight:400;"
    "color:rgba(255, 255, 255, 0.5);}"
    "CSpecificRedPackets QLabel#separatorLabel{min-height:1px;max-height:1px;"
    "background-color:rgba(255,255,255,0.1);}"
    "CSpecificRedPackets QLineEdit#coinNumEdit{min-width:204px;max-width:204px;min-height:32px;"
    "max-height:32px;border:0px;border-radius:4px;background-color:rgba(0, 0, 0, 0.2);"
    "font-weight:400;font-size:14px;color:rgba(255, 255, 255, 1);}"
    "CSpecificRedPackets QPushButton#sendButton{min-width:88px;max-width:88px;min-height:28px;"
    "max-height:28px;outline:none;border-radius:14px;background-color:#EF4F4C;font-weight:600;"
    "font-size:14px;color:rgba(255, 255, 255, 1);}"
    "CSpecificRedPackets QPushButton#sendButton:disabled{background-color:rgba(239, 79, 76, 0.3);"
    "color:rgba(255, 255, 255, 0.3);}";

}  // namespace

CSpecificRedPackets::CSpecificRedPackets(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(kPopupCloseDelayMs);
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::close);
    // The sheet before the children, so each is polished with it.
    setStyleSheet(QLatin1String(kPopupLook));
    initUI();
    connect(CRedPacketsResponseHub::instance(), &CRedPacketsResponseHub::sigRedPacketsResponse,
            this, &CSpecificRedPackets::onRedPacketsResponse);
    CSocketControl::instance()->specific_red_packet_state();
}

CSpecificRedPackets::~CSpecificRedPackets() = default;

QPoint CSpecificRedPackets::popupPosition(const QPoint& point, const QSize& size, const QRect& limit) {
    QPoint at = point;
    if (limit.isEmpty()) return at;
    if (point.x() + size.width() > limit.right()) at.setX(point.x() - size.width());
    if (point.y() + size.height() > limit.bottom()) at.setY(point.y() - size.height());
    return at;
}

CSpecificRedPackets* CSpecificRedPackets::showPopup(QWidget* parent, QString userId,
                                                    QString userName, QPoint point, QRect limit) {
    auto* popup = new CSpecificRedPackets(parent);
    popup->setUser(userId, userName);
    popup->show();
    popup->move(popupPosition(point, popup->size(), limit));
    popup->activateWindow();
    return popup;
}

void CSpecificRedPackets::setUser(const QString& userId, const QString& userName) {
    m_userId = userId;
    m_userName = userName;
    m_nameLabel->setText(userName);
}

void CSpecificRedPackets::initUI() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("bgWidget"));
    // A plain QWidget paints its style sheet's background only with this.
    background->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(background);
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(20, 0, 10, 0);
    header->setSpacing(0);
    m_nameLabel = new CElidedLabel(background);
    m_nameLabel->setObjectName(QStringLiteral("userNameLabel"));
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    QFont nameFont(QStringLiteral("Microsoft YaHei"));
    nameFont.setPointSize(14);
    nameFont.setWeight(QFont::Normal);
    m_nameLabel->setFont(nameFont);
    m_nameLabel->setElideMargin(0);
    header->addWidget(m_nameLabel);
    header->addStretch();
    VoClientGlobal::loadIconFont();
    m_closeButton = new QPushButton(QString(QChar(0xE70C)), background);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFont(VoClientGlobal::iconFont(16));
    m_closeButton->setFlat(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    header->addWidget(m_closeButton);

    auto* separator = new QLabel(background);
    separator->setObjectName(QStringLiteral("separatorLabel"));

    m_coinEdit = new QLineEdit(background);
    m_coinEdit->setObjectName(QStringLiteral("coinNumEdit"));
    m_coinEdit->setValidator(new CRedPacketAmountValidator(QStringLiteral("coinNumEdit"), m_coinEdit));

    m_sendButton = new QPushButton(QStringLiteral("发送"), background);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setFlat(true);
    m_sendButton->setFocusPolicy(Qt::NoFocus);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    m_sendButton->setEnabled(false);
    m_sendButton->installEventFilter(this);

    layout->addSpacing(10);
    layout->addLayout(header);
    layout->addSpacing(10);
    layout->addWidget(separator);
    layout->addSpacing(19);
    layout->addWidget(m_coinEdit, 0, Qt::AlignHCenter);
    layout->addSpacing(19);
    layout->addWidget(m_sendButton, 0, Qt::AlignHCenter);
    layout->addSpacing(19);

    updatePlaceholder();
    connect(m_coinEdit, &QLineEdit::textChanged, this, &CSpecificRedPackets::onLineEditCoinTextChanged);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_sendButton, &QPushButton::clicked, this, &CSpecificRedPackets::onBtSendClicked);
}

void CSpecificRedPackets::updatePlaceholder() {
    m_coinEdit->setPlaceholderText(QStringLiteral("最多可发%1星豆").arg(m_maxCoinAmount));
}

void CSpecificRedPackets::updateSendButton() {
    // Every pop-up hears every state answer: one must not free a button
    // whose send is out or went.
    m_sendButton->setEnabled(m_maximumKnown && m_coinAmount > 0 && m_remainAwardQuantity > 0 &&
                             !m_sent && m_asks.out(SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK) == 0);
}

void CSpecificRedPackets::showToast(const QString& text) {
    if (!m_coinEdit) return;
    CToastLabel::showToastAboveRect(text, this, QRect(m_coinEdit->mapTo(this, QPoint(0, 0)),
                                                      m_coinEdit->size()),
                                    kPopupToastMs, QString());
}

void CSpecificRedPackets::onLineEditCoinTextChanged(const QString& text) {
    // The validator keeps typing to amounts; text set from elsewhere may not be one.
    if (!CRedPacketAmountValidator::isAmountText(text)) {
        qWarning().noquote() << QStringLiteral("red packet to one student: the amount \"%1\" is no "
                                               "amount; \"%2\" is put back")
                                    .arg(text.left(40), m_lastAmountText);
        m_coinEdit->setText(m_lastAmountText);
        return;
    }
    const int amount = text.toInt();
    if (amount == 0) {
        m_coinAmount = 0;
        m_lastAmountText.clear();
        if (!text.isEmpty()) m_coinEdit->clear();
        updateSendButton();
        return;
    }
    if (amount > m_maxCoinAmount) {
        showToast(QStringLiteral("发送数量不得超过%1").arg(m_maxCoinAmount));
        // Comes back through here as an amount that may go.
        m_coinEdit->setText(QString::number(m_maxCoinAmount));
        return;
    }
    m_coinAmount = amount;
    m_lastAmountText = text;
    updateSendButton();
}

void CSpecificRedPackets::onBtSendClicked() {
    const QString text = m_coinEdit->text();
    if (!CRedPacketAmountValidator::isAmountText(text)) return;
    const int amount = text.toInt();
    if (amount <= 0) return;
    if (amount > m_maxCoinAmount) {
        showToast(QStringLiteral("发送数量不得超过%1").arg(m_maxCoinAmount));
        return;
    }
    // No known maximum: nothing that may go is known either.
    if (!m_maximumKnown) return;
    m_coinAmount = amount;
    m_sendButton->setEnabled(false);
    m_asks.ask(SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK);
    CSocketControl::instance()->award_specific_red_packet(m_userId, amount);
}

void CSpecificRedPackets::onRedPacketsResponse(SignalEventType code, QString text, int value,
                                               RedPacketsPayload payload) {
    Q_UNUSED(payload);
    if (code == SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK)
        onStateAnswer(text, value);
    else if (code == SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK &&
             m_asks.take(SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK))
        onSendAnswer(text, value);
}

void CSpecificRedPackets::onStateAnswer(const QString& text, int value) {
    const SignalEventType code = SignalEventType::SPECIFIC_RED_PACKET_STATE_ACK;
    if (value == -1) {
        showToast(QStringLiteral("请求失败，请重新打开"));
        return;
    }
    m_remainAwardQuantity = RedPacketRules::readSendsLeft(code, "remainAwardQuantity", value);
    m_maximumKnown = RedPacketRules::readMaximum(code, "maxCoinAmount", text, m_maxCoinAmount,
                                                 "sending stays off until a maximum comes");
    updatePlaceholder();
    updateSendButton();
}

void CSpecificRedPackets::onSendAnswer(const QString& text, int value) {
    // -1 alone is a refusal: the low word of a seq past 2^31 can be negative.
    if (value == -1) {
        showToast(RedPacketRules::specificSendRefusalText(text));
        updateSendButton();
        return;
    }
    RedPacketRules::announceSent(
        QJsonObject{
            {QStringLiteral("type"), QStringLiteral("RED_PACKET")},
            {QStringLiteral("firstUsername"), m_userName},
            {QStringLiteral("redPacketSubject"), QStringLiteral("SPECIFY_USER")},
            {QStringLiteral("coinAmount"), m_coinAmount},
            {QStringLiteral("seq"), value},
        },
        text);
    m_sent = true;
    showToast(QStringLiteral("红包发送成功"));
    m_closeTimer->start();
}

bool CSpecificRedPackets::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) close();
    return QWidget::event(event);
}

bool CSpecificRedPackets::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sendButton && event->type() == QEvent::Enter && m_remainAwardQuantity <= 0)
        showToast(QStringLiteral("本堂课发送红包次数已用完"));
    return QWidget::eventFilter(watched, event);
}
