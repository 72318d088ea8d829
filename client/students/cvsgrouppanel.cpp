/*
 * Builds one side of a PK and keeps its seats up to date. The constructor creates the widgets
 * once, with header, seats and strip inside one content widget, and chooses the first layout by
 * seat count; the running view later moves and recolours those same widgets. Updates for a user go
 * to the first matching seat. Totals and drop seats come from PkStageRules, fed with records read
 * back from the seats, so the seats hold the state. The unfolded size is stored after either kind
 * of layout, because the fold animation needs it to open the panel again.
 */
#include "cvsgrouppanel.h"

#include "ccameradisplaywidget.h"
#include "cvsmemberseat.h"
#include "elidedlabel.h"
#include "pkvisuals.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {

constexpr int kMaxSeats = 3;
constexpr int kSeatGap = 16;
constexpr int kOneSeatColumn = 48;
constexpr int kGroupHeaderHeight = 96;
constexpr int kRunningHeaderHeight = 111;
constexpr int kStripHeight = 60;
constexpr int kStretchButtonSide = 43;
constexpr int kStretchMs = 300;
// Single UTF-16 units from the private use area: they show as pictures only in the font from
// VoClientGlobal::iconFont, so a widget given one of these texts needs that font too.
constexpr ushort kGlyphCoin = 0xE74A;
constexpr ushort kGlyphThumbUp = 0xE705;
constexpr ushort kGlyphCollapse = 0xE618;
constexpr ushort kGlyphExpand = 0xE746;

const char* const kIconStyle = "QLabel{color:#FFFFFF;}";
const char* const kTotalStyle = "QLabel{font-size:12px;font-weight:500;color:#FFFFFF;}";
const char* const kStretchStyle =
    "QPushButton{background:transparent;color:rgba(255,255,255,0.6);}";
// The QWidget selector also matches every widget below the one that gets the sheet, so a child
// that must look different needs its own sheet, as the name label has.
const char* const kPanelColourStyle = "QWidget{background-color:%1;border-radius:4px;}";
const char* const kNameStyle =
    "QLabel{font-size:18px;font-weight:500;color:#FFFFFF;background-color:%1;"
    "border-bottom-left-radius:4px;border-bottom-right-radius:4px;}";

QString glyphText(ushort code) {
    return QString(QChar(code));
}

QLabel* makeIcon(QWidget* parent, ushort code) {
    auto* icon = new QLabel(parent);
    icon->setFixedSize(20, 20);
    icon->setFont(VoClientGlobal::iconFont(19));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QLatin1String(kIconStyle));
    icon->setText(glyphText(code));
    return icon;
}

QLabel* makeTotal(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QLatin1String(kTotalStyle));
    label->setText(QStringLiteral("0"));
    return label;
}

// A reference to the shared metrics, not a copy; the layout methods read it on every run, so they
// use the values of that moment.
const UIMessage& panelMetrics() {
    return CKtVoCore::instance()->m_uiMessage;
}

}  // namespace

CVSGroupPanel::CVSGroupPanel(int seatCount, bool isLeft, QWidget* parent)
    : QWidget(parent), m_isLeft(isLeft) {
    setAttribute(Qt::WA_TranslucentBackground);
    // An out-of-range count is bounded, not refused: 0 gives one seat, 5 gives three. Later code
    // relies on this, as layoutOneSeat() takes m_seats.first() without checking for an empty list.
    if (seatCount < 1 || seatCount > kMaxSeats) {
        qWarning() << "CVSGroupPanel: seat count" << seatCount << "is not 1 to" << kMaxSeats
                   << "; the panel gets" << qBound(1, seatCount, kMaxSeats);
        seatCount = qBound(1, seatCount, kMaxSeats);
    }

    // Everything visible sits in this inner widget. A fold resizes the panel alone, and the
    // content, which keeps its full height, is clipped at the panel's edge.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("pkGroupContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_header = new QWidget(m_content);
    m_header->setObjectName(QStringLiteral("pkGroupHeader"));

    m_nameLabel = new CElidedLabel(m_header);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFixedSize(panelMetrics().tileWidth, 45);
    m_nameLabel->setText(tr("Group name"));

    m_coinIcon = makeIcon(m_header, kGlyphCoin);
    m_coinLabel = makeTotal(m_header);
    m_thumbIcon = makeIcon(m_header, kGlyphThumbUp);
    m_thumbLabel = makeTotal(m_header);

    m_seatsWidget = new QWidget(m_content);
    m_seatsWidget->setObjectName(QStringLiteral("pkGroupSeats"));
    // The seats belong to m_seatsWidget as their Qt parent; the list holds guarded pointers. Its
    // length stays fixed from here on, so an entry can turn null but the indexes still name the
    // same places.
    for (int i = 0; i < seatCount; ++i) m_seats.append(new CVSMemberSeat(m_seatsWidget));

    m_bottomWidget = new QWidget(m_content);
    m_bottomWidget->setObjectName(QStringLiteral("pkGroupStrip"));
    m_stretchButton = new QPushButton(m_bottomWidget);
    m_stretchButton->setFixedSize(kStretchButtonSide, kStretchButtonSide);
    m_stretchButton->setFont(VoClientGlobal::iconFont(kStretchButtonSide));
    m_stretchButton->setText(glyphText(kGlyphCollapse));
    m_stretchButton->setCheckable(true);
    m_stretchButton->setFocusPolicy(Qt::NoFocus);
    m_stretchButton->setCursor(Qt::PointingHandCursor);
    m_stretchButton->setStyleSheet(QLatin1String(kStretchStyle));
    connect(m_stretchButton, &QPushButton::clicked, this, &CVSGroupPanel::onBtStretch);

    if (seatCount == 1)
        layoutOneSeat();
    else
        layoutGroup();
    m_naturalSize = m_content->size();
    resize(m_naturalSize);
    applyColours();
}

CVSGroupPanel::~CVSGroupPanel() = default;

// With a tile height of 100, two seats and y = 14, the tops are 14 and 130 and the container
// becomes 230 high: the top margin counts, but no gap follows the last seat.
void CVSGroupPanel::placeSeats(int x, int y) {
    const int tileHeight = panelMetrics().tileHeight;
    int bottom = y;
    for (int i = 0; i < m_seats.size(); ++i) {
        const int top = y + i * (tileHeight + kSeatGap);
        if (m_seats.at(i)) m_seats.at(i)->move(x, top);
        bottom = top + tileHeight;
    }
    m_seatsWidget->resize(panelMetrics().tileWidth + 24, bottom);
}

// The totals column goes on the outer side: left of the tile for the left group, right of it for
// the other. Name and strip are hidden, so a single seat offers no fold.
void CVSGroupPanel::layoutOneSeat() {
    const int a = panelMetrics().tileWidth;
    const int h = panelMetrics().tileHeight;
    m_nameLabel->hide();
    m_bottomWidget->hide();
    m_header->setGeometry(m_isLeft ? 0 : a, 0, kOneSeatColumn, h);
    m_coinIcon->move(14, 14);
    m_coinLabel->setGeometry(0, 35, kOneSeatColumn, 16);
    m_thumbIcon->move(14, h - 46);
    m_thumbLabel->setGeometry(0, h - 26, kOneSeatColumn, 16);
    m_seatsWidget->setGeometry(m_isLeft ? kOneSeatColumn : 0, 0, a, h);
    if (m_seats.first()) m_seats.first()->move(0, 0);
    m_content->setGeometry(0, 0, a + kOneSeatColumn, h);
}

void CVSGroupPanel::layoutGroup() {
    const int a = panelMetrics().tileWidth;
    const int width = a + 24;
    m_header->setGeometry(0, 0, width, kGroupHeaderHeight);
    m_nameLabel->move(12, 0);
    m_coinIcon->move(42, 59);
    m_coinLabel->setGeometry(32, 80, 40, 16);
    // Mirrors the coin side: both total labels end 32 px from their edge of the a + 24 wide
    // header, and each icon is centred over its label.
    m_thumbIcon->move(a - 38, 59);
    m_thumbLabel->setGeometry(a - 48, 80, 40, 16);
    // Must come before the height is read below, since placeSeats() is what sizes the container
    // that the strip and the content height build on.
    placeSeats(12, 14);
    m_seatsWidget->move(0, kGroupHeaderHeight);
    const int seatsHeight = m_seatsWidget->height();
    m_bottomWidget->setGeometry(0, kGroupHeaderHeight + seatsHeight, width, kStripHeight);
    m_stretchButton->move((width - kStretchButtonSide) / 2,
                          (kStripHeight - kStretchButtonSide) / 2);
    m_content->setGeometry(0, 0, width, seatsHeight + kGroupHeaderHeight + kStripHeight);
}

void CVSGroupPanel::applyColours() {
    const QString colour = PkVisuals::sideColour(m_isLeft);
    m_content->setStyleSheet(QString::fromLatin1(kPanelColourStyle).arg(colour));
    m_nameLabel->setStyleSheet(
        QString::fromLatin1(kNameStyle).arg(QLatin1String("rgba(0,0,0,0.12)")));
}

// Here the side decides only the colours; the geometry is the same for both groups. The stored
// natural size is replaced at the end, so the size from the earlier layout is gone.
void CVSGroupPanel::applyRunningView(bool isLeft) {
    m_isLeft = isLeft;
    // A fold in progress or done gives way to the new layout.
    if (m_stretchAnimation) {
        // stop() does not emit finished, so the handler set in onBtStretch() won't run. The
        // button's state, its glyph and the seats' visibility are therefore restored by hand
        // below.
        m_stretchAnimation->stop();
        delete m_stretchAnimation.data();
    }
    // setChecked() emits toggled but not clicked, so this does not start an unfold.
    m_stretchButton->setChecked(false);
    m_stretchButton->setEnabled(true);
    m_stretchButton->setText(glyphText(kGlyphCollapse));
    m_seatsWidget->show();

    const UIMessage& ui = panelMetrics();
    const int a = ui.tileWidth;
    const int h = ui.tileHeight;
    if (m_seats.size() == 1) {
        m_seatsWidget->setGeometry(0, 0, a, h);
        // The totals move from beside the tile to below it: 8 px of gap and 73 px of header make
        // the 81 added to the content height.
        m_header->setGeometry(0, h + 8, a, 73);
        m_coinIcon->move(48, 10);
        m_thumbIcon->move(48, 45);
        m_coinLabel->setGeometry(72, 10, 40, 20);
        m_thumbLabel->setGeometry(72, 45, 40, 20);
        m_content->setGeometry(0, 0, a, h + 81);
    } else {
        m_bottomWidget->hide();
        m_header->setGeometry(0, 0, a + 24, kRunningHeaderHeight);
        m_nameLabel->setStyleSheet(
            QString::fromLatin1(kNameStyle).arg(QLatin1String(isLeft ? "#46A6FF" : "#B83DFF")));
        placeSeats(12, 16);
        // The header height cancels out, leaving tilesTop - contentTop3 as the top of the seats.
        m_seatsWidget->move(
            0, kRunningHeaderHeight + (ui.tilesTop - ui.contentTop3 - kRunningHeaderHeight));
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the height.
        m_content->setGeometry(0, 0, a + 24, m_seatsWidget->geometry().bottom() + 1);
    }
    const QString style =
        QString::fromLatin1(kPanelColourStyle).arg(QLatin1String(isLeft ? "#75BDFF" : "#D489FF"));
    // Clears the colour behind the whole group; header and seats then get their own, so the space
    // between them shows none.
    m_content->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_seatsWidget->setAttribute(Qt::WA_StyledBackground);
    m_header->setStyleSheet(style);
    m_seatsWidget->setStyleSheet(style);
    m_naturalSize = m_content->size();
    resize(m_naturalSize);
}

// Animates the panel's size and the strip's position together. The button stays disabled
// meanwhile, so its checked state can't run ahead of the layout; a direct call during a fold
// returns at once.
void CVSGroupPanel::onBtStretch(bool bChecked) {
    if (m_seats.size() < 2 || m_stretchAnimation) return;
    m_stretchButton->setEnabled(false);
    const int headerHeight = m_header->height();
    const int stripHeight = m_bottomWidget->height();

    auto* group = new QParallelAnimationGroup(this);
    // Neither animation has a start value, so each begins at the property's current value.
    auto* sizeAnimation = new QPropertyAnimation(this, "size", group);
    auto* stripAnimation = new QPropertyAnimation(m_bottomWidget, "pos", group);
    sizeAnimation->setDuration(kStretchMs);
    stripAnimation->setDuration(kStretchMs);
    if (bChecked) {
        // With two tiles 100 high, the panel shrinks from 386 to 156 while the strip moves from
        // 326 to 96. Both travel 230 px in the same time, which keeps the strip at the panel's
        // lower edge.
        sizeAnimation->setEndValue(QSize(m_naturalSize.width(), headerHeight + stripHeight));
        stripAnimation->setEndValue(QPoint(0, headerHeight));
    } else {
        // Shown before the panel grows, so the seats are uncovered on the way; when folding they
        // are hidden only at the end.
        m_seatsWidget->show();
        sizeAnimation->setEndValue(m_naturalSize);
        stripAnimation->setEndValue(QPoint(0, m_naturalSize.height() - stripHeight));
    }
    connect(group, &QAbstractAnimation::finished, this, [this, group, bChecked] {
        if (bChecked) m_seatsWidget->hide();
        m_stretchButton->setText(glyphText(bChecked ? kGlyphExpand : kGlyphCollapse));
        m_stretchButton->setEnabled(true);
        // The next click folds anew even before this group is gone.
        m_stretchAnimation = nullptr;
        // Deferred because the group is still emitting its own signal here.
        group->deleteLater();
    });
    m_stretchAnimation = group;
    group->start();
}

void CVSGroupPanel::setMembers(const QList<PKUserExtraInfo>& users) {
    if (users.size() > m_seats.size())
        qWarning() << "CVSGroupPanel::setMembers: users has" << users.size() << "entries for"
                   << m_seats.size() << "seats; the ones beyond are left out";
    for (int i = 0; i < m_seats.size(); ++i) {
        CVSMemberSeat* seat = m_seats.at(i);
        // A seat that is gone takes its user with it: later users keep their index and don't move
        // up.
        if (!seat) continue;
        if (i < users.size())
            seat->setUserInfo(users.at(i), true);
        else
            seat->setUserInfo(PKUserExtraInfo(), false);
    }
}

void CVSGroupPanel::setGroupName(const QString& name) {
    m_nameLabel->setText(name);
}

// One record a seat, blank for a free or vanished one, so that a record's position always matches
// its seat's.
QList<PKUserExtraInfo> CVSGroupPanel::seatRecords() const {
    QList<PKUserExtraInfo> records;
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        records.append(seat && !seat->isFree() ? seat->userInfo() : PKUserExtraInfo());
    return records;
}

PkStageRules::DropSeat CVSGroupPanel::findDropSeat() const {
    return PkStageRules::findDropSeat(seatRecords());
}

// The setters for coins and thumbs-up change only the seat, so the group's labels stay as they
// were until this runs. `users` is appended to, not cleared, which lets one list gather both
// groups.
void CVSGroupPanel::updateTotals(QList<PkShowUser>& users) {
    const PkStageRules::GroupTotals totals = PkStageRules::groupTotals(seatRecords());
    m_coinLabel->setText(QString::number(totals.coins));
    m_thumbLabel->setText(QString::number(totals.thumbUps));
    collectShowUsers(users, false);
}

// An empty id is turned away first, so it can't match a seat that has no user.
CVSMemberSeat* CVSGroupPanel::seatOf(const QString& userId) const {
    if (userId.isEmpty()) return nullptr;
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        if (seat && seat->userId() == userId) return seat;
    return nullptr;
}

bool CVSGroupPanel::setUserOnline(const QString& userId, bool online) {
    CVSMemberSeat* seat = seatOf(userId);
    if (seat) seat->setOnline(online, false);
    return seat;
}

bool CVSGroupPanel::setUserMediaState(const QString& userId, int mediaType, bool off) {
    CVSMemberSeat* seat = seatOf(userId);
    if (seat) seat->setDeviceMuted(mediaType, off);
    return seat;
}

bool CVSGroupPanel::setUserCoinCount(const QString& userId, int count) {
    CVSMemberSeat* seat = seatOf(userId);
    if (seat) seat->setCoinCount(count);
    return seat;
}

bool CVSGroupPanel::setUserThumbUp(const QString& userId, int count) {
    CVSMemberSeat* seat = seatOf(userId);
    if (seat) seat->setThumbUp(count);
    return seat;
}

// The seat itself decides whether the frame is its own; the search ends at the first that accepts
// it.
bool CVSGroupPanel::renderVideoFrame(const QString& userId, const QImage& frame) {
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        if (seat && seat->renderVideoFrame(userId, frame)) return true;
    return false;
}

bool CVSGroupPanel::setAudioVolume(const QString& userId, int volume) {
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        if (seat && seat->setAudioVolume(userId, volume)) return true;
    return false;
}

bool CVSGroupPanel::hasTileOf(const QString& userId) const {
    if (userId.isEmpty()) return false;
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        if (seat && seat->videoTile() && seat->videoTile()->userId() == userId) return true;
    return false;
}

QStringList CVSGroupPanel::getUserIds() const {
    QStringList ids;
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        if (seat && !seat->isFree()) ids.append(seat->userId());
    return ids;
}

// Free seats and seats without a tile are skipped, so an index here need not be a seat index.
QList<CCameraDisplayWidget*> CVSGroupPanel::getVideoTiles() const {
    QList<CCameraDisplayWidget*> tiles;
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        if (seat && !seat->isFree() && seat->videoTile()) tiles.append(seat->videoTile());
    return tiles;
}

bool CVSGroupPanel::findUserSeat(const QString& userId, QRect& globalRect,
                                 CCameraDisplayWidget*& tile) const {
    if (userId.isEmpty()) return false;
    for (const QPointer<CVSMemberSeat>& seat : m_seats) {
        // An offline match is passed over and the search goes on. Without a hit, both output
        // arguments keep what the caller put in them.
        if (!seat || !seat->isOnline() || seat->userId() != userId) continue;
        globalRect = QRect(seat->mapToGlobal(QPoint(0, 0)), seat->size());
        tile = seat->videoTile();
        return true;
    }
    return false;
}

// A seat that no longer exists counts as taken, since nobody can be placed there.
bool CVSGroupPanel::isFull() const {
    for (const QPointer<CVSMemberSeat>& seat : m_seats)
        if (seat && seat->isFree()) return false;
    return true;
}

void CVSGroupPanel::collectShowUsers(QList<PkShowUser>& users, bool onlyFirst) const {
    for (const QPointer<CVSMemberSeat>& seat : m_seats) {
        users.append(seat ? seat->showUser() : PkShowUser());
        if (onlyFirst) break;
    }
}

// Uses the panel's current size, so a folded group covers just its header and strip.
QRect CVSGroupPanel::globalArea() const {
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

// Keeps one entry a seat, which may be null; callers must check before use.
QList<CVSMemberSeat*> CVSGroupPanel::seats() const {
    QList<CVSMemberSeat*> out;
    for (const QPointer<CVSMemberSeat>& seat : m_seats) out.append(seat);
    return out;
}
