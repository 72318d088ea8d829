/*
 * Fills and lays out one group's row and keeps its staff buttons in step with the members.
 * setGroupInfo copies the group, reuses or adds heads, places them and ends in updateGroupButtons;
 * later notifications come in through the update methods. What the buttons show is worked out from
 * the member records (online, onTable, onRtVoice), so a record has to be changed before the row is
 * told about it. The result is kept in m_groupOnTable and m_groupOnVoice, which decide whether the
 * next click starts or ends stage or voice. The click handlers send requests and leave the glyphs
 * to the next update.
 */
#include "cstudentgroupwidget.h"

#include "cachedopacityeffect.h"
#include "climitdclickpushbutton.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "ctipsbutton.h"
#include "records/ktglobal.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QLabel>
#include <QMap>

#include <algorithm>

namespace {
const QString kGroupTrackKind = QStringLiteral("0090");
constexpr int kGroupItemWidth = 50;
// Seats of one row, as many as the team windows build at most.
constexpr int kMaxRowSeats = 100;

// The seats a row lays out: a member past them would stand beyond its right
// edge, so none gets a head item; the server's capacity may be anything.
int rowSeats() {
    return qBound(1, CKtVoCore::instance()->m_groupStudentCapacity, kMaxRowSeats);
}
}  // namespace

CStudentGroupWidget::CStudentGroupWidget(int width, int height, const StudentGroup& group,
                                         QObject* listPanel, QWidget* parent)
    : QWidget(parent), m_listPanel(listPanel) {
    setFixedSize(width, height);
    auto* marker = new QLabel(this);
    marker->setGeometry(7, 14, 2, 8);
    marker->setStyleSheet(QStringLiteral("QLabel{border-radius:1px;background:rgb(239,76,79);}"));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setTextFormat(Qt::PlainText);  // names come from the server
    m_nameLabel->setGeometry(14, 10, 200, 15);
    CKtVoCore* core = CKtVoCore::instance();
    // The three buttons are made together or not at all, so later code can test m_btStepUp alone
    // for all of them. Each is 20 wide: the offsets 30, 55 and 80 leave 10 pixels at the right
    // edge and 5 between buttons.
    if (core->isSelfTeacher() || core->isSelfTutor()) {
        m_btStepUp = makeButton(0xE659, width - 30);
        m_btVoice = makeButton(0xE681, width - 55);
        m_btPraise = makeButton(0xE678, width - 80);
        CLimitDClickPushButton::install(m_btPraise, 1000);
        connect(m_btStepUp, &QPushButton::clicked, this,
                &CStudentGroupWidget::onGroupStepUpClicked);
        connect(m_btVoice, &QPushButton::clicked, this,
                &CStudentGroupWidget::onGroupLianMaiClicked);
        connect(m_btPraise, &QPushButton::clicked, this,
                &CStudentGroupWidget::onGroupPraiseClicked);
    }
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("labelLine"));
    line->setGeometry(7, height - 1, width - 14, 1);
    // Comes after the buttons and the name label, since it writes the name and ends by setting the
    // buttons' state.
    setGroupInfo(group);
    updateTheme();
}

CTipsButton* CStudentGroupWidget::makeButton(ushort glyph, int x) {
    auto* button = new CTipsButton(this);
    // A fixed size: a new glyph then repaints the button without asking the
    // row to lay out again.
    button->setFixedSize(20, 20);
    button->move(x, 8);
    button->setFont(VoClientGlobal::iconFont(18));
    button->setText(QString(QChar(glyph)));
    button->show();
    button->setBtnDisabled(true);
    // The opacity effect of setWidgetOpacity, keeping its picture: every
    // paint of the rows rendered each of their buttons off screen again.
    new CCachedOpacityEffect(button, 0.6);
    return button;
}

// Heads are reused by position, so one may pass from student to student. Members past rowSeats()
// get no head but stay in m_members and still count for the group's buttons.
void CStudentGroupWidget::setGroupInfo(const StudentGroup& group) {
    m_seq = group.seq;
    m_name = group.name;
    m_alias = group.aliasName;
    m_members.clear();
    for (KtUserInfo* user : group.students) m_members.append(user);
    CKtVoCore* core = CKtVoCore::instance();
    const bool staff = core->isSelfTeacher() || core->isSelfTutor();
    // Staff see alias A and name B as "A (B)", unless the two are equal. The two-argument arg()
    // fills both places in one pass, so a "%2" inside an alias from the server is left as text.
    m_nameLabel->setText(staff && !m_alias.isEmpty() && m_alias != m_name
                             ? QStringLiteral("%1 (%2)").arg(m_alias, m_name)
                             : m_name);
    const int shown = std::min<int>(group.students.size(), rowSeats());
    for (int i = 0; i < shown; ++i) {
        KtUserInfo* member = group.students.at(i);
        if (i < m_items.size()) {
            m_items.at(i)->setUserInfo(member);
            m_items.at(i)->show();
        } else {
            auto* item = new CStudentHeadItem(member, m_listPanel.data(), this, 0);
            item->updateHead();
            m_items.append(item);
        }
    }
    layoutItems();
    if (core->isSmallLesson()) layoutEmptySeats();
    updateGroupButtons();
}

// Compares record addresses, not user ids. A freed member reads as null and so differs from the
// live record now in its place, which makes the answer false.
bool CStudentGroupWidget::showsGroup(const StudentGroup& group) const {
    if (group.seq != m_seq || group.name != m_name || group.aliasName != m_alias ||
        group.students.size() != m_members.size())
        return false;
    for (int i = 0; i < m_members.size(); ++i)
        if (m_members.at(i).data() != group.students.at(i)) return false;
    return true;
}

QList<KtUserInfo*> CStudentGroupWidget::members() const {
    QList<KtUserInfo*> alive;
    for (const QPointer<KtUserInfo>& user : m_members)
        if (user) alive.append(user.data());
    return alive;
}

// Spreads the seats over the width with 10 pixels kept at either end. Width 400 and 6 seats: (400
// - 300 - 20) / 5 = 16 between heads. A single seat divides by 1 instead of 0. With many seats the
// gap turns negative and the heads overlap: 100 seats in the same width give -46, so a head starts
// every 4 pixels.
int CStudentGroupWidget::itemGap() const {
    const int seats = rowSeats();
    const int d = seats > 1 ? seats - 1 : 1;
    return (width() - seats * kGroupItemWidth - 20) / d;
}

int CStudentGroupWidget::itemX(int index) const {
    return int((index * (itemGap() + kGroupItemWidth) + 10) * std::max(VoClientGlobal::dpiScale(), 1.0));
}

void CStudentGroupWidget::layoutItems() {
    const int members = int(m_members.size());
    int i = 0;
    for (; i < members && i < m_items.size(); ++i) {
        m_items.at(i)->move(itemX(i), 30);
        m_items.at(i)->show();
    }
    // Spare heads are kept for a later, larger group. findStudentItem walks hidden heads too, so
    // hiding alone would leave a former member to be found.
    for (i = members; i < m_items.size(); ++i) {
        m_items.at(i)->clearUserInfo();
        m_items.at(i)->hide();
    }
}

void CStudentGroupWidget::layoutEmptySeats() {
    const int seats = rowSeats();
    const int members = int(m_members.size());
    // Adds only the labels still lacking; surplus ones are hidden below, not deleted. With 6 seats
    // and 4 members the first call makes two labels for places 4 and 5; when a fifth member comes,
    // label 0 moves to place 5 and label 1 hides.
    for (int n = seats - members - int(m_seatLabels.size()); n > 0; --n) {
        auto* seat = new QLabel(QStringLiteral("空位"), this);
        seat->setAlignment(Qt::AlignCenter);
        seat->setFixedSize(36, 36);
        seat->lower();
        m_seatLabels.append(seat);
    }
    for (int j = 0; j < m_seatLabels.size(); ++j) {
        QLabel* seat = m_seatLabels.at(j);
        if (members + j < seats) {
            // A label is 36 wide in a place of 50, hence 7 on each side; 37 is the heads' top of
            // 30 plus the same 7.
            seat->move(itemX(members + j) + 7, 37);
            seat->show();
            seat->lower();
        } else {
            seat->hide();
        }
    }
    updateEmptySeatStyle();
}

void CStudentGroupWidget::updateEmptySeatStyle() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    const QString sheet = QStringLiteral("QLabel{border-style:solid;border-radius:18px;"
                                         "background-color:%1;font-size:10px;"
                                         "font-weight:500;color:%2;}")
                              .arg(theme.color3, theme.textColorMedium);
    // Every refill of the row comes here: a sheet set again is polished again.
    for (QLabel* seat : m_seatLabels)
        if (seat->styleSheet() != sheet) seat->setStyleSheet(sheet);
}

CStudentHeadItem* CStudentGroupWidget::findStudentItem(const QString& userId) const {
    for (CStudentHeadItem* item : m_items)
        if (item->userInfo() && item->userInfo()->userId == userId) return item;
    return nullptr;
}

bool CStudentGroupWidget::updateUserState(QString userId) {
    CStudentHeadItem* item = findStudentItem(userId);
    if (!item) return false;
    item->updateStateIcon();
    updateGroupState();
    return true;
}

// onMic picks the event to track and nothing else. The glyphs come from the member's record, which
// must already hold the new state.
bool CStudentGroupWidget::setUserOnMic(QString userId, bool onMic) {
    CStudentHeadItem* item = findStudentItem(userId);
    if (!item) return false;
    item->updateStateIcon();
    updateGroupState();
    CTrackReporter::instance()->trackWithParams(
        onMic ? QStringLiteral("rovonm") : QStringLiteral("rovofm"),
        QMap<QString, QString>{{QStringLiteral("user_id"), userId}}, kGroupTrackKind);
    return true;
}

bool CStudentGroupWidget::updateUserOnline(QString userId) {
    CStudentHeadItem* item = findStudentItem(userId);
    if (item) item->updateOnline();
    // Runs even when no head was found: a member beyond the laid out seats still counts towards
    // whether anyone is online.
    updateGroupButtons();
    return item != nullptr;
}

void CStudentGroupWidget::updateLessonState() {
    updateGroupButtons();
}

void CStudentGroupWidget::refreshStateIcons() {
    for (CStudentHeadItem* item : m_items)
        if (item->userInfo()) item->updateStateIcon();
}

void CStudentGroupWidget::setActionsHidden(bool hidden) {
    if (m_actionsHidden == hidden) return;
    m_actionsHidden = hidden;
    updateButtonsVisibility();
}

// Robots don't count. A group without a living human member hides the buttons, one human online
// makes them usable as far as updateButtonsVisibility permits, and humans who are all offline
// leave them disabled.
void CStudentGroupWidget::updateGroupButtons() {
    bool anyHuman = false;
    bool anyOnline = false;
    for (const QPointer<KtUserInfo>& user : m_members) {
        if (!user || user->robot) continue;
        anyHuman = true;
        anyOnline = anyOnline || user->online;
    }
    if (!anyHuman) {
        for (CTipsButton* button : {m_btStepUp, m_btVoice, m_btPraise})
            if (button) button->hide();
        return;
    }
    if (anyOnline) {
        // Called here as well as at the end of updateButtonsVisibility, which skips it when the
        // actions are hidden or disabled; the flags behind the clicks are kept current even then.
        updateGroupState();
        updateButtonsVisibility();
    } else if (m_btStepUp) {
        for (CTipsButton* button : {m_btStepUp, m_btVoice, m_btPraise})
            button->setBtnDisabled(true);
    }
}

void CStudentGroupWidget::updateButtonsVisibility() {
    if (!m_btStepUp) return;
    bool visible = false;
    bool disabled = true;
    CKtVoCore::instance()->getOperationControl(KtGlobal::OperationControlType::STUDENT_GROUP,
                                               visible, disabled);
    const bool shown = visible && !m_actionsHidden;
    for (CTipsButton* button : {m_btStepUp, m_btVoice, m_btPraise}) {
        button->setVisible(shown);
        if (shown) button->setBtnDisabled(disabled);
    }
    // The loop has just enabled all three alike, so the state is applied once more to disable
    // voice again while a member is on stage.
    if (shown && !disabled) updateGroupState();
}

// One member is enough: a single student on stage makes the whole group count as on stage, and
// voice then counts as off even if some member has onRtVoice set.
void CStudentGroupWidget::updateGroupState() {
    bool onStage = false;
    bool voice = false;
    for (const QPointer<KtUserInfo>& user : m_members) {
        if (!user) continue;
        onStage = onStage || user->onTable;
        voice = voice || user->onRtVoice;
    }
    if (onStage) {
        m_groupOnTable = true;
        voice = false;
        setGlyph(m_btStepUp, 0xE65F);
        if (m_btVoice) m_btVoice->setBtnDisabled(true);
    } else {
        m_groupOnTable = false;
        setGlyph(m_btStepUp, 0xE659);
        // Voice is enabled again only along with step up, whose disabled flag stands for the whole
        // set. Otherwise leaving the stage would enable voice in a group that is offline or not
        // permitted to use it.
        if (m_btStepUp && m_btVoice && !m_btStepUp->isBtnDisabled())
            m_btVoice->setBtnDisabled(false);
    }
    m_groupOnVoice = voice;
    setGlyph(m_btVoice, voice ? 0xE67F : 0xE681);
}

void CStudentGroupWidget::setGlyph(CTipsButton* button, ushort glyph) {
    if (!button) return;
    // The state glyphs flip with every stage and voice change: shared texts,
    // and the button itself leaves an equal text as it is.
    static const QString stepUp(QChar(0xE659)), stepDown(QChar(0xE65F)), voiceOn(QChar(0xE67F)),
        voiceOff(QChar(0xE681));
    const QString* shared = nullptr;
    for (const QString* text : {&stepUp, &stepDown, &voiceOn, &voiceOff})
        if (text->at(0).unicode() == glyph) shared = text;
    const QString text = shared ? *shared : QString(QChar(glyph));
    if (button->text() == text) return;
    button->setText(text);
    // A new text comes without an event: the effect's picture goes.
    if (auto* effect = qobject_cast<CCachedOpacityEffect*>(button->graphicsEffect())) effect->invalidate();
}

void CStudentGroupWidget::onGroupStepUpClicked() {
    if (!m_listPanel) return;
    const VoClientGlobal::StepUpType type =
        m_groupOnTable ? VoClientGlobal::GROUP_OFF_TABLE : VoClientGlobal::GROUP_TABLE;
    CTableMicController::instance()->userStepUp(type, QString(), m_seq, QRect());
    CTrackReporter::instance()->trackWithParams(
        m_groupOnTable ? QStringLiteral("rgofft") : QStringLiteral("rgont"),
        QMap<QString, QString>{{QStringLiteral("m_groupIndex"), QString::number(m_seq)}},
        kGroupTrackKind);
}

void CStudentGroupWidget::onGroupLianMaiClicked() {
    CTableMicController* mic = CTableMicController::instance();
    // Ending voice goes out member by member, while starting it is one request that carries the
    // group's sequence number.
    if (m_groupOnVoice) {
        for (const QPointer<KtUserInfo>& user : m_members)
            if (user) mic->closeRTVoice(user->userId);
        CTrackReporter::instance()->track(QStringLiteral("grlonma"), kGroupTrackKind);
        return;
    }
    mic->openRTVoice(QString(), m_seq);
    StuStatusStatistics& stats = CKtVoCore::instance()->m_courseInfo.stuStatus;
    for (const QPointer<KtUserInfo>& user : m_members)
        if (user) stats.updateLianmaiUserList(user->userId, true);
    CTrackReporter::instance()->track(QStringLiteral("grlofma"), kGroupTrackKind);
}

void CStudentGroupWidget::onGroupPraiseClicked() {
    auto* list = qobject_cast<CStudentListWidget*>(m_listPanel.data());
    if (!list) return;
    emit list->sigUserPraise(QString(), m_seq, QStringLiteral("0"), QPoint(0, 0));
    CTrackReporter::instance()->track(QStringLiteral("grodiza"), kGroupTrackKind);
}

void CStudentGroupWidget::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    m_nameLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:13px;font-weight:500;color:%1;}")
            .arg(theme.textColorMedium));
    for (CStudentHeadItem* item : m_items) item->updateTheme();
    setStyleSheet(QStringLiteral("CStudentGroupWidget QLabel#labelLine{background-color:%1;}")
                      .arg(theme.lineColor));
    updateEmptySeatStyle();
}
