/*
 * Shows one seat that swaps between a placeholder and a student's video tile. Seating, going
 * offline and freeing all run through setUserInfo, which keeps, builds or drops the tile and then
 * lets setSeatState decide which of the two is visible. The user record held here is the source
 * for a new tile and for the gains in showUser, so the setters update it first and the tile
 * second. Frames and volume bypass the record and go straight to the tile once the user id
 * matches.
 */
#include "cvsmemberseat.h"

#include "ccameradisplaywidget.h"
#include "iclassroomwindow.h"
#include "pkstagerules.h"
#include "records/ktglobal.h"
#include "records/ktuserinfo.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace {

constexpr ushort kGlyphDragIn = 0xE747;
const char* const kPlaceholderStyle =
    "QWidget{background-color:rgba(255,255,255,0.2);border:2px dotted #FFFFFF;border-radius:4px;}";
// The labels keep the placeholder's frame to themselves.
const char* const kPlaceholderIconStyle =
    "QLabel{color:#FFFFFF;background:transparent;border:none;}";
const char* const kPlaceholderTextStyle =
    "QLabel{font-size:14px;font-weight:500;color:#FFFFFF;background:transparent;border:none;}";
const char* const kTileBackground = "rgba(255,255,255,0.2)";

}  // namespace

CVSMemberSeat::CVSMemberSeat(QWidget* parent) : QWidget(parent) {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // The fixed size has to come first: the placeholder below copies rect() once, no layout
    // manages it, and createVideoTile later sizes the tile from size().
    setFixedSize(ui.tileWidth, ui.tileHeight);

    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(QStringLiteral("seatPlaceholder"));
    m_placeholder->setAttribute(Qt::WA_StyledBackground);
    m_placeholder->setGeometry(rect());
    m_placeholder->setStyleSheet(QLatin1String(kPlaceholderStyle));
    auto* layout = new QVBoxLayout(m_placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This stretch and the one after the text centre the content vertically.
    layout->addStretch();
    // Only a teacher gets the icon, so m_placeholderIcon, and with it placeholderIcon(), stays
    // null for everyone else.
    if (CKtVoCore::instance()->isSelfTeacher()) {
        m_placeholderIcon = new QLabel(m_placeholder);
        QFont font = VoClientGlobal::iconFont(28);
        font.setWeight(QFont::Medium);
        m_placeholderIcon->setFont(font);
        m_placeholderIcon->setFixedHeight(28);
        m_placeholderIcon->setAlignment(Qt::AlignCenter);
        m_placeholderIcon->setStyleSheet(QLatin1String(kPlaceholderIconStyle));
        m_placeholderIcon->setText(QString(QChar(kGlyphDragIn)));
        layout->addWidget(m_placeholderIcon, 0, Qt::AlignHCenter);
        layout->addSpacing(14);
    }
    m_placeholderText = new QLabel(m_placeholder);
    m_placeholderText->setAlignment(Qt::AlignCenter);
    m_placeholderText->setStyleSheet(QLatin1String(kPlaceholderTextStyle));
    m_placeholderText->setText(CKtVoCore::instance()->isSelfTeacher() ? tr("Drag a student here")
                                                                      : tr("Waiting to join"));
    layout->addWidget(m_placeholderText, 0, Qt::AlignHCenter);
    layout->addStretch();

    setSeatState(SEAT_FREE);
}

CVSMemberSeat::~CVSMemberSeat() = default;

// A counters-only call for a different user is not cut short: it falls through and seats that user
// in full. For the same user it leaves name, online state and devices alone.
void CVSMemberSeat::setUserInfo(const PKUserExtraInfo& info, bool countersOnly) {
    if (countersOnly && info.userId == m_userInfo.userId) {
        m_userInfo.coinCount = info.coinCount;
        m_userInfo.incCoin = info.incCoin;
        m_userInfo.incThumbUp = info.incThumbUp;
        m_userInfo.initCoinCount = info.initCoinCount;
        m_userInfo.initThumbUpCount = info.initThumbUpCount;
        // The praise count goes through setThumbUp because the tile displays it and needs a
        // refresh; the other counters live only in the record.
        setThumbUp(info.thumbUp);
        return;
    }
    // A tile belongs to one user, so a change of id discards it here and the code below builds a
    // fresh one.
    if (info.userId != m_userInfo.userId) dropVideoTile();
    m_userInfo = info;
    if (m_userInfo.userId.isEmpty()) {
        dropVideoTile();
        setSeatState(SEAT_FREE);
        return;
    }
    if (m_videoTile) {
        m_videoTile->userInfo().online = m_userInfo.online;
        m_videoTile->refreshUserInfo();
    } else {
        createVideoTile();
    }
    // This has to follow createVideoTile: a child widget added to a parent already on screen stays
    // hidden until it is shown, and setSeatState does that.
    setSeatState(m_userInfo.online ? SEAT_ONLINE : SEAT_OFFLINE);
}

void CVSMemberSeat::setOnline(bool online, bool empty) {
    if (empty) {
        setUserInfo(PKUserExtraInfo(), false);
        return;
    }
    // Nobody sits here, so there is no user whose state could change and the seat stays as it is.
    if (m_userInfo.userId.isEmpty()) return;
    // Works on a copy so that the changed flag takes the same path as a full update, which
    // refreshes the tile and the seat state together.
    PKUserExtraInfo info = m_userInfo;
    info.online = online;
    setUserInfo(info, false);
}

void CVSMemberSeat::setThumbUp(int count) {
    m_userInfo.thumbUp = count;
    if (!m_videoTile) return;
    m_videoTile->userInfo().thumbUp = count;
    m_videoTile->refreshUserInfo();
}

// Touches the record only; the new count becomes visible through showUser, for example 12 coins
// with an initial 10 give a gain of 2.
void CVSMemberSeat::setCoinCount(int count) {
    m_userInfo.coinCount = count;
}

// The argument says "off" while the record says "on", hence the inversion: off = true for the
// microphone stores onMic = false. Other media types leave the record unchanged but are still
// passed to the tile.
void CVSMemberSeat::setDeviceMuted(int mediaType, bool off) {
    if (mediaType == static_cast<int>(KtGlobal::MediaType::MIC))
        m_userInfo.onMic = !off;
    else if (mediaType == static_cast<int>(KtGlobal::MediaType::VIDEO))
        m_userInfo.onVideo = !off;
    if (m_videoTile) m_videoTile->setDeviceMuted(mediaType, off);
}

// Without a tile, with an empty id or with another user's id the frame is ignored and false
// returned, so a caller can offer the same frame to several seats.
bool CVSMemberSeat::renderVideoFrame(const QString& userId, const QImage& frame) {
    if (!m_videoTile || userId.isEmpty() || m_videoTile->userId() != userId) return false;
    m_videoTile->renderVideoFrame(userId, frame);
    return true;
}

bool CVSMemberSeat::setAudioVolume(const QString& userId, int volume) {
    if (!m_videoTile || userId.isEmpty() || m_videoTile->userId() != userId) return false;
    m_videoTile->setAudioVolume(volume);
    return true;
}

PkShowUser CVSMemberSeat::showUser() const {
    return PkStageRules::showUser(m_userInfo);
}

// An offline student keeps the tile visible; only a free seat brings the placeholder back.
void CVSMemberSeat::setSeatState(int state) {
    m_seatState = state;
    const bool occupied = state == SEAT_ONLINE || state == SEAT_OFFLINE;
    m_placeholder->setVisible(state == SEAT_FREE);
    if (m_videoTile) m_videoTile->setVisible(occupied);
}

void CVSMemberSeat::createVideoTile() {
    KtUserInfo user;
    user.userId = m_userInfo.userId;
    user.name = m_userInfo.name;
    user.avatar = m_userInfo.avatar;
    user.role = QStringLiteral("STUDENT");
    user.online = m_userInfo.online;
    user.onMic = m_userInfo.onMic;
    user.onVideo = m_userInfo.onVideo;
    user.robot = false;
    user.position = QStringLiteral("table");
    user.onTable = true;
    user.thumbUp = m_userInfo.thumbUp;

    // If the main window is no QWidget, or there is none, the cast passes null to the tile. The
    // seat itself is the tile's parent and deletes it at the latest with itself.
    QObject* window = CKtVoCore::instance()->mainWindow();
    auto* tile = new CCameraDisplayWidget(1, 0, user, qobject_cast<QWidget*>(window), this);
    tile->setFixedSize(size());
    tile->setStudentBackground(QLatin1String(kTileBackground), false);
    // A student tile shows its name and praise count once told to.
    tile->refreshUserInfo();
    // What the tile reports goes to the classroom window.
    IClassroomWindow::connectToCurrent(
        tile, &CCameraDisplayWidget::sigUserPraise,
        [](IClassroomWindow* window, QString userId, int groupSeq, QString moveType, QPoint pos,
           QString praiseType) {
            window->onUserPraise(userId, groupSeq, moveType, pos, praiseType);
        },
        Qt::QueuedConnection);
    IClassroomWindow::connectToCurrent(
        tile, &CCameraDisplayWidget::sigOpenUserMic,
        [](IClassroomWindow* window, QString userId) { window->onOpenUserMic(userId); },
        Qt::QueuedConnection);
    m_videoTile = tile;
}

// The member is cleared before anything else, so no later call reaches a tile on its way out.
// Deletion is deferred in case one of the tile's own handlers is still on the stack; until then
// hide() keeps it off the screen and disconnect() cuts its outgoing signals.
void CVSMemberSeat::dropVideoTile() {
    if (!m_videoTile) return;
    CCameraDisplayWidget* tile = m_videoTile;
    m_videoTile = nullptr;
    tile->disconnect();
    tile->hide();
    tile->deleteLater();
}
