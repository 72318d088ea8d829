// The stage and microphone control against the real video PK on a live
// teacher classroom: every request kind in every PK state gives its signal,
// its refusal tip or its request at the server; a student client sends no
// voice or removal; a passed request reaches the window queued.
#include "pkmanagertest.h"

#include "cvsgrouppanel.h"
#include "logcapture.h"
#include "tablemiccontroller.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <functional>

using namespace StudentsTest;
using namespace VoClientGlobal;

namespace {

// Drives CTableMicController while the PK manager is put into one state after another, and
// observes four results: signals, the centre tip, requests at the server and the stored drop seat.
// pkIn() sets the state, the request is made, and emitted(), centreTip(), requests() and
// getDropSeat() are read back. Spies, tip and server mark are renewed after the set-up and before
// the request, so a result belongs to that request alone. spy() has to run before emitted(), which
// reads through both spies.
class StageGate : public PkManagerFixture {
protected:
    // What the control emitted, "up <type> <user> <group> <rect>" or "down <user>".
    QStringList emitted() const {
        // Step-ups are listed before step-downs, whatever order they came in; the rows below
        // expect at most one signal each. An empty user id leaves two spaces in a row, as in "up 2
        // 3 empty".
        QStringList out;
        for (const QList<QVariant>& up : *m_ups)
            out << QStringLiteral("up %1 %2 %3 %4")
                       .arg(int(up.at(0).value<StepUpType>()))
                       .arg(up.at(1).toString())
                       .arg(up.at(2).toInt())
                       .arg(up.at(3).toRect().isEmpty() ? QStringLiteral("empty")
                                                        : QStringLiteral("rect"));
        for (const QList<QVariant>& down : *m_downs) out << "down " + down.at(0).toString();
        return out;
    }
    // Both spies watch the one shared control. A spy records from its creation on, so this comes
    // before the first request to be checked.
    void spy() {
        CTableMicController* control = CTableMicController::instance();
        m_ups = std::make_unique<QSignalSpy>(control, &CTableMicController::sigUserStepUp);
        m_downs = std::make_unique<QSignalSpy>(control, &CTableMicController::sigUserStepDown);
    }
    // A small drop target around the centre of a group panel, or in the
    // courseware area beside both.
    static QRect onPanel(bool left) {
        // The dispatcher has to exist, so the caller asserts it first. Moving back 5 pixels from
        // the centre puts a 10 by 10 rectangle around it, well inside one panel.
        CVSGroupPanel* panel = CVideoPKManager::instance()->dispatcher()->panel(left);
        return QRect(panel->globalArea().center() - QPoint(5, 5), QSize(10, 10));
    }
    QRect besidePanels() const {
        QWidget* area = window()->coursewareWidget();
        // The 120 by 80 rectangle is centred on the courseware area, in global coordinates like
        // those of the panels.
        return QRect(StudentsTest::globalRect(area).center() - QPoint(60, 40), QSize(120, 80));
    }

    // Null until spy() is called; their destruction with the fixture ends the recording.
    std::unique_ptr<QSignalSpy> m_ups;
    std::unique_ptr<QSignalSpy> m_downs;
};

// The tips are compared as whole strings, so a change of wording in the control has to be made
// here too. Which one appears depends on the kind of request as well as the state: while running,
// a group request still gets the group tip and not the running tip.
const QString kGroupTip = QStringLiteral("PK模式，暂不支持整组上下台哦");
const QString kWallTip = QStringLiteral("PK模式，暂不支持上墙、连麦互动哦");
const QString kRunningTip = QStringLiteral("正在PK中，暂不支持上台上墙、连麦互动哦");
const QString kRunningDownTip = QStringLiteral("正在PK中，暂不支持下台");
const QString kInGroupTip = QStringLiteral("该学员已经在PK小组中");

}  // namespace

TEST_F(StageGate, EveryRequestInEveryState) {
    CTableMicController* control = CTableMicController::instance();
    // Chooses the rectangle given to the request. Button leaves it null, which the signal text
    // shows as "empty"; the other three are computed for each row after its state is set, because
    // the panels depend on that state.
    enum Target { Button, LeftPanel, RightPanel, Beside };
    struct Row {
        int state;
        const char* name;
        // The rectangle is passed in at call time, as it is not known when the table is built.
        // Step-downs and voice requests ignore it.
        std::function<void(StageGate&, const QRect&)> ask;
        Target target;
        const char* emitted;  // the control's signal, or empty
        QString tip;
        const char* sent;  // the request at the server, or empty
        const char* drop;  // the stored drop seat, "left 2" or "right 1"; empty: none
    };
    // The inner lambda copies its values, since the arguments of this helper are gone by the time
    // the row is run. A group of -1 stands for a request that names no group.
    const auto up = [control](StepUpType type, const char* user, int group = -1) {
        return [control, type, user, group](StageGate&, const QRect& rect) {
            control->userStepUp(type, QString::fromLatin1(user), group, rect);
        };
    };
    const auto down = [control](const char* user) {
        return [control, user](StageGate&, const QRect&) {
            control->userStepDown(QString::fromLatin1(user));
        };
    };
    // Opening takes a group as well as a user: the "group voice" row passes an empty user with
    // group 2. Closing, below, takes a user alone.
    const auto open = [control](const char* user, int group = -1) {
        return [control, user, group](StageGate&, const QRect&) {
            control->openRTVoice(QString::fromLatin1(user), group);
        };
    };
    const auto close = [control](const char* user) {
        return [control, user](StageGate&, const QRect&) {
            control->closeRTVoice(QString::fromLatin1(user));
        };
    };
    // clang-format off
    const Row rows[] = {
        // No PK: everything passes as it came.
        {State::IDLE, "table", up(TABLE, "s-5"), Button, "up 0 s-5 -1 empty", "", "on_table", ""},
        {State::IDLE, "wall", up(WALL, "s-5"), Beside, "up 1 s-5 -1 rect", "", "on_wall", ""},
        {State::IDLE, "group", up(GROUP_TABLE, "", 3), Button, "up 2  3 empty", "", "on_table", ""},
        {State::IDLE, "group off", up(GROUP_OFF_TABLE, "", 3), Button, "up 5  3 empty", "",
         "off_table", ""},
        {State::IDLE, "a seat, unasked for", up(PK_SEAT, "s-5"), Button, "up 8 s-5 -1 empty", "",
         "pk_add_user", ""},
        {State::IDLE, "step down", down("s-5"), Button, "down s-5", "", "", ""},
        {State::IDLE, "voice", open("s-5"), Button, "", "", "open_rt_voice", ""},
        {State::IDLE, "group voice", open("", 2), Button, "", "", "open_rt_voice", ""},
        {State::IDLE, "voice off", close("s-5"), Button, "", "", "close_rt_voice", ""},
        // Preparing refuses nothing.
        {State::PREPARING, "table", up(TABLE, "s-5"), Button, "up 0 s-5 -1 empty", "", "on_table",
         ""},
        {State::PREPARING, "group", up(GROUP_AUTO, "", 3), Button, "up 7  3 empty", "", "on_table",
         ""},
        {State::PREPARING, "step down", down("s-5"), Button, "down s-5", "", "", ""},
        {State::PREPARING, "voice", open("s-5"), Button, "", "", "open_rt_voice", ""},
        // Ready: single step-ups become seats; the rest is refused.
        {State::READY, "table by button", up(TABLE, "s-5"), Button, "up 8 s-5 -1 empty", "",
         "pk_add_user", "left 2"},
        {State::READY, "onto the right group", up(TABLE, "s-5"), RightPanel, "up 8 s-5 -1 rect", "",
         "pk_add_user", "right 2"},
        {State::READY, "wall onto the left group", up(WALL, "s-5"), LeftPanel, "up 8 s-5 -1 rect",
         "", "pk_add_user", "left 2"},
        {State::READY, "beside both groups", up(WALL, "s-5"), Beside, "", kWallTip, "", ""},
        {State::READY, "a seated student", up(TABLE, "a"), Button, "", kInGroupTip, "", ""},
        {State::READY, "a seated student onto the other group", up(TABLE, "a"), RightPanel, "",
         kInGroupTip, "", ""},
        {State::READY, "group", up(GROUP_TABLE, "", 3), Button, "", kGroupTip, "", ""},
        {State::READY, "an empty group", up(GROUP_NEXT, "", -1), Button, "", kGroupTip, "", ""},
        {State::READY, "group off", up(GROUP_OFF_TABLE, "", 3), Button, "", kGroupTip, "", ""},
        {State::READY, "group auto", up(GROUP_AUTO, "", 3), Button, "", kGroupTip, "", ""},
        {State::READY, "tile to the wall", up(TABLE_TO_WALL, "s-5"), Beside, "", kWallTip, "", ""},
        {State::READY, "tile back", up(WALL_TO_TABLE, "s-5"), Button, "", kWallTip, "", ""},
        {State::READY, "a seat, unasked for", up(PK_SEAT, "s-5"), Button, "", "", "", ""},
        {State::READY, "step down", down("a"), Button, "", "", "pk_remove_user", ""},
        {State::READY, "voice", open("s-5"), Button, "", kWallTip, "", ""},
        {State::READY, "voice off", close("s-5"), Button, "", "", "close_rt_voice", ""},
        // Running: no step at all.
        {State::RUNNING, "table", up(TABLE, "s-5"), Button, "", kRunningTip, "", ""},
        {State::RUNNING, "onto a group", up(WALL, "s-5"), LeftPanel, "", kRunningTip, "", ""},
        {State::RUNNING, "group", up(GROUP_TABLE, "", 3), Button, "", kGroupTip, "", ""},
        {State::RUNNING, "tile to the wall", up(TABLE_TO_WALL, "s-5"), Beside, "", kWallTip, "",
         ""},
        {State::RUNNING, "step down", down("a"), Button, "", kRunningDownTip, "", ""},
        {State::RUNNING, "voice", open("s-5"), Button, "", kWallTip, "", ""},
        {State::RUNNING, "voice off", close("s-5"), Button, "", "", "close_rt_voice", ""},
        // The result page: removals only.
        {State::RESULT_SHOWN, "table by button", up(TABLE, "s-5"), Button, "", kWallTip, "", ""},
        {State::RESULT_SHOWN, "group", up(GROUP_TABLE, "", 3), Button, "", kGroupTip, "", ""},
        {State::RESULT_SHOWN, "step down", down("a"), Button, "", "", "pk_remove_user", ""},
        {State::RESULT_SHOWN, "voice", open("s-5"), Button, "", kWallTip, "", ""},
        {State::RESULT_SHOWN, "voice off", close("s-5"), Button, "", "", "close_rt_voice", ""},
    };
    // clang-format on
    liveClassroom(Role::Teacher);
    spy();
    CVideoPKManager* pk = CVideoPKManager::instance();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.state << " " << r.name);
        // Each row starts from a PK with a on the left, c on the right and two seats a side. That
        // is why the free seat is number 2: "table by button" gives "left 2", and a drop on the
        // right panel gives "right 2".
        pkIn(r.state, pkUsers({"a"}), pkUsers({"c"}), 2);
        QRect rect;
        if (r.target == LeftPanel || r.target == RightPanel) {
            // onPanel() reads through the dispatcher, so a missing one has to end the test here.
            ASSERT_NE(pk->dispatcher(), nullptr);
            rect = onPanel(r.target == LeftPanel);
        } else if (r.target == Beside) {
            rect = besidePanels();
        }
        // A tip left by the row before would be taken for this row's refusal.
        hideCentreTip();
        m_ups->clear();
        m_downs->clear();
        // Taken after pkIn(), so that requests sent by the set-up are not counted for the row.
        const size_t mark = serverMark();
        r.ask(*this, rect);
        // An empty text becomes an empty list, not a list with one empty string; otherwise a row
        // that expects nothing could not match.
        const auto listed = [](const char* text) {
            return *text ? QStringList{QString::fromUtf8(text)} : QStringList();
        };
        EXPECT_EQ(emitted(), listed(r.emitted));
        EXPECT_EQ(centreTip(), r.tip);
        QStringList names;
        // Only the name before the first space is compared here. The arguments of the seat
        // requests are checked in the next test.
        for (const QString& sent : requests(mark)) names << sent.section(' ', 0, 0);
        EXPECT_EQ(names, listed(r.sent));
        bool left = true;
        // Seat 0 means that no drop seat is stored, whatever the side says. The row "beside both
        // groups" comes right after one that stored "left 2" and expects none, so an old seat must
        // not carry over into a refused request.
        int seat = 0;
        pk->getDropSeat(left, seat);
        EXPECT_EQ(seat ? QStringLiteral("%1 %2").arg(left ? "left" : "right").arg(seat) : QString(),
                  QString::fromLatin1(r.drop));
    }
}

// The step-up button of a ready PK seats the student in the left group's
// first free seat; the window asks the server, queued after the caller.
TEST_F(StageGate, AButtonSeatsTheStudentThroughTheWindowQueued) {
    liveClassroom(Role::Teacher);
    // Both groups are empty, so the first free seat is number 1 on the left, not 2 as in the table
    // above.
    pkIn(State::READY, {}, {}, 2);
    CVideoPKManager* pk = CVideoPKManager::instance();
    const size_t mark = serverMark();
    KtVoTest::LogCapture log;
    // The null rectangle marks a request by button, without a drop position; the seat is then
    // found by the PK manager's own order.
    CTableMicController::instance()->userStepUp(TABLE, QStringLiteral("s-5"), -1, QRect());
    EXPECT_FALSE(log.contains(QStringLiteral("onUserStepUp")))
        << "the window acts after the caller returns";
    // Asking for a seat does not add the student: the list of PK users is unchanged when the
    // control returns.
    EXPECT_EQ(pk->getPKUserIds(), QStringList());
    // Delivers the queued calls for this window by hand, without running an event loop. Until then
    // the window's slot has not run.
    QCoreApplication::sendPostedEvents(window(), QEvent::MetaCall);
    EXPECT_TRUE(log.contains(QStringLiteral("onUserStepUp 8 \"s-5\"")));
    // The text has to match exactly, with the JSON keys in alphabetical order. The server receives
    // the seat as 1 and the side as opsLeft.
    EXPECT_EQ(requests(mark),
              QStringList{R"(pk_add_user {"opsLeft":true,"pkId":9,"seat":1,"userId":"s-5"})"});
    // The step-down of a ready PK takes the student out again.
    const size_t removed = serverMark();
    // No queued call has to be delivered before this check: in a ready PK the control sends the
    // removal itself and emits no signal, as the "step down" row shows.
    CTableMicController::instance()->userStepDown(QStringLiteral("s-5"));
    EXPECT_EQ(requests(removed), QStringList{R"(pk_remove_user {"pkId":9,"userId":"s-5"})"});
}

// A student client asks for no voice and takes no one out of a PK.
TEST_F(StageGate, AStudentClientSendsNoVoiceAndNoRemoval) {
    liveClassroom(Role::Student);
    spy();
    CTableMicController* control = CTableMicController::instance();
    // One state outside a PK and two inside it, because the step-down takes a different way in
    // each case while the voice calls are refused in all three.
    for (int state : {State::IDLE, State::READY, State::RESULT_SHOWN}) {
        SCOPED_TRACE(state);
        pkIn(state, pkUsers({"s-1"}), pkUsers({"c"}));
        m_downs->clear();
        // Mark and log capture both begin after pkIn(), so neither holds anything from the set-up.
        const size_t mark = serverMark();
        KtVoTest::LogCapture log;
        control->openRTVoice(QStringLiteral("s-1"), -1);
        control->closeRTVoice(QStringLiteral("s-1"));
        control->userStepDown(QStringLiteral("c"));
        EXPECT_TRUE(requests(mark).isEmpty());
        // Opening and closing voice write one warning each, which makes 2. Inside a PK the refused
        // removal adds a third; when idle the step-down becomes a signal instead and writes none.
        EXPECT_EQ(log.warnings().filter(QStringLiteral("only a teacher or tutor")).size(),
                  state == State::IDLE ? 2 : 3);
        EXPECT_EQ(m_downs->size(), state == State::IDLE ? 1 : 0)
            << "a step-down outside a PK is a signal, which no student window hears";
    }
}
