// The video PK stage's seats over a teacher's classroom: where a dragged
// student lands, who keeps a tile, what reaches which tile, and the groups'
// gains in their labels and on the bar.
#include "studentstest.h"

#include "ccameradisplaywidget.h"
#include "cimagewidget.h"
#include "cpkprogresslabel.h"
#include "cpkprogresswidget.h"
#include "cvsdispatcher.h"
#include "cvsgrouppanel.h"
#include "cvsmemberseat.h"
#include "logcapture.h"
#include "pkstagerules.h"
#include "records/ktglobal.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace StudentsTest;

namespace {

// Seats users on stages of one to three seats a group and checks which seat a drop gets, which
// tiles survive, what reaches them and how gains add up. Users go in through setMembers, which
// fills the seats in list order and keeps or replaces each tile by user id; later calls find their
// seat by that id. Tiles are watched through QPointer, and flush() runs before one is expected to
// be gone. Changed counters reach labels and bar through updateTotals, and the bar exists only
// once applyState(false) has run. Two tests call the PkStageRules functions directly, without a
// stage.
class PkStageSeats : public StudentsFixture {
protected:
    // Covers the usual case of one stage in a teacher's classroom. Tests that need another role,
    // or several stages in one classroom, take the two steps themselves.
    CVSDispatcher* teacherStage(int pkType) {
        classroom(Role::Teacher);
        return makeStage(pkType);
    }
};

// "a:5 b:3" gives a joining at 5 and b at 3.
QList<PKUserExtraInfo> members(const QString& list) {
    // Skipping empty parts makes an empty text an empty list, not one user with an empty id.
    QList<PKUserExtraInfo> users;
    for (const QString& entry : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // Without a colon value(1) is an empty string and toInt() makes it 0, so "a" joins at 0.
        users << pkUser(parts.at(0), parts.value(1).toInt());
    }
    return users;
}

// Each count comes with its starting value, and the totals use the difference: coins 10 with a
// start of 4 are a gain of 6.
PKUserExtraInfo gains(const QString& id, int coins, int initCoins, int thumbs, int initThumbs) {
    PKUserExtraInfo user = pkUser(id);
    user.coinCount = coins;
    user.initCoinCount = initCoins;
    user.thumbUp = thumbs;
    user.initThumbUpCount = initThumbs;
    return user;
}

// The QPointer turns null when the tile is deleted, which lets a test tell a kept tile from a
// replaced one. The seat index starts at 0 and must lie within the group, unlike the seat numbers
// of matchDropSeat, which start at 1.
QPointer<CCameraDisplayWidget> tileOf(CVSDispatcher* stage, bool left, int seat) {
    return stage->panel(left)->seats().at(seat)->videoTile();
}

}  // namespace

TEST_F(PkStageSeats, DropSeatByFreeSeatsJoinTimesAndPlace) {
    // Empty passes a null rectangle. The others centre a tile-sized one on a group's panel or on
    // the centre strip, which belongs to neither group.
    enum class Drop { Empty, InLeft, InRight, Outside };
    struct Row {
        const char* name;
        const char* left;
        const char* right;
        Drop drop;
        // For an empty rectangle a group with a free seat wins over a full one, the left before
        // the right. With both full the group holding the earliest join wins, and a tie goes left.
        bool isLeft;
        // Seats count from 1, and 0 is the answer for a drop outside both groups. With "a:5 b:3"
        // against "c:4 d:6" the earliest joins are 3 and 4, so the student on the left's seat 2 is
        // the one to be replaced.
        int seat;
    } rows[] = {
        {"both free, anywhere", "", "", Drop::Empty, true, 1},
        {"left half full", "a:5", "", Drop::Empty, true, 2},
        {"only the right has room", "a:5 b:3", "c:1", Drop::Empty, false, 2},
        {"all taken, left joined first", "a:5 b:3", "c:4 d:6", Drop::Empty, true, 2},
        {"all taken, right joined first", "a:5 b:7", "c:6 d:2", Drop::Empty, false, 2},
        {"all taken, equal earliest joins", "a:9 b:4", "c:4 d:8", Drop::Empty, true, 2},
        {"right panel while the left has room", "", "c:1", Drop::InRight, false, 2},
        {"right panel full", "", "c:3 d:1", Drop::InRight, false, 2},
        {"left panel full", "a:5 b:3", "", Drop::InLeft, true, 2},
        {"left panel with room", "a:5", "c:1 d:2", Drop::InLeft, true, 2},
        {"outside both", "", "", Drop::Outside, false, 0},
        {"outside both, all taken", "a:1 b:2", "c:3 d:4", Drop::Outside, false, 0},
    };
    classroom(Role::Teacher);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A stage of its own: a seated user keeps the join time of its seating.
        CVSDispatcher* stage = makeStage(2);
        ASSERT_TRUE(stage->hasStage());
        stage->setMembers(members(QLatin1String(row.left)), members(QLatin1String(row.right)));
        const QSize tile(metrics().tileWidth, metrics().tileHeight);
        // Stays null for Drop::Empty, which leaves the choice of side to the join times and free
        // seats.
        QRect rect;
        switch (row.drop) {
            case Drop::Empty:
                break;
            case Drop::InLeft:
                rect = QRect(QPoint(), tile);
                rect.moveCenter(globalRect(stage->panel(true)).center());
                break;
            case Drop::InRight:
                rect = QRect(QPoint(), tile);
                // A drop on a panel settles the side, even if the other group has room. In the
                // full right group "c:3 d:1" the earliest join is 1, so seat 2 is answered
                // although the left is empty.
                rect.moveCenter(globalRect(stage->panel(false)).center());
                break;
            case Drop::Outside:
                rect = QRect(QPoint(), tile);
                rect.moveCenter(globalRect(stage->centerWidget()).center());
                break;
        }
        // Starts as the opposite of the expected side, and the seat at -5, so an answer that is
        // never written fails the row.
        bool isLeft = !row.isLeft;
        int seat = -5;
        stage->matchDropSeat(rect, isLeft, seat);
        EXPECT_EQ(isLeft, row.isLeft);
        EXPECT_EQ(seat, row.seat);
    }
}

TEST_F(PkStageSeats, DropSeatRulesWithoutWidgets) {
    using namespace PkStageRules;
    // An empty list gives join time -1, below the 0 of a user without a stated time, so the two
    // cases stay apart.
    const DropSeat none = findDropSeat({});
    EXPECT_EQ(none.seat, 0);
    EXPECT_EQ(none.joinTime, -1);
    // Of equal times the first keeps its place, and ties counts all three users, the chosen one
    // included.
    const DropSeat tied = findDropSeat(members(QStringLiteral("a:4 b:4 c:4")));
    EXPECT_EQ(tied.seat, 1);
    EXPECT_EQ(tied.joinTime, 4);
    EXPECT_EQ(tied.ties, 3);
    // The earliest time is 2, met first at the second user. Only b and c share it, so ties is 2
    // and the 9 of a plays no part.
    const DropSeat later = findDropSeat(members(QStringLiteral("a:9 b:2 c:2")));
    EXPECT_EQ(later.seat, 2);
    EXPECT_EQ(later.ties, 2);
    // A group without seats answers a free seat 0: an empty drop takes it.
    const DropMatch empty = matchDropSeat(QRect(), QRect(), none, QRect(), none);
    EXPECT_TRUE(empty.left);
    EXPECT_EQ(empty.seat, 0);
}

TEST_F(PkStageSeats, ShorterListFreesSeatsAndDropsTheirTiles) {
    CVSDispatcher* stage = teacherStage(3);
    stage->setMembers(members(QStringLiteral("a b c")), members(QStringLiteral("d e f")));
    EXPECT_TRUE(stage->isAllSeatsTaken());
    // The pointers are taken before the second setMembers, as the freed seats no longer lead to
    // their old tiles afterwards.
    const QPointer<CCameraDisplayWidget> kept = tileOf(stage, true, 0);
    const QPointer<CCameraDisplayWidget> second = tileOf(stage, true, 1);
    const QPointer<CCameraDisplayWidget> third = tileOf(stage, true, 2);
    ASSERT_TRUE(kept && second && third);

    // The left goes from three users to one and the right from three to two, which frees three
    // seats in all.
    stage->setMembers(members(QStringLiteral("a")), members(QStringLiteral("d e")));
    flush();
    EXPECT_EQ(stage->getUserIds(), QStringList({"a", "d", "e"}));
    // The first seat has the same user as before, so it must hold the very same tile object and
    // not a new one for a.
    EXPECT_EQ(tileOf(stage, true, 0), kept);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
    // Freed seats stay in the panel. They lose their tile, turn to the free state and show the
    // placeholder again.
    for (int i : {1, 2}) {
        CVSMemberSeat* seat = stage->panel(true)->seats().at(i);
        EXPECT_TRUE(seat->isFree());
        EXPECT_EQ(seat->seatState(), CVSMemberSeat::SEAT_FREE);
        EXPECT_FALSE(seat->videoTile());
        // isHidden() reads the widget's own flag, so the check does not depend on whether its
        // parents are on screen.
        EXPECT_FALSE(seat->placeholder()->isHidden());
    }
    EXPECT_FALSE(stage->isAllSeatsTaken());
    EXPECT_EQ(stage->getVideoTiles().size(), 3);
}

TEST_F(PkStageSeats, SameUserKeepsTheTileAnotherGetsANewOne) {
    CVSDispatcher* stage = teacherStage(2);
    stage->setMembers(members(QStringLiteral("a b")), {});
    const QPointer<CCameraDisplayWidget> tile = tileOf(stage, true, 0);
    ASSERT_TRUE(tile);
    // The tile: a student on the stage row, sized to the seat, the seat its parent.
    EXPECT_EQ(tile->userInfo().role, QStringLiteral("STUDENT"));
    EXPECT_EQ(tile->userInfo().position, QStringLiteral("table"));
    EXPECT_TRUE(tile->userInfo().onTable);
    EXPECT_TRUE(tile->isStudentTile());
    EXPECT_EQ(tile->positionKind(), 0);
    EXPECT_EQ(tile->parentWidget(), stage->panel(true)->seats().at(0));
    EXPECT_EQ(tile->size(), stage->panel(true)->seats().at(0)->size());
    // Its microphone request reaches the classroom window (queued).
    {
        KtVoTest::LogCapture log;
        emit tile->sigOpenUserMic(QStringLiteral("a"));
        // A direct connection would have logged during the emit and failed here. The request may
        // only appear once the event loop has run.
        EXPECT_FALSE(log.contains(QStringLiteral("socket request: mediaControlStudent-")));
        QCoreApplication::processEvents();
        EXPECT_TRUE(log.contains(QStringLiteral("socket request: mediaControlStudent-")))
            << log.text().toStdString();
    }

    // The last argument true switches the medium off: onMic and onVideo read false afterwards.
    stage->setUserMediaState(QStringLiteral("a"), int(KtGlobal::MediaType::MIC), true);
    stage->setUserMediaState(QStringLiteral("a"), int(KtGlobal::MediaType::VIDEO), true);
    stage->setUserOnline(QStringLiteral("a"), false);
    // The repeated record says online with both media on, the opposite of what the tile now holds,
    // and brings new counters. The checks can so tell which fields a repeated setMembers takes
    // over.
    PKUserExtraInfo again = gains(QStringLiteral("a"), 12, 2, 7, 1);
    again.online = true;
    again.onMic = true;
    again.onVideo = true;
    stage->setMembers({again, pkUser(QStringLiteral("b"))}, {});
    flush();
    EXPECT_EQ(tileOf(stage, true, 0), tile);
    ASSERT_TRUE(tile);
    // The counters came, the tile's flags stayed as they were.
    EXPECT_FALSE(tile->userInfo().online);
    EXPECT_FALSE(tile->userInfo().onMic);
    EXPECT_FALSE(tile->userInfo().onVideo);
    EXPECT_EQ(tile->userInfo().thumbUp, 7);
    CVSMemberSeat* seat = stage->panel(true)->seats().at(0);
    EXPECT_EQ(seat->userInfo().coinCount, 12);
    EXPECT_EQ(seat->userInfo().initCoinCount, 2);
    // The seat's state also keeps to the earlier setUserOnline call and ignores the online flag in
    // the list.
    EXPECT_EQ(seat->seatState(), CVSMemberSeat::SEAT_OFFLINE);

    // A different id on the first seat replaces the tile. The seat starts online for z and does
    // not inherit the offline state of a.
    stage->setMembers({pkUser(QStringLiteral("z")), pkUser(QStringLiteral("b"))}, {});
    flush();
    EXPECT_FALSE(tile);
    ASSERT_TRUE(tileOf(stage, true, 0));
    EXPECT_EQ(tileOf(stage, true, 0)->userId(), QStringLiteral("z"));
    EXPECT_EQ(seat->seatState(), CVSMemberSeat::SEAT_ONLINE);
}

TEST_F(PkStageSeats, OfflineMemberKeepsSeatAndTileButIsNotFound) {
    CVSDispatcher* stage = teacherStage(1);
    stage->setMembers(members(QStringLiteral("a")), members(QStringLiteral("b")));
    const QPointer<CCameraDisplayWidget> tile = tileOf(stage, true, 0);
    CVSMemberSeat* seat = stage->panel(true)->seats().at(0);
    QRect found;
    CCameraDisplayWidget* foundTile = nullptr;
    ASSERT_TRUE(stage->findUserSeat(QStringLiteral("a"), found, foundTile));
    // The rectangle is in global coordinates, as is the one matchDropSeat is given.
    EXPECT_EQ(found, globalRect(seat));
    EXPECT_EQ(foundTile, tile);

    stage->setUserOnline(QStringLiteral("a"), false);
    flush();
    EXPECT_EQ(seat->seatState(), CVSMemberSeat::SEAT_OFFLINE);
    EXPECT_TRUE(tile);
    // Going offline changes only the seat's state: the tile is neither deleted nor covered by the
    // placeholder, and the user stays in getUserIds.
    EXPECT_EQ(seat->videoTile(), tile);
    EXPECT_FALSE(tile->isHidden());
    EXPECT_TRUE(seat->placeholder()->isHidden());
    EXPECT_EQ(stage->getUserIds(), QStringList({"a", "b"}));
    // The first search left a's seat and tile in these, so they are cleared; otherwise an old tile
    // could pass for a found one.
    found = QRect();
    foundTile = nullptr;
    EXPECT_FALSE(stage->findUserSeat(QStringLiteral("a"), found, foundTile));
    EXPECT_FALSE(foundTile);
    EXPECT_TRUE(stage->findUserSeat(QStringLiteral("b"), found, foundTile));

    stage->setUserOnline(QStringLiteral("a"), true);
    EXPECT_EQ(seat->seatState(), CVSMemberSeat::SEAT_ONLINE);
    EXPECT_TRUE(tile->userInfo().online);
    EXPECT_TRUE(stage->findUserSeat(QStringLiteral("a"), found, foundTile));
}

TEST_F(PkStageSeats, FramesVolumesAndMediaReachOnlyTheirUsersTile) {
    CVSDispatcher* stage = teacherStage(2);
    stage->setMembers(members(QStringLiteral("a")), members(QStringLiteral("b")));
    CCameraDisplayWidget* a = tileOf(stage, true, 0);
    CCameraDisplayWidget* b = tileOf(stage, false, 0);
    ASSERT_TRUE(a && b);

    stage->renderVideoFrame(QStringLiteral("a"), frame(QColor(200, 40, 40)));
    // An id without a seat must reach no tile. It is sent after a's frame, so the centre pixel
    // below also proves that a's picture was not overwritten.
    stage->renderVideoFrame(QStringLiteral("nobody"), frame(QColor(40, 200, 40)));
    ASSERT_FALSE(a->frameView()->image().isNull());
    EXPECT_EQ(QColor(a->frameView()->image().pixel(a->frameView()->image().rect().center())),
              QColor(200, 40, 40));
    EXPECT_TRUE(b->frameView()->image().isNull());

    stage->setAudioVolume(QStringLiteral("b"), 255);
    EXPECT_EQ(b->volumeLevel(), 10);
    EXPECT_EQ(a->volumeLevel(), 0);

    stage->setUserMediaState(QStringLiteral("b"), int(KtGlobal::MediaType::VIDEO), true);
    EXPECT_FALSE(b->userInfo().onVideo);
    // The picture of b was switched off, and a, on the other side, keeps its own.
    EXPECT_TRUE(a->userInfo().onVideo);
    stage->setUserMediaState(QStringLiteral("a"), int(KtGlobal::MediaType::MIC), true);
    EXPECT_FALSE(a->userInfo().onMic);
    EXPECT_TRUE(b->userInfo().onMic);
    // The seat has a user record of its own beside the tile's, and the change must reach both.
    EXPECT_FALSE(stage->panel(true)->seats().at(0)->userInfo().onMic);
}

TEST_F(PkStageSeats, PlaceholderByRole) {
    struct Row {
        Role role;
        bool icon;
        const char* text;
    } rows[] = {
        {Role::Teacher, true, "拖动学生加入"},
        {Role::Tutor, false, "待加入"},
        {Role::Student, false, "待加入"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Each role needs its own classroom, made before the stage whose placeholders depend on
        // it.
        classroom(row.role);
        CVSDispatcher* stage = makeStage(2);
        for (bool left : {true, false}) {
            // No members are set, so all the seats are free and show their placeholder.
            for (CVSMemberSeat* seat : stage->panel(left)->seats()) {
                EXPECT_EQ(seat->placeholderText()->text(), QString::fromUtf8(row.text));
                EXPECT_EQ(bool(seat->placeholderIcon()), row.icon);
                if (seat->placeholderIcon()) {
                    // The icon is a character from Unicode's private use area set as label text,
                    // so the text is compared and not a picture.
                    EXPECT_EQ(seat->placeholderIcon()->text(), QString(QChar(0xE747)));
                    EXPECT_EQ(seat->placeholderIcon()->height(), 28);
                }
                EXPECT_FALSE(seat->placeholder()->isHidden());
                EXPECT_EQ(seat->size(), QSize(metrics().tileWidth, metrics().tileHeight));
            }
        }
    }
}

TEST_F(PkStageSeats, TotalsCountTheGainsAndReachTheBarOnlyWhenRunning) {
    CVSDispatcher* stage = teacherStage(2);
    // The left gains (10 - 4) + (3 - 3) = 6 coins and (5 - 2) + (1 - 0) = 4 thumbs-up. The right
    // gains 8 coins and no thumbs-up.
    stage->setMembers({gains("a", 10, 4, 5, 2), gains("b", 3, 3, 1, 0)}, {gains("c", 8, 0, 0, 0)});
    stage->applyState(true);
    stage->updateTotals();
    EXPECT_EQ(stage->panel(true)->coinLabel()->text(), QStringLiteral("6"));
    EXPECT_EQ(stage->panel(true)->thumbLabel()->text(), QStringLiteral("4"));
    EXPECT_EQ(stage->panel(false)->coinLabel()->text(), QStringLiteral("8"));
    EXPECT_EQ(stage->panel(false)->thumbLabel()->text(), QStringLiteral("0"));
    // While the PK is being prepared there is no bar, so the totals go to the labels alone.
    EXPECT_FALSE(stage->progressWidget());

    stage->applyState(false);
    ASSERT_TRUE(stage->progressWidget());
    // The bar made by applyState(false) starts on the totals already counted, 6 of 14 coins,
    // without another updateTotals call.
    EXPECT_NEAR(stage->progressWidget()->progressLabel()->ratio(), 6.0 / 14.0, 1e-9);

    // The record the pages get: one entry a seat, the free one included.
    PkShowInfo info;
    stage->collectShowUsers(info, false);
    ASSERT_EQ(info.leftUsers.size(), 2);
    ASSERT_EQ(info.rightUsers.size(), 2);
    EXPECT_EQ(info.leftUsers.at(0).coinCount, 6);
    EXPECT_EQ(info.leftUsers.at(0).thumbUpCount, 3);
    EXPECT_EQ(info.leftUsers.at(0).name, QStringLiteral("name of a"));
    EXPECT_TRUE(info.rightUsers.at(1).name.isEmpty());
    PkShowInfo first;
    // With true each side gives a single entry, however many seats it has.
    stage->collectShowUsers(first, true);
    EXPECT_EQ(first.leftUsers.size(), 1);
    EXPECT_EQ(first.rightUsers.size(), 1);

    struct Row {
        const char* name;
        int leftCoins, leftThumbs, rightCoins, rightThumbs;
        // The left group's share of the bar. Coins of 3 and 1 give 3 / 4, whatever the thumbs-up
        // are. Equal coins pass the choice to the thumbs-up, 1 / (1 + 3) = 0.25. With nothing
        // gained the share is 0.5, so no division by zero may happen.
        double ratio;
    } rows[] = {
        {"coins decide", 3, 0, 1, 9, 0.75},
        {"equal coins, thumbs-up decide", 2, 1, 2, 3, 0.25},
        {"both equal, even", 4, 2, 4, 2, 0.5},
        {"nothing gained, even", 0, 0, 0, 0, 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        stage->setMembers(
            {gains("a", row.leftCoins, 0, row.leftThumbs, 0), gains("b", 0, 0, 0, 0)},
            {gains("c", row.rightCoins, 0, row.rightThumbs, 0), gains("d", 0, 0, 0, 0)});
        stage->updateTotals();
        EXPECT_NEAR(stage->progressWidget()->progressLabel()->ratio(), row.ratio, 1e-9);
    }

    // A coin refresh and a praise reach the seat, then the totals.
    stage->setUserCoinCount(QStringLiteral("c"), 20);
    stage->setUserThumbUp(QStringLiteral("a"), 9);
    stage->updateTotals();
    EXPECT_EQ(stage->panel(false)->coinLabel()->text(), QStringLiteral("20"));
    EXPECT_EQ(stage->panel(true)->thumbLabel()->text(), QStringLiteral("9"));
    EXPECT_EQ(tileOf(stage, true, 0)->userInfo().thumbUp, 9);
}

TEST_F(PkStageSeats, GainsAreCountedBeyondTheIntRange) {
    // Server counters at both ends of the int range: the totals stay exact.
    const PkStageRules::GroupTotals totals = PkStageRules::groupTotals(
        {gains("a", INT_MAX, INT_MIN, 0, 0), gains("b", INT_MAX, 0, INT_MIN, INT_MAX)});
    // The gain of a is INT_MAX - INT_MIN = 2 * INT_MAX + 1, and b adds another INT_MAX. The cast
    // comes before the multiplication, which would overflow in int.
    EXPECT_EQ(totals.coins, qint64(INT_MAX) * 3 + 1);
    EXPECT_EQ(totals.thumbUps, qint64(INT_MIN) - INT_MAX);
    KtVoTest::LogCapture log;
    // A single user's gain of 2 * INT_MAX + 1 is cut to INT_MAX in this record, and the cut is
    // warned of. The capture opens after groupTotals, so it covers this call alone.
    const PkShowUser shown = PkStageRules::showUser(gains("a", INT_MAX, INT_MIN, 0, 0));
    EXPECT_EQ(shown.coinCount, INT_MAX);
    EXPECT_EQ(log.warnings().size(), 1);
    // value(0) gives an empty string if nothing was logged, so the non-fatal size check above can
    // fail without a bad index here.
    EXPECT_TRUE(log.warnings().value(0).contains(QLatin1String("coinCount")));
}
