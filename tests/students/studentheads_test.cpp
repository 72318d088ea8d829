// One student's head in a group row (state glyph, praise count, device
// warning, name) and in the voice panel (level bars), its pulses and its
// click; and the group row around the heads: its buttons, seats and actions.
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "cachedpictureeffect.h"
#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "chatmutestate.h"
#include "cstudentgroupwidget.h"
#include "chovertoolarrowwidget.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "ctipsbutton.h"
#include "cvideopkmanager.h"
#include "elidedlabel.h"
#include "labelhead.h"
#include "studentheadwidget.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "tipswidget.h"
#include "voclientglobal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace StudentsTest;
using ClassroomTest::Lesson;
using ClassroomTest::Tracked;

namespace {

// The codes used here lie in Unicode's private use area (U+E000 to U+F8FF), so they draw as icons
// only in a font that defines them. The tests compare the code, not the drawn picture.
QString glyph(ushort code) {
    return QString(QChar(code));
}

class StudentHeads : public StudentsFixture {
public:
    // The heads are children of m_host and were built on raw KtUserInfo pointers, so the host goes
    // first and the records after it. In the other order the heads would outlive their students.
    void TearDown() override {
        m_host.reset();
        m_records.clear();
        KtVoTest::resetGroupRoom();
        StudentsFixture::TearDown();
    }
    // A teacher's or tutor's session with the lesson running.
    void session(Role role, Lesson lesson = Lesson::Small) {
        // setSession() comes first because the progress and stage are then written over what it
        // leaves. A test that needs another progress must set it after session() returns.
        setSession(role, lesson);
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
        // A second call in the same test replaces the host, which deletes the heads and rows
        // parented to the old one. Pointers to them are dead from here on, while the records stay
        // until TearDown().
        m_host = std::make_unique<QWidget>();
        m_host->resize(400, 200);
    }
    // The record is held through a unique_ptr, so its address stays the same when m_records grows
    // and the returned pointer stays good until TearDown(). Ids need not be unique: loops ask for
    // "s-1" again and get a fresh record with default flags.
    KtUserInfo* record(const QString& id, bool online = true) {
        auto record = std::make_unique<KtUserInfo>();
        record->userId = id;
        record->name = id + QStringLiteral("-name");
        record->online = online;
        m_records.push_back(std::move(record));
        return m_records.back().get();
    }
    // The item is owned by m_host, not by the caller. Set the user's flags before calling this, as
    // the tests check the look that the constructor gives. Type 0 is a head in a group row, type 1
    // one in the voice panel.
    CStudentHeadItem* head(KtUserInfo* user, int type = 0, QObject* list = nullptr) {
        return new CStudentHeadItem(user, list, m_host.get(), type);
    }
    std::unique_ptr<QWidget> m_host;
    std::vector<std::unique_ptr<KtUserInfo>> m_records;
};

// The rows fix an order of precedence: muted beats a raised hand, which beats the stage, which
// beats voice. An open room, a seat in it or a lesson not yet running can change or suppress the
// result, even with a hand up.
TEST_F(StudentHeads, StateGlyphFollowsTheFirstSetFlag) {
    struct Row {
        const char* what;
        Role role;
        bool hands, stage, voice, muted;
        bool roomOpen, selfInRoom, seated;
        const char* progress;
        // Zero also means that the overlay behind the glyph must stay hidden.
        int glyph;  // 0: nothing shown
    } rows[] = {
        {"nothing set", Role::Teacher, false, false, false, false, false, false, false, "IN_LESSON", 0},
        {"voice", Role::Teacher, false, false, true, false, false, false, false, "IN_LESSON", 0xE681},
        {"stage over voice", Role::Teacher, false, true, true, false, false, false, false, "IN_LESSON", 0xE682},
        {"hand over stage and voice", Role::Teacher, true, true, true, false, false, false, false, "IN_LESSON", 0xE67E},
        {"muted over all", Role::Teacher, true, true, true, true, false, false, false, "IN_LESSON", 0xE739},
        {"room open, own user outside: own flags unread", Role::Teacher, true, true, false, false, true, false, false, "IN_LESSON", 0},
        {"room open, own user inside", Role::Teacher, true, false, false, false, true, true, false, "IN_LESSON", 0xE67E},
        {"seated, on a tutor's client", Role::Tutor, true, false, false, false, true, false, true, "IN_LESSON", 0xE73E},
        {"seated, on a teacher's client", Role::Teacher, false, false, false, false, true, true, true, "IN_LESSON", 0},
        {"the tutor holds the class", Role::Teacher, true, false, false, false, false, false, false, "PRE_LESSON", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The window is built just for the muted row and dropped at the end of that pass, so the
        // rows after it run without any mute state.
        if (r.muted) {
            // The window answers for the chat mutes; it sets the session up.
            makeWindow(r.role, Lesson::Small, false);
            ASSERT_TRUE(window()->getChatMuteState());
            window()->getChatMuteState()->addMutedUser(QStringLiteral("s-5"), QString());
        }
        session(r.role);
        // This has to follow session(), which has just written IN_LESSON; the PRE_LESSON row would
        // otherwise test a running lesson.
        CKtVoCore::instance()->m_courseInfo.progress = QString::fromLatin1(r.progress);
        CGroupRoomManager* rooms = CGroupRoomManager::instance();
        // The room manager is a singleton, so the last row's open room and seats would carry over.
        // The reset has to come before the setters below.
        KtVoTest::resetGroupRoom();
        rooms->setDrillRoomOpened(r.roomOpen);
        rooms->setInDrillRoom(r.selfInRoom);
        if (r.seated) {
            DrillRoomSeatInfo seat;
            seat.seatName = QStringLiteral("A");
            seat.occupied = true;
            seat.userId = QStringLiteral("s-5");
            // The seat holds the user id in two places, and both are filled so that the seat
            // matches s-5 whichever one is read.
            seat.userInfo.userId = seat.userId;
            rooms->setSeatInfoList({seat});
        }
        KtUserInfo* user = record(QStringLiteral("s-5"));
        user->handsUp = r.hands;
        user->onTable = r.stage;
        user->onRtVoice = r.voice;
        CStudentHeadItem* item = head(user);
        // m_host is not shown in this test, so isVisible() would be false for every label.
        // isVisibleTo(item) asks whether the label would show if the head did.
        EXPECT_EQ(item->stateLabel()->isVisibleTo(item), r.glyph != 0);
        EXPECT_EQ(item->overlay()->isVisibleTo(item), r.glyph != 0);
        if (r.glyph) EXPECT_EQ(item->stateLabel()->text(), glyph(r.glyph));
        if (r.muted) dropWindow();
    }
}

TEST_F(StudentHeads, PraiseNameAndDeviceTips) {
    session(Role::Tutor);
    struct Praise {
        int count;
        // The text is capped above two digits: 99 is still written out, 100 is the first count to
        // become "99+".
        const char* text;
    } praises[] = {{0, "0"}, {99, "99"}, {100, "99+"}};
    for (const Praise& p : praises) {
        KtUserInfo* user = record(QStringLiteral("s-1"));
        user->thumbUp = p.count;
        EXPECT_EQ(head(user)->praiseLabel()->text(), QString::fromLatin1(p.text));
    }
    // On a tutor's client only another tutor's student goes nameless.
    struct Name {
        // An empty tutor id does not count as another tutor's, so that student keeps the name.
        const char* tutorId;
        const char* shown;
    } names[] = {{"", "s-2-name"}, {"tu-1", "s-2-name"}, {"tu-9", "匿名学生"}};
    for (const Name& n : names) {
        KtUserInfo* user = record(QStringLiteral("s-2"));
        user->tutorId = QString::fromLatin1(n.tutorId);
        EXPECT_EQ(head(user)->nameLabel()->text(), QString::fromUtf8(n.shown)) << n.tutorId;
    }
    // True means the device works. A network fault takes the first line of the tip, and audio and
    // video faults share the next: both broken give one joint text, not two. Being offline
    // replaces the device texts altogether, even with network false, and gives a tip without the
    // warning glyph, hence the separate warned column.
    struct Device {
        bool online, network, audio, video;
        const char* tip;
        bool warned;
    } devices[] = {
        {true, true, true, true, "", false},
        {true, false, false, true, "学生网络不佳\r\n学生音频异常", true},
        {true, true, false, false, "学生音视频异常", true},
        {true, true, true, false, "学生视频异常", true},
        {false, false, true, true, "学生已离线", false},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.tip);
        KtUserInfo* user = record(QStringLiteral("s-3"), d.online);
        user->deviceState.network = d.network;
        user->deviceState.audio = d.audio;
        user->deviceState.video = d.video;
        CStudentHeadItem* item = head(user);
        // An ASSERT, because the lines below dereference the label and a null one would crash the
        // whole run instead of failing this test.
        ASSERT_TRUE(item->deviceLabel());
        EXPECT_EQ(item->deviceTipText(), QString::fromUtf8(d.tip));
        EXPECT_EQ(item->deviceLabel()->isVisibleTo(item), d.warned);
        if (d.warned) EXPECT_EQ(item->deviceLabel()->text(), glyph(0xE730));
        // Hovering the glyph shows the tip above it; leaving takes it away.
        QEvent enter(QEvent::Enter);
        // sendEvent() delivers before it returns, so the tip can be checked at once. It also
        // reaches a hidden label, which is how the offline row gets its tip.
        QCoreApplication::sendEvent(item->deviceLabel(), &enter);
        // The expression looks at the first character of the text: an empty tip means that no tip
        // widget may be made at all, rather than an empty one shown.
        EXPECT_EQ(item->tipWidget() != nullptr, *d.tip != 0);
        if (item->tipWidget())
            EXPECT_EQ(item->tipWidget()->textLabel()->text(), QString::fromUtf8(d.tip));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(item->deviceLabel(), &leave);
        EXPECT_FALSE(item->tipWidget());
    }
    // A student's client has no device glyph at all.
    session(Role::Student);
    // The label is not merely hidden on this client, it is never created, so code that uses
    // deviceLabel() has to allow for null.
    EXPECT_FALSE(head(record(QStringLiteral("s-4")))->deviceLabel());
}

TEST_F(StudentHeads, VoiceLevelsLightBarsFromTheBottom) {
    session(Role::Teacher);
    // Type 1 builds the voice panel's look: level bars in place of the state glyph and the praise
    // box, whose accessors return null.
    CStudentHeadItem* item = head(record(QStringLiteral("s-1")), 1);
    ASSERT_EQ(item->levelBars().size(), 5);
    EXPECT_FALSE(item->stateLabel());
    EXPECT_FALSE(item->praiseBox());
    struct Row {
        int level;
        // The rows fit five equal steps over 0 to 128, 25.6 apiece: 26 just passes the first step,
        // 127 / 25.6 = 4.96 still gives 4, and 128 gives 5. Higher levels stay at five bars and
        // negative ones light none.
        int lit;
    } rows[] = {{0, 0}, {26, 1}, {127, 4}, {128, 5}, {255, 5}, {999, 5}, {-4, 0}};
    for (const Row& r : rows) {
        // One head runs through all the levels, so bars must go dark as well as light up: from 999
        // to -4 it drops from five to none.
        item->setVolume(r.level);
        int lit = 0;
        for (int i = 0; i < 5; ++i) {
            // A bar counts as lit by the colour in its style sheet. The match is case-sensitive,
            // so a change of that colour or of its spelling must be made here too.
            const bool on = item->levelBars().at(i)->styleSheet().contains("#44D27D");
            lit += on;
            // Bar 4 is the lowest. With two bars expected, only indexes 3 and 4 may be lit;
            // together with the count below, this pins down exactly which bars are on.
            if (on) EXPECT_GE(i, 5 - r.lit) << "lit bars grow from the bottom";
        }
        EXPECT_EQ(lit, r.lit) << r.level;
    }
    KtUserInfo* robot = record(QStringLiteral("ai-1"));
    // The flag is set before the head is built, since it decides whether bars are made at all.
    robot->robot = true;
    CStudentHeadItem* ai = head(robot, 1);
    EXPECT_TRUE(ai->levelBars().isEmpty());
    EXPECT_FALSE(ai->overlay()->isVisibleTo(ai));
}

TEST_F(StudentHeads, PulsesGrowAndReturnThenGo) {
    session(Role::Teacher);
    CStudentHeadItem* item = head(record(QStringLiteral("s-1")));
    QWidget* picture = item->head()->headLabel();
    // QRect::center() of a 36 px wide rectangle lies 17 px from its left edge (35 / 2 rounded
    // down), so taking 17 off gives back the top left corner. For a picture of 36 by 36 this is
    // its own geometry.
    const QRect rest(picture->geometry().center() - QPoint(17, 17), QSize(36, 36));
    item->onHeadIconAnimation();
    item->onPraiseIconAnimation();
    QList<QPropertyAnimation*> made = item->findChildren<QPropertyAnimation*>();
    // Two pulses give four animations, a way out and a way back for each. The assert also protects
    // made.first() below from an empty list.
    ASSERT_EQ(made.size(), 4);
    EXPECT_EQ(made.first()->startValue().toRect(), rest);
    // Ten pixels more on each side: the picture grows from 36 to 56 px around the same centre.
    EXPECT_EQ(made.first()->endValue().toRect(), rest.adjusted(-10, -10, 10, 10));
    // Jumping to the full duration ends a running animation at once, so the test need not wait in
    // real time.
    for (QPropertyAnimation* a : made) a->setCurrentTime(a->duration());
    // Each end starts the way back; the way back's end deletes both.
    made = item->findChildren<QPropertyAnimation*>();
    // The list is fetched again because the first pass may have changed which animations exist and
    // run. The state check leaves those alone that have not started or are already done.
    for (QPropertyAnimation* a : made)
        if (a->state() == QAbstractAnimation::Running) a->setCurrentTime(a->duration());
    flush();
    EXPECT_TRUE(item->findChildren<QPropertyAnimation*>().isEmpty());
    // The picture must land exactly where it began, or it would drift a little with each pulse.
    EXPECT_EQ(picture->geometry(), rest);
}

TEST_F(StudentHeads, ClickAsksTheListForItsHoverTool) {
    struct Row {
        const char* what;
        Role role;
        const char* progress;
        bool online, robot, list;
        int type;
        const char* tool;  // "ex", "basic" or empty: none shown
    } rows[] = {
        {"a teacher's head", Role::Teacher, "IN_LESSON", true, false, true, 0, "ex"},
        {"a voice head", Role::Teacher, "IN_LESSON", true, false, true, 1, "basic"},
        {"offline", Role::Teacher, "IN_LESSON", false, false, true, 0, ""},
        {"a robot", Role::Teacher, "IN_LESSON", true, true, true, 0, ""},
        {"before the lesson", Role::Teacher, "PRE_LESSON", true, false, true, 0, ""},
        {"a student's client", Role::Student, "IN_LESSON", true, false, true, 0, ""},
        {"no list", Role::Teacher, "IN_LESSON", true, false, false, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        session(r.role);
        CKtVoCore::instance()->m_courseInfo.progress = QString::fromLatin1(r.progress);
        // The list lives on the stack but has m_host as parent. It is destroyed at the end of the
        // pass, before the next session() deletes the host; the other way round the host would
        // delete a stack object.
        CStudentListWidget list(250, 300, m_host.get());
        KtUserInfo* user = record(QStringLiteral("s-1"), r.online);
        user->robot = r.robot;
        // In the "no list" row the list still exists but the head is not told of it, so its tools
        // can still be checked to stay hidden.
        CStudentHeadItem* item = head(user, r.type, r.list ? &list : nullptr);
        // Only a release is sent, without a press before it: the tool opens when the button goes
        // up. The buttons still held are then none, as Qt reports it for a real release.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(item, &release);
        const QString tool = QString::fromLatin1(r.tool);
        // Unlike the labels above, the tools are checked with isVisible() although the host is
        // never shown, so they can pass only as windows of their own. Both are checked in every
        // row, so opening the wrong one fails too.
        EXPECT_EQ(list.hoverToolEx()->isVisible(), tool == QLatin1String("ex"));
        EXPECT_EQ(list.hoverTool()->isVisible(), tool == QLatin1String("basic"));
        if (tool == QLatin1String("ex")) {
            EXPECT_EQ(list.hoverToolEx()->userInfo().userId, QStringLiteral("s-1"));
            EXPECT_EQ(list.hoverToolEx()->itemType(), r.type);
        } else if (tool == QLatin1String("basic")) {
            EXPECT_EQ(list.hoverTool()->userInfo().userId, QStringLiteral("s-1"));
            EXPECT_EQ(list.hoverTool()->itemType(), r.type);
        }
    }
}

// Only the refusals run offscreen: a drag that starts runs the platform's
// drag loop, which only a real X server ends.
TEST_F(StudentHeads, DragsStartOnlyForAnOnlineStudentOffTheStage) {
    struct Row {
        const char* what;
        Role role;
        bool online, robot, onTable;
        // A pkState of 0 means that no PK state is set for the row. The distance is how far the
        // mouse moves, in pixels, and may be adjusted below.
        int pkState, type, distance;
        bool exam;
    } rows[] = {
        {"offline", Role::Teacher, false, false, false, 0, 0, 20, false},
        {"an AI student", Role::Teacher, true, true, false, 0, 0, 20, false},
        {"on the stage", Role::Teacher, true, false, true, 0, 0, 20, false},
        {"a PK running", Role::Teacher, true, false, false, CVideoPKManager::RUNNING, 0, 20, false},
        {"a PK's result", Role::Teacher, true, false, false, CVideoPKManager::RESULT_SHOWN, 0, 20, false},
        {"a student's client", Role::Student, true, false, false, 0, 0, 20, false},
        {"a voice head", Role::Teacher, true, false, false, 0, 1, 20, false},
        {"under the start distance", Role::Teacher, true, false, false, 0, 0, 1, false},
        {"an exam running: swallowed", Role::Teacher, true, false, false, 0, 0, 20, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        session(r.role);
        // The PK manager is a singleton, so the state set by the row before is cleared before this
        // row's is applied.
        CVideoPKManager::instance()->resetPK();
        if (r.pkState) CVideoPKManager::instance()->setPKState(r.pkState);
        CKtVoCore::instance()->m_classroomExam.status = r.exam ? 1 : 0;
        CStudentListWidget list(250, 300, m_host.get());
        // The spy is on the list, not the head, as the list is what announces a drag. It must be
        // connected before the first mouse event.
        QSignalSpy begins(&list, &CStudentListWidget::sigDragBegin);
        KtUserInfo* user = record(QStringLiteral("s-1"), r.online);
        user->robot = r.robot;
        user->onTable = r.onTable;
        CStudentHeadItem* item = head(user, r.type, &list);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // The press gives the point from which the move is measured; a move alone would be refused
        // for lack of a press and prove nothing about the row.
        QCoreApplication::sendEvent(item, &press);
        // A distance too short to start a drag is replaced by the longest one that must still be
        // refused. With Qt's default of 10, the row with 1 moves 9 px, just under the limit, while
        // the rows with 20 move 20.
        const int step = r.distance >= QApplication::startDragDistance()
                             ? r.distance
                             : QApplication::startDragDistance() - 1;
        // For a move Qt puts NoButton as the button that caused the event and lists the held ones
        // separately, so the left button appears only in the second place.
        QMouseEvent move(QEvent::MouseMove, QPointF(5 + step, 5), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(item, &move);
        EXPECT_EQ(begins.size(), 0);
    }
    // The last row leaves the exam status at 1, and both states live in singletons that outlast
    // this test, so they are put back for the tests that follow.
    CVideoPKManager::instance()->resetPK();
    CKtVoCore::instance()->m_classroomExam.status = 0;
}

class GroupRows : public StudentHeads {
protected:
    // The number also goes into the name, so the default of 3 gives "第3组", which the alias test
    // relies on. The group holds the raw pointers from record() and owns none of them.
    StudentGroup group(const QList<KtUserInfo*>& members, int seq = 3) {
        StudentGroup g;
        g.seq = seq;
        g.name = QStringLiteral("第%1组").arg(seq);
        g.students = members;
        return g;
    }
};

TEST_F(GroupRows, ButtonsFollowTheMembers) {
    struct Row {
        const char* what;
        // The members come from a function so that their records are made when the row runs. The
        // lambdas capture nothing and get the fixture as an argument.
        std::function<QList<KtUserInfo*>(GroupRows*)> members;
        // One human member, online or not, is enough to show the buttons; it takes one who is
        // online to enable them. AI members count for neither.
        bool shown, enabled;
        // The stage outranks voice: with one member on stage the step-up glyph changes, and the
        // voice button falls back to its off glyph and is disabled, even though another member is
        // on voice.
        int stepGlyph, voiceGlyph;
        bool voiceEnabled;
    };
    const Row rows[] = {
        {"no members", [](GroupRows*) { return QList<KtUserInfo*>{}; }, false, false, 0xE659, 0xE681, false},
        {"AI members only",
         [](GroupRows* t) {
             KtUserInfo* ai = t->record("ai-1");
             ai->robot = true;
             return QList<KtUserInfo*>{ai};
         },
         false, false, 0xE659, 0xE681, false},
        {"humans all offline",
         [](GroupRows* t) { return QList<KtUserInfo*>{t->record("s-1", false)}; },
         true, false, 0xE659, 0xE681, false},
        {"one online", [](GroupRows* t) { return QList<KtUserInfo*>{t->record("s-1")}; }, true, true, 0xE659, 0xE681, true},
        {"voice on",
         [](GroupRows* t) {
             KtUserInfo* u = t->record("s-1");
             u->onRtVoice = true;
             return QList<KtUserInfo*>{u};
         },
         true, true, 0xE659, 0xE67F, true},
        {"a member on stage, another on voice",
         [](GroupRows* t) {
             KtUserInfo* a = t->record("s-1");
             a->onTable = true;
             KtUserInfo* b = t->record("s-2");
             b->onRtVoice = true;
             return QList<KtUserInfo*>{a, b};
         },
         true, true, 0xE65F, 0xE681, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        session(Role::Teacher);
        KtVoTest::resetGroupRoom();
        auto* row = new CStudentGroupWidget(400, 111, group(r.members(this)), nullptr, m_host.get());
        for (CTipsButton* b : {row->stepUpButton(), row->voiceButton(), row->praiseButton()})
            EXPECT_EQ(b->isVisibleTo(row), r.shown);
        // The enabled flags and glyphs matter only where the buttons show, so the first two rows
        // end here.
        if (!r.shown) continue;
        EXPECT_EQ(!row->stepUpButton()->isBtnDisabled(), r.enabled);
        EXPECT_EQ(!row->praiseButton()->isBtnDisabled(), r.enabled);
        EXPECT_EQ(row->stepUpButton()->text(), glyph(r.stepGlyph));
        EXPECT_EQ(row->voiceButton()->text(), glyph(r.voiceGlyph));
        EXPECT_EQ(!row->voiceButton()->isBtnDisabled(), r.voiceEnabled);
    }
    // A student's client has none of the three.
    session(Role::Student);
    CStudentGroupWidget student(400, 111, group({record("s-1")}), nullptr, m_host.get());
    // The buttons are not created on this client, so the accessors return null, and code shared by
    // the roles has to check for it.
    EXPECT_FALSE(student.stepUpButton());
    EXPECT_FALSE(student.voiceButton());
    EXPECT_FALSE(student.praiseButton());
}

TEST_F(GroupRows, KeptPicturesShowWhatTheLabelsShow) {
    // Heads and praise boxes are drawn from pictures of their looks: a row
    // of students online and not, with praise counts, looks as its labels
    // paint it, before and after its members change.
    session(Role::Teacher);
    // The #host selector keeps the background off the child widgets. It takes effect once the
    // object name is set on the next line.
    m_host->setStyleSheet(QStringLiteral("QWidget#host{background-color:#2A2C36;}"));
    m_host->setObjectName(QStringLiteral("host"));
    m_host->show();
    // Screenshots need a window that is really on screen, and show() alone does not wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
    QList<KtUserInfo*> members;
    for (int i = 0; i < 6; ++i) {
        KtUserInfo* u = record(QStringLiteral("s-%1").arg(i), i % 2 == 0);
        // Members 3, 4 and 5 get 120, 160 and 200, which are all drawn as "99+". The later counts
        // of 0 to 35 are written out, so both forms are drawn.
        u->thumbUp = i < 3 ? 0 : i * 40;
        members << u;
    }
    auto* row = new CStudentGroupWidget(400, 111, group(members), nullptr, m_host.get());
    // The host is already visible, and Qt keeps a child added to a visible parent hidden until it
    // is shown itself.
    row->show();
    const auto plainShot = [&] {
        // The same row painted by its labels alone.
        QList<QWidget*> kept;
        for (QWidget* w : row->findChildren<QWidget*>())
            if (qobject_cast<CCachedPictureEffect*>(w->graphicsEffect())) kept << w;
        // Without a single effect the two shots would be equal for no good reason, and the
        // comparison would prove nothing.
        EXPECT_FALSE(kept.isEmpty());
        QImage shot = shotOfWindow(m_host.get());
        // setGraphicsEffect(nullptr) also deletes the effect it removes. That is why the shot with
        // the effects is taken first and new ones are made afterwards, for the next call to find.
        for (QWidget* w : kept) w->setGraphicsEffect(nullptr);
        const QImage plain = shotOfWindow(m_host.get());
        for (QWidget* w : kept) new CCachedPictureEffect(w, true);
        return std::make_pair(shot, plain);
    };
    // One step of difference per colour channel is allowed, since drawing by way of a picture can
    // round differently. Alpha is not compared, and shots of different sizes never match.
    const auto close = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                    std::abs(qBlue(p) - qBlue(q)) > 1)
                    return false;
            }
        return true;
    };
    const auto first = plainShot();
    EXPECT_TRUE(close(first.first, first.second));
    // Everyone goes the other way, the counts change.
    for (int i = 0; i < 6; ++i) {
        // The records are changed in place, but the row learns of it only through setGroupInfo()
        // below.
        members[i]->online = !members[i]->online;
        members[i]->thumbUp = 7 * i;
    }
    row->setGroupInfo(group(members));
    const auto second = plainShot();
    EXPECT_TRUE(close(second.first, second.second));
    // If the row ignored the new data, its pictures and labels would still agree with each other,
    // and only this check would notice.
    EXPECT_FALSE(close(first.first, second.first)) << "the row did not change";
}

TEST_F(GroupRows, HeadsAndFreeSeatsStandInTheirSeats) {
    // 6 seats in 400 px at scale 1.0: gap (400 - 300 - 20) / 5 = 16. (The
    // offscreen screen has 96 dpi, so 1.5 is not reachable here.)
    session(Role::Teacher);
    // The positions below are in pixels for scale 1.0, so at any other scale the test stops here
    // instead of failing on every number.
    ASSERT_EQ(VoClientGlobal::dpiScale(), 1.0);
    QList<KtUserInfo*> members;
    for (int i = 0; i < 6; ++i) members << record(QStringLiteral("s-%1").arg(i));
    auto* full = new CStudentGroupWidget(400, 111, group(members), nullptr, m_host.get());
    QList<int> xs;
    for (CStudentHeadItem* item : full->items()) {
        xs << item->x();
        EXPECT_EQ(item->y(), 30);
    }
    // The first head stands 10 px in, and each next one 50 + 16 = 66 further on. The last ends at
    // 340 + 50 = 390, which leaves the same 10 px on the right.
    EXPECT_EQ(xs, (QList<int>{10, 76, 142, 208, 274, 340}));
    // A small lesson: 4 of 6 seats taken leaves two "空位" at items 4 and 5.
    session(Role::Teacher, Lesson::Small);
    // The capacity decides how many free seats there are: 6 - 4 members = 2. It is set before the
    // row is built.
    CKtVoCore::instance()->m_groupStudentCapacity = 6;
    QList<KtUserInfo*> four;
    for (int i = 0; i < 4; ++i) four << record(QStringLiteral("s-%1").arg(i));
    CStudentGroupWidget row(400, 111, group(four), nullptr, m_host.get());
    ASSERT_EQ(row.seatLabels().size(), 2);
    EXPECT_EQ(row.seatLabels().at(0)->text(), QStringLiteral("空位"));
    // A seat label stands 7 px in from the corner of the head it replaces: 274 is the x of item 4,
    // and 37 is the heads' y of 30 plus 7.
    EXPECT_EQ(row.seatLabels().at(0)->pos(), QPoint(274 + 7, 37));
    EXPECT_EQ(row.seatLabels().at(1)->pos(), QPoint(340 + 7, 37));
    // A fifth member: no new seat; the first moves to item 5, the second hides.
    four << record(QStringLiteral("s-4"));
    // The labels are reused and fill the free seats from the left: with five members the first
    // label moves to item 5, at 340, and the second has no seat left.
    row.setGroupInfo(group(four));
    ASSERT_EQ(row.seatLabels().size(), 2);
    EXPECT_EQ(row.seatLabels().at(0)->pos(), QPoint(340 + 7, 37));
    EXPECT_TRUE(row.seatLabels().at(0)->isVisibleTo(&row));
    EXPECT_FALSE(row.seatLabels().at(1)->isVisibleTo(&row));
    // Fewer members again: the surplus head empties and hides.
    row.setGroupInfo(group({four.first()}));
    EXPECT_TRUE(row.items().at(0)->isVisibleTo(&row));
    EXPECT_FALSE(row.items().at(1)->isVisibleTo(&row));
    // The head is kept for reuse, but it must let go of its student, or it would go on pointing to
    // someone no longer in the group.
    EXPECT_FALSE(row.items().at(1)->userInfo());
}

TEST_F(GroupRows, ActionsReachTheControllerAndTracking) {
    session(Role::Teacher);
    CStudentListWidget list(250, 300, m_host.get());
    KtUserInfo* a = record("s-1");
    KtUserInfo* b = record("s-2");
    // Group number 4 differs from the helper's default of 3, so the checks below show that the
    // number comes from this group.
    CStudentGroupWidget row(400, 111, group({a, b}, 4), &list, m_host.get());
    CTableMicController* mic = CTableMicController::instance();
    QSignalSpy ups(mic, &CTableMicController::sigUserStepUp);
    QSignalSpy praise(&list, &CStudentListWidget::sigUserPraise);
    clearTracked();
    row.onGroupStepUpClicked();
    ASSERT_EQ(ups.size(), 1);
    // Stepping up and stepping down use the same signal; the first argument tells them apart and
    // the third carries the group number.
    EXPECT_EQ(ups.at(0).at(0).value<VoClientGlobal::StepUpType>(), VoClientGlobal::GROUP_TABLE);
    EXPECT_EQ(ups.at(0).at(2).toInt(), 4);
    // The spy only records the request, so the test moves the student onto the stage itself and
    // has the row read the flag again. One of the two members is enough for the group to count as
    // on stage, which turns the next click into a step down.
    a->onTable = true;
    row.updateUserState(QStringLiteral("s-1"));
    EXPECT_TRUE(row.groupOnStage());
    row.onGroupStepUpClicked();
    ASSERT_EQ(ups.size(), 2);
    EXPECT_EQ(ups.at(1).at(0).value<VoClientGlobal::StepUpType>(),
              VoClientGlobal::GROUP_OFF_TABLE);
    row.onGroupPraiseClicked();
    ASSERT_EQ(praise.size(), 1);
    // Praise for a whole group names no single student: the user id is empty and the group number
    // alone says who is meant.
    EXPECT_EQ(praise.at(0).at(0).toString(), QString());
    EXPECT_EQ(praise.at(0).at(1).toInt(), 4);
    EXPECT_EQ(praise.at(0).at(2).toString(), QStringLiteral("0"));
    EXPECT_EQ(praise.at(0).at(3).toPoint(), QPoint(0, 0));
    // The slot is called directly, so the voice button's disabled state while s-1 is on stage
    // plays no part. Both members are expected among the voice users.
    row.onGroupLianMaiClicked();
    const StuStatusStatistics& stats = CKtVoCore::instance()->m_courseInfo.stuStatus;
    EXPECT_TRUE(stats.rtVoiceUserIds.contains(QStringLiteral("s-1")));
    EXPECT_TRUE(stats.rtVoiceUserIds.contains(QStringLiteral("s-2")));
    // Four actions leave four ids in the order of the calls, the stage giving a different one for
    // up and down. clearTracked() above keeps anything logged during set-up out of the list.
    EXPECT_EQ(trackedIds(), (QStringList{"rgont", "rgofft", "grodiza", "grlofma"}));
    EXPECT_EQ(trackedParams(QStringLiteral("rgofft")).value(QStringLiteral("m_groupIndex")),
              QStringLiteral("4"));
    for (const Tracked& t : tracked()) EXPECT_EQ(t.kind, QStringLiteral("0090")) << t.id.toStdString();
    // Without the list the stage and praise actions do nothing.
    CStudentGroupWidget alone(400, 111, group({record("s-3")}), nullptr, m_host.get());
    // The step-up spy watches the controller, which is shared by all rows, so it would catch a
    // signal from this one as well.
    alone.onGroupStepUpClicked();
    alone.onGroupPraiseClicked();
    EXPECT_EQ(ups.size(), 2);
    EXPECT_EQ(praise.size(), 1);
}

TEST_F(GroupRows, AliasShowsOnlyToTeachersAndTutors) {
    struct Row {
        Role role;
        const char* alias;
        // An alias is shown with the group's own name in brackets, but an alias equal to that name
        // is not shown twice, and an empty one leaves the plain name.
        const char* shown;
    } rows[] = {{Role::Teacher, "Lions", "Lions (第3组)"},
                {Role::Tutor, "Lions", "Lions (第3组)"},
                {Role::Teacher, "第3组", "第3组"},
                {Role::Teacher, "", "第3组"},
                {Role::Student, "Lions", "第3组"}};
    for (const Row& r : rows) {
        session(r.role);
        StudentGroup g = group({});
        g.aliasName = QString::fromUtf8(r.alias);
        // The row is a stack object with the host as parent, so it must be gone before the next
        // session() replaces the host; the scope of the loop sees to that.
        CStudentGroupWidget row(400, 111, g, nullptr, m_host.get());
        EXPECT_EQ(row.nameLabel()->text(), QString::fromUtf8(r.shown)) << r.alias;
    }
}

}  // namespace
