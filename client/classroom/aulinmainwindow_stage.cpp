// Users on stage: the student tiles follow the server's stage lists, the
// teacher's stage gestures and the stage bar become requests; praise is sent
// and shown with sound, tip and flights; the lecturers' presence tips.
#include "aulinmainwindow.h"
#include "windowcalllog.h"

#include "cbriefcoveredmsgwidget.h"
#include "ccameradisplaywidget.h"
#include "ccoursewarewidget.h"
#include "cgrouproommanager.h"
#include "cktagoracontrol.h"
#include "classroomtracking.h"
#include "core/csocketcontrol.h"
#include "core/records/praiseinfo.h"
#include "core/records/stageusersinfo.h"
#include "crealtimevoicewidget.h"
#include "cstudentlistwidget.h"
#include "cstudyroommanager.h"
#include "cvideopkmanager.h"
#include "cwonderfulmoment.h"
#include "log/logexcerpt.h"
#include "praiseflights.h"
#include "praisemessagetip.h"
#include "praisetargets.h"
#include "records/grouprecords.h"
#include "session/ktvocore.h"
#include "teacherleavetipswidget.h"
#include "voclientglobal.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace {

using ClassroomTracking::track;

// Counts row and wall tiles together; onUserStepUp() checks it before a TABLE or WALL request.
const int kStageLimit = 6;
// Both code points lie in Unicode's private use area, so the button needs a font that carries
// these glyphs.
const ushort kGlyphAllMuted = 0xE6B0;
const ushort kGlyphNotAllMuted = 0xE6B1;
// teacherLeaveTip() finds the tip by this object name and no pointer is kept, so the tip must
// carry exactly this name to be found and removed.
const char* const kTeacherLeaveTipName = "teacherLeaveTip";

UserOnWallPos wallPos(const CAulinMainWindow::TilePosition& p) {
    UserOnWallPos pos;
    pos.x = p.x;
    pos.y = p.y;
    pos.scaleLeft = p.scaleLeft;
    pos.scaleTop = p.scaleTop;
    pos.scaleWidth = p.scaleWidth;
    pos.scaleHeight = p.scaleHeight;
    return pos;
}

// The values are given by position, so their order here must match that of the fields in
// TilePosition.
CAulinMainWindow::TilePosition placeOf(const KtUserInfo& user) {
    return {user.x, user.y, user.scaleLeft, user.scaleTop, user.scaleWidth, user.scaleHeight};
}

// The four gifts: the sound the lecturers hear and the tip the praised
// student reads. Other types have neither.
struct PraiseGift {
    // Compared exactly, case included, with the praise type that arrives.
    const char* type;
    // Begins with a slash because it is appended directly to the data path.
    const char* sound;  // under the data folder
    const char* tip;    // UTF-8
};

const PraiseGift kPraiseGifts[] = {
    {"FLOWER", "/audio/flower.mp3", "你获得了一朵小红花"},
    {"THUMB_UP", "/audio/thumbs_up.mp3", "你获得了一个大拇指"},
    {"CROWN", "/audio/crown.mp3", "你获得了一个小皇冠"},
    {"CANDY", "/audio/candy.mp3", "你获得了一个棒棒糖"},
};

// Null for an unknown type. playPraiseSound() then stays silent and showPraiseTip() shows nothing,
// while the flights do not depend on this table.
const PraiseGift* praiseGift(const QString& praiseType) {
    for (const PraiseGift& gift : kPraiseGifts)
        if (praiseType == QLatin1String(gift.type)) return &gift;
    return nullptr;
}

// A burst of praise must not pile up windows and animations: each praise
// widget names the users it flies for, a user still in the air gets no second
// flight (the counts go on with the flight that lands), and at most so many
// praise widgets and flights of one praise exist at once.
const char* const kPraisedUsersProperty = "praisedUsers";
const int kMaxPraiseWidgets = 4;
const int kMaxPraiseFlights = 100;

// Finds the praise widgets now in flight among the window's direct children. Only those that
// startPraiseFlights() has tagged with the property count, so another widget of the same class is
// left out.
QList<CBriefCoveredMsgWidget*> praiseWidgetsOf(const QWidget* window) {
    QList<CBriefCoveredMsgWidget*> flying;
    for (CBriefCoveredMsgWidget* w :
         window->findChildren<CBriefCoveredMsgWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->property(kPraisedUsersProperty).isValid()) flying.append(w);
    return flying;
}

}  // namespace

// --- The sync with the server's stage lists ---

void CAulinMainWindow::updateStudentCameras(const QList<KtUserInfo>& users, bool groupScope,
                                            bool fromInitConnect) {
    // Brings the tiles in line with the stage list in three steps: tiles of users who left are
    // removed, tiles of users who stayed are moved between row and wall, and new users get a tile.
    // Only then are the row, the mute button and the subscriptions brought up to date, since all
    // three read m_studentCameras.
    qInfo() << "updateStudentCameras:" << users.size() << groupScope << fromInitConnect;
    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl* socket = CSocketControl::instance();

    // Tiles whose user is no longer listed go.
    auto listed = [&users](const QString& id) {
        for (const KtUserInfo& user : users)
            if (user.userId == id) return true;
        return false;
    };
    // The index advances only past a tile that stays. After removeAt() the next tile has moved
    // into the same place, and an increment would skip it. Null entries are dropped on the way.
    for (int i = 0; i < m_studentCameras.size();) {
        CCameraDisplayWidget* tile = m_studentCameras.at(i);
        if (tile && listed(tile->userId())) {
            ++i;
            continue;
        }
        m_studentCameras.removeAt(i);
        if (!tile) continue;
        // Needs the tile's user id, so it comes before the tile is given up.
        markUserOffTable(tile->userId());
        tile->hide();
        tile->deleteLater();
    }

    // Only the class holder's client sends device requests, and none while the first connection is
    // being set up; otherwise merely joining would switch the students' devices.
    const bool requests = core->isSelfClassHolder() && !fromInitConnect;
    const bool studyRoom = CStudyRoomManager::instance()->isStudyRoomStarted();
    QList<QString> micOffIds;
    for (const KtUserInfo& user : users) {
        const bool isTable = user.position == QLatin1String("table");
        const bool isWall = user.position == QLatin1String("wall");
        // The user already has a tile, so it is kept and only its place is changed. A
        // positionKind() of 0 means the row and 1 the wall.
        if (CCameraDisplayWidget* tile = findStudentCamera(user.userId)) {
            bool changed = false;
            if (isTable) {
                if (tile->positionKind() == 1) {
                    setCameraPosition(tile->userInfo(), QStringLiteral("table"), TilePosition());
                    tile->setPositionKind(0);
                    tile->applyPositionSize();
                    tile->updateWindowMode();
                    // The end of the list stands for the latest change of place, and
                    // onUserStepUp() takes the first tile when room is needed.
                    m_studentCameras.removeOne(tile);
                    m_studentCameras.append(tile);
                    changed = true;
                }
                // The group's or the study room's microphones stay off.
                if (groupScope || studyRoom) {
                    // Cancels the microphone request further down, which would contradict the
                    // switch-off collected here. The id is collected on every sync, also when the
                    // tile was in the row before.
                    changed = false;
                    micOffIds.append(user.userId);
                }
            } else if (isWall) {
                const TilePosition place = placeOf(user);
                if (tile->positionKind() == 0) {
                    setCameraPosition(tile->userInfo(), QStringLiteral("wall"), place);
                    tile->setPositionKind(1);
                    tile->updateWindowMode();
                    tile->raise();
                    changed = true;
                }
                // Runs on each sync and not only on a change from the row, because a tile that
                // stays on the wall can have been given a new place.
                placeWallCamera(tile, place);
            }
            // A student who has just changed between row and wall gets the microphone opened
            // again.
            if (changed && requests) onOpenUserMic(user.userId);
            continue;
        }

        // The new tile goes to the end of the list, as the one whose place changed last.
        CCameraDisplayWidget* tile = createStudentCamera(user, isWall, fromInitConnect);
        m_studentCameras.append(tile);
        markUserOnTable(user.userId);
        if (isTable) {
            track(QStringLiteral("otsuccess"));
            if (groupScope || studyRoom) micOffIds.append(user.userId);
        } else if (isWall) {
            placeWallCamera(tile, placeOf(user));
            track(QStringLiteral("ronwall"), {{QStringLiteral("user_id"), user.userId}});
        }
        if (requests) {
            // The flag means switched off, so false turns the camera on. With groupScope the
            // microphone request is left out.
            socket->mediaControlStudent(KtGlobal::MediaType::VIDEO, false, {user.userId}, -1);
            if (!groupScope)
                socket->mediaControlStudent(KtGlobal::MediaType::MIC, false, {user.userId}, -1);
        }
    }
    // Sent once for all collected users, and after the loop for a reason: in a study room without
    // groupScope a new row tile has just had its microphone switched on, and this request has to
    // be the later one.
    if (requests && !micOffIds.isEmpty())
        socket->mediaControlStudent(KtGlobal::MediaType::MIC, true, micOffIds, -1);

    // Wall tiles were placed against the courseware's position before this call. If the first row
    // tile now pushes the courseware down, the layout moves them along.
    onLayoutTopStudentCamera();
    onTableCameraMicStateChange();
    lowerToolWindows();
    subscribeStageUsers();
}

// Builds a tile and connects it to this window. It neither adds the tile to m_studentCameras nor
// places it; the caller does both.
CCameraDisplayWidget* CAulinMainWindow::createStudentCamera(const KtUserInfo& user, bool wall,
                                                            bool fromInitConnect) {
    CKtVoCore* core = CKtVoCore::instance();
    auto* tile = new CCameraDisplayWidget(1, wall ? 1 : 0, user, this, this);
    // Queued, so the handler runs from the event loop after the tile has finished the code that
    // emitted the signal.
    connect(tile, &CCameraDisplayWidget::sigUserPraise, this, &CAulinMainWindow::onUserPraise,
            Qt::QueuedConnection);
    connect(tile, &CCameraDisplayWidget::sigLayoutTopStudentCamera, this,
            &CAulinMainWindow::onLayoutTopStudentCamera, Qt::QueuedConnection);
    // Not queued, unlike its neighbours: the list is already reordered when the tile's emit
    // returns, ahead of any queued layout.
    connect(tile, &CCameraDisplayWidget::sigMoveToListEnd, this,
            &CAulinMainWindow::onMoveToStudentCameraListEnd);
    connect(tile, &CCameraDisplayWidget::sigMicStateChange, this,
            &CAulinMainWindow::onTableCameraMicStateChange, Qt::QueuedConnection);
    connect(tile, &CCameraDisplayWidget::sigOpenUserMic, this, &CAulinMainWindow::onOpenUserMic,
            Qt::QueuedConnection);
    if (m_wonderfulMoment)
        connect(tile, &CCameraDisplayWidget::sigFirstImageDisplay, m_wonderfulMoment.data(),
                &CWonderfulMoment::onStudentFirstImageDisplay, Qt::QueuedConnection);
    tile->setFirstImageNoticeOff(fromInitConnect);
    // A hand raised before the student came on stage is known to the student list, so the new tile
    // takes it over from there. A student's own client skips this.
    if (!core->isSelfStudent() && m_studentListWidget) {
        if (KtUserInfo* listedUser = m_studentListWidget->findUser(user.userId)) {
            tile->userInfo().handsUp = listedUser->handsUp;
            tile->updateRaiseHandIcon();
        }
    }
    return tile;
}

// Turns the relative place into pixels and applies it. The result depends on the tile's window
// mode, so updateWindowMode() has to come first when the tile changes from row to wall.
void CAulinMainWindow::placeWallCamera(CCameraDisplayWidget* tile, const TilePosition& place) {
    const QRect rect = tileRectFromScale(place.x, place.y, place.scaleLeft, place.scaleTop,
                                         place.scaleWidth, place.scaleHeight,
                                         tile->isToolWindowMode());
    tile->setTileSize(rect.width(), rect.height());
    tile->move(rect.topLeft());
    tile->show();
}

// True means that the AI lesson's media was requested and the caller must not subscribe to users
// itself. It needs an AI lesson, progress IN_LESSON and openAiPlayerWin together. The call is not
// a mere query: each time it returns true it has also sent a request.
bool CAulinMainWindow::pullAiMediaInstead() {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isAiLesson() || core->m_courseInfo.progress != QLatin1String("IN_LESSON") ||
        !core->m_appConfig.serverConfig.openAiPlayerWin)
        return false;
    qInfo() << "==start pull ai media";
    CSocketControl::instance()->imitationLiveMediaProgress({}, QString());
    return true;
}

// Subscribes to the users of all present tiles, row and wall alike, from the tiles' own records.
// It therefore has to run after the tile list has been brought up to date.
void CAulinMainWindow::subscribeStageUsers() {
    if (pullAiMediaInstead()) return;
    QList<KtUserInfo> users;
    for (CCameraDisplayWidget* tile : m_studentCameras)
        if (tile) users.append(tile->userInfo());
    if (m_realTimeVoiceWidget) m_realTimeVoiceWidget->getVoiceUsers(users);
    CKtAgoraControl::instance()->subscribeControl(KtGlobal::SubscribeType::USER_LIST, users);
}

// --- The stage row ---

void CAulinMainWindow::onLayoutTopStudentCamera() {
    // Centres the row tiles and moves the courseware down for the first of them or back up after
    // the last. The buttons, the stage bar and the wall tiles follow the courseware.
    if (!m_coursewareWidget) return;
    CKtVoCore* core = CKtVoCore::instance();
    const UIMessage& ui = core->m_uiMessage;
    QList<CCameraDisplayWidget*> row;
    for (CCameraDisplayWidget* tile : m_studentCameras)
        if (tile && tile->positionKind() == 0) row.append(tile);
    const int n = row.size();
    // Remembered before any move, to work out below how far the wall tiles have to follow.
    const int oldTop = m_coursewareWidget->y();
    if (n > 0) {
        // The first row tile pushes the courseware down.
        if (m_coursewareWidget->y() < ui.tilesTop) {
            m_coursewareWidget->move(ui.boardLeft, ui.tilesTop);
            relayoutCoursewareButtons();
            showTeacherLeaveTip(false);
            if (m_stageToolBar && core->isSelfClassHolder()) {
                m_stageToolBar->show();
                // Where the bar is: a support log reader (and the demo's driver) finds its buttons.
                const QRect bar = VoClientGlobal::globalRect(m_stageToolBar);
                qInfo().noquote() << QStringLiteral("stage bar shown at %1,%2 %3x%4")
                                         .arg(bar.x())
                                         .arg(bar.y())
                                         .arg(bar.width())
                                         .arg(bar.height());
                // The bar opens with the button checked while a study room runs, where the row's
                // microphones are kept off.
                if (m_btMuteAllMic)
                    m_btMuteAllMic->setChecked(CStudyRoomManager::instance()->isStudyRoomStarted());
            }
        }
        // Equal space is left on both sides of the row. With sideInset2 10, boardRight 1000 and
        // three tiles 200 wide spaced by 10, the row is 620 wide and x starts at 10 + 370 / 2 =
        // 195. It ends at 815, 185 short of the right edge.
        int x = ui.sideInset2 +
                (ui.boardRight - ui.sideInset2 - n * ui.tileWidth - (n - 1) * ui.tileSpacing) / 2;
        // The tiles stand in list order, so a tile moved to the end of m_studentCameras also goes
        // to the right end of the row.
        for (CCameraDisplayWidget* tile : row) {
            tile->move(x, ui.contentTop2);
            tile->show();
            x += ui.tileWidth + ui.tileSpacing;
        }
    } else {
        // Only the step from some row tiles to none moves the courseware; later calls with an
        // empty row find it already at the top.
        if (ui.boardTop < m_coursewareWidget->y()) {
            m_coursewareWidget->move(ui.boardLeft, ui.boardTop);
            relayoutCoursewareButtons();
            showTeacherLeaveTip(false);
        }
        if (m_stageToolBar) m_stageToolBar->hide();
    }
    // Wall places are kept relative to the courseware.
    const int dy = m_coursewareWidget->y() - oldTop;
    // If the courseware went from 100 to 250, each wall tile moves 150 down as well. Shifts of up
    // to 5 pixels are ignored.
    if (qAbs(dy) > 5)
        for (CCameraDisplayWidget* tile : m_studentCameras)
            if (tile && tile->positionKind() == 1) tile->move(tile->x(), tile->y() + dy);
}

void CAulinMainWindow::relayoutCoursewareButtons() {
    // The courseware buttons belong to the side panels.
    onCoursewareLayoutChange();
}

// Changes the order only. The row on screen follows with the next onLayoutTopStudentCamera().
void CAulinMainWindow::onMoveToStudentCameraListEnd(QString userId) {
    CCameraDisplayWidget* tile = findStudentCamera(userId);
    if (!tile) return;
    m_studentCameras.removeOne(tile);
    m_studentCameras.append(tile);
}

// The false means not switched off, so this opens the microphone. updateStudentCameras() also
// calls it for a tile that changed its place.
void CAulinMainWindow::onOpenUserMic(QString userId) {
    CSocketControl::instance()->mediaControlStudent(KtGlobal::MediaType::MIC, false, {userId}, -1);
}

// --- Stage requests ---

void CAulinMainWindow::onUserStepUp(VoClientGlobal::StepUpType type, QString userId, int groupSeq,
                                    QRect rect) {
    // Turns a stage gesture into a request. For TABLE and WALL no tile is made here: it appears
    // when updateStudentCameras() gets a list with the user. The limit applies to these two types
    // alone, and a user who already has a tile pushes nobody out.
    qInfo() << "onUserStepUp" << static_cast<int>(type) << userId << groupSeq << rect;
    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl* socket = CSocketControl::instance();
    using namespace VoClientGlobal;
    if ((type == TABLE || type == WALL || type == GROUP_TABLE || type == PK_SEAT) &&
        m_studentListWidget)
        m_studentListWidget->onSetAutoOnTableOpen(false);
    // Six tiles at most: the one whose place changed longest ago makes room.
    if ((type == TABLE || type == WALL) && m_studentCameras.size() >= kStageLimit &&
        !findStudentCamera(userId) && m_studentCameras.first())
        onUserStepDown(m_studentCameras.first()->userId());
    switch (type) {
        case TABLE:
            socket->onTable(userId, groupSeq);
            break;
        case WALL: {
            // The dropped rectangle is in screen coordinates. It is first kept within the board
            // area, then mapped into this window and turned into relative values.
            const QRect bounds = boardAreaRect(globalWindowRect(), core->m_uiMessage);
            const QPoint topLeft = mapFromGlobal(VoClientGlobal::clampPosToRect(rect, bounds));
            socket->onWall(userId, wallPos(tileScaleFromRect(QRect(topLeft, rect.size()))));
            break;
        }
        case GROUP_TABLE:
        case GROUP_NEXT:
        case GROUP_AUTO:
            // A group goes on stage by its number, so the user id in the request stays empty.
            if (m_studentListWidget) m_studentListWidget->updateGroupStepUp(groupSeq);
            socket->onTable(QString(), groupSeq);
            break;
        case TABLE_TO_WALL: {
            // With self rendering the rectangle arrives in screen coordinates and the window's
            // origin is subtracted; otherwise it is taken as already relative to the window.
            QPoint topLeft = rect.topLeft();
            if (core->isUseCefSelfRendering()) topLeft -= mapToGlobal(QPoint(0, 0));
            const TilePosition place = tileScaleFromRect(QRect(topLeft, rect.size()));
            socket->movePosition(userId, false, wallPos(place));
            // The tile is moved at once, with the same place as in the request, without waiting
            // for the next stage list.
            setStudentCameraPosition(userId, QStringLiteral("wall"), place);
            track(QStringLiteral("ronwall"), {{QStringLiteral("user_id"), userId},
                                              {QStringLiteral("on_table"),
                                               QStringLiteral("jsonbool|true")}});
            break;
        }
        case GROUP_OFF_TABLE:
            socket->offTable(QString(), groupSeq);
            break;
        case WALL_TO_TABLE:
            // The row gives each tile its place, so the position sent along is an empty one.
            socket->movePosition(userId, true, UserOnWallPos());
            setStudentCameraPosition(userId, QStringLiteral("table"), TilePosition());
            track(QStringLiteral("roffwall"), {{QStringLiteral("user_id"), userId},
                                               {QStringLiteral("on_table"),
                                                QStringLiteral("jsonbool|true")}});
            break;
        case PK_SEAT: {
            CVideoPKManager* pk = CVideoPKManager::instance();
            // getDropSeat() can overwrite both values; they are the seat used if it does not.
            bool side = true;
            int seat = 1;
            pk->getDropSeat(side, seat);
            socket->pkAddUser(pk->getPKId(), userId, side, seat, -1);
            break;
        }
        default:
            break;
    }
}

// Sends the request that fits where the tile is, wall or row. The tile itself stays until a stage
// list without the user reaches updateStudentCameras(). A user without a tile is ignored.
void CAulinMainWindow::onUserStepDown(QString userId) {
    qInfo() << "onUserStepDown" << userId;
    CCameraDisplayWidget* tile = findStudentCamera(userId);
    if (!tile) return;
    if (tile->positionKind() == 1) {
        CSocketControl::instance()->offWall(userId);
        track(QStringLiteral("roffwall"), {{QStringLiteral("user_id"), userId}});
    } else {
        CSocketControl::instance()->offTable(userId, -1);
    }
}

// --- The stage bar ---

void CAulinMainWindow::onBtMuteAllMicClicked() {
    // The click has already toggled the button, so isChecked() is the wanted state: checked means
    // all muted. Wall tiles are left out here, as in onTableCameraMicStateChange().
    if (!m_btMuteAllMic) return;
    const bool checked = m_btMuteAllMic->isChecked();
    m_btMuteAllMic->setText(QString(QChar(checked ? kGlyphAllMuted : kGlyphNotAllMuted)));
    QList<QString> ids;
    QList<KtUserInfo> users;
    for (CCameraDisplayWidget* tile : m_studentCameras) {
        if (!tile || tile->positionKind() != 0) continue;
        ids.append(tile->userId());
        // A copy, so the new microphone state goes into the subscription list without writing to
        // the tile's record here.
        KtUserInfo user = tile->userInfo();
        user.onMic = !checked;
        users.append(user);
        tile->setDeviceMuted(static_cast<int>(KtGlobal::MediaType::MIC), checked);
        track(checked ? QStringLiteral("rotgonm") : QStringLiteral("rotgofm"));
    }
    // With an empty row only the button's glyph has changed, and no request goes out.
    if (ids.isEmpty()) return;
    CSocketControl::instance()->mediaControlStudent(KtGlobal::MediaType::MIC, checked, ids, -1);
    CKtAgoraControl::instance()->subscribeControl(KtGlobal::SubscribeType::AUDIO, users);
}

// Sets the button from the row tiles: one open microphone is enough to uncheck it, and with none
// open or no row tiles at all it is checked. setChecked() does not emit clicked(), so following
// the state is not taken for a click.
void CAulinMainWindow::onTableCameraMicStateChange() {
    logWindowCall("onTableCameraMicStateChange");
    if (!m_btMuteAllMic) return;
    bool anyOn = false;
    for (CCameraDisplayWidget* tile : m_studentCameras)
        if (tile && tile->positionKind() == 0 && tile->userInfo().onMic) anyOn = true;
    m_btMuteAllMic->setChecked(!anyOn);
    m_btMuteAllMic->setText(QString(QChar(anyOn ? kGlyphNotAllMuted : kGlyphAllMuted)));
}

// One request per row tile. The list is not changed here; the tiles go when the server's next
// stage list arrives.
void CAulinMainWindow::onBtStepDownAllClicked() {
    for (CCameraDisplayWidget* tile : m_studentCameras)
        if (tile && tile->positionKind() == 0)
            CSocketControl::instance()->offTable(tile->userId(), -1);
}

void CAulinMainWindow::onBtPraiseAllClicked() {
    QList<QString> ids;
    for (CCameraDisplayWidget* tile : m_studentCameras)
        if (tile && tile->positionKind() == 0) ids.append(tile->userId());
    qInfo() << "onBtPraiseAllClicked" << ids;
    // Without row tiles the signalling layer sends nothing; the click still counts.
    CSocketControl::instance()->praise(ids, -1, QStringLiteral("2"), QPoint(0, 0),
                                       QStringLiteral("THUMB_UP"), QStringLiteral("table_batch"));
    track(QStringLiteral("group_thumbs_up"));
}

// --- Stage marks and the PK stage ---

void CAulinMainWindow::markUserOnTable(const QString& userId) {
    if (m_studentListWidget) m_studentListWidget->setUserOnTable(userId, true);
    CGroupRoomManager::instance()->setUserOnTable(userId, true);
}

void CAulinMainWindow::markUserOffTable(const QString& userId) {
    if (m_studentListWidget) m_studentListWidget->setUserOnTable(userId, false);
    CGroupRoomManager::instance()->setUserOnTable(userId, false);
}

// Updates the stage marks from the difference between two PK line-ups. With A and B before and B
// and C now, A is unmarked, C is marked and B is left alone. While a PK is in progress the new
// users are then subscribed to.
void CAulinMainWindow::updatePkStageUsers(const QList<PKUserExtraInfo>& newUsers,
                                          const QStringList& oldIds) {
    QStringList newIds;
    for (const PKUserExtraInfo& user : newUsers) newIds.append(user.userId);
    for (const QString& id : oldIds)
        if (!newIds.contains(id)) markUserOffTable(id);
    for (const QString& id : newIds)
        if (!oldIds.contains(id)) markUserOnTable(id);
    // The order of the two tests matters: pullAiMediaInstead() can send a request and must not be
    // reached without a PK in progress.
    if (!CVideoPKManager::instance()->isPKInProgress() || pullAiMediaInstead()) return;
    QList<KtUserInfo> users;
    for (const PKUserExtraInfo& pkUser : newUsers) {
        // A PK entry is not a full user record, so one is built with the fields known here; the
        // others keep their defaults.
        KtUserInfo user;
        user.userId = pkUser.userId;
        user.role = QStringLiteral("STUDENT");
        user.online = pkUser.online;
        user.onMic = pkUser.onMic;
        user.onVideo = pkUser.onVideo;
        users.append(user);
    }
    CKtAgoraControl::instance()->subscribeControl(KtGlobal::SubscribeType::USER_LIST, users);
}

// --- Praise ---

void CAulinMainWindow::onUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos,
                                    QString praiseType) {
    qInfo() << "onUserPraise" << userId << groupSeq << moveType << praiseType;
    // An empty user id leaves the list empty, and groupSeq then says who is meant.
    QList<QString> ids;
    if (!userId.isEmpty()) ids.append(userId);
    CSocketControl::instance()->praise(ids, groupSeq, moveType, pos, praiseType, QString());
}

// Sound, tip and flights each decide for themselves whether the own role gets them, so they can be
// called in a row without conditions.
void CAulinMainWindow::handleUserPraise(const PraiseInfo& praise) {
    logWindowCall("handleUserPraise", praise.praiseType, static_cast<int>(praise.praiseInfos.size()));
    CKtVoCore* core = CKtVoCore::instance();
    // The three texts come in with the message, so the log takes at most an excerpt of each.
    qInfo() << "handleUserPraise" << KtVoCore::logExcerpt(praise.praiseType, 64)
            << KtVoCore::logExcerpt(praise.supplyRole, 64)
            << KtVoCore::logExcerpt(praise.moveType, 64) << praise.praiseInfos.size();
    // startPraiseFlights() uses the courseware as the starting point without checking it again.
    if (!m_coursewareWidget) return;
    // The teacher does not see the tutors' praise.
    if (praise.supplyRole == QLatin1String("TUTOR") && core->isSelfTeacher()) return;
    playPraiseSound(praise.praiseType);
    showPraiseTip(praise);
    startPraiseFlights(praise);
}

// The teacher hears the sound at any time, the tutor only during IN_LESSON and a student not at
// all.
void CAulinMainWindow::playPraiseSound(const QString& praiseType) {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->m_appConfig.praiseEffectEnabled || core->isSelfStudent()) return;
    const bool hears = core->isSelfTeacher() ||
                       (core->isSelfTutor() &&
                        core->m_courseInfo.progress == QLatin1String("IN_LESSON"));
    const PraiseGift* gift = praiseGift(praiseType);
    if (!hears || !gift) return;
    // A relative data path is resolved against the application's folder and not the current
    // directory; absoluteFilePath() leaves an absolute one as it is.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(core->getDataPath() + QLatin1String(gift->sound));
    CKtAgoraControl::instance()->onMediaControl(KtGlobal::MediaAction::PLAY_EFFECT, path, 0);
}

// Only the praised student sees the tip. The entries are searched for the own id, and the first
// match ends the search, so an id listed twice gives one tip.
void CAulinMainWindow::showPraiseTip(const PraiseInfo& praise) {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isSelfStudent()) return;
    const QString self = core->m_loginInfo.selfUser.userId;
    for (const PraiseUserInfo& entry : praise.praiseInfos) {
        if (entry.userId != self) continue;
        // A gift we have no words for shows no empty tip.
        const PraiseGift* gift = praiseGift(praise.praiseType);
        if (!gift) return;
        const QString text = QString::fromUtf8(gift->tip);
        // One tip at a time: the same words stay up, other words take its place.
        for (CPraiseMessageTip* shown :
             findChildren<CPraiseMessageTip*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (shown->textLabel() && shown->textLabel()->text() == text) return;
            // Deleting inside the loop is possible because findChildren() returned a separate
            // list. The old tip is gone before the new one is made.
            delete shown;
        }
        CPraiseMessageTip::showTip(text, this, Qt::AlignLeft | Qt::AlignBottom, QPoint(77, 85));
        return;
    }
}

// Picks the users who get a flight, collects where each of them can be seen on screen, lets
// PraiseTargets choose the targets from that and starts the widget. The counters are applied by
// connectPraiseEnd(), when the widget ends or at once if the plan asks for no flight.
void CAulinMainWindow::startPraiseFlights(const PraiseInfo& praise) {
    CKtVoCore* core = CKtVoCore::instance();
    CVideoPKManager* pk = CVideoPKManager::instance();
    const QList<CBriefCoveredMsgWidget*> flying = praiseWidgetsOf(this);
    QSet<QString> inTheAir;
    for (const CBriefCoveredMsgWidget* w : flying)
        for (const QString& id : w->property(kPraisedUsersProperty).toStringList()) inTheAir.insert(id);
    PraiseTargets::Scene scene;
    scene.moveType = praise.moveType;
    for (const PraiseUserInfo& entry : praise.praiseInfos) {
        if (scene.userIds.size() >= kMaxPraiseFlights) break;
        if (inTheAir.contains(entry.userId)) continue;
        // Entering the id here also stops a second flight for a user listed twice in the same
        // praise.
        inTheAir.insert(entry.userId);
        scene.userIds.append(entry.userId);
    }
    // Nothing is connected on this way out: the pending counts are applied when a widget already
    // in the air ends.
    if (scene.userIds.isEmpty() || flying.size() >= kMaxPraiseWidgets) {
        qInfo() << "praise: no new flight," << flying.size() << "praise widgets in the air";
        return;
    }
    scene.pkBegunWithSelf = pk->isPKBegin() && pk->isSelfInPK();
    scene.pkInProgress = pk->isPKInProgress();
    scene.selfTeacher = core->isSelfTeacher();
    // The tile, list and voice panel rectangles are converted to screen coordinates, so that
    // places from different parents can be compared.
    if (m_studentListWidget) scene.studentList = VoClientGlobal::globalRect(m_studentListWidget);
    for (const QString& id : scene.userIds) {
        // A user can have several places at once, such as a tile and a list item. All that are
        // found are filled in, and the choice is left to the plan.
        PraiseTargets::UserPlace place;
        if (CCameraDisplayWidget* tile = findStudentCamera(id)) {
            place.tile = VoClientGlobal::globalRect(tile);
            place.tileObject = tile;
        }
        QRect seatRect;
        QWidget* seat = nullptr;
        if (pk->findUserSeat(id, seatRect, seat)) {
            place.seat = seatRect;
            place.seatObject = seat;
        }
        if (m_studentListWidget) {
            if (QWidget* item = m_studentListWidget->findStudentItem(id)) {
                place.listItem = VoClientGlobal::globalRect(item);
                place.listItemObject = item;
                // An item can exist while scrolled out of the list's visible area, so this is kept
                // apart from its rectangle.
                place.listItemVisible = m_studentListWidget->isWidgetInListArea(item);
            }
        }
        scene.places.insert(id, place);
    }
    if (m_realTimeVoiceWidget) {
        scene.voicePanel = true;
        scene.voiceExpanded = m_realTimeVoiceWidget->isExpanded();
        scene.voiceStretchButton = m_realTimeVoiceWidget->getStretchButtonRect();
        // The panel's item of the user, a child named after the user id.
        if (!scene.userIds.isEmpty() &&
            m_realTimeVoiceWidget->findVoiceItem(scene.userIds.first())) {
            if (auto* item = m_realTimeVoiceWidget->findChild<QWidget*>(scene.userIds.first())) {
                scene.voiceItem = VoClientGlobal::globalRect(item);
                scene.voiceItemObject = item;
            }
        }
    }

    const PraiseTargets::Plan plan = PraiseTargets::plan(scene);
    // No widget is made, so the counters are applied immediately.
    if (plan.closeAtOnce) {
        connectPraiseEnd(nullptr, true);
        return;
    }
    const QPoint from = m_coursewareWidget->mapToGlobal(m_coursewareWidget->rect().center());
    CBriefCoveredMsgWidget* widget = PraiseFlights::start(
        this, from, praise.praiseType, plan.targets, plan.recordMoment,
        !core->isUseCefSelfRendering());
    if (!widget) return;
    // From here on praiseWidgetsOf() counts the widget, and its users get no second flight while
    // it exists.
    widget->setProperty(kPraisedUsersProperty, scene.userIds);
    if (plan.endWithFlag) widget->raise();
    connectPraiseEnd(widget, plan.endWithFlag);
}

void CAulinMainWindow::connectPraiseEnd(CBriefCoveredMsgWidget* widget, bool withFlag) {
    // The praise counters are the side panels' (onUpdateUserPraise), applied
    // once the praise widget ends; without one at once.
    if (!widget) {
        onUpdateUserPraise(false);
        return;
    }
    // The signal is overloaded, so the variant with the bool has to be named. With the flag that
    // bool becomes onUpdateUserPraise()'s argument; without it the lambda drops the bool and the
    // slot's default argument applies.
    const auto end = QOverload<bool>::of(&CBriefCoveredMsgWidget::sigEndPraiseAnimation);
    if (withFlag)
        connect(widget, end, this, &CAulinMainWindow::onUpdateUserPraise);
    else
        connect(widget, end, this, [this] { onUpdateUserPraise(); });
}

// --- The lecturers' presence and the course clock ---

CTeacherLeaveTipsWidget* CAulinMainWindow::teacherLeaveTip() const {
    return findChild<CTeacherLeaveTipsWidget*>(QString::fromLatin1(kTeacherLeaveTipName));
}

// Deleting null does nothing, so this can be called with no tip on show. The delete is immediate,
// and teacherLeaveTip() no longer finds the tip afterwards.
void CAulinMainWindow::removeTeacherLeaveTip() {
    delete teacherLeaveTip();
}

// Started by a timer one second after a lecturer went offline, hence the check that the camera
// still exists.
void CAulinMainWindow::onSilenceLecturerMeter() {
    if (m_lecturerCamera) m_lecturerCamera->setAudioVolume(0);
}

// Shows or removes the leave tip according to the teacher's presence. The teacher's own client and
// a lesson not yet started have no such tip. It follows the teacher during IN_LESSON and, in an AI
// lesson, also in AFTER_LESSON; in other phases an existing tip is left as it is.
void CAulinMainWindow::processTeacherOnline(bool online) {
    logWindowCall("processTeacherOnline", online);
    CKtVoCore* core = CKtVoCore::instance();
    const CourseInfo& course = core->m_courseInfo;
    qInfo() << "processTeacherOnline:" << course.teacher.name << online << course.realmStage
            << course.progress;
    if (core->isSelfTeacher() || course.realmStage == QLatin1String("LESSON_NOT_START")) {
        removeTeacherLeaveTip();
    } else if (course.progress == QLatin1String("IN_LESSON") ||
               (core->isAiLesson() && course.progress == QLatin1String("AFTER_LESSON"))) {
        if (online) {
            // The tip of the return appears only if a leave tip was up, so this has to be asked
            // before that one is removed.
            if (teacherLeaveTip()) showTeacherBackTip();
            removeTeacherLeaveTip();
        } else {
            showTeacherLeaveTip(true);
            QTimer::singleShot(1000, this, &CAulinMainWindow::onSilenceLecturerMeter);
        }
    }
    if (course.progress == QLatin1String("IN_LESSON") && core->isAiLesson() && m_lecturerCamera)
        m_lecturerCamera->showOrHidePlayer(online);
}

// The counterpart for the tutor, whose presence matters to students before and after the lesson.
// During the lesson itself this leaves the tip alone, since processTeacherOnline() looks after it
// then.
void CAulinMainWindow::processTutorOnline(bool online) {
    logWindowCall("processTutorOnline", online);
    CKtVoCore* core = CKtVoCore::instance();
    const CourseInfo& course = core->m_courseInfo;
    qInfo() << "processTutorOnline:" << course.tutor.name << online << course.realmStage
            << course.progress;
    if (!core->isSelfStudent() || course.realmStage == QLatin1String("LESSON_NOT_START")) {
        removeTeacherLeaveTip();
        return;
    }
    if (course.progress != QLatin1String("PRE_LESSON") &&
        course.progress != QLatin1String("AFTER_LESSON"))
        return;
    if (online) {
        if (teacherLeaveTip()) showTeacherBackTip();
        removeTeacherLeaveTip();
    } else {
        showTeacherLeaveTip(true);
        QTimer::singleShot(1000, this, &CAulinMainWindow::onSilenceLecturerMeter);
    }
}

// Sets the course clock from the lesson's start, in milliseconds; 0 means that no start is known
// and changes nothing.
void CAulinMainWindow::syncCourseClock(qint64 startMs) {
    logWindowCall("syncCourseClock", startMs);
    if (startMs == 0) return;
    // The server's time is used, so a wrong clock on this computer does not shift the lesson time.
    const qint64 now = static_cast<qint64>(CSocketControl::instance()->getServerTime());
    // Whole seconds, with the rest cut off: a start 90,500 ms ago gives 90.
    const qint64 elapsed = (now - startMs) / 1000;
    // Half a day or more, or a start in the future, is not believed.
    if (elapsed >= 0 && elapsed < 43200) m_courseSeconds = static_cast<int>(elapsed);
    // Starts the timer even when the elapsed time was rejected; the clock then goes on from the
    // value m_courseSeconds had before.
    m_courseTimer.start();
}
