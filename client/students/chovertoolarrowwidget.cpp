/*
 * Fills and runs the two bubbles shown over a student's head, a small one of bare glyphs and a
 * wider one with captions. Each works on its own copy of the user record: setUserInfo stores it,
 * updateButtons settles it and sets glyphs and enabled states, and the clicks then act on that
 * same copy, so the calls belong in this order. Stage and voice requests go straight to the
 * CTableMicController, while praise, red packet and chat ban leave as signals. Every click ends by
 * hiding the bubble. The placement helpers are plain arithmetic and keep no state.
 */
#include "chovertoolarrowwidget.h"

#include "ctipsbutton.h"
#include "iclassroomwindow.h"
#include "records/ktglobal.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <cstdlib>

namespace {

const QString kListTrackKind = QStringLiteral("0090");
// Private use code points: they show as icons only in a font that defines them, hence
// VoClientGlobal::iconFont in plainButton.
const QChar kToolPraise(0xE678);
const QChar kToolVoice(0xE681);
const QChar kToolVoiceOff(0xE67F);
const QChar kToolStepUp(0xE659);
const QChar kToolStepDown(0xE65F);
const QChar kToolRedPacket(0xE67A);
const QChar kToolChatBan(0xE739);
const QChar kToolChatLift(0xE738);

void trackList(const char* eventId, const QString& kind = kListTrackKind) {
    CTrackReporter::instance()->track(QLatin1String(eventId), kind);
}

// The shared first steps of both tools: on stage clears the copy's voice
// flag (the stage carries the voice); offline disables every action.
struct ToolState {
    bool onTable = false;
    bool voice = false;
    // True from the start, so a user who is offline stays disabled without a branch of its own in
    // settle.
    bool disabled = true;
};

// Changes the caller's record, not just the returned state: voiceOnOrOff later reads the flag
// cleared here. A user with onTable and onRtVoice both set yields voice false, and the voice
// button then offers opening but is disabled because of the stage.
ToolState settle(KtUserInfo& user) {
    ToolState state;
    state.onTable = user.onTable;
    if (user.onTable) user.onRtVoice = false;
    state.voice = user.onRtVoice;
    if (user.online) {
        state.disabled = false;
        bool visible = false;
        // An online user starts enabled and the operation control has the last word on that; its
        // answer about visibility is not used here.
        CKtVoCore::instance()->getOperationControl(KtGlobal::OperationControlType::USER_ITEM,
                                                   visible, state.disabled);
    }
    return state;
}

// The tool's own stage and voice requests; the controller may refuse them
// during a video PK with a tip of its own.
void stepUpOrDown(const KtUserInfo& user) {
    CTableMicController* controller = CTableMicController::instance();
    // The direction comes from the stored copy, the same one updateButtons labelled the button
    // from, so the click does what the glyph promised even if the user has moved since.
    if (user.onTable) {
        controller->userStepDown(user.userId);
        trackList("rfftab");
    } else {
        controller->userStepUp(VoClientGlobal::TABLE, user.userId, -1, QRect());
        trackList("rontab");
    }
}

void voiceOnOrOff(const KtUserInfo& user) {
    CTableMicController* controller = CTableMicController::instance();
    if (user.onRtVoice) {
        controller->closeRTVoice(user.userId);
        trackList("onelofma");
    } else {
        controller->openRTVoice(user.userId, -1);
        trackList("onelonma");
    }
}

// A bare glyph button that never takes the keyboard focus. The style sheet needs its own disabled
// colour, as the fixed normal colour would otherwise hide that state.
QPushButton* plainButton(QWidget* parent, QChar glyph) {
    auto* button = new QPushButton(QString(glyph), parent);
    button->setFixedSize(20, 20);
    button->setFont(VoClientGlobal::iconFont(16));
    button->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border-style:solid;border-width:0px;"
        "color:rgba(255,255,255,0.8);}QPushButton:disabled{color:#646464;}"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// At 48 px each, four of these make 192 and five make 240, the two base widths of the extended
// tool.
CTipsButton* tipsButton(QWidget* parent, QChar glyph, const QString& caption) {
    auto* button = new CTipsButton(parent);
    button->setFixedSize(48, 48);
    button->setButtonInfo(glyph, caption, 18, 12, 500);
    button->setTips(QString());
    return button;
}

}  // namespace

namespace HoverToolPlacement {

// For an 80 x 37 tool and anchor (100, 200) this gives (60, 173), so the tool ends at y 210.
QPoint basicPos(const QPoint& anchor, const QSize& size) {
    return {anchor.x() - size.width() / 2, anchor.y() - size.height() + 10};
}

// With anchor (500, 300), size 240 x 53, right edge 600 and margin 20, the centred x is 380 and
// would end at 620; the limit is 580, so x becomes 340 and y 257. Without an edge x stays 380.
QPoint extendedPos(const QPoint& anchor, const QSize& size, const int* rightEdge, int margin) {
    const QPoint point = anchor + QPoint(0, 10);
    int x = point.x() - size.width() / 2;
    if (rightEdge) {
        const int limit = *rightEdge - margin;
        // The second test keeps the centred place when the room is too narrow: a limit of 200
        // would put a 240 px tool at -40.
        if (limit < x + size.width() && limit - size.width() > 0) x = limit - size.width();
    }
    return {x, point.y() - size.height()};
}

// The bound is strict: 2 px off still matches, 3 px does not.
bool isAt(const QPoint& at, const QPoint& expected) {
    return std::abs(at.x() - expected.x()) < 3 && std::abs(at.y() - expected.y()) < 3;
}

}  // namespace HoverToolPlacement

CHoverToolArrowWidget::CHoverToolArrowWidget(QWidget* parent)
    : CArrowWidget(0, BOTTOM_CENTER, parent, true, false) {
    // Reused for every head: closing only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The row adds up to this width: three buttons of 20, two gaps of 5 and two margins of 5 make
    // 80.
    setFixedSize(80, 37);
    m_btPraise = plainButton(mainWidget(), kToolPraise);
    m_btLianMai = plainButton(mainWidget(), kToolVoice);
    m_btStepUp = plainButton(mainWidget(), kToolStepUp);
    auto* row = new QHBoxLayout(mainWidget());
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(0);
    row->addWidget(m_btPraise);
    row->addSpacing(5);
    row->addWidget(m_btLianMai);
    row->addSpacing(5);
    row->addWidget(m_btStepUp);
    connect(m_btStepUp, &QPushButton::clicked, this, &CHoverToolArrowWidget::onBtStepUpClicked);
    connect(m_btLianMai, &QPushButton::clicked, this, &CHoverToolArrowWidget::onBtLianMaiClicked);
    connect(m_btPraise, &QPushButton::clicked, this, &CHoverToolArrowWidget::onBtPraiseClicked);
}

// Glyphs name the action a click will take, not the present state. setUserInfo alone repaints
// nothing, so this must follow it for each new head.
void CHoverToolArrowWidget::updateButtons() {
    const ToolState state = settle(m_user);
    m_btStepUp->setText(QString(state.onTable ? kToolStepDown : kToolStepUp));
    m_btLianMai->setText(QString(state.voice ? kToolVoiceOff : kToolVoice));
    m_btStepUp->setEnabled(!state.disabled);
    m_btPraise->setEnabled(!state.disabled);
    // On stage the voice goes with the stage, so it cannot be switched separately.
    m_btLianMai->setEnabled(!state.onTable && !state.disabled);
}

// The click leaves m_user as it was; the next showing needs a fresh record and updateButtons.
void CHoverToolArrowWidget::onBtStepUpClicked() {
    stepUpOrDown(m_user);
    hide();
}

void CHoverToolArrowWidget::onBtLianMaiClicked() {
    voiceOnOrOff(m_user);
    hide();
}

void CHoverToolArrowWidget::onBtPraiseClicked() {
    emit sigPraise(m_user.userId, m_itemType);
    hide();
}

CHoverToolArrowWidgetEx::CHoverToolArrowWidgetEx(QWidget* parent)
    : CArrowWidget(0, BOTTOM_CENTER, parent, true, false) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The role is read once, so width and red packet button stay fixed for the life of the tool.
    const bool tutor = CKtVoCore::instance()->isSelfTutor();
    m_baseWidth = tutor ? 192 : 240;
    setFixedSize(m_baseWidth, 53);
    m_btPraise = tipsButton(mainWidget(), kToolPraise, QStringLiteral("点赞"));
    m_btLianMai = tipsButton(mainWidget(), kToolVoice, QStringLiteral("上麦"));
    m_btStepUp = tipsButton(mainWidget(), kToolStepUp, QStringLiteral("上台"));
    m_btRedPacket = tipsButton(mainWidget(), kToolRedPacket, QStringLiteral("红包"));
    m_btChat = tipsButton(mainWidget(), kToolChatBan, QStringLiteral("禁言"));
    auto* row = new QHBoxLayout(mainWidget());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (CTipsButton* button : {m_btPraise, m_btLianMai, m_btStepUp, m_btRedPacket, m_btChat})
        row->addWidget(button);
    // A hidden button takes no room in the row, which is why the tutor's base width is 48 less.
    m_btRedPacket->setVisible(!tutor);
    connect(m_btStepUp, &QPushButton::clicked, this, &CHoverToolArrowWidgetEx::onBtStepUpClicked);
    connect(m_btLianMai, &QPushButton::clicked, this,
            &CHoverToolArrowWidgetEx::onBtLianMaiClicked);
    connect(m_btPraise, &QPushButton::clicked, this, &CHoverToolArrowWidgetEx::onBtPraiseClicked);
    connect(m_btRedPacket, &QPushButton::clicked, this,
            &CHoverToolArrowWidgetEx::onBtRedPacketClicked);
    connect(m_btChat, &QPushButton::clicked, this, &CHoverToolArrowWidgetEx::onBtOnChatClicked);
}

void CHoverToolArrowWidgetEx::updateButtons() {
    const ToolState state = settle(m_user);
    if (state.onTable)
        m_btStepUp->setIconAndText(kToolStepDown, QStringLiteral("下台"));
    else
        m_btStepUp->setIconAndText(kToolStepUp, QStringLiteral("上台"));
    if (state.voice)
        m_btLianMai->setIconAndText(kToolVoiceOff, QStringLiteral("下麦"));
    else
        m_btLianMai->setIconAndText(kToolVoice, QStringLiteral("上麦"));
    m_btStepUp->setBtnDisabled(state.disabled);
    m_btPraise->setBtnDisabled(state.disabled);
    m_btRedPacket->setBtnDisabled(state.disabled);
    m_btLianMai->setBtnDisabled(state.onTable || state.disabled);
    // The chat button does not follow the disabled state: it stays usable for an offline user.
    updateChatButton();
}

void CHoverToolArrowWidgetEx::updateChatButton() {
    IClassroomWindow* window = IClassroomWindow::current();
    const int state = window ? window->userChatState(m_user.userId, m_user.tutorId) : -1;
    // A negative state, which also stands for no classroom window, leaves caption, widths and
    // m_chatBan untouched.
    if (state < 0) return;
    if (state == 1) {
        m_btChat->setIconAndText(kToolChatLift, QStringLiteral("取消禁言"));
        m_btChat->setFixedSize(64, 48);
        // The longer caption widens its button from 48 to 64, so the tool grows by the same 16:
        // 240 to 256, or 192 to 208 for a tutor.
        setFixedSize(m_baseWidth + 16, 53);
    } else {
        m_btChat->setIconAndText(kToolChatBan, QStringLiteral("禁言"));
        m_btChat->setFixedSize(48, 48);
        setFixedSize(m_baseWidth, 53);
    }
    // Holds what the next click will ask for: true bans, false lifts.
    m_chatBan = state != 1;
}

void CHoverToolArrowWidgetEx::onBtStepUpClicked() {
    stepUpOrDown(m_user);
    hide();
}

void CHoverToolArrowWidgetEx::onBtLianMaiClicked() {
    voiceOnOrOff(m_user);
    hide();
}

void CHoverToolArrowWidgetEx::onBtPraiseClicked() {
    emit sigPraise(m_user.userId, m_itemType);
    hide();
}

void CHoverToolArrowWidgetEx::onBtRedPacketClicked() {
    emit sigRedPacket(m_user.userId, m_user.name);
    trackList("zbj_bjxx_djtx_fhb");
    hide();
}

void CHoverToolArrowWidgetEx::onBtOnChatClicked() {
    // The classroom takes the relayed signal queued: the value is the click's.
    const bool ban = m_chatBan;
    emit sigOnChat(m_user.userId, m_user.tutorId, ban);
    hide();
    // Uses the local copy, so the event matches the signal even if a slot has refreshed m_chatBan
    // meanwhile.
    trackList(ban ? "zbj_bjxx_xstx_jy" : "zbj_bjxx_xstx_qxjy", QStringLiteral("0000"));
}
