/*
 * Shows teams as cards of seats before a lesson and brings the student into the classroom by
 * button or countdown. Incoming group records become team records with a fixed number of seats.
 * Later choices, cancellations and confirmations edit those records through the TeamClass helpers,
 * and the cards are then filled again from them, so a card holds no truth of its own. One window
 * lists the teams to choose from, the other shows a single assigned team. Both rest on
 * CTeamEntryWindow, whose m_entered flag lets the entry happen once, and both must create
 * m_secondsLabel before a countdown starts.
 */
#include "cteamclasswidget.h"

#include "api/ktnetworkrequest.h"
#include "cgrouproomstudentiteminfo.h"
#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "labelhead.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace TeamClass {

namespace {

QString selfId() {
    return CKtVoCore::instance()->m_loginInfo.selfUser.userId;
}

const AppTheme& theme() {
    return CKtVoCore::instance()->m_appConfig.appTheme;
}

}  // namespace

// Values from 1 to kMaxSeats pass unchanged. Others are clamped with a warning that names the
// field: -3 and 0 give 0 seats, anything above the maximum gives kMaxSeats. The clamp bounds how
// many seat views a bad record can create.
int checkedSeatCount(int capacity, const char* field) {
    if (capacity >= 1 && capacity <= kMaxSeats) return capacity;
    const int seats = std::max(0, std::min(capacity, kMaxSeats));
    qWarning() << "team class:" << field << capacity << "outside 1 to" << kMaxSeats << "- building"
               << seats << "seats";
    return seats;
}

// The result has exactly the given number of seats, whatever the group holds. With 4 seats and
// students A, null, B the seats are A, free, B, free; students past the last seat are left out. A
// free seat is one with an empty userId, and the other helpers rely on that.
CTeamClassListItemInfo teamRecord(const StudentGroup& group, int seats, bool withState) {
    CTeamClassListItemInfo team;
    team.groupSeq = group.seq;
    team.groupName = group.name;
    for (int i = 0; i < seats; ++i) {
        CTeamClassHeadItemInfo seat;
        if (i < group.students.size() && group.students.at(i)) {
            const KtUserInfo* student = group.students.at(i);
            seat.userId = student->userId;
            seat.name = student->name;
            seat.avatar = student->avatar;
            // Without the state the seat keeps its default status, so the student counts as seated
            // but not yet confirmed.
            if (withState) seat.occupyStatus = student->occupyStatus;
        }
        team.members.append(seat);
    }
    return team;
}

// Takes out the first seat with this id and adds a free one at the end, so the seat count stays
// the same while later members move up: A, B, C, free without B becomes A, C, free, free. The
// removed seat is copied out first if the caller wants it; on false that copy is left untouched.
bool dropSeat(CTeamClassListItemInfo& team, const QString& userId, CTeamClassHeadItemInfo* dropped) {
    // Free seats have an empty id, so an empty userId would match one of them.
    if (userId.isEmpty()) return false;
    for (int i = 0; i < team.members.size(); ++i) {
        if (team.members.at(i).userId != userId) continue;
        if (dropped) *dropped = team.members.at(i);
        team.members.removeAt(i);
        team.members.append(CTeamClassHeadItemInfo());
        return true;
    }
    return false;
}

// Only adds free seats at the end. A smaller n changes nothing, so no seated member is lost.
void growSeats(CTeamClassListItemInfo& team, int n) {
    while (team.members.size() < n) team.members.append(CTeamClassHeadItemInfo());
}

// A member who already has a seat in the team only gets the new status, and the seat index in the
// message is not looked at. Otherwise the message seats the member at its index, replacing
// whatever that seat held. Messages for another team are ignored.
void confirmSeat(CTeamClassListItemInfo& team, const JoinAllocatedGroupInfo& info) {
    if (team.groupSeq != info.user.groupSeq) return;
    for (CTeamClassHeadItemInfo& seat : team.members) {
        if (!info.user.userId.isEmpty() && seat.userId == info.user.userId) {
            seat.occupyStatus = QLatin1String(kConfirmed);
            return;
        }
    }
    // The index counts from 1, so 3 means members[2]. Zero, negative numbers and numbers past the
    // last seat are dropped.
    const int index = info.allocatedGroupSeatIndex;
    if (index < 1 || index > team.members.size()) return;
    CTeamClassHeadItemInfo& seat = team.members[index - 1];
    seat.userId = info.user.userId;
    seat.name = info.user.name;
    seat.avatar = info.user.avatar;
    seat.occupyStatus = QLatin1String(kConfirmed);
}

// A team is complete when each seat is taken and confirmed; one free seat is enough to make it
// incomplete.
bool isComplete(const CTeamClassListItemInfo& team) {
    // all_of is true for an empty list, so a team with no seats would otherwise get the success
    // badge.
    if (team.members.isEmpty()) return false;
    return std::all_of(team.members.begin(), team.members.end(), [](const CTeamClassHeadItemInfo& s) {
        return !s.userId.isEmpty() && s.occupyStatus == QLatin1String(kConfirmed);
    });
}

bool holdsSelf(const CTeamClassListItemInfo& team) {
    const QString self = selfId();
    // Before the own id is known it is empty and would match each free seat, marking teams with a
    // free seat as the student's own.
    if (self.isEmpty()) return false;
    return std::any_of(team.members.begin(), team.members.end(),
                       [&](const CTeamClassHeadItemInfo& s) { return s.userId == self; });
}

// The button belongs to the parent, and the caller connects its click. It takes no keyboard focus,
// so a stray Space does not press it. Its colours are fixed and do not follow the theme.
QPushButton* enterButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("进入教室"), parent);
    button->setObjectName(QStringLiteral("enterClassRoomButton"));
    button->setFixedSize(128, 40);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{border-radius:20px;background-color:#EF4C4F;color:#FFFFFF;font-size:16px;"
        "font-weight:500;border:none;}QPushButton:disabled{background-color:rgb(250,201,202);}"));
    return button;
}

void styleTitleAndHint(QLabel* title, QLabel* hint) {
    const AppTheme& t = theme();
    title->setStyleSheet(
        QStringLiteral("QLabel{background-color:%1;color:%2;font-size:18px;font-weight:500;"
                       "border-top-left-radius:0px;border-top-right-radius:0px;"
                       "border-bottom-left-radius:16px;border-bottom-right-radius:16px;}")
            .arg(t.color3, t.textColor));
    hint->setStyleSheet(QStringLiteral("QLabel{color:%1;font-size:12px;font-weight:400;"
                                       "background:transparent;}")
                            .arg(t.textColorMedium));
}

}  // namespace TeamClass

namespace {

void track(const char* eventId) {
    GroupRoom::track(eventId);
}

// The title, the hint and their spacing at the top of an inner panel.
void addTitleRows(QVBoxLayout* layout, QLabel* title, QLabel* hint, int gapAfterHint) {
    title->setFixedSize(130, 35);
    title->setAlignment(Qt::AlignCenter);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addSpacing(gapAfterHint);
}

// The top left corner stays square because the name tag sits there. Outer frame, inner frame and
// veil share these radii so that their outlines agree.
QString seatsFrameRadii() {
    return QStringLiteral("border-top-left-radius:0px;border-top-right-radius:16px;"
                          "border-bottom-left-radius:16px;border-bottom-right-radius:16px;");
}

}  // namespace

// --- Seat view ---

CTeamClassHeadItem::CTeamClassHeadItem(QWidget* parent) : QWidget(parent) {
    // The ring is a 38 pixel label whose 1 pixel margins leave 36 for the inner label. Radii of 19
    // and 18 make both round, so a coloured ring shows as a thin circle around the head.
    setFixedSize(50, 80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(18);
    m_ringLabel = new QLabel(this);
    m_ringLabel->setObjectName(QStringLiteral("ringLabel"));
    m_ringLabel->setFixedSize(38, 38);
    auto* ring = new QVBoxLayout(m_ringLabel);
    ring->setContentsMargins(1, 1, 1, 1);
    ring->setSpacing(0);
    m_innerLabel = new QLabel(m_ringLabel);
    m_innerLabel->setObjectName(QStringLiteral("innerLabel"));
    ring->addWidget(m_innerLabel);
    m_pages = new QStackedLayout(m_innerLabel);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_headLabel = new CLabelHead(m_innerLabel);
    m_headLabel->setScaledContents(true);
    m_headLabel->setPixmap(QPixmap(QStringLiteral(":res/images/headoffline.png")));
    m_freeLabel = new QLabel(QStringLiteral("空位"), m_innerLabel);
    m_freeLabel->setObjectName(QStringLiteral("freeSeatLabel"));
    m_freeLabel->setAlignment(Qt::AlignCenter);
    // The order matters: page 0 is the head and page 1 the free-seat text. isFree and setMember
    // use these numbers.
    m_pages->addWidget(m_headLabel);
    m_pages->addWidget(m_freeLabel);
    layout->addWidget(m_ringLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(3);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setElideMargin(3);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_nameLabel);
    layout->addSpacing(6);
    m_pages->setCurrentIndex(1);
    restyle();
}

CTeamClassHeadItem::~CTeamClassHeadItem() = default;

// Only stores the flag. The colours follow at the next restyle, which setMember runs, so call this
// before setMember.
void CTeamClassHeadItem::setMyTeam(bool myTeam) {
    m_myTeam = myTeam;
}

bool CTeamClassHeadItem::isFree() const {
    return m_pages->currentIndex() == 1;
}

QString CTeamClassHeadItem::nameText() const {
    return m_nameLabel->text();
}

// Runs for each visible seat whenever a card is filled, so it first checks whether the occupant or
// picture address differs. An unchanged occupant keeps the loaded picture and causes no new
// request.
void CTeamClassHeadItem::setMember(const CTeamClassHeadItemInfo& info) {
    const bool changed = info.userId != m_userId || info.avatar != m_headLabel->requestUrl();
    m_userId = info.userId;
    // A reused view shows no earlier occupant's face while the new one loads.
    if (changed) m_headLabel->setPixmap(QPixmap(QStringLiteral(":res/images/headoffline.png")));
    // A member without a picture address keeps the placeholder set above.
    if (changed && !info.avatar.isEmpty())
        if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
            api->getHeadPicture(info.avatar, m_headLabel);
    m_nameLabel->setText(info.name);
    // restyle works from m_userId and m_myTeam, so both must be set by now.
    restyle();
    m_pages->setCurrentIndex(info.userId.isEmpty() ? 1 : 0);
}

// The own seat gets a red ring and a red name. A free seat is tinted red in the own team and blue
// elsewhere, and a taken one has a grey ground behind the head. The own id is read anew on each
// call.
void CTeamClassHeadItem::restyle() {
    const QString self = CKtVoCore::instance()->m_loginInfo.selfUser.userId;
    const bool isSelf = !m_userId.isEmpty() && m_userId == self;
    m_ringLabel->setStyleSheet(QStringLiteral("QLabel#ringLabel{border-radius:19px;background:%1;}")
                                   .arg(isSelf ? QStringLiteral("rgba(239,76,79,1)")
                                               : QStringLiteral("transparent")));
    m_innerLabel->setStyleSheet(
        m_userId.isEmpty()
            ? QStringLiteral("QLabel#innerLabel{border-radius:18px;background:%1;}")
                  .arg(m_myTeam ? QStringLiteral("rgba(239,76,79,0.1)")
                                : QStringLiteral("rgba(242,248,255,1)"))
            : QStringLiteral("QLabel#innerLabel{border-radius:18px;background:rgba(127,127,127,1);}"));
    m_freeLabel->setStyleSheet(QStringLiteral("QLabel{font-size:10px;color:%1;background:transparent;}")
                                   .arg(m_myTeam ? QStringLiteral("rgba(239,76,79,0.5)")
                                                 : QStringLiteral("rgba(149,174,205,1)")));
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{font-size:12px;color:%1;background:transparent;}")
                                   .arg(isSelf ? QStringLiteral("rgba(239,76,79,1)")
                                               : QStringLiteral("rgba(0,0,0,0.5)")));
}

// --- Team card ---

CTeamClassListItem::CTeamClassListItem(QWidget* parent) : QWidget(parent) {
    // The frame starts 14 pixels down. The name tag is 24 high and placed outside the layout, so
    // it covers the frame's top 10 pixels; being created after the frame, it is stacked above it.
    setFixedSize(356, 94);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 14, 0, 0);
    layout->setSpacing(0);
    m_outerFrame = new QLabel(this);
    m_outerFrame->setObjectName(QStringLiteral("outerFrame"));
    layout->addWidget(m_outerFrame);
    auto* outer = new QVBoxLayout(m_outerFrame);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    m_innerFrame = new QLabel(m_outerFrame);
    m_innerFrame->setObjectName(QStringLiteral("innerFrame"));
    outer->addWidget(m_innerFrame);
    m_seatRow = new QHBoxLayout(m_innerFrame);
    m_seatRow->setContentsMargins(15, 0, 15, 0);
    m_seatRow->setSpacing(0);

    m_nameTag = new QLabel(this);
    m_nameTag->setObjectName(QStringLiteral("nameTag"));
    m_nameTag->setGeometry(0, 0, 90, 24);
    m_nameLabel = new CElidedLabel(m_nameTag);
    m_nameLabel->setGeometry(8, 0, 82, 24);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_nameLabel->setElideMargin(3);
    m_nameLabel->setText(QStringLiteral("TeamName"));
    m_nameLabel->setStyleSheet(
        QStringLiteral("QLabel{color:#FFFFFF;font-size:14px;background:transparent;}"));

    m_veil = new QLabel(this);
    m_veil->setObjectName(QStringLiteral("veil"));
    m_veil->setGeometry(0, 14, width(), height() - 14);
    m_veil->setStyleSheet(QStringLiteral("QLabel#veil{background:rgba(255,255,255,0.5);") +
                          seatsFrameRadii() + QLatin1Char('}'));
    m_veil->hide();
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("successBadge"));
    // The badge ends at 297 + 58 = 355, one pixel inside the card's right edge, just as y 15 is
    // one pixel below the frame's top.
    m_badge->setGeometry(297, 15, 58, 58);
    m_badge->setStyleSheet(QStringLiteral(
        "QLabel#successBadge{border-image:url(:res1/images1/teamclass/teamsuccess.png);}"));
    m_badge->hide();
    restyle();
}

CTeamClassListItem::~CTeamClassListItem() = default;

QString CTeamClassListItem::teamName() const {
    return m_nameLabel->text();
}

// Fills the card from a record and may be called again with another team. Seat views are only
// added, never deleted: a card that showed 6 seats and now gets 4 hides the last two and keeps
// them for later.
void CTeamClassListItem::setItemInfo(const CTeamClassListItemInfo& info) {
    m_groupSeq = info.groupSeq;
    // Set before the loop, because each seat view takes its colours from this flag.
    m_myTeam = TeamClass::holdsSelf(info);
    while (m_seats.size() < info.members.size()) {
        auto* seat = new CTeamClassHeadItem(m_innerFrame);
        m_seatRow->addWidget(seat, 0, Qt::AlignCenter);
        m_seats.append(seat);
    }
    for (int i = 0; i < m_seats.size(); ++i) {
        CTeamClassHeadItem* view = m_seats.at(i);
        // A pooled card keeps the views of a larger team it showed before.
        view->setVisible(i < info.members.size());
        if (i >= info.members.size()) continue;
        view->setMyTeam(m_myTeam);
        view->setMember(info.members.at(i));
    }
    m_nameLabel->setText(info.groupName);
    m_complete = TeamClass::isComplete(info);
    m_veil->setVisible(m_complete);
    m_badge->setVisible(m_complete);
    // The veil is raised first and the badge second, so the veil dims the seats but not the badge.
    if (m_complete) {
        m_veil->raise();
        m_badge->raise();
    }
    restyle();
}

// The own team gets an orange border and tag on a light ground; others are white with the theme's
// tag colour. The theme is read here, so a theme change reaches a card only when it is filled
// again.
void CTeamClassListItem::restyle() {
    const QString orange = QStringLiteral("rgba(245,166,34,1)");
    m_outerFrame->setStyleSheet(QStringLiteral("QLabel#outerFrame{background:%1;").arg(
                                    m_myTeam ? orange : QStringLiteral("rgba(255,255,255,1)")) +
                                seatsFrameRadii() + QLatin1Char('}'));
    m_innerFrame->setStyleSheet(QStringLiteral("QLabel#innerFrame{background:%1;")
                                    .arg(m_myTeam ? QStringLiteral("rgba(255,241,237,1)")
                                                  : QStringLiteral("rgba(255,255,255,1)")) +
                                seatsFrameRadii() + QLatin1Char('}'));
    const QString tag = m_myTeam ? orange : CKtVoCore::instance()->m_appConfig.appTheme.color3;
    m_nameTag->setStyleSheet(
        QStringLiteral("QLabel#nameTag{background:%1;border-top-left-radius:12px;"
                       "border-top-right-radius:12px;border-bottom-right-radius:12px;"
                       "border-bottom-left-radius:0px;}")
            .arg(tag));
}

// The own team and complete teams do not react, so a click asks only for a team the student could
// move to.
void CTeamClassListItem::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_myTeam || m_complete) return;
    emit sigClickedGroupItem(m_groupSeq);
}

// --- Team list ---

CTeamClassListWidget::CTeamClassListWidget(QWidget* parent)
    : CIconStyleListWidget<CTeamClassListItem, CTeamClassListItemInfo>(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    updateScrollBarStyle();
    if (QScrollBar* bar = verticalScrollBar()) {
        bar->setSingleStep(50);
        connect(bar, &QScrollBar::valueChanged, this,
                &CTeamClassListWidget::onVerticalScrollBarValueChanged);
    }
}

CTeamClassListWidget::~CTeamClassListWidget() = default;

void CTeamClassListWidget::updateScrollBarStyle() {
    GroupRoom::styleListBar(verticalScrollBar());
}

void CTeamClassListWidget::onVerticalScrollBarValueChanged(int value) {
    CIconStyleListWidget::onVerticalScrollBarValueChanged(value);
}

// Must run once per card: a second run would add a second connection, and one click would then ask
// for the team twice.
void CTeamClassListWidget::initItemWidget(CTeamClassListItem* item) {
    connect(item, &CTeamClassListItem::sigClickedGroupItem, this,
            &CTeamClassListWidget::onClickedGroupItem);
}

// Only sends the request. The records stay as they are until applyOwnChoice brings the result, so
// the card does not change on the click itself.
void CTeamClassListWidget::onClickedGroupItem(int groupSeq) {
    if (CSocketControl* socket = CSocketControl::instance()) socket->chooseAllocatedGroup(groupSeq);
    track("stu_zbj_zxfz_djxzz");
}

// A groupSeq of -1 stands for no team, as when a member had none to leave. Only the records change
// here; the callers refresh the cards.
void CTeamClassListWidget::dropFromTeams(int groupSeq, const QString& userId) {
    if (groupSeq == -1) return;
    for (CTeamClassListItemInfo& team : m_infos)
        if (team.groupSeq == groupSeq) TeamClass::dropSeat(team, userId);
}

// Seats the student using this client. Id, name and avatar come from the login data instead of the
// message, and the old seat is searched for in all teams instead of relying on leaveGroupSeq.
void CTeamClassListWidget::applyOwnChoice(const ChooseAllocatedGroupInfo& info) {
    ChooseAllocatedGroupInfo own = info;
    const KtUserInfo& self = CKtVoCore::instance()->m_loginInfo.selfUser;
    own.userId = self.userId;
    own.name = self.name;
    own.avatar = self.avatar;
    for (CTeamClassListItemInfo& team : m_infos) {
        CTeamClassHeadItemInfo old;
        if (TeamClass::dropSeat(team, self.userId, &old)) {
            // The avatar already shown in the old seat goes along to the new one, so the moved
            // seat keeps the same picture address.
            own.avatar = old.avatar;
            break;
        }
    }
    // The old seat must be gone before this call, or the student would sit in two teams at once.
    // The index also applies to the seats as they stand after dropSeat has moved later members up.
    placeMember(own);
}

// Writes the member into a seat counted from 1, over whatever was there. An index out of range
// seats nobody, but the refresh still runs and shows a removal made just before.
void CTeamClassListWidget::placeMember(const ChooseAllocatedGroupInfo& info) {
    const int index = info.allocatedGroupSeatIndex;
    for (CTeamClassListItemInfo& team : m_infos) {
        if (team.groupSeq != info.allocatedGroupSeq) continue;
        if (index < 1 || index > team.members.size()) continue;
        CTeamClassHeadItemInfo& seat = team.members[index - 1];
        seat.userId = info.userId;
        seat.name = info.name;
        seat.avatar = info.avatar;
        // A new choice is not confirmed yet. Clearing the status keeps the team from looking
        // complete until setMemberConfirmed arrives.
        seat.occupyStatus.clear();
    }
    refreshList(scrollPosition());
}

// Leaving comes before placing, so a member who changes seat within one team is not removed again
// from the new seat.
void CTeamClassListWidget::applyMemberChoice(const ChooseAllocatedGroupInfo& info) {
    dropFromTeams(info.leaveGroupSeq, info.userId);
    placeMember(info);
}

void CTeamClassListWidget::removeMember(int groupSeq, const QString& userId) {
    dropFromTeams(groupSeq, userId);
    refreshList(scrollPosition());
}

void CTeamClassListWidget::applyMemberCancel(const CancelAllocatedGroupInfo& info) {
    removeMember(info.cancelAllocatedGroupSeq, info.userId);
}

// The message is offered to each team; confirmSeat skips those with another groupSeq.
void CTeamClassListWidget::setMemberConfirmed(const JoinAllocatedGroupInfo& info) {
    for (CTeamClassListItemInfo& team : m_infos) TeamClass::confirmSeat(team, info);
    refreshList(scrollPosition());
}

// Teams only grow: with 4 seats, n = 6 adds two free ones and n = 3 changes nothing. Added seats
// are free, so a complete team loses its badge when it grows.
void CTeamClassListWidget::setSeatCount(int n) {
    n = std::min(n, TeamClass::kMaxSeats);
    for (CTeamClassListItemInfo& team : m_infos) TeamClass::growSeats(team, n);
    refreshList(scrollPosition());
}

// --- What both team windows share ---

CTeamEntryWindow::CTeamEntryWindow(const char* countdownEvent, const char* buttonEvent,
                                   QWidget* parent)
    : QWidget(parent), m_countdownEvent(countdownEvent), m_buttonEvent(buttonEvent) {}

// Needs m_secondsLabel, which the derived window creates. The timer is made on first use and
// reused, and each call starts again from 10. The label shows 10s at once and 1s after nine ticks;
// the tenth tick enters the classroom.
void CTeamEntryWindow::startCountdown() {
    if (!m_countdownTimer) {
        m_countdownTimer = new QTimer(this);
        m_countdownTimer->setInterval(1000);
        connect(m_countdownTimer, &QTimer::timeout, this, &CTeamEntryWindow::onCountDownTimeOut);
    }
    m_countdown = 10;
    m_secondsLabel->setText(QStringLiteral("%1s").arg(m_countdown));
    m_countdownTimer->start();
}

void CTeamEntryWindow::stopCountdown() {
    if (m_countdownTimer) m_countdownTimer->stop();
}

void CTeamEntryWindow::onCountDownTimeOut() {
    if (m_entered) return;
    --m_countdown;
    if (m_countdown < 1) {
        enterClassRoom();
        // Tracking after the entry still finds the object alive, because closing a window with
        // WA_DeleteOnClose deletes it later, from the event loop.
        track(m_countdownEvent);
    } else {
        m_secondsLabel->setText(QStringLiteral("%1s").arg(m_countdown));
    }
}

// The one way into the classroom, for both the button and the countdown. The flag is set before
// anything else, so a second call, even from a slot run by the signal, does nothing. Timers stop
// before the signal, so no tick arrives while the owner opens the classroom, and the window closes
// last.
void CTeamEntryWindow::enterClassRoom() {
    if (m_entered) return;
    m_entered = true;
    stopOwnTimers();
    stopCountdown();
    emit sigEnterClassRoom();
    close();
}

void CTeamEntryWindow::onEnterClassRoomBt() {
    // A click after the entry is neither acted on nor tracked, so one entry is reported as either
    // button or countdown, not both.
    if (m_entered) return;
    enterClassRoom();
    track(m_buttonEvent);
}

void CTeamEntryWindow::paintEvent(QPaintEvent*) {
    GroupRoom::paintStyleSheet(this);
}

// --- Team choice window ---

CTeamClassWidget::CTeamClassWidget(QWidget* parent)
    : CTeamEntryWindow("stu_zbj_zxfz_djsjsjrjs", "stu_zbj_zxfz_djjrjs", parent) {
    // The window deletes itself once closed, which enterClassRoom does, so an owner must not keep
    // a bare pointer past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("teamClassWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("teamClassPanel"));
    // A plain QWidget draws its style sheet background only with this attribute.
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setFixedSize(892, 480);
    layout->addWidget(m_panel, 0, Qt::AlignHCenter);
    layout->addSpacing(30);
    m_enterButton = TeamClass::enterButton(this);
    layout->addWidget(m_enterButton, 0, Qt::AlignHCenter);
    layout->addStretch();

    auto* inner = new QVBoxLayout(m_panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    m_title = new QLabel(QStringLiteral("组队上课"), m_panel);
    m_hint = new QLabel(QStringLiteral("老师已为你选择了一个小组，点击其他小组可更换组队哦~"), m_panel);
    m_hint->setFixedSize(360, 17);
    addTitleRows(inner, m_title, m_hint, 20);
    m_list = new CTeamClassListWidget(m_panel);
    m_list->setObjectName(QStringLiteral("stdentItemListWidget"));
    m_list->setFixedSize(820, 340);
    m_list->setContentMargins(10, 10, 5, 10);
    m_list->setColumnCount(2);
    m_list->setItemSize(QSize(356, 94));
    m_list->setRowSpacing(20);
    inner->addWidget(m_list, 0, Qt::AlignHCenter);
    inner->addStretch();

    // The countdown badge at the panel's top right.
    auto* badge = new QWidget(m_panel);
    badge->setObjectName(QStringLiteral("countdownBadge"));
    badge->setAttribute(Qt::WA_StyledBackground);
    // Placed by hand outside the panel's layout; 672 + 200 = 872 leaves 20 pixels to the right
    // edge of the 892 wide panel.
    badge->setGeometry(672, 20, 200, 44);
    badge->setStyleSheet(QStringLiteral(
        "QWidget#countdownBadge{background:rgba(0,0,0,0.5);border-radius:22px;}"
        "QLabel{background:transparent;font-size:14px;color:#FFFFFF;}"));
    m_badgePages = new QStackedLayout(badge);
    m_badgePages->setContentsMargins(22, 0, 22, 0);
    // Builds one badge page: clock, optional text before, value, optional text after. The value
    // label is handed back through the reference, which sets the member the timers write to. The
    // margins leave 200 - 44 = 156 pixels, and both pages fill them exactly: 16 + 5 + 84 + 5 + 46
    // and 16 + 5 + 30 + 5 + 100. Longer texts need new widths.
    auto page = [&](QLabel*& value, const QString& before, const QString& initial, int valueWidth,
                    const QString& after, int afterWidth) {
        auto* w = new QWidget(badge);
        w->setAttribute(Qt::WA_TranslucentBackground);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addStretch();
        // This is a private-use character, which shows as a clock only in the icon font set on the
        // next line.
        auto* clock = new QLabel(QString(QChar(0xE6E6)), w);
        clock->setFont(VoClientGlobal::iconFont(16));
        clock->setFixedSize(16, 16);
        row->addWidget(clock);
        row->addSpacing(5);
        if (!before.isEmpty()) {
            auto* text = new QLabel(before, w);
            text->setFixedSize(84, 20);
            row->addWidget(text);
            row->addSpacing(5);
        }
        value = new QLabel(initial, w);
        value->setObjectName(QStringLiteral("countValue"));
        value->setFixedSize(valueWidth, 20);
        value->setStyleSheet(QStringLiteral("QLabel{color:rgba(245,166,34,1);font-size:14px;}"));
        row->addWidget(value);
        if (!after.isEmpty()) {
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addSpacing(5);
            auto* text = new QLabel(after, w);
            text->setFixedSize(afterWidth, 20);
            row->addWidget(text);
        }
        row->addStretch();
        m_badgePages->addWidget(w);
    };
    // The first page built is index 0, the minutes, and the second is index 1, the seconds.
    // startToClass and startAutoEnter switch by these numbers.
    page(m_minutesLabel, QStringLiteral("距离上课还有"), QStringLiteral("19分钟"), 46, QString(), 0);
    page(m_secondsLabel, QString(), QStringLiteral("10s"), 30, QStringLiteral("后自动进入教室"), 100);
    m_badgePages->setCurrentIndex(0);

    connect(m_enterButton, &QPushButton::clicked, this, &CTeamClassWidget::onEnterClassRoomBt);
    updateTheme();
}

CTeamClassWidget::~CTeamClassWidget() = default;

void CTeamClassWidget::updateTheme() {
    const AppTheme& t = CKtVoCore::instance()->m_appConfig.appTheme;
    setStyleSheet(QStringLiteral("QWidget#teamClassWidget{background-color:%1;}"
                                 "QWidget#teamClassPanel{background-color:%2;border-radius:24px;}")
                      .arg(t.color1, t.color2));
    TeamClass::styleTitleAndHint(m_title, m_hint);
    m_list->updateScrollBarStyle();
    // The cards take the theme's name-tag colour when they are filled again.
    m_list->refreshList(m_list->scrollPosition());
}

int CTeamClassWidget::badgePage() const {
    return m_badgePages->currentIndex();
}

QString CTeamClassWidget::minutesText() const {
    return m_minutesLabel->text();
}

QString CTeamClassWidget::secondsText() const {
    return m_secondsLabel->text();
}

// Replaces the whole list and starts the wait anew. An empty group list is only warned about: the
// window stays up and the countdown still leads into the classroom.
void CTeamClassWidget::setGroupList(const GroupAllocateStatusInfo& status) {
    const int seats = TeamClass::checkedSeatCount(status.groupStudentCapacity, "groupStudentCapacity");
    if (status.allocatedStudentGroups.isEmpty())
        qWarning() << "team class: allocatedStudentGroups is empty - no team to choose";
    QList<CTeamClassListItemInfo> teams;
    for (const StudentGroup& group : status.allocatedStudentGroups)
        teams.append(TeamClass::teamRecord(group, seats, true));
    m_list->setInfoList(teams);
    // Both times come from the same status record, so the local clock does not affect the wait.
    startToClass(status.standardStartTime - status.time);
}

// The capacity comes from the shared core, as a single group does not carry it. The members are
// added without their status, so they show as unconfirmed.
void CTeamClassWidget::addGroup(const StudentGroup& group) {
    const int seats = TeamClass::checkedSeatCount(CKtVoCore::instance()->m_groupStudentCapacity,
                                                  "groupStudentCapacity");
    m_list->appendInfo(TeamClass::teamRecord(group, seats, false));
}

void CTeamClassWidget::onGroupChosen(const ChooseAllocatedGroupInfo& info) {
    m_list->applyOwnChoice(info);
}

void CTeamClassWidget::updateGroupMembers(const ChooseAllocatedGroupInfo& info) {
    m_list->applyMemberChoice(info);
}

void CTeamClassWidget::removeMember(const CancelAllocatedGroupInfo& info) {
    m_list->applyMemberCancel(info);
}

void CTeamClassWidget::setMemberConfirmed(const JoinAllocatedGroupInfo& info) {
    m_list->setMemberConfirmed(info);
}

void CTeamClassWidget::setSeatCount(int n) {
    m_list->setSeatCount(n);
}

// Starts the wait, or restarts it, even during the final ten seconds: that countdown stops and the
// badge returns to minutes. Milliseconds are cut to whole seconds, so 90500 becomes 90. Zero or a
// negative time shows 0 minutes, and the first tick a second later goes on to the ten-second
// countdown.
void CTeamClassWidget::startToClass(qint64 milliseconds) {
    // A day ahead is far more than a team lesson waits; the count still runs.
    constexpr qint64 kDayMs = 24LL * 3600 * 1000;
    if (milliseconds > kDayMs)
        qWarning() << "team class: standardStartTime is" << milliseconds / 1000
                   << "s ahead of time - more than a day";
    m_remainingSeconds = milliseconds / 1000;
    if (!m_toClassTimer) {
        m_toClassTimer = new QTimer(this);
        m_toClassTimer->setInterval(1000);
        connect(m_toClassTimer, &QTimer::timeout, this, &CTeamClassWidget::onToClassTimeOut);
    }
    stopCountdown();
    m_badgePages->setCurrentIndex(0);
    showMinutes();
    m_toClassTimer->start();
}

// Rounds up, so the badge does not reach 0 while time is left: 61 seconds show 2 minutes, 60 and 1
// show 1. Negative values count as 0.
void CTeamClassWidget::showMinutes() {
    const qint64 s = std::max<qint64>(0, m_remainingSeconds);
    m_minutesLabel->setText(QStringLiteral("%1分钟").arg((s + 59) / 60));
}

void CTeamClassWidget::onToClassTimeOut() {
    --m_remainingSeconds;
    if (m_remainingSeconds > 0)
        showMinutes();
    else
        startAutoEnter();
}

// The minute timer must stop first; left running, each further tick would come back here and set
// the countdown to 10 again.
void CTeamClassWidget::startAutoEnter() {
    if (m_toClassTimer) m_toClassTimer->stop();
    m_badgePages->setCurrentIndex(1);
    startCountdown();
}

// Called by enterClassRoom, so the wait cannot start a countdown in a window that is closing.
void CTeamClassWidget::stopOwnTimers() {
    if (m_toClassTimer) m_toClassTimer->stop();
}

void CTeamClassWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once the layout has placed the cards.
    QTimer::singleShot(0, this, &CTeamClassWidget::logCardPlaces);
}

void CTeamClassWidget::logCardPlaces() {
    qInfo().noquote() << QStringLiteral("team choice shown with %1 teams").arg(m_list->infoList().size());
    for (CTeamClassListItem* card : m_list->itemWidgets()) {
        // Hidden cards have no place worth logging, so the number of card lines can be smaller
        // than the number of cards.
        if (!card->isVisible()) continue;
        const QPoint at = card->mapToGlobal(QPoint(0, 0));
        qInfo().noquote() << QStringLiteral("team card %1 at %2,%3 %4x%5")
                                 .arg(card->groupSeq())
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(card->width())
                                 .arg(card->height());
    }
}

// --- System-assigned team window ---

CSystemTeamClassWidget::CSystemTeamClassWidget(QWidget* parent)
    : CTeamEntryWindow("stu_zbj_bdfz_djsjsjrjs", "stu_zbj_bdfz_djjrjs", parent) {
    // Unlike the choice window, this one has no waiting phase: the ten-second countdown starts as
    // soon as the window is built.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("systemTeamClassWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("teamClassPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setFixedSize(892, 480);
    layout->addWidget(m_panel, 0, Qt::AlignHCenter);
    layout->addStretch();

    auto* inner = new QVBoxLayout(m_panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    m_title = new QLabel(QStringLiteral("组队上课"), m_panel);
    m_hint = new QLabel(QStringLiteral("提前来上课还可自己选择小组哦～"), m_panel);
    m_hint->setFixedSize(360, 17);
    addTitleRows(inner, m_title, m_hint, 32);

    auto* card = new QWidget(m_panel);
    card->setObjectName(QStringLiteral("whiteCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedSize(556, 336);
    card->setStyleSheet(QStringLiteral(
        "QWidget#whiteCard{background:rgba(255,255,255,1);border-radius:22px;}"));
    inner->addWidget(card, 0, Qt::AlignHCenter);
    inner->addStretch();

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(40);
    auto* notice = new QLabel(QStringLiteral("课程已经开始啦，下次记得早点来哦～"), card);
    notice->setFixedSize(300, 17);
    notice->setAlignment(Qt::AlignCenter);
    notice->setStyleSheet(QStringLiteral(
        "QLabel{font-size:12px;font-weight:400;color:rgba(0,0,0,0.5);background:transparent;}"));
    column->addWidget(notice, 0, Qt::AlignHCenter);
    column->addSpacing(40);
    // The card is the same as in the list, but its click signal is not connected here, so clicking
    // it changes nothing.
    m_card = new CTeamClassListItem(card);
    column->addWidget(m_card, 0, Qt::AlignHCenter);
    column->addSpacing(50);
    auto* countRow = new QWidget(card);
    countRow->setFixedSize(356, 20);
    auto* row = new QHBoxLayout(countRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    m_secondsLabel = new QLabel(QStringLiteral("10s"), countRow);
    m_secondsLabel->setFixedSize(30, 20);
    m_secondsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_secondsLabel->setStyleSheet(QStringLiteral(
        "QLabel{font-size:14px;font-weight:500;color:rgba(239,76,79,1);background:transparent;}"));
    row->addWidget(m_secondsLabel);
    row->addSpacing(5);
    auto* after = new QLabel(QStringLiteral("后自动进入教室"), countRow);
    after->setFixedSize(84, 17);
    after->setStyleSheet(QStringLiteral(
        "QLabel{font-size:12px;font-weight:400;color:rgba(0,0,0,0.5);background:transparent;}"));
    row->addWidget(after);
    row->addStretch();
    column->addWidget(countRow, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    m_enterButton = TeamClass::enterButton(card);
    column->addWidget(m_enterButton, 0, Qt::AlignHCenter);
    column->addStretch();

    connect(m_enterButton, &QPushButton::clicked, this, &CSystemTeamClassWidget::onEnterClassRoomBt);
    // Must come after m_secondsLabel is created, since startCountdown writes to it at once.
    startCountdown();
    updateTheme();
}

CSystemTeamClassWidget::~CSystemTeamClassWidget() = default;

void CSystemTeamClassWidget::updateTheme() {
    const AppTheme& t = CKtVoCore::instance()->m_appConfig.appTheme;
    setStyleSheet(QStringLiteral("QWidget#systemTeamClassWidget{background-color:%1;}"
                                 "QWidget#teamClassPanel{background-color:%2;border-radius:24px;}")
                      .arg(t.color1, t.color2));
    TeamClass::styleTitleAndHint(m_title, m_hint);
    // A groupSeq of -1 means no team is set yet, and filling the card then would replace its
    // content with an empty record. With a team, the refill brings the new tag colour.
    if (m_card && m_team.groupSeq != -1) refreshCard();
}

QString CSystemTeamClassWidget::secondsText() const {
    return m_secondsLabel->text();
}

void CSystemTeamClassWidget::refreshCard() {
    if (m_card) m_card->setItemInfo(m_team);
}

void CSystemTeamClassWidget::setGroupInfo(const GroupAllocateStatusInfo& status) {
    if (!m_card) return;
    const int seats = TeamClass::checkedSeatCount(status.groupStudentCapacity, "groupStudentCapacity");
    // Only the selected group is used, with the members' status, so those already confirmed show
    // as such at once.
    m_team = TeamClass::teamRecord(status.selectedStudentGroup, seats, true);
    refreshCard();
}

// Follows the same rule as the list: capped at kMaxSeats and never shrinking the team.
void CSystemTeamClassWidget::setSeatCount(int n) {
    if (!m_card) return;
    TeamClass::growSeats(m_team, std::min(n, TeamClass::kMaxSeats));
    refreshCard();
}

void CSystemTeamClassWidget::setMemberConfirmed(const JoinAllocatedGroupInfo& info) {
    if (!m_card) return;
    TeamClass::confirmSeat(m_team, info);
    refreshCard();
}

void CSystemTeamClassWidget::removeMember(const CancelAllocatedGroupInfo& info) {
    // A cancellation for another team must not touch this one, and dropSeat does not check the
    // team itself.
    if (!m_card || m_team.groupSeq != info.cancelAllocatedGroupSeq) return;
    TeamClass::dropSeat(m_team, info.userId);
    refreshCard();
}

