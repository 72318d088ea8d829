/*
 * Draws one seat of the group room and, in a second class, the frame around it. A caller hands in
 * a user record or a seat name, and setUserInfo() then runs its update steps in a fixed order,
 * later ones building on what earlier ones showed. The head picture comes separately: the observer
 * passes it to onHeadPicture(), which keeps it and decides whether it may be shown now. The item
 * does not listen to the record, so a change in it needs a new setUserInfo() call. Much of the
 * look depends on the viewer's role as well as on the student shown.
 */
#include "cgrouproomstudentitem.h"

#include "api/ktnetworkrequest.h"
#include "elidedlabel.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"
#include "tipswidget.h"
#include "voclientglobal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyleOption>

namespace {

const char kOfflineHead[] = ":res/images/headoffline.png";
const char kRobotHead[] = ":res/images/background/ai.png";
const char kAnonymousHead[] = ":res/images/headanonymous.png";
// Not a path but the marker headSource() gives in picture mode, even while the picture is still on
// its way and the label is blank.
const char kDownloaded[] = "downloaded";

// Code points of the private use area, so they need the icon font set on the two glyph labels.
// None is 0, which updateStateIcon() takes as "no badge".
constexpr ushort kGlyphChatMuted = 0xE739;
constexpr ushort kGlyphOnStage = 0xE659;
constexpr ushort kGlyphVoice = 0xE681;
constexpr ushort kGlyphHand = 0xE662;
constexpr ushort kGlyphDeviceBad = 0xE730;
constexpr ushort kGlyphDeviceOffline = 0xE72F;

// About the viewer, not the student in the seat.
bool selfIsStudent() {
    return CKtVoCore::instance()->isSelfStudent();
}

// Grows a square by `grow` on each side and back, 300 ms each way; both
// animations go once the second ends.
void pulse(QWidget* target, int half, int side, int grow) {
    if (!target) return;
    // The resting square comes from the centre and the arguments, not from the current size, so a
    // pulse begun during another does not add to its growth. For the head at 7,7 with side 36,
    // center() rounds 24.5 down to 24; 24 - 17 is 7 again, which is why half is 17 and not 18. The
    // big square is then -3,-3 with side 56.
    const QPoint centre = target->geometry().center();
    const QRect r(centre.x() - half, centre.y() - half, side, side);
    const QRect big = r.adjusted(-grow, -grow, grow, grow);
    auto* out = new QPropertyAnimation(target, "geometry");
    // Without a parent, the animations are freed by the deleteLater() calls below.
    out->setParent(nullptr);
    out->setDuration(300);
    out->setStartValue(r);
    out->setEndValue(big);
    auto* back = new QPropertyAnimation(target, "geometry");
    back->setParent(nullptr);
    back->setDuration(300);
    back->setStartValue(big);
    back->setEndValue(r);
    QObject::connect(out, &QPropertyAnimation::finished, back, [back] { back->start(); });
    QObject::connect(back, &QPropertyAnimation::finished, back, [out, back] {
        out->deleteLater();
        back->deleteLater();
    });
    // A target that goes first takes its animations along.
    QObject::connect(target, &QObject::destroyed, out, [out, back] {
        out->deleteLater();
        back->deleteLater();
    });
    out->start();
}

}  // namespace

CGroupRoomStudentItem::CPictureManage::CPictureManage(CGroupRoomStudentItem* item)
    : CPictureObserver(item), m_item(item) {}

// The size of the head label. That label scales its contents, so a picture of another size would
// be stretched to fit.
QSize CGroupRoomStudentItem::CPictureManage::pictureSize() {
    return QSize(36, 36);
}

// The guarded pointer turns null when the item is deleted, so a picture that comes later is
// dropped.
void CGroupRoomStudentItem::CPictureManage::onPictureLoaded(QSharedPointer<QPixmap> picture) {
    if (m_item) m_item->onHeadPicture(picture);
}

CGroupRoomStudentItem::CGroupRoomStudentItem(QWidget* parent) : QWidget(parent) {
    initUI();
}

CGroupRoomStudentItem::~CGroupRoomStudentItem() = default;

// Children made later lie above earlier ones, so the order of creation is also the stacking order;
// moving a block changes what covers what.
void CGroupRoomStudentItem::initUI() {
    setFixedSize(50, 70);
    m_pictureManage = new CPictureManage(this);
    // The role is read once, here. For other viewers m_deviceIcon stays null, so later code must
    // test it before use.
    const bool staff = CKtVoCore::instance()->isSelfTeacher() || CKtVoCore::instance()->isSelfTutor();

    m_ownFrame = new QLabel(this);
    m_ownFrame->setGeometry(-1, 0, 52, 52);
    m_ownFrame->setStyleSheet(QStringLiteral(
        "QLabel{border-image:url(:res/images/headmy.png);background-repeat:no-repeat;}"));
    m_ownFrame->hide();

    auto* ring = new QLabel(this);
    ring->setGeometry(6, 6, 38, 38);
    ring->setStyleSheet(QStringLiteral("QLabel{border-style:solid;border-width:0px;border-radius:19px;"
                                       "background-color:rgba(255,255,255,0.2);}"));
    m_darkDisc = new QLabel(this);
    m_darkDisc->setGeometry(7, 7, 36, 36);
    m_darkDisc->setStyleSheet(QStringLiteral("QLabel{border-style:solid;border-width:0px;border-radius:18px;"
                                             "background-color:rgba(0,0,0,0.5);}"));
    // The frame was made first and would lie under the ring and the disc. The head, made next,
    // still covers its middle.
    m_ownFrame->raise();

    m_head = new QLabel(this);
    m_head->setGeometry(7, 7, 36, 36);
    m_head->setScaledContents(true);
    showHead(QLatin1String(kOfflineHead));

    m_stateMask = new QWidget(this);
    m_stateMask->setGeometry(7, 7, 36, 36);
    m_stateMask->setStyleSheet(QStringLiteral("QWidget{border-style:solid;border-width:0px;border-radius:18px;"
                                              "background-color:rgba(0,0,0,0.6);}"));
    // Clicks on the badge go to what lies under it and so still reach event().
    m_stateMask->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stateMask->hide();
    m_stateGlyph = new QLabel(m_stateMask);
    m_stateGlyph->setGeometry(8, 8, 20, 20);
    m_stateGlyph->setStyleSheet(QStringLiteral("QLabel{background:transparent;color:#FFFFFF;}"));
    m_stateGlyph->setAlignment(Qt::AlignCenter);
    m_stateGlyph->setFont(VoClientGlobal::iconFont(16));
    VoClientGlobal::setWidgetOpacity(m_stateGlyph, 0.7f);
    m_stateGlyph->setText(QString(QChar(kGlyphOnStage)));
    m_stateGlyph->hide();

    m_praiseBox = new QLabel(this);
    m_praiseBox->setGeometry(7, 35, 36, 16);
    m_praiseIcon = new QLabel(m_praiseBox);
    m_praiseIcon->setGeometry(2, 2, 12, 12);
    m_praiseIcon->setStyleSheet(QStringLiteral(
        "QLabel{background:transparent;background-repeat:no-repeat;border-style:solid;border-width:0px;"
        "image:url(:res/images/praise.png);}QLabel:disabled{image:url(:res/images/praise_disabled.png);}"));
    m_praiseCount = new QLabel(m_praiseBox);
    m_praiseCount->setGeometry(14, 0, 22, 16);
    m_praiseCount->setAlignment(Qt::AlignCenter);
    m_praiseCount->setText(QStringLiteral("0"));
    m_praiseCount->setStyleSheet(QStringLiteral("QLabel{font-size:11px;font-weight:500;color:#FFFFFF;}"
                                                "QLabel:disabled{color:rgba(255,255,255,0.3);}"));

    m_name = new CElidedLabel(this);
    m_name->setGeometry(0, 51, 50, 16);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setElideMargin(3);

    if (staff) {
        m_deviceIcon = new QLabel(this);
        m_deviceIcon->setGeometry(31, 5, 12, 12);
        m_deviceIcon->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;}"));
        m_deviceIcon->setFont(VoClientGlobal::iconFont(10));
        m_deviceIcon->setAlignment(Qt::AlignCenter);
        m_deviceIcon->setText(QString(QChar(kGlyphDeviceBad)));
        m_deviceIcon->hide();
        m_deviceIcon->installEventFilter(this);
    }

    updateTheme();
    // m_user is still null, so the update steps find nothing to draw: a new item shows the offline
    // head, a praise count of 0 and no name.
    setUserInfo(m_user);
}

// Takes the theme as it is at the call, so a theme change needs another call. The disabled colours
// are fixed and show once updateOnlineState() or setEmptySeat() disables a label.
void CGroupRoomStudentItem::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    if (m_praiseBox)
        m_praiseBox->setStyleSheet(QStringLiteral("QLabel{border-radius:8px;background:%1;}"
                                                  "QLabel:disabled{background:rgb(54,55,60);}")
                                       .arg(theme.color3));
    if (m_name)
        m_name->setStyleSheet(QStringLiteral("QLabel{font-size:11px;font-weight:500;color:%1;}"
                                             "QLabel:disabled{color:#636574;}")
                                  .arg(theme.textColor));
}

void CGroupRoomStudentItem::setNameVisible(bool visible) {
    if (m_name) m_name->setVisible(visible);
}

// The order matters. updateSelfMark() drops the last student's picture before updateOnlineState()
// draws the head. updateOnlineState() hides an offline user's badge and sets the device icon to
// hidden or offline; the state and device steps return early for an offline user and rely on that.
// Run after updateDeviceState(), it would hide the fault icon of an online user again.
void CGroupRoomStudentItem::setUserInfo(KtUserInfo* user) {
    m_user = user;
    updateSelfMark();
    updatePraiseCount();
    updateName();
    updateOnlineState();
    updateStateIcon();
    updateDeviceState();
    if (m_praiseBox) m_praiseBox->show();
    if (m_name) m_name->setUseTipWidget(false);
}

// With m_user cleared, clicks and the device tip do nothing for this seat. The name label is left
// disabled, which gives the grey text; the next setUserInfo() with a record sets it again through
// updateOnlineState().
void CGroupRoomStudentItem::setEmptySeat(const QString& seatName) {
    m_user = nullptr;
    showHead(QLatin1String(kOfflineHead));
    if (m_name) {
        m_name->setText(seatName);
        m_name->setEnabled(false);
        m_name->setUseTipWidget(true);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_ownFrame), static_cast<QWidget*>(m_praiseBox),
                       m_stateMask, static_cast<QWidget*>(m_stateGlyph),
                       static_cast<QWidget*>(m_deviceIcon)})
        if (w) w->hide();
    // An open tip would still tell of the student who left the seat.
    closeDeviceTip();
}

// For tutor T1, a student with tutorId T2 is anonymous, while one with T1 or with an empty tutorId
// keeps name and face. Other viewers and free seats give false.
bool CGroupRoomStudentItem::isAnonymous() const {
    CKtVoCore* core = CKtVoCore::instance();
    return m_user && core->isSelfTutor() && !m_user->tutorId.isEmpty() &&
           m_user->tutorId != core->m_loginInfo.selfUser.userId;
}

QString CGroupRoomStudentItem::praiseText(int thumbUp) {
    if (thumbUp >= 100) return QStringLiteral("99+");
    return QString::number(std::max(0, thumbUp));
}

// A true flag means that the device works. Offline hides all other faults. Network and audio both
// false give two lines joined by "\r\n"; video alone false gives one line without a break.
QString CGroupRoomStudentItem::deviceTipText(const KtUserInfo& user) {
    if (!user.online) return QStringLiteral("学生已离线");
    const DeviceState& d = user.deviceState;
    QString text;
    if (!d.network) text = QStringLiteral("学生网络不佳");
    QString second;
    if (!d.audio && !d.video)
        second = QStringLiteral("学生音视频异常");
    else if (!d.audio)
        second = QStringLiteral("学生音频异常");
    else if (!d.video)
        second = QStringLiteral("学生视频异常");
    if (!second.isEmpty()) text = text.isEmpty() ? second : text + QStringLiteral("\r\n") + second;
    return text;
}

void CGroupRoomStudentItem::updateSelfMark() {
    if (!m_user) {
        if (m_ownFrame) m_ownFrame->hide();
        return;
    }
    if (m_ownFrame) m_ownFrame->setVisible(CKtVoCore::instance()->isSelf(m_user->userId));
    // A reused item must not show the last student's face for a new one.
    if (m_pictureManage->requestUrl() != m_user->avatar) m_headPicture.reset();
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance(); api && !m_user->avatar.isEmpty())
        api->getHeadPicture(m_user->avatar, m_pictureManage);
    else
        m_pictureManage->setRequestUrl(m_user->avatar);
}

void CGroupRoomStudentItem::updatePraiseCount() {
    if (m_user && m_praiseCount) m_praiseCount->setText(praiseText(m_user->thumbUp));
}

void CGroupRoomStudentItem::updateName() {
    if (m_user && m_name)
        m_name->setText(isAnonymous() ? QStringLiteral("匿名学生") : m_user->name);
}

void CGroupRoomStudentItem::updateOnlineState() {
    if (!m_user) return;
    const bool student = selfIsStudent();
    // For a student viewer everyone counts as online here, so names and praise are not greyed and
    // heads stay in picture mode.
    const bool online = m_user->online || student;
    for (QWidget* w : {static_cast<QWidget*>(m_praiseBox), static_cast<QWidget*>(m_praiseIcon),
                       static_cast<QWidget*>(m_praiseCount), static_cast<QWidget*>(m_name)})
        if (w) w->setEnabled(online);
    // For teachers and tutors the robot picture wins over the online state: an offline robot keeps
    // it, though its name and praise are greyed.
    if (!student && m_user->robot)
        showHead(QLatin1String(kRobotHead));
    else if (online)
        showDownloadedHead();
    else
        showHead(QLatin1String(kOfflineHead));
    if (m_deviceIcon) {
        if (online || m_user->robot) {
            m_deviceIcon->hide();
        } else {
            QPalette palette = m_deviceIcon->palette();
            palette.setColor(QPalette::WindowText, QColor(172, 172, 172));
            m_deviceIcon->setPalette(palette);
            m_deviceIcon->setText(QString(QChar(kGlyphDeviceOffline)));
            m_deviceIcon->show();
        }
    }
    // Tests the record's own flag, not the local one: a student viewer sees an offline classmate's
    // head as usual, but no badge.
    if (!m_user->online) {
        if (m_stateMask) m_stateMask->hide();
        if (m_stateGlyph) m_stateGlyph->hide();
    }
}

// An early return leaves the badge as it is; for an offline user updateOnlineState() has already
// hidden it.
void CGroupRoomStudentItem::updateStateIcon() {
    if (CKtVoCore::instance()->isTutorOnClass() || !m_user || !m_user->online || !m_stateMask ||
        !m_stateGlyph)
        return;
    ushort glyph = 0;
    // One badge at a time, the first match wins: a student on stage with a hand up shows the stage
    // glyph, and a muted one shows the mute glyph whatever else holds.
    if (isChatMuted())
        glyph = kGlyphChatMuted;
    else if (m_user->onTable)
        glyph = kGlyphOnStage;
    else if (m_user->onRtVoice)
        glyph = kGlyphVoice;
    else if (m_user->handsUp)
        glyph = kGlyphHand;
    if (!glyph) {
        m_stateMask->hide();
        m_stateGlyph->hide();
        return;
    }
    m_stateGlyph->setText(QString(QChar(glyph)));
    m_stateMask->show();
    m_stateGlyph->show();
}

void CGroupRoomStudentItem::updateDeviceState() {
    if (!m_deviceIcon || !m_user) return;
    if (m_user->robot) {
        m_deviceIcon->hide();
        return;
    }
    // The icon already carries the grey offline glyph from updateOnlineState().
    if (!m_user->online) return;
    const DeviceState& d = m_user->deviceState;
    if (d.audio && d.video && d.network) {
        m_deviceIcon->hide();
        return;
    }
    QPalette palette = m_deviceIcon->palette();
    palette.setColor(QPalette::WindowText, QColor(218, 88, 85));
    m_deviceIcon->setPalette(palette);
    m_deviceIcon->setText(QString(QChar(kGlyphDeviceBad)));
    m_deviceIcon->show();
}

// The classroom window is asked on each call, as the mute state is not taken from the user record.
// Without a window nobody counts as muted.
bool CGroupRoomStudentItem::isChatMuted() const {
    IClassroomWindow* window = IClassroomWindow::current();
    return m_user && window && window->isUserChatMuted(m_user->userId);
}

void CGroupRoomStudentItem::showHead(const QString& source) {
    m_headSource = source;
    if (m_head) m_head->setPixmap(QPixmap(source));
}

void CGroupRoomStudentItem::showDownloadedHead() {
    if (isAnonymous()) {
        showHead(QLatin1String(kAnonymousHead));
        return;
    }
    m_headSource = QLatin1String(kDownloaded);
    if (!m_head) return;
    // Until the picture is there the head is empty, and the dark disc of the same place and size
    // shows through.
    if (m_headPicture && !m_headPicture->isNull())
        m_head->setPixmap(*m_headPicture);
    else
        m_head->setPixmap(QPixmap());
}

// The picture is stored before the tests, so one that comes for an offline user is not lost:
// showDownloadedHead() can use it once the user is online. Drawing goes through that method too,
// so an anonymous student's face stays hidden.
void CGroupRoomStudentItem::onHeadPicture(QSharedPointer<QPixmap> picture) {
    m_headPicture = picture;
    const bool student = selfIsStudent();
    if (!student && m_user && m_user->robot) return;
    if (!m_headPicture || m_headPicture->isNull()) return;
    if (!student && (!m_user || !m_user->online)) return;
    showDownloadedHead();
}

// A release of any mouse button counts. The position sent is the middle of the top edge, 25,0 in
// an item 50 wide, turned into global coordinates.
bool CGroupRoomStudentItem::event(QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && m_user && !m_user->robot) {
        CKtVoCore* core = CKtVoCore::instance();
        if (!core->isTutorOnClass() && (core->isSelfTeacher() || core->isSelfTutor()))
            emit sigClickedGroupRoomStudentItem(m_user->userId, mapToGlobal(QPoint(width() / 2, 0)));
    }
    // The event goes on to the base class after the signal, so a receiver must not delete the item
    // directly; deleteLater() is fine.
    return QWidget::event(event);
}

bool CGroupRoomStudentItem::eventFilter(QObject* watched, QEvent* event) {
    if (m_deviceIcon && watched == m_deviceIcon) {
        if (event->type() == QEvent::Enter)
            showDeviceTip();
        else if (event->type() == QEvent::Leave)
            closeDeviceTip();
    } else if (m_deviceTip && watched == m_deviceTip && event->type() == QEvent::Enter) {
        closeDeviceTip();
    }
    return QWidget::eventFilter(watched, event);
}

// Reached from eventFilter() once the icon is known to exist, so m_deviceIcon is used untested.
void CGroupRoomStudentItem::showDeviceTip() {
    if (!m_user || m_user->robot) return;
    const QString text = deviceTipText(*m_user);
    if (text.isEmpty()) return;
    if (!m_deviceTip) {
        m_deviceTip = new CTipsWidget(this, false, QStringLiteral("#000000"),
                                      QStringLiteral("#FFFFFF"), 4, false);
        m_deviceTip->installEventFilter(this);
    }
    m_deviceTip->setText(text);
    m_deviceTip->show();
    m_deviceTip->adjustSize();
    // The place depends on the tip's size, so adjustSize() must come first. With the icon, 12
    // wide, at 500,300 and a tip of 100 x 30, the tip moves to 456,270: centred on the icon and
    // ending at its top edge.
    const QPoint corner = m_deviceIcon->mapToGlobal(QPoint(0, 0));
    m_deviceTip->move(corner - QPoint(m_deviceTip->width() / 2 - m_deviceIcon->width() / 2,
                                      m_deviceTip->height()));
}

void CGroupRoomStudentItem::closeDeviceTip() {
    if (!m_deviceTip) return;
    CTipsWidget* tip = m_deviceTip;
    // Cleared, and the filter removed, before close(), so events raised by closing do not lead
    // back here. The next hover makes a new tip.
    m_deviceTip = nullptr;
    tip->removeEventFilter(this);
    tip->close();
}

void CGroupRoomStudentItem::onHeadIconAnimation() {
    pulse(m_head, 17, 36, 10);
}

// The icon sits at 2,2 with side 12: center() gives 7, and 7 - 5 is 2 again. Grown, it is 0,0 with
// side 16, the full height of the praise box.
void CGroupRoomStudentItem::onPraiseIconAnimation() {
    pulse(m_praiseIcon, 5, 12, 2);
}

void CGroupRoomStudentItem::paintEvent(QPaintEvent* event) {
    GroupRoom::paintStyleSheet(this);
    QWidget::paintEvent(event);
}

CGroupRoomStudentItemEx::CGroupRoomStudentItemEx(QWidget* parent) : QWidget(parent) {
    setFixedSize(80, 80);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacerItem(new QSpacerItem(0, 0));
    m_inner = new CGroupRoomStudentItem(this);
    m_inner->setFixedSize(50, 70);
    layout->addWidget(m_inner);
    connect(m_inner, &CGroupRoomStudentItem::sigClickedGroupRoomStudentItem, this,
            &CGroupRoomStudentItemEx::sigClickedGroupRoomStudentItem);
    // The rule names the class, so the dark background does not pass to the inner item.
    setStyleSheet(QStringLiteral("CGroupRoomStudentItemEx{background:rgba(0, 0, 0, 0.2);border-radius:4px;}"));
}

CGroupRoomStudentItemEx::~CGroupRoomStudentItemEx() = default;

// An occupied seat must carry a record: setUserInfo(nullptr) leaves the last name and head in
// place. GroupRoom::checkedSeats() turns occupied seats without one into free ones.
void CGroupRoomStudentItemEx::setItemInfo(const CGroupRoomStudentItemInfo& info) {
    m_info = info;
    if (!m_inner) return;
    if (m_info.occupied)
        m_inner->setUserInfo(m_info.user);
    else
        m_inner->setEmptySeat(m_info.seatName);
}

void CGroupRoomStudentItemEx::paintEvent(QPaintEvent* event) {
    GroupRoom::paintStyleSheet(this);
    QWidget::paintEvent(event);
}
