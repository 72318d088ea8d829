// The video PK manager over a live classroom: its state from the server's
// texts, the preparation that asks for the ready PK once, the road of the
// server's PK events, the stage's buttons with their boxes, users going off
// and on line, the teacher's PK tool and bad records.
#include "pkmanagertest.h"

#include "c2v2widgetitem.h"
#include "cblackboardmanager.h"
#include "ccameradisplaywidget.h"
#include "ccompetitiveanswermanager.h"
#include "core/signalpayloads.h"
#include "cpkprogresswidget.h"
#include "cpkresultwidget.h"
#include "crandomselectionmanager.h"
#include "ctransitionpagewidget.h"
#include "cpalettewidget.h"
#include "credpacketsdialog.h"
#include "ctoolpanel.h"
#include "cvideopkselectionwidget.h"
#include "cvsdispatcher.h"
#include "cvsgrouppanel.h"
#include "cvsmemberseat.h"
#include "ktmessagebox.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>

using namespace StudentsTest;

namespace {

// The suites add nothing to the fixture; they only sort the cases by theme, so a single theme can
// be run with a test filter.
class PkManagerStates : public PkManagerFixture {};
class PkManagerRoad : public PkManagerFixture {};
class PkManagerButtons : public PkManagerFixture {};
class PkManagerOnline : public PkManagerFixture {};
class PkManagerTool : public PkManagerFixture {};
class PkManagerBadInput : public PkManagerFixture {};

// The result is null when no seat shows that user, for instance once the stage is gone, so a case
// that expects this has to test it before use.
CVSMemberSeat* seatOf(const char* id) {
    return PkTest::pkSeat(QString::fromLatin1(id));
}

// Only the id and the role are filled in; the PK's members are matched by id. It returns a value,
// so a caller that injects it makes its own heap copy.
KtUserInfo user(const char* id) {
    KtUserInfo u;
    u.userId = QString::fromLatin1(id);
    u.role = QStringLiteral("STUDENT");
    return u;
}

}  // namespace

TEST_F(PkManagerStates, ServerTextsGiveTheStateAndItsQueries) {
    // The five flags nest: `inProgress` holds for READY and RUNNING, `mode` adds RESULT_SHOWN,
    // `begin` is RUNNING alone, `beginOrResult` is RUNNING or RESULT_SHOWN, and `result` is
    // RESULT_SHOWN alone.
    struct Row {
        const char* state;
        const char* uiState;
        int expected;
        bool inProgress, mode, begin, beginOrResult, result;
    } rows[] = {
        {"READY", "", State::READY, true, true, false, false, false},
        {"BEGIN", "", State::RUNNING, true, true, true, true, false},
        {"CLOSE", "UI_OPEN", State::RESULT_SHOWN, false, true, false, true, true},
        {"CLOSE", "", State::IDLE, false, false, false, false, false},
        {"CLOSE", "UI_CLOSE", State::IDLE, false, false, false, false, false},
        {"XYZ", "UI_OPEN", State::IDLE, false, false, false, false, false},
        {"ready", "", State::IDLE, false, false, false, false, false},  // texts are exact
    };
    CVideoPKManager* pk = CVideoPKManager::instance();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.state) + " " + r.uiState);
        // Starting from PREPARING, which no row expects, shows that unknown texts such as "XYZ"
        // really set IDLE and do not just leave the old state standing.
        pk->setPKState(State::PREPARING);
        pk->updatePKState(QString::fromLatin1(r.state), QString::fromLatin1(r.uiState));
        EXPECT_EQ(pk->getPKState(), r.expected);
        EXPECT_EQ(pk->isPKInProgress(), r.inProgress);
        EXPECT_EQ(pk->isPKMode(), r.mode);
        EXPECT_EQ(pk->isPKBegin(), r.begin);
        EXPECT_EQ(pk->isPKBeginOrResult(), r.beginOrResult);
        EXPECT_EQ(pk->isPKResultShown(), r.result);
    }
}

// The teacher confirms 2 V 2 in the selection window with nobody on stage and
// no voice open: the PK is asked for at once, once.
TEST_F(PkManagerStates, AConfirmedSizeAsksForTheReadyPkOnce) {
    liveClassroom(Role::Teacher);
    CVideoPKManager* pk = CVideoPKManager::instance();
    pk->showPKSelection();
    auto* selection = qobject_cast<CVideoPkSelectionWidget*>(pk->selectionWindow());
    ASSERT_NE(selection, nullptr);
    // The mark comes before both clicks, so a request sent by choosing the size alone would show
    // up in the list as well.
    const size_t mark = serverMark();
    // The button's id in the group is the size of a side: id 2 becomes PK type 2 and then
    // `vsCount` 2 in the request.
    selection->buttonGroup()->button(2)->click();
    selection->startButton()->click();
    // The click only leads to PREPARING. READY has to wait for the server's acknowledgement, which
    // this case does not inject.
    EXPECT_EQ(pk->getPKState(), State::PREPARING);
    EXPECT_EQ(pk->getPKType(), 2);
    // Both flags are true straight after the click because there is no camera to take down and no
    // voice to close, so preparation has nothing to wait for.
    EXPECT_TRUE(pk->isTableCleared());
    EXPECT_TRUE(pk->isVoiceCleared());
    // However often the flags are told again.
    pk->setTableCleared(true);
    // The state is still PREPARING with both flags true, which is the very condition for sending.
    // A single entry in the list below therefore proves that the request is remembered as sent.
    pk->setVoiceCleared(true);
    EXPECT_EQ(requests(mark), QStringList{R"(pk_ready {"vsCount":2})"});
    flush();
    EXPECT_EQ(pk->selectionWindow(), nullptr) << "the window closed itself";
}

// A student on stage holds the ready request back until the stage list
// empties, then it goes once.
TEST_F(PkManagerStates, AStudentOnStageHoldsTheReadyBack) {
    CAulinMainWindow* w = liveClassroom(Role::Teacher);
    // The camera of s-5 is what makes the stage count as taken; it has to be there before
    // `onPKPrepare` looks at the stage.
    w->setStudentCameras({new CCameraDisplayWidget(1, 0, user("s-5"), w, w)});
    CVideoPKManager* pk = CVideoPKManager::instance();
    const size_t mark = serverMark();
    w->onPKPrepare(1);
    // Only one of the two conditions is missing here. The voice flag is already true, so the
    // request waits for the stage alone.
    EXPECT_FALSE(pk->isTableCleared());
    EXPECT_TRUE(pk->isVoiceCleared());
    // The whole list is compared, so this also shows that no `pk_ready` slipped out beside the
    // request to take s-5 off the stage.
    EXPECT_EQ(requests(mark), QStringList{R"(off_table {"userId":"s-5"})"});

    // A new mark separates the two phases: the `off_table` request lies before it, and what
    // follows is caused by the acknowledgement.
    const size_t emptied = serverMark();
    auto* off = new StageUsersInfo;
    off->offUserIds = QStringList{QStringLiteral("s-5")};
    inject(SignalEventType::OFF_TABLE_ACK, QString(), 0, off);
    EXPECT_TRUE(w->studentCameras().isEmpty());
    // Nobody sets the flag by hand up to this point; emptying the camera list through the
    // acknowledgement has raised it.
    EXPECT_TRUE(pk->isTableCleared());
    // The first send came with the acknowledgement. Three more rounds with both flags true would
    // give four requests if the sending were not limited to one.
    for (int i = 0; i < 3; ++i) {
        pk->setTableCleared(true);
        pk->setVoiceCleared(true);
    }
    EXPECT_EQ(requests(emptied), QStringList{R"(pk_ready {"vsCount":1})"});
}

TEST_F(PkManagerStates, TheClearedFlagsOutsidePreparationSendNothing) {
    liveClassroom(Role::Teacher);
    CVideoPKManager* pk = CVideoPKManager::instance();
    for (int state : {State::IDLE, State::READY, State::RUNNING, State::RESULT_SHOWN}) {
        SCOPED_TRACE(state);
        pkIn(state);
        // The mark follows `pkIn`, so requests made while bringing the PK into the state are not
        // counted against the flags.
        const size_t mark = serverMark();
        pk->setTableCleared(true);
        pk->setVoiceCleared(true);
        // The setters were called with true, yet the flags read false: outside PREPARING the call
        // is dropped, not stored. A stored flag would make the next preparation start with a
        // condition already met.
        EXPECT_FALSE(pk->isTableCleared());
        EXPECT_FALSE(pk->isVoiceCleared());
        EXPECT_TRUE(requests(mark).isEmpty());
    }
}

// One table of the server's PK events through the classroom's chain.
TEST_F(PkManagerRoad, EventsLeadThePkFromReadyToIdle) {
    // `before` brings the PK to the starting point and may be null, `event` injects the server's
    // record, and `check` gets the requests sent since just before the event.
    struct Row {
        const char* name;
        Role role;
        std::function<void()> before;
        std::function<void()> event;
        std::function<void(const QStringList& sent)> check;
    };
    CVideoPKManager* pk = CVideoPKManager::instance();
    // It is declared outside the rows because one row's event fills it and the same row's check
    // reads it; both capture it by reference.
    QPointer<CPkProgressWidget> barBefore;
    // Two a side with one member each leaves a free seat on both sides, so the row that adds b has
    // room for it.
    const auto ready = [this]() { pkIn(State::READY, pkUsers({"a"}), pkUsers({"c"}), 2); };
    const auto running = [this]() {
        // A running view needs the full road: a ready stage, the start record, then the end of the
        // start page. Without `finishTransition` there would be no progress bar for the rows built
        // on this.
        pkIn(State::READY, pkUsers({"a"}), pkUsers({"c"}));
        inject(SignalEventType::PK_START, QString(), 0, pkBasic(9, "BEGIN", "", 1));
        finishTransition();
    };
    const Row rows[] = {
        {"ready acknowledged", Role::Teacher,
         [pk]() {
             pk->setPKState(State::PREPARING);
             pk->setPKType(2);
         },
         [this]() { inject(SignalEventType::PK_READY_ACK, QString(), 0, pkBasic(9, "", "", 2)); },
         [this, pk](const QStringList&) {
             // The acknowledgement supplies the id 9, which the manager did not have before. Later
             // records are matched against it.
             EXPECT_EQ(pk->getPKState(), State::READY);
             EXPECT_EQ(pk->getPKId(), 9);
             ASSERT_NE(pk->dispatcher(), nullptr);
             EXPECT_TRUE(pk->dispatcher()->hasStage());
             EXPECT_EQ(pk->dispatcher()->pkType(), 2);
             // The courseware moves to `tilesTop` while the stage is up. The rows for the end and
             // for the closing room check that it returns to `boardTop`.
             EXPECT_EQ(window()->coursewareWidget()->y(), metrics().tilesTop);
             EXPECT_TRUE(pk->dispatcher()->commandButton()->isVisible());
         }},
        {"ready on a student's client", Role::Student, nullptr,
         [this]() { inject(SignalEventType::PK_READY, QString(), 0, pkBasic(9, "", "", 3)); },
         [pk](const QStringList&) {
             // A student's client has no PREPARING step: the broadcast takes it from IDLE to READY
             // directly, and it is told to wait for the teacher.
             EXPECT_EQ(pk->getPKState(), State::READY);
             ASSERT_NE(pk->dispatcher(), nullptr);
             EXPECT_EQ(pk->dispatcher()->statusLabel()->text(),
                       QStringLiteral("开启PK模式，等待老师挑选对战成员"));
         }},
        {"ready refused, teacher", Role::Teacher, [pk]() { pk->setPKState(State::PREPARING); },
         [this]() { inject(SignalEventType::PK_READY_ACK, QStringLiteral("老师已在PK中"), 1); },
         [this, pk](const QStringList&) {
             // An error code of 1 drops the preparation back to IDLE, so the teacher can try
             // again, and the server's text becomes the tip.
             EXPECT_EQ(pk->getPKState(), State::IDLE);
             EXPECT_EQ(centreTip(), QStringLiteral("老师已在PK中"));
         }},
        {"ready refused, student", Role::Student, nullptr,
         [this]() { inject(SignalEventType::PK_READY, QStringLiteral("老师已在PK中"), 1); },
         [this, pk](const QStringList&) {
             EXPECT_EQ(pk->getPKState(), State::IDLE);
             // The same refusal stays silent for a student, who asked for nothing.
             EXPECT_EQ(centreTip(), QString());
         }},
        {"a PK stands at entry", Role::Teacher, nullptr,
         [this]() { inject(SignalEventType::CURRENT_PK, QString(), 5); },
         [pk](const QStringList& sent) {
             // For this event the third argument of `inject` is the PK's id, 5, and not an error
             // code as in the refusals above. With only an id known, the basic info has to be
             // asked for next.
             EXPECT_EQ(pk->getPKId(), 5);
             EXPECT_EQ(sent, QStringList{R"(pk_basic_info {"pkId":5})"});
         }},
        {"basic info, ready", Role::Teacher, [pk]() { pk->setPKId(9); },
         [this]() {
             inject(SignalEventType::PK_BASIC_INFO_ACK, QString(), 0, pkBasic(9, "READY"));
         },
         [pk](const QStringList& sent) {
             // Entering a room with a ready PK takes two steps: the basic info sets the state,
             // names and times and builds the stage, then the members are requested separately.
             EXPECT_EQ(pk->getPKState(), State::READY);
             EXPECT_NE(pk->dispatcher(), nullptr);
             EXPECT_EQ(pk->leftGroupName(), QStringLiteral("红队"));
             EXPECT_EQ(pk->rightGroupName(), QStringLiteral("蓝队"));
             EXPECT_EQ(pk->beginTime(), 1000);
             EXPECT_EQ(pk->endTime(), 5000);
             EXPECT_EQ(sent, QStringList{R"(pk_users_info {"pkId":9})"});
         }},
        {"basic info, result page up", Role::Teacher, [pk]() { pk->setPKId(9); },
         [this]() {
             inject(SignalEventType::PK_BASIC_INFO_ACK, QString(), 0,
                    pkBasic(9, "CLOSE", "UI_OPEN"));
         },
         [pk](const QStringList& sent) {
             // CLOSE with UI_OPEN means that the match is over but its page is still up, so the
             // manager asks for the result instead of the members and builds no stage.
             EXPECT_EQ(pk->getPKState(), State::RESULT_SHOWN);
             EXPECT_EQ(pk->dispatcher(), nullptr);
             EXPECT_EQ(sent, QStringList{R"(pk_result_info {"pkId":9})"});
         }},
        {"users seated, with the server's tip", Role::Teacher, ready,
         [this]() {
             // The record holds the full lists, not just the newcomer: a is already seated and is
             // named again along with b.
             PKWholeInfo* whole = pkWhole(9, pkUsers({"a", "b"}), pkUsers({"c"}));
             whole->failTips = QStringLiteral("学员不在线");
             inject(SignalEventType::PK_ADD_USER, QString(), 0, whole);
         },
         [this, pk](const QStringList&) {
             // The ids come left side first, then right, each in the order of its list. The tip
             // about a failed member does not stop the others from being seated.
             EXPECT_EQ(pk->getPKUserIds(), (QStringList{"a", "b", "c"}));
             EXPECT_EQ(centreTip(), QStringLiteral("学员不在线"));
             EXPECT_EQ(pk->dispatcher()->statusLabel()->isVisible(), false);
         }},
        {"the start page, then the running view", Role::Teacher, ready,
         [this]() { inject(SignalEventType::PK_START, QString(), 0, pkBasic(9, "BEGIN")); },
         [this, pk](const QStringList&) {
             // The state changes as soon as the record arrives, but the view does not: the
             // progress bar is built only when the start page ends, so code that needs the bar
             // must not rely on RUNNING alone.
             EXPECT_EQ(pk->getPKState(), State::RUNNING);
             ASSERT_NE(pk->transitionPage(), nullptr);
             EXPECT_EQ(pk->transitionPage()->parentWidget(), window());
             EXPECT_EQ(pk->dispatcher()->progressWidget(), nullptr) << "not before its end";
             finishTransition();
             EXPECT_TRUE(pk->isTransitionDone());
             CPkProgressWidget* bar = pk->dispatcher()->progressWidget();
             ASSERT_NE(bar, nullptr);
             EXPECT_TRUE(bar->timer().isActive());
             EXPECT_EQ(pk->dispatcher()->commandButton()->text(), QStringLiteral("结束PK"));
             EXPECT_EQ(pk->endTime(), 0);
         }},
        {"after the start page the seats refill in the same view", Role::Teacher, running,
         [this, &barBefore]() {
             // The bar is remembered before the record is injected, so the check can tell whether
             // the refill kept it.
             barBefore = CVideoPKManager::instance()->dispatcher()->progressWidget();
             inject(SignalEventType::PK_USERS_INFO_ACK, QString(), 0,
                    pkWhole(9, pkUsers({"d"}), pkUsers({"c"})));
         },
         [pk, &barBefore](const QStringList&) {
             EXPECT_EQ(pk->getPKUserIds(), (QStringList{"d", "c"}));
             CPkProgressWidget* bar = pk->dispatcher()->progressWidget();
             // The QPointer turns null if the bar was deleted. Comparing addresses alone could be
             // fooled by a new bar placed where the old one had been.
             ASSERT_FALSE(barBefore.isNull()) << "the bar was not built again";
             EXPECT_EQ(bar, barBefore.data());
             EXPECT_TRUE(bar->timer().isActive());
         }},
        {"the end takes the stage away", Role::Teacher, running,
         [this]() { inject(SignalEventType::PK_END, QString(), 0, pkBasic(9, "CLOSE")); },
         [this, pk](const QStringList& sent) {
             // The end record alone brings RESULT_SHOWN and removes the stage; the lists for the
             // page are still to come, hence the request for the result.
             EXPECT_EQ(pk->getPKState(), State::RESULT_SHOWN);
             EXPECT_EQ(pk->dispatcher(), nullptr);
             EXPECT_EQ(window()->coursewareWidget()->y(), metrics().boardTop);
             // Only the presence of this request is tested, so the row does not fix what else may
             // be sent at the end.
             EXPECT_TRUE(sent.contains(R"(pk_result_info {"pkId":9})"));
         }},
        {"the result page at the courseware area", Role::Student,
         [pk]() {
             // The id must match the record's 9, or the result would be ignored as belonging to
             // another PK.
             pk->setPKId(9);
             pk->setPKState(State::RESULT_SHOWN);
         },
         [this]() {
             PKBasicInfo* result = pkBasic(9, "CLOSE", "UI_OPEN");
             // The members travel inside the basic record here, unlike the user events, which
             // carry a PKWholeInfo of their own.
             result->wholeInfo = pkWhole(9, pkUsers({"a", "b"}), pkUsers({"c", "d"}));
             inject(SignalEventType::PK_RESULT_INFO_ACK, QString(), 0, result);
         },
         [this, pk](const QStringList&) {
             CPkResultWidget* page = pk->resultWidget();
             ASSERT_NE(page, nullptr);
             EXPECT_EQ(page->parentWidget(), window());
             EXPECT_EQ(page->geometry(), window()->coursewareWidget()->geometry());
             EXPECT_TRUE(page->isVisible());
             EXPECT_EQ(page->findChildren<QPushButton*>().size(), 0) << "no close for a student";
         }},
        {"the server closes the page", Role::Teacher,
         [pk]() {
             // The page is put up directly, with id, type and names set by hand, so that the check
             // can see all of them being reset.
             pk->setPKId(9);
             pk->setPKType(2);
             pk->setGroupNames(QStringLiteral("红队"), QStringLiteral("蓝队"));
             pk->showPKResult(pkUsers({"a"}), pkUsers({"c"}));
         },
         [this]() { inject(SignalEventType::PK_RESULT_PAGE_CLOSE, QString(), 0, new bool(true)); },
         [pk](const QStringList&) {
             // The page is looked for only after pending events have run, since a widget closed
             // from an event handler may still be waiting for its deletion.
             flush();
             EXPECT_EQ(pk->resultWidget(), nullptr);
             EXPECT_EQ(pk->getPKState(), State::IDLE);
             // An id of -1 stands for no PK, and the group names fall back from 红队 and 蓝队 to the
             // defaults A组 and B组.
             EXPECT_EQ(pk->getPKId(), -1);
             EXPECT_EQ(pk->leftGroupName(), QStringLiteral("A组"));
             EXPECT_EQ(pk->rightGroupName(), QStringLiteral("B组"));
         }},
        {"coins make the totals", Role::Teacher, running,
         [this]() {
             inject(SignalEventType::REFRESH_USER_COIN_CHUNK, QString(), 0,
                    new SignalUserIntMap{{QStringLiteral("a"), 7}, {QStringLiteral("c"), 2}});
         },
         [pk](const QStringList&) {
             // `panel(true)` is the left side and `panel(false)` the right. With one member a
             // side, each total is that member's coins: 7 for a and 2 for c.
             EXPECT_EQ(pk->dispatcher()->panel(true)->coinLabel()->text(), QStringLiteral("7"));
             EXPECT_EQ(pk->dispatcher()->panel(false)->coinLabel()->text(), QStringLiteral("2"));
         }},
        {"the room closes", Role::Teacher, running,
         [this]() { inject(SignalEventType::CLOSE_ROOM); },
         [this, pk](const QStringList&) {
             // Closing the room skips the result page: the PK goes from RUNNING straight to IDLE,
             // and the courseware moves back up.
             EXPECT_EQ(pk->getPKState(), State::IDLE);
             EXPECT_EQ(pk->getPKId(), -1);
             EXPECT_EQ(pk->dispatcher(), nullptr);
             EXPECT_EQ(window()->coursewareWidget()->y(), metrics().boardTop);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        liveClassroom(r.role);
        // The manager is a singleton that outlives the classroom of a row, so state left by the
        // previous row or by opening this classroom is cleared before `before` runs.
        pk->resetPK();
        if (r.before) r.before();
        // Taken after `before`, so requests from the preparation stay out of `sent`.
        const size_t mark = serverMark();
        r.event();
        // `requests(mark)` is evaluated before the check's body runs, so anything sent from inside
        // the check, as by `finishTransition`, is not part of the list.
        r.check(requests(mark));
        pk->resetPK();
        flush();
    }
}

// The server's lists reach the result page in their order, with the
// server's increments, not the seats' counts.
TEST_F(PkManagerRoad, TheResultPageShowsTheServersLists) {
    liveClassroom(Role::Teacher);
    CVideoPKManager* pk = pkIn(State::RESULT_SHOWN, {}, {}, 2);
    QList<PKUserExtraInfo> left = pkUsers({"x", "y"});
    // The three numbers differ on purpose: 5 and 2 are the increments to be shown, while 99 is the
    // seat's own count and would reveal a page that reads the wrong field.
    left[0].incCoin = 5;
    left[0].incThumbUp = 2;
    left[0].coinCount = 99;
    left[1].incCoin = 3;
    PKBasicInfo* result = pkBasic(9, "CLOSE", "UI_OPEN");
    result->wholeInfo = pkWhole(9, left, pkUsers({"z"}));
    inject(SignalEventType::PK_RESULT_INFO_ACK, QString(), 0, result);
    ASSERT_NE(pk->resultWidget(), nullptr);
    // `findChildren` follows the order in which the rows were added to the widget, so `rows[0]`
    // stands for x and `rows[1]` for y.
    const QList<C2V2WidgetItem*> rows =
        pk->resultWidget()->leftGroupWidget()->findChildren<C2V2WidgetItem*>();
    ASSERT_EQ(rows.size(), 2);
    // Empty labels are left out, so the list holds only what a row shows as text and a failure
    // message stays readable.
    const auto texts = [](const QWidget* row) {
        QStringList out;
        for (const QLabel* label : row->findChildren<QLabel*>())
            if (!label->text().isEmpty()) out << label->text();
        return out;
    };
    EXPECT_TRUE(texts(rows[0]).contains(QStringLiteral("name of x")))
        << texts(rows[0]).join('|').toStdString();
    EXPECT_TRUE(texts(rows[0]).contains(QStringLiteral("5")));
    EXPECT_TRUE(texts(rows[0]).contains(QStringLiteral("2")));
    EXPECT_FALSE(texts(rows[0]).contains(QStringLiteral("99")));
    EXPECT_TRUE(texts(rows[1]).contains(QStringLiteral("name of y")));
    // The PK is two a side, but only z is listed on the right: a row is made for a listed member,
    // not for an empty place.
    EXPECT_EQ(pk->resultWidget()->rightGroupWidget()->findChildren<C2V2WidgetItem*>().size(), 1);
}

// Records of another PK change nothing, and each payload is freed once.
TEST_F(PkManagerRoad, RecordsOfAnotherPkChangeNothing) {
    liveClassroom(Role::Teacher);
    CVideoPKManager* pk = pkIn(State::READY, pkUsers({"a"}), pkUsers({"c"}), 2);
    // The codes are split by payload: these six are injected with a PKWholeInfo, the six below
    // with a PKBasicInfo. A new PK code belongs in the list that fits its payload.
    const SignalEventType wholeCodes[] = {
        SignalEventType::PK_ADD_USER_ACK,    SignalEventType::PK_ADD_USER,
        SignalEventType::PK_REMOVE_USER_ACK, SignalEventType::PK_REMOVE_USER,
        SignalEventType::PK_USERS_INFO_ACK,  SignalEventType::PK_REFRESH_USERS_INFO_ACK};
    const SignalEventType basicCodes[] = {SignalEventType::PK_BASIC_INFO_ACK,
                                          SignalEventType::PK_START_ACK,
                                          SignalEventType::PK_START,
                                          SignalEventType::PK_END_ACK,
                                          SignalEventType::PK_END,
                                          SignalEventType::PK_RESULT_INFO_ACK};
    const size_t mark = serverMark();
    for (SignalEventType code : wholeCodes) {
        // The running id is 9 and these records say 6. The other users and the tip are there so
        // that a record taken by mistake would leave a visible trace.
        PKWholeInfo* whole = pkWhole(6, pkUsers({"x"}), pkUsers({"y"}));
        whole->failTips = QStringLiteral("不是这个PK");
        inject(code, QString(), 0, whole);
    }
    for (SignalEventType code : basicCodes) {
        // CLOSE with UI_OPEN would lead to RESULT_SHOWN if the id were not compared first, and the
        // nested lists would fill the result page.
        PKBasicInfo* other = pkBasic(6, "CLOSE", "UI_OPEN");
        other->wholeInfo = pkWhole(6, pkUsers({"x"}), pkUsers({"y"}));
        inject(code, QString(), 0, other);
    }
    EXPECT_EQ(pk->getPKState(), State::READY);
    EXPECT_EQ(pk->getPKId(), 9);
    EXPECT_EQ(pk->getPKUserIds(), (QStringList{"a", "c"}));
    // The default name still stands, so the group names of the foreign basic records were not
    // taken over either.
    EXPECT_EQ(pk->leftGroupName(), QStringLiteral("A组"));
    EXPECT_EQ(pk->resultWidget(), nullptr);
    EXPECT_EQ(pk->transitionPage(), nullptr);
    EXPECT_EQ(centreTip(), QString());
    // An ignored payload must be freed too. A count of 0 would be a leak on the early return, and
    // 2 a double delete.
    for (SignalEventType code : wholeCodes) EXPECT_EQ(freedCount(code), 1) << int(code);
    for (SignalEventType code : basicCodes) EXPECT_EQ(freedCount(code), 1) << int(code);
    EXPECT_TRUE(requests(mark).isEmpty());
}

TEST_F(PkManagerButtons, StartWithAFreeSeatOnlyTips) {
    liveClassroom(Role::Teacher);
    // Two a side needs four members and only three are seated, so one place on the right is free.
    CVideoPKManager* pk = pkIn(State::READY, pkUsers({"a", "b"}), pkUsers({"c"}), 2);
    clearTracked();
    const size_t mark = serverMark();
    pk->dispatcher()->commandButton()->click();
    EXPECT_EQ(centreTip(), QStringLiteral("请选择对战成员"));
    EXPECT_TRUE(requests(mark).isEmpty());
    // The refused click is not tracked, so the tracked id counts only starts that went to the
    // server.
    EXPECT_TRUE(trackedIds().isEmpty());
}

// With every seat taken the start closes the class tools that are shown
// and asks the server to start.
TEST_F(PkManagerButtons, StartWithEverySeatTaken) {
    // `closes` lists the requests expected before `pk_start`, in order. `timer_close` is in all
    // four rows, while the other two depend on whether their tool is shown.
    struct Row {
        const char* name;
        bool selection, competitive;
        QStringList closes;
    } rows[] = {
        {"no tool shown", false, false, {"timer_close"}},
        {"random selection shown", true, false, {"selector_close", "timer_close"}},
        {"competitive answer open", false, true, {"timer_close", "competitive_answer_closed"}},
        {"both", true, true, {"selector_close", "timer_close", "competitive_answer_closed"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CAulinMainWindow* w = liveClassroom(Role::Teacher);
        CVideoPKManager* pk = pkIn(State::READY, pkUsers({"a", "b"}), pkUsers({"c", "d"}), 2);
        if (r.selection)
            CRandomSelectionManager::instance()->showRandomSelection(1, RandomSelectionInfo(),
                                                                     w->geometry(), w);
        if (r.competitive)
            CCompetitiveAnswerManager::instance()->showCompetitiveAnswer(CompeteStatus::STARTED,
                                                                         nullptr, w->geometry(), w);
        // Cleared and marked only after the tools are up, so what opening them tracks or sends
        // does not count as part of the start.
        clearTracked();
        const size_t mark = serverMark();
        pk->dispatcher()->commandButton()->click();
        QStringList names;
        // Only the name is kept: `pk_start {"pkId":9}` becomes `pk_start`. The body of the start
        // request is checked on its own below.
        for (const QString& sent : requests(mark)) names << sent.section(' ', 0, 0);
        // Comparing the lists fixes the order as well: the tools are closed before the server is
        // asked to start, so `pk_start` has to stay last.
        EXPECT_EQ(names, r.closes + QStringList{"pk_start"});
        EXPECT_EQ(eventArgs("pk_start", mark), std::vector<std::string>{R"({"pkId":9})"});
        // The tools are gone on this client right after the click, without waiting for an answer
        // to the close requests.
        EXPECT_FALSE(CRandomSelectionManager::instance()->isRandomSelectionShown());
        EXPECT_FALSE(CCompetitiveAnswerManager::instance()->isCompetitiveAnswerOpen());
        EXPECT_EQ(trackedCount(QStringLiteral("tea_zbj_gjl_sppk_2v2_ks")), 1);
        EXPECT_EQ(centreTip(), QString());
    }
}

// The end and the close each ask first; confirmed they go to the server and
// silence the seated students, declined nothing is sent.
TEST_F(PkManagerButtons, EndAndCloseAskFirst) {
    // `closeButton` picks the stage's close button over its command button, `confirm` the right
    // button of the box over the left one. A null `tracked` means that nothing may be tracked.
    struct Row {
        const char* name;
        int state;
        bool closeButton;
        bool confirm;
        const char* box;
        const char* content;
        QStringList sent;
        const char* tracked;
    };
    const char* const endText = "确定要结束PK吗？";
    const char* const closeText = "PK还未开始，确定要关闭PK吗？";
    // One request covers all four students, left side first. It follows the PK's own request in
    // both confirmed rows.
    const QString micsOff = R"(off_user_mic {"userIds":["a","b","c","d"]})";
    // clang-format off
    const Row rows[] = {
        {"end confirmed", State::RUNNING, false, true, "pkEndBox", endText,
         {R"(pk_end {"pkId":9})", micsOff}, "tea_zbj_gjl_sppk_2v2_js"},
        {"end declined", State::RUNNING, false, false, "pkEndBox", endText, {}, nullptr},
        {"close confirmed", State::READY, true, true, "pkCloseBox", closeText,
         {R"(pk_result_page_close {"pkId":9,"uiForceClose":true})", micsOff},
         "tea_zbj_gjl_sppk_gb"},
        {"close declined", State::READY, true, false, "pkCloseBox", closeText, {}, nullptr},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        liveClassroom(Role::Teacher);
        CVideoPKManager* pk = pkIn(r.state, pkUsers({"a", "b"}), pkUsers({"c", "d"}), 2);
        clearTracked();
        // Marked before the click that opens the box, so a request sent already on asking would
        // make the declined rows fail.
        const size_t mark = serverMark();
        (r.closeButton ? pk->dispatcher()->closeButton() : pk->dispatcher()->commandButton())
            ->click();
        const QList<CKtMessageBox*> shown = boxes(QString::fromLatin1(r.box));
        // Exactly one box of that name may be open. The flush at the end of a row lets the
        // previous box go, so it is not counted here.
        ASSERT_EQ(shown.size(), 1);
        CKtMessageBox* asked = shown.first();
        EXPECT_EQ(boxContent(asked), QString::fromUtf8(r.content));
        (r.confirm ? asked->rightButton() : asked->leftButton())->click();
        EXPECT_EQ(requests(mark), r.sent);
        EXPECT_EQ(trackedIds(),
                  r.tracked ? QStringList{QString::fromLatin1(r.tracked)} : QStringList());
        // Even a confirmed choice leaves the state alone; moving it locally would put this client
        // ahead of the others if the server refused.
        EXPECT_EQ(pk->getPKState(), r.state) << "the server's answer changes it";
        flush();
    }
}

// The result page's close asks the server; the page stays until its answer.
TEST_F(PkManagerButtons, TheResultPagesCloseWaitsForTheServer) {
    liveClassroom(Role::Teacher);
    CVideoPKManager* pk = pkIn(State::RESULT_SHOWN, {}, {}, 2);
    pk->showPKResult(pkUsers({"a"}), pkUsers({"c"}));
    ASSERT_NE(pk->resultWidget(), nullptr);
    const QList<QPushButton*> buttons = pk->resultWidget()->findChildren<QPushButton*>();
    // The teacher's page has a single push button, its close, so it can be found without a name.
    ASSERT_EQ(buttons.size(), 1);
    const size_t mark = serverMark();
    buttons.first()->click();
    // `uiForceClose` is false when a finished PK's page is closed; closing a PK that has not begun
    // sends the same request with true.
    EXPECT_EQ(requests(mark),
              QStringList{R"(pk_result_page_close {"pkId":9,"uiForceClose":false})"});
    // Pending deletions run here, so a page that had closed itself on the click would already be
    // gone at the next line.
    flush();
    ASSERT_NE(pk->resultWidget(), nullptr);
    // The payload is false here and true in the road's table, and the page closes in both cases:
    // the event itself counts, not its value.
    inject(SignalEventType::PK_RESULT_PAGE_CLOSE, QString(), 0, new bool(false));
    flush();
    EXPECT_EQ(pk->resultWidget(), nullptr);
    EXPECT_EQ(pk->getPKState(), State::IDLE);
}

// Users going off or on line: a ready PK asks for its users once, a running
// one marks the seats.
TEST_F(PkManagerOnline, OfflineMembersRefreshOrMarkTheirSeats) {
    // `users` names the people in the record, and x and y are not members. `sent` is the full list
    // of requests expected, empty where only the seats may change.
    struct Row {
        const char* name;
        int state;
        SignalEventType code;
        std::initializer_list<const char*> users;
        QStringList sent;
        int seatA, seatC;  // seat states after, -1: no seat
    };
    constexpr int kOn = CVSMemberSeat::SEAT_ONLINE;
    constexpr int kOff = CVSMemberSeat::SEAT_OFFLINE;
    // One request is enough even when a and c leave in the same record, because the answer brings
    // the whole member list.
    const QStringList refresh{R"(pk_users_info {"pkId":9})"};
    // clang-format off
    const Row rows[] = {
        {"ready, two members go", State::READY, SignalEventType::USER_DISCONNECT_CHUNK,
         {"x", "a", "c"}, refresh, kOn, kOn},
        {"ready, one member goes", State::READY, SignalEventType::USER_DISCONNECT, {"c"}, refresh,
         kOn, kOn},
        {"ready, others go", State::READY, SignalEventType::USER_DISCONNECT_CHUNK, {"x", "y"}, {},
         kOn, kOn},
        {"ready, members come", State::READY, SignalEventType::USER_CONNECT_CHUNK, {"a", "c"}, {},
         kOn, kOn},
        {"running, two members go", State::RUNNING, SignalEventType::USER_DISCONNECT_CHUNK,
         {"a", "c"}, {}, kOff, kOff},
        {"running, one member goes", State::RUNNING, SignalEventType::USER_DISCONNECT, {"c"}, {},
         kOn, kOff},
        {"result page", State::RESULT_SHOWN, SignalEventType::USER_DISCONNECT_CHUNK, {"a", "c"},
         {}, -1, -1},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        liveClassroom(Role::Teacher);
        CVideoPKManager* pk = pkIn(r.state, pkUsers({"a"}), pkUsers({"c"}));
        const size_t mark = serverMark();
        // The payload depends on the code: the single event carries one KtUserInfo, the chunk
        // events a list of them. A new row with another single event needs its own branch.
        if (r.code == SignalEventType::USER_DISCONNECT) {
            inject(r.code, QString(), 0, new KtUserInfo(user(*r.users.begin())));
        } else {
            auto* list = new QList<KtUserInfo>;
            for (const char* id : r.users) list->append(user(id));
            inject(r.code, QString(), 0, list);
        }
        // In the READY rows a refresh goes out only if a member is among those leaving: {x, a, c}
        // gives one, {x, y} none, and members coming back none either.
        EXPECT_EQ(requests(mark), r.sent);
        // The seats of a ready PK stay online here because its member list is left to the server's
        // answer. With the result page up there is no stage, so the lookup gives null and the
        // value is -1.
        EXPECT_EQ(seatOf("a") ? seatOf("a")->seatState() : -1, r.seatA);
        EXPECT_EQ(seatOf("c") ? seatOf("c")->seatState() : -1, r.seatC);
        EXPECT_EQ(freedCount(r.code), 1);
        pk->resetPK();
    }
    // A running PK's member comes back.
    liveClassroom(Role::Teacher);
    // The third argument puts a on the stage as offline from the start, which saves injecting a
    // disconnect first.
    pkIn(State::RUNNING, {PkTest::pkUser(QStringLiteral("a"), 0, false)}, pkUsers({"c"}));
    // The starting point is asserted because the check below would prove nothing if the seat had
    // been online all along.
    ASSERT_EQ(seatOf("a")->seatState(), CVSMemberSeat::SEAT_OFFLINE);
    inject(SignalEventType::USER_CONNECT, QString(), 0, new KtUserInfo(user("a")));
    EXPECT_EQ(seatOf("a")->seatState(), CVSMemberSeat::SEAT_ONLINE);
}

// The teacher's PK tool: a tip while a PK stands, else the selection window
// after the red-packet dialog and the blackboard closed.
TEST_F(PkManagerTool, TipsWhileAPkStandsElseTheWindow) {
    // The result page refuses the window as well, but without a tip, hence the empty text in the
    // last row.
    struct Row {
        int state;
        const char* tip;
    } rows[] = {
        {State::PREPARING, "等待服务器响应或请检查网络"},
        {State::READY, "当前正在PK模式"},
        {State::RUNNING, "当前正在PK模式"},
        {State::RESULT_SHOWN, ""},
    };
    liveClassroom(Role::Teacher);
    CVideoPKManager* pk = CVideoPKManager::instance();
    // The blackboard is opened once for the whole table: a refused call must leave it up, and the
    // accepted call after the table must close it.
    CBlackBoardManager::instance()->showBlackBoard(3, 0, window());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        pkIn(r.state);
        // A tip from the row before could pass for this row's own, above all in RESULT_SHOWN,
        // where none is expected.
        hideCentreTip();
        clearTracked();
        pk->showPKSelection();
        EXPECT_EQ(centreTip(), QString::fromUtf8(r.tip));
        EXPECT_EQ(pk->selectionWindow(), nullptr);
        EXPECT_TRUE(trackedIds().isEmpty());
        EXPECT_EQ(blackBoard(), "shown 3 0 CAulinMainWindow opened");
    }

    // Back to IDLE, the state from which the selection window may open.
    pk->resetPK();
    CToolPanel* tools = window()->paletteWidget()->toolPanel();
    tools->onBtRedPacketsClicked();
    // A QPointer is used so that the dialog's deletion can be seen; a plain pointer would keep its
    // old address.
    const QPointer<QWidget> redPackets = tools->redPacketsDialog();
    ASSERT_TRUE(redPackets);
    pk->showPKSelection();
    QPointer<QWidget> first = pk->selectionWindow();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), window());
    // The distance is the sum of the horizontal and vertical offsets. Two pixels allow for one of
    // rounding in each direction, as the centre of an even length falls between two pixels.
    EXPECT_LE((first->frameGeometry().center() - globalRect(window()).center()).manhattanLength(),
              2)
        << "over the middle of the classroom";
    // A widget given to `deleteLater` goes only when its DeferredDelete event is handled. Without
    // this line the QPointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(redPackets) << "the red packets dialog closes for the selection";
    EXPECT_EQ(blackBoard(), "none") << "so does the little blackboard";
    // Hidden first, so that being visible afterwards can only come from the second call.
    first->hide();
    pk->showPKSelection();
    EXPECT_EQ(pk->selectionWindow(), first.data()) << "a second call shows the same window";
    EXPECT_TRUE(first->isVisible());
    // Both accepted calls are tracked, also the one that only shows the window again. The refused
    // calls are not part of this count: the last `clearTracked` was in the final row.
    EXPECT_EQ(trackedCount(QStringLiteral("tea_zbj_gjl_sppk")), 2);

    // A reset leaves the window open; closing forgets it.
    pk->resetPK();
    // The window belongs to choosing a PK, not to a running one, so `resetPK` does not touch it
    // and `closePKSelection` is needed to let it go.
    EXPECT_EQ(pk->selectionWindow(), first.data());
    pk->closePKSelection();
    flush();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(pk->selectionWindow(), nullptr);
}

// Bad records: one warning naming the field, the state as it was, no crash.
TEST_F(PkManagerBadInput, BadRecordsAreLoggedAndLeaveTheState) {
    // `field` is the text that exactly one warning has to contain, `act` brings in the bad record,
    // and `check` looks at what remained.
    struct Row {
        const char* name;
        const char* field;
        std::function<void()> act;
        std::function<void()> check;
    };
    CVideoPKManager* pk = CVideoPKManager::instance();
    // The type is set to 1 so that a rejected record is noticed: had its `vsCount` been stored,
    // the type would no longer be 1.
    const auto preparing = [pk] {
        pk->setPKState(State::PREPARING);
        pk->setPKType(1);
    };
    const auto readyWith = [this, preparing](int pkId, int vsCount) {
        // The inner function runs long after `readyWith` has returned, so the id and the size are
        // captured by value; references to the parameters would dangle.
        return [this, preparing, pkId, vsCount]() {
            preparing();
            inject(SignalEventType::PK_READY_ACK, QString(), 0, pkBasic(pkId, "", "", vsCount));
        };
    };
    // A rejected acknowledgement does not end the preparation: the state and type are kept, no
    // stage is built and the courseware does not move.
    const auto stillPreparing = [this, pk]() {
        EXPECT_EQ(pk->getPKState(), State::PREPARING);
        EXPECT_EQ(pk->getPKType(), 1);
        EXPECT_EQ(pk->dispatcher(), nullptr);
        EXPECT_EQ(window()->coursewareWidget()->y(), metrics().boardTop);
    };
    const Row rows[] = {
        {"ready without a PK id", "pkId", readyWith(-1, 2), stillPreparing},
        {"ready for no one", "vsCount", readyWith(9, 0), stillPreparing},
        {"ready for fewer than no one", "vsCount", readyWith(9, -1), stillPreparing},
        {"ready for nine a side", "vsCount", readyWith(9, 9), stillPreparing},
        {"coins of unknown users", "userId",
         [this]() {
             pkIn(State::RUNNING, pkUsers({"a"}), pkUsers({"c"}));
             inject(SignalEventType::REFRESH_USER_COIN, QString(), 0,
                    new SignalUserIntMap{{QStringLiteral("ghost"), 5}, {QStringLiteral("a"), 4}});
         },
         [pk]() {
             // Only the unknown entry is skipped. a is in the same map as ghost and still gets its
             // 4 coins, so one bad id does not cost the others their update.
             EXPECT_EQ(seatOf("a")->userInfo().coinCount, 4);
             EXPECT_EQ(pk->getPKUserIds(), (QStringList{"a", "c"}));
             EXPECT_EQ(pk->getPKState(), State::RUNNING);
         }},
        {"more users than seats", "users",
         [this]() {
             pkIn(State::READY);
             inject(SignalEventType::PK_USERS_INFO_ACK, QString(), 0,
                    pkWhole(9, pkUsers({"a", "b", "e"}), pkUsers({"c"})));
         },
         [pk]() {
             // The PK is one a side: of a, b and e only the first is seated, b and e are dropped,
             // and c on the right is not affected.
             EXPECT_EQ(pk->getPKUserIds(), (QStringList{"a", "c"}));
             EXPECT_EQ(pk->getPKState(), State::READY);
         }},
        {"a tip of 100 kB", "failTips",
         [this]() {
             pkIn(State::READY);
             PKWholeInfo* whole = pkWhole(9, pkUsers({"a"}), {});
             // One character repeated 102400 times, far more than a tip can show.
             whole->failTips = QString(100 * 1024, QChar(0x9519));
             inject(SignalEventType::PK_ADD_USER, QString(), 0, whole);
         },
         [this, pk]() {
             const QString tip = centreTip();
             EXPECT_FALSE(tip.isEmpty());
             // The tip is cut to at most 200 characters, the closing ellipsis (U+2026) included.
             // The record is otherwise used as usual, so a is seated.
             EXPECT_LE(tip.size(), 200);
             EXPECT_TRUE(tip.endsWith(QChar(0x2026)));
             EXPECT_EQ(pk->getPKUserIds(), QStringList{"a"});
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        liveClassroom(Role::Teacher);
        pk->resetPK();
        // The capture starts after the classroom is open and the PK reset, so warnings from
        // setting up are not counted against the record.
        KtVoTest::LogCapture log;
        r.act();
        // Exactly one warning is asked for: none would hide the bad record, and several would mean
        // that it is reported at more than one place.
        EXPECT_EQ(log.warnings().filter(QString::fromLatin1(r.field)).size(), 1)
            << log.warnings().join('\n').toStdString();
        r.check();
        pk->resetPK();
    }
}
