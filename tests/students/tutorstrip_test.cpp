// The list's class view (tutor strip, the server's tutors, selection), the
// tutor items, a student's own panel, the group step-up cycle and its
// automatic rotation, and the operation rules of the bottom bar.
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "autoontablepopupwidget.h"
#include "cstudentlistwidget.h"
#include "cstudentpersonalinfopanel.h"
#include "ctipsbutton.h"
#include "ctutorlistitem.h"
#include "core/records/lecturerstatusinfo.h"
#include "cvideopkmanager.h"
#include "elidedlabel.h"
#include "httpservice.h"
#include "labelhead.h"
#include "logcapture.h"
#include "messagetip.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "studentheadwidget.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <climits>
#include <memory>

using namespace StudentsTest;
using ClassroomTest::Lesson;

namespace {

// The name equals the id, so a failed comparison shows at once which student is meant. Without a
// tutor argument the student belongs to no tutor. The caller owns the record until it is placed in
// a group.
KtUserInfo* pupil(const QString& id, bool online, const QString& tutor = QString()) {
    auto* u = new KtUserInfo;
    u->userId = id;
    u->name = id;
    u->online = online;
    u->tutorId = tutor;
    u->tutorRealmGroupSeq = 1;
    u->tutorRealmGroupName = QStringLiteral("realm");
    return u;
}

// Name and alias differ on purpose of comparison: a label reading "A3上台" can only come from the
// alias, not from "g3".
StudentGroup team(int seq, const QList<KtUserInfo*>& users) {
    StudentGroup g;
    g.seq = seq;
    g.name = QStringLiteral("g%1").arg(seq);
    g.aliasName = QStringLiteral("A%1").arg(seq);
    g.students = users;
    return g;
}

// The server's answer as the signalling library hands it over.
QList<LecturerInfo*>* lecturers(const QStringList& ids) {
    // Every tutor gets the same counts, one online of three, which is the "1/3" the count tests
    // start from. Repeated ids are kept, so an answer with duplicates can be built too. The list
    // and its records are on the heap: a test that calls updateGroupView() directly has to delete
    // both itself.
    auto* list = new QList<LecturerInfo*>;
    for (const QString& id : ids) {
        auto* l = new LecturerInfo;
        l->userId = id;
        l->username = id + QStringLiteral("-name");
        l->role = QStringLiteral("TUTOR");
        l->onlineStuCount = 1;
        l->stuCount = 3;
        list->append(l);
    }
    return list;
}

// The ids come in the order of the strip, so comparing the result checks the order as well as the
// set.
QStringList itemIds(const CStudentListWidget* l) {
    QStringList ids;
    for (CTutorListItem* item : l->tutorItems()) ids << item->tutorInfo()->userId;
    return ids;
}

// Flattens the groups the list shows now, group by group, so a filter that leaves one student in
// each of two groups yields two ids.
QStringList shownIds(const CStudentListWidget* l) {
    QStringList ids;
    for (const StudentGroup& g : l->shownGroups())
        for (const KtUserInfo* u : g.students) ids << u->userId;
    return ids;
}

// Offers the tests two settings: a free-standing list from panel(), quick to build and driven by
// direct calls, or the whole window from bigTeacher(), where clicks reach the scripted server and
// answers come back through the signal channel. Both work on the core singleton, so what they
// change there lasts beyond the widget.
class TutorStrip : public StudentsFixture {
protected:
    // A panel of its own (280 x 400) in a shown host, for the session set.
    CStudentListWidget* panel(Role role, Lesson lesson) {
        // The session comes before the list, because the role and lesson decide which parts the
        // list has: a student's has a personal panel, and only a teacher's has the strip.
        setSession(role, lesson);
        CKtVoCore::instance()->m_uiMessage.toolBarHeight = 50;
        // Replacing the host deletes the previous one together with the list it is the parent of.
        // Every pointer taken from an earlier panel() call is dangling after this, so a test must
        // finish with one panel before it asks for the next.
        m_host = std::make_unique<QWidget>();
        m_host->resize(280, 400);
        auto* l = new CStudentListWidget(280, 400, m_host.get());
        m_host->show();
        flush();
        return l;
    }
    // The teacher's big-lesson window, connected to the scripted server.
    CAulinMainWindow* bigTeacher() {
        const QSize screen(1366, 768);
        VoClientGlobal::setScreenGeometryForTests(QRect(QPoint(0, 0), screen),
                                                  QRect(QPoint(0, 0), screen));
        // The hook captures the size by value and sets up the measures for a 1366 x 767 area, one
        // pixel less than the screen in height. It has to be in place before makeWindow().
        beforeWindow = [screen] {
            CKtVoCore::instance()->initUIMess(QRect(QPoint(0, 0), screen - QSize(0, 1)),
                                              screen.height() - 1, 1.0);
        };
        CAulinMainWindow* w = makeWindow(Role::Teacher, Lesson::Big, true, true);
        // Cleared at once, so that another window made in the same test doesn't run this setup
        // again.
        beforeWindow = nullptr;
        w->show();
        EXPECT_TRUE(WidgetTest::waitUntil([w] { return w->isVisible(); }));
        return w;
    }
    void TearDown() override {
        // The host goes while the session is still there for the widgets' destructors; the base
        // class tears the rest down afterwards. The commodities are emptied because the core keeps
        // them from one test to the next.
        m_host.reset();
        CKtVoCore::instance()->m_virtualCommodities.clear();
        StudentsFixture::TearDown();
    }
    std::unique_ptr<QWidget> m_host;
};

TEST_F(TutorStrip, TheTeachersClassViewInABigLesson) {
    CAulinMainWindow* w = bigTeacher();
    CStudentListWidget* l = w->studentListWidget();
    ASSERT_TRUE(l && l->tutorStrip());
    // The tutors cut across the groups: tA has a in group 1 and c in group 2, tB has b, tC has d.
    // Choosing tA must therefore show students of both groups and not simply one whole group.
    l->setUserGroups({team(1, {pupil("a", true, "tA"), pupil("b", true, "tB")}),
                      team(2, {pupil("c", true, "tA"), pupil("d", true, "tC")})});
    flush();
    // The switch follows the operation rules: a teacher in a started lesson.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    CKtVoCore::instance()->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    // Writing the course fields sends no notice, so the switch is still disabled here;
    // updateAutoOnTableState() is what applies the rules to the new values.
    EXPECT_FALSE(l->switchFrame()->isEnabled());
    l->updateAutoOnTableState();
    ASSERT_TRUE(l->switchFrame()->isEnabled());
    clearTracked();
    // The mark is taken before the click, so that only events the click causes can satisfy the
    // wait and the search for the argument.
    size_t mark = serverMark();
    l->classViewButton()->click();
    ASSERT_TRUE(waitServerEvent("switch_user_group_view", mark));
    EXPECT_NE(eventArgs("switch_user_group_view", mark).front().find("TUTOR_VIEW"),
              std::string::npos);
    EXPECT_EQ(trackedCount(QStringLiteral("zbj_bjxx_zj_bj")), 1);
    EXPECT_TRUE(l->isClassView());
    EXPECT_TRUE(l->tutorStrip()->isVisibleTo(l));
    EXPECT_FALSE(l->bottomBar()->isVisibleTo(l));
    for (CStudentGroupWidget* row : l->groupRows()) EXPECT_TRUE(row->actionsHidden());
    // A search covers the strip too; its cancel brings the strip back, not the bar.
    ASSERT_TRUE(l->searchWidget());
    l->onStartSearch();
    EXPECT_FALSE(l->tutorStrip()->isVisibleTo(l));
    l->onCancelSearch();
    EXPECT_TRUE(l->tutorStrip()->isVisibleTo(l));
    EXPECT_FALSE(l->bottomBar()->isVisibleTo(l));

    // No tutor has been chosen yet, so the first of the answer is selected by itself. That
    // selection is tracked like a click, and it filters the list to a and c.
    inject(SignalEventType::SWITCH_USER_GROUP_VIEW_ACK, QString(), 0,
           lecturers({"tA", "tB", "tC"}));
    flush();
    EXPECT_EQ(freedCount(SignalEventType::SWITCH_USER_GROUP_VIEW_ACK), 1);
    ASSERT_EQ(itemIds(l), (QStringList{"tA", "tB", "tC"}));
    EXPECT_EQ(l->tutorItems().first()->size(), QSize(89, 42));
    EXPECT_EQ(l->tutorStrip()->height(), 58);
    EXPECT_EQ(l->selectedTutorItem(), l->tutorItems().first());
    EXPECT_TRUE(l->tutorItems().first()->isChecked());
    EXPECT_EQ(trackedCount(QStringLiteral("zbj_bjxx_zj_bjone")), 1);
    EXPECT_EQ(l->currentTutorId(), QStringLiteral("tA"));
    EXPECT_EQ(shownIds(l), (QStringList{"a", "c"}));
    EXPECT_EQ(l->scrollArea()->verticalScrollBar()->value(), 0);

    // A repeated answer replaces the items; the current tutor stays selected.
    inject(SignalEventType::SWITCH_USER_GROUP_VIEW_ACK, QString(), 0,
           lecturers({"tA", "tB", "tC"}));
    flush();
    EXPECT_EQ(itemIds(l), (QStringList{"tA", "tB", "tC"}));
    EXPECT_EQ(l->selectedTutorItem(), l->tutorItems().first());
    // Counting the children of the container shows that the old items were really deleted and not
    // merely dropped from the list's own record; six would mean that both sets are alive.
    EXPECT_EQ(l->tutorContainer()->findChildren<CTutorListItem*>().size(), 3);

    // Another tutor: his class, the strip scrolled to centre him.
    CTutorListItem* b = l->tutorItems().at(1);
    b->click();
    EXPECT_EQ(l->currentTutorId(), QStringLiteral("tB"));
    EXPECT_EQ(l->selectedTutorItem(), b);
    EXPECT_FALSE(l->tutorItems().first()->isChecked());
    EXPECT_EQ(shownIds(l), QStringList{"b"});
    QScrollBar* bar = l->tutorStrip()->horizontalScrollBar();
    // mapTo() gives the position inside the visible strip, which moves with scrolling, so the
    // bar's value is added to get the position in the content. An item centred at 200 in a strip
    // 280 wide asks for 200 - 140 = 60, cut to the range of the bar; one centred at 100 would ask
    // for -40 and gets 0.
    const int centre = b->mapTo(l->tutorStrip(), b->rect().center()).x() + bar->value();
    EXPECT_EQ(bar->value(),
              qBound(0, centre - l->tutorStrip()->width() / 2, bar->maximum()));
    // The selected one again: only tracked.
    const int before = trackedCount(QStringLiteral("zbj_bjxx_zj_bjone"));
    b->click();
    EXPECT_EQ(trackedCount(QStringLiteral("zbj_bjxx_zj_bjone")), before + 1);
    EXPECT_EQ(l->currentTutorId(), QStringLiteral("tB"));

    // "全部": the items go, every group is shown.
    l->allViewButton()->click();
    flush();
    EXPECT_TRUE(l->tutorItems().isEmpty());
    EXPECT_TRUE(l->tutorContainer()->findChildren<CTutorListItem*>().isEmpty());
    EXPECT_EQ(shownIds(l).size(), 4);
    EXPECT_TRUE(l->bottomBar()->isVisibleTo(l));
    // Answers while the view is off are freed untouched (LeakSanitizer).
    inject(SignalEventType::SWITCH_USER_GROUP_VIEW_ACK, QString(), 0, lecturers({"tA"}));
    EXPECT_TRUE(l->tutorItems().isEmpty());

    // "班级" again selects the tutor chosen before.
    l->classViewButton()->click();
    // The answer starts with tA, yet tB at index 1 is expected: the choice survives the time the
    // class view was off.
    inject(SignalEventType::SWITCH_USER_GROUP_VIEW_ACK, QString(), 0, lecturers({"tA", "tB"}));
    flush();
    ASSERT_EQ(l->tutorItems().size(), 2);
    // Two tutors share the width instead of taking fixed 89 pixel items; in a list 280 wide each
    // would get (280 - 30) / 2 = 125. At a height of 24 the item has its name and count on one
    // line, and the strip shrinks from 58 to 40.
    EXPECT_EQ(l->tutorItems().first()->size(), QSize((l->width() - 30) / 2, 24));
    EXPECT_EQ(l->tutorStrip()->height(), 40);
    EXPECT_EQ(l->selectedTutorItem(), l->tutorItems().at(1));
    EXPECT_EQ(shownIds(l), QStringList{"b"});

    // The test mode's twenty sample tutors.
    l->allViewButton()->click();
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = true;
    // The samples are made during the click itself, without an answer from the server, so the flag
    // can be taken back on the next line. It lives in the core and would otherwise change later
    // class views as well.
    l->classViewButton()->click();
    CKtVoCore::instance()->m_loginInfo.useConfigLoginForTest = false;
    const QList<CTutorListItem*> samples = l->tutorItems();
    ASSERT_EQ(samples.size(), 20);
    for (int i = 0; i < 20; ++i) {
        // The id is a single character whose code is i, not the number written out: sample 5 has
        // the character with code 5, not "5". The counts follow i too, from "0/10" for the first
        // to "19/29" for the last.
        EXPECT_EQ(samples.at(i)->tutorInfo()->userId, QString(QChar(ushort(i))));
        EXPECT_EQ(samples.at(i)->tutorInfo()->username, QStringLiteral("班主任%1").arg(i + 1));
        EXPECT_EQ(samples.at(i)->countLabel()->text(), QStringLiteral("%1/%2").arg(i).arg(i + 10));
    }
}

TEST_F(TutorStrip, OutsideBigLessonsTheStripOnlyShowsTheTutors) {
    CStudentListWidget* l = panel(Role::Teacher, Lesson::Small);
    l->setUserGroups({team(1, {pupil("a", true, "t1")}), team(2, {pupil("b", true, "t2")})});
    KtUserInfo t1, t2;
    t1.userId = QStringLiteral("t1");
    t1.name = QStringLiteral("Tom");
    t2.userId = QStringLiteral("t2");
    t2.name = QStringLiteral("Ann");
    t2.online = true;
    // The tutors are passed in reverse, so the expected t1, t2 shows that the map's keys set the
    // order and not the argument.
    l->setTutorList({t2, t1});
    ASSERT_EQ(itemIds(l), (QStringList{"t1", "t2"}));  // key order
    EXPECT_TRUE(l->tutorStrip()->isVisibleTo(l));
    EXPECT_TRUE(l->tutorItems().first()->isChecked());
    EXPECT_FALSE(l->tutorItems().first()->countLabel()->isVisibleTo(l));
    EXPECT_TRUE(l->tutorItems().at(1)->isOnline());
    // Display only: a click changes nothing in the list.
    l->tutorItems().at(1)->click();
    EXPECT_TRUE(l->currentTutorId().isEmpty());
    EXPECT_EQ(shownIds(l), (QStringList{"a", "b"}));
    // A tutor comes online: the online person and the green dot.
    CTutorListItem* first = l->tutorItems().first();
    EXPECT_EQ(first->iconLabel()->text(), QString(QChar(0xE73B)));
    // The state comes from the second argument and not from the record, whose own online flag is
    // still unset. The list call below shows the same the other way round: t2 says online, but the
    // false passed with it wins.
    l->setTutorOnline(&t1, true);
    EXPECT_EQ(first->iconLabel()->text(), QString(QChar(0xE712)));
    EXPECT_TRUE(first->onlineDot()->isVisibleTo(first));
    l->setTutorsOnline({t1, t2}, false);
    EXPECT_FALSE(first->onlineDot()->isVisibleTo(first));
    EXPECT_FALSE(l->tutorMap().value("t2").second);
    // Somebody not in the map is ignored.
    KtUserInfo stranger;
    stranger.userId = QStringLiteral("x");
    l->setTutorOnline(&stranger, true);
    // A null user has to be ignored just like an unknown one; neither may add an entry to the map.
    l->setTutorOnline(nullptr, true);
    EXPECT_FALSE(l->tutorMap().contains("x"));

    // A big lesson's teacher given the lesson's tutors: no strip, the class
    // view stays off and every group is listed.
    CStudentListWidget* big = panel(Role::Teacher, Lesson::Big);
    big->setUserGroups({team(1, {pupil("a", true, "t1")}), team(2, {pupil("b", true, "t2")})});
    big->setTutorList({t2, t1});
    EXPECT_FALSE(big->tutorStrip()->isVisibleTo(big));
    EXPECT_FALSE(big->isClassView());
    EXPECT_TRUE(big->tutorItems().isEmpty());
    EXPECT_EQ(shownIds(big), (QStringList{"a", "b"}));

    // Without tutors never a strip.
    CStudentListWidget* bare = panel(Role::Teacher, Lesson::Small);
    bare->setTutorList({});
    EXPECT_FALSE(bare->tutorStrip()->isVisibleTo(bare));
    EXPECT_TRUE(bare->tutorItems().isEmpty());
    // Students and tutors have neither switch nor strip.
    for (Role role : {Role::Student, Role::Tutor}) {
        CStudentListWidget* other = panel(role, Lesson::Big);
        EXPECT_FALSE(other->tutorStrip());
        // The handler is called directly, since these roles have no switch to click; it must
        // refuse by itself.
        other->onBtGroupViewSwitchClicked(other->classViewButton());
        EXPECT_FALSE(other->isClassView());
    }
}

// The classroom passes the lecturer status's tutors and every tutor's join
// and leave, one by one or in a list, to the teacher's strip.
TEST_F(TutorStrip, TheWindowReportsTheTutorsComingAndGoing) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    CStudentListWidget* l = w->studentListWidget();
    ASSERT_TRUE(l);
    auto tutor = [](const char* id) {
        KtUserInfo u;
        u.userId = QString::fromLatin1(id);
        u.name = u.userId + QStringLiteral("-name");
        u.role = QStringLiteral("TUTOR");
        return u;
    };
    // The status has to come first: it fills the map, and joins of tutors who aren't in the map
    // are ignored.
    auto* status = new LecturerStatusInfo;
    status->tutors = {tutor("tu-7"), tutor("tu-8")};
    inject(SignalEventType::LECTURER_STATUS_ACK, QString(), 0, status);
    ASSERT_EQ(itemIds(l), (QStringList{"tu-7", "tu-8"}));
    EXPECT_FALSE(l->tutorMap().value("tu-7").second);
    inject(SignalEventType::USER_CONNECT, QString(), 0, new KtUserInfo(tutor("tu-7")));
    EXPECT_TRUE(l->tutorMap().value("tu-7").second);
    EXPECT_TRUE(l->tutorItems().first()->isOnline());
    inject(SignalEventType::USER_DISCONNECT, QString(), 0, new KtUserInfo(tutor("tu-7")));
    EXPECT_FALSE(l->tutorItems().first()->isOnline());
    // The list forms must act on each tutor they name and on no other. Both are online after this
    // chunk; the next one takes only tu-8 away, so tu-7 has to stay online.
    inject(SignalEventType::USER_CONNECT_CHUNK, QString(), 0,
           new QList<KtUserInfo>{tutor("tu-7"), tutor("tu-8")});
    EXPECT_TRUE(l->tutorItems().at(1)->isOnline());
    inject(SignalEventType::USER_DISCONNECT_CHUNK, QString(), 0,
           new QList<KtUserInfo>{tutor("tu-8")});
    EXPECT_TRUE(l->tutorItems().first()->isOnline());
    EXPECT_FALSE(l->tutorItems().at(1)->isOnline());
}

TEST_F(TutorStrip, TutorItemsStatusLayoutAndCounts) {
    setSession(Role::Teacher, Lesson::Big);
    // The host is declared before the items on the stack, so they are destroyed first and take
    // themselves out of it. In the other order the host would delete children that were not made
    // with new.
    QWidget host;
    struct Row {
        bool checked, online;
        int status;
    };
    // The status property is 0 for an unchecked item whether online or not, 1 for checked and
    // offline, 2 for checked and online. All three labels must carry the same value.
    for (const Row& row : {Row{false, false, 0}, Row{false, true, 0}, Row{true, false, 1},
                           Row{true, true, 2}}) {
        CTutorListItem item(89, 42, &host);
        item.setOnline(row.online);
        item.setItemChecked(row.checked);
        // The cast gives all entries of the braced list the one type QLabel*; without it the
        // element type can't be deduced, because the name label is of a derived class.
        for (QLabel* label : {item.iconLabel(), static_cast<QLabel*>(item.nameLabel()),
                              item.countLabel()})
            EXPECT_EQ(label->property("status").toInt(), row.status)
                << row.checked << row.online;
    }
    // Checked while offline, then online: half white to full white.
    CTutorListItem item(89, 42, &host);
    item.setItemChecked(true);
    EXPECT_EQ(item.nameLabel()->property("status").toInt(), 1);
    item.setOnline(true);
    EXPECT_EQ(item.nameLabel()->property("status").toInt(), 2);

    // 29 and 30 are the two sides of the limit: below 30 the count stands to the right of the
    // name, from 30 on it stands under it.
    for (int height : {29, 30}) {
        CTutorListItem sized(120, height, &host);
        sized.show();
        // A shown widget gets its layout through posted events, so these must run before the
        // positions of the labels mean anything.
        QApplication::processEvents();
        const bool twoLines = height == 30;
        EXPECT_EQ(sized.isTwoLine(), twoLines);
        if (twoLines)
            EXPECT_GT(sized.countLabel()->y(), sized.nameLabel()->y());
        else
            EXPECT_GT(sized.countLabel()->x(), sized.nameLabel()->x());
    }
    // A replaced record is freed (ASan); the counts follow the record.
    CTutorListItem counted(89, 42, &host);
    EXPECT_FALSE(counted.tutorInfo());
    // Without a record the refresh must not follow the null pointer; it shows "0/0" instead.
    counted.refreshCount();
    EXPECT_EQ(counted.countLabel()->text(), QStringLiteral("0/0"));
    auto* first = new LecturerInfo;
    first->onlineStuCount = 2;
    first->stuCount = 5;
    counted.setTutorInfo(first);
    EXPECT_EQ(counted.countLabel()->text(), QStringLiteral("2/5"));
    auto* second = new LecturerInfo;
    second->stuCount = 1;
    counted.setTutorInfo(second);
    EXPECT_EQ(counted.tutorInfo(), second);
    EXPECT_EQ(counted.countLabel()->text(), QStringLiteral("0/1"));

    // In the strip, merges move the tutor's online count; it shows at the
    // next refresh and never goes below 0.
    CStudentListWidget* l = panel(Role::Teacher, Lesson::Big);
    l->setUserGroups({team(1, {pupil("a", true, "tA"), pupil("b", true, "tA")})});
    l->onBtGroupViewSwitchClicked(l->classViewButton());
    std::unique_ptr<QList<LecturerInfo*>> answer(lecturers({"tA"}));
    l->updateGroupView(*answer);
    // The answer is deleted while the items live on and are read below, so the strip must work on
    // records of its own.
    qDeleteAll(*answer);
    ASSERT_EQ(l->tutorItems().size(), 1);
    CTutorListItem* tA = l->tutorItems().first();
    EXPECT_EQ(tA->countLabel()->text(), QStringLiteral("1/3"));
    // The record starts with one online. The first student leaving brings it to 0, and the second
    // would bring it to -1 but is held at 0. When a returns the count is 1 again; had it gone
    // below zero, it would read 0.
    for (const char* id : {"a", "b"}) {
        QList<StudentGroup> leaving{team(1, {pupil(id, false, "tA")})};
        l->updateGroups(leaving);
    }
    EXPECT_EQ(tA->countLabel()->text(), QStringLiteral("1/3")) << "shown at the refresh";
    l->refreshOnlineState();
    EXPECT_EQ(tA->tutorInfo()->onlineStuCount, 0);
    EXPECT_EQ(tA->countLabel()->text(), QStringLiteral("0/3"));
    QList<StudentGroup> back{team(1, {pupil("a", true, "tA")})};
    l->updateGroups(back);
    l->refreshOnlineState();
    EXPECT_EQ(tA->countLabel()->text(), QStringLiteral("1/3"));
}

TEST_F(TutorStrip, AStudentsOwnPanel) {
    ASSERT_TRUE(startHttp());
    QImage medalPicture(48, 14, QImage::Format_ARGB32);
    medalPicture.fill(Qt::yellow);
    QByteArray png;
    // The picture is encoded in memory, so the test needs no image file. The buffer has to be open
    // for writing before save() uses it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    medalPicture.save(&buffer, "PNG");
    // Only the medal has a rule on the server. The frame's address is compared as text further
    // down, without waiting for a picture.
    http->addRule(KtVoTest::HttpMatch().path(QStringLiteral("/medal.png")),
                  KtVoTest::HttpReply(200).body(png).contentType(QStringLiteral("image/png")));

    CStudentListWidget* l = panel(Role::Student, Lesson::Small);
    CStudentPersonalInfoPanel* p = l->personalInfoPanel();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->parentWidget(), l->bottomBar());
    EXPECT_FALSE(l->stepUpArea());
    EXPECT_TRUE(p->head()->isSelf());
    // Before any setUserInfo() the panel already shows the session's own user.
    EXPECT_EQ(p->nameLabel()->text(), QStringLiteral("self"));
    // No medal yet: hidden, and no tip over it.
    EXPECT_FALSE(p->medalLabel()->isVisibleTo(p));
    EXPECT_TRUE(p->tipText(static_cast<QLabel*>(p->medalLabel())).isEmpty());

    KtUserInfo self;
    self.userId = QStringLiteral("s-1");
    self.name = QStringLiteral("小明");
    self.tutorRealmGroupName = QStringLiteral("火箭班");
    self.coinCount = 12;
    self.thumbUp = 3;
    p->setUserInfo(self);
    EXPECT_EQ(p->nameLabel()->text(), QStringLiteral("小明"));
    EXPECT_EQ(p->groupLabel()->text(), QStringLiteral("[火箭班]"));
    EXPECT_TRUE(p->groupLabel()->isVisibleTo(p));
    // A student in no group: no empty brackets beside the name.
    for (const char* none : {"", "  "}) {
        KtUserInfo ungrouped = self;
        ungrouped.tutorRealmGroupName = QString::fromUtf8(none);
        p->setUserInfo(ungrouped);
        EXPECT_FALSE(p->groupLabel()->isVisibleTo(p)) << '"' << none << '"';
        EXPECT_FALSE(p->groupLabel()->text().contains(QLatin1Char('['))) << '"' << none << '"';
    }
    p->setUserInfo(self);
    EXPECT_TRUE(p->groupLabel()->isVisibleTo(p));
    EXPECT_EQ(p->coinCountLabel()->text(), QStringLiteral("12"));
    EXPECT_EQ(p->praiseCountLabel()->text(), QStringLiteral("3"));
    EXPECT_EQ(p->countBox()->height(), 17);
    EXPECT_EQ(p->countBox()->width(), p->countBox()->layout()->sizeHint().width());
    // The same count again touches neither the label nor the box.
    p->countBox()->setFixedWidth(5);
    p->setCoinCount(12);
    p->setPraiseCount(3);
    EXPECT_EQ(p->countBox()->width(), 5);
    p->setCoinCount(1234);
    EXPECT_EQ(p->coinCountLabel()->text(), QStringLiteral("1234"));
    EXPECT_EQ(p->countBox()->width(), p->countBox()->layout()->sizeHint().width());

    // Medal and frame from the session's virtual commodities.
    VirtualCommodity other, mine;
    other.userId = QStringLiteral("s-2");
    other.medalName = QStringLiteral("别人的");
    mine.userId = QStringLiteral("s-1");
    mine.medalName = QStringLiteral("学霸勋章");
    mine.medalImg = http->url(QStringLiteral("/medal.png"));
    mine.portraitWidgetImg = http->url(QStringLiteral("/frame.png"));
    // The other student's record stands first, so taking the first entry instead of looking for
    // the user's id would show the wrong medal.
    CKtVoCore::instance()->m_virtualCommodities = {other, mine};
    l->hide();
    l->show();  // the panel refreshes its medal whenever the list is shown
    EXPECT_TRUE(p->medalLabel()->isVisibleTo(p));
    EXPECT_EQ(p->medalName(), QStringLiteral("学霸勋章"));
    EXPECT_EQ(p->tipText(static_cast<QLabel*>(p->medalLabel())), QStringLiteral("学霸勋章"));
    EXPECT_EQ(p->head()->frameUrl(), mine.portraitWidgetImg);
    // The name is there at once, but the picture arrives over HTTP, so it has to be waited for.
    EXPECT_TRUE(WidgetTest::waitUntil([p] { return !p->medalLabel()->picture().isNull(); }));
    // No record for the id: nothing changes.
    p->updateMedal(QStringLiteral("nobody"));
    EXPECT_EQ(p->medalName(), QStringLiteral("学霸勋章"));

    // Stars, each with its tip.
    EXPECT_FALSE(p->signOnStar()->isVisibleTo(p));
    // Two of the three stars are shown, to check that each is switched by itself; the tips can be
    // asked for even while a star is hidden.
    p->showSignOnStar();
    p->showCoinStar();
    EXPECT_TRUE(p->signOnStar()->isVisibleTo(p));
    EXPECT_TRUE(p->coinStar()->isVisibleTo(p));
    EXPECT_FALSE(p->praiseStar()->isVisibleTo(p));
    EXPECT_EQ(p->tipText(p->signOnStar()), QStringLiteral("签到之星"));
    EXPECT_EQ(p->tipText(p->praiseStar()), QStringLiteral("表扬之星"));
    EXPECT_EQ(p->tipText(p->coinStar()), QStringLiteral("金币之星"));
    p->hideStars();
    EXPECT_FALSE(p->coinStar()->isVisibleTo(p));
}

// Adds a recorder to the strip fixture: each step-up request the list makes through the shared
// controller ends up in `sent` as a pair of type and seq. A test calls a slot, reads the pair,
// then reports the step-up back through updateGroupStepUp(), which is the call that moves the
// target on.
class GroupStepUp : public TutorStrip {
protected:
    void SetUp() override {
        TutorStrip::SetUp();
        m_requests = QObject::connect(
            CTableMicController::instance(), &CTableMicController::sigUserStepUp,
            [this](VoClientGlobal::StepUpType type, QString userId, int seq, QRect) {
                // The requests recorded here are for whole groups, so they must not name a
                // student.
                EXPECT_TRUE(userId.isEmpty());
                sent << QPair<int, int>(int(type), seq);
            });
    }
    void TearDown() override {
        // The controller outlives the fixture and the lambda captures `this`. The connection has
        // no context object that would end it, so without this line a later signal would write
        // into a destroyed fixture.
        QObject::disconnect(m_requests);
        TutorStrip::TearDown();
    }
    // A teacher's panel holding a started class, with these groups.
    CStudentListWidget* teacher(const QList<StudentGroup>& groups) {
        CStudentListWidget* l = panel(Role::Teacher, Lesson::Small);
        l->setUserGroups(groups);
        // Cleared after the groups are set, so that requests and tracking caused by the setup
        // don't count as results of the test.
        sent.clear();
        clearTracked();
        return l;
    }
    QList<QPair<int, int>> sent;
    QMetaObject::Connection m_requests;
};

TEST_F(GroupStepUp, TheCycleTakesTheNextGroupWithAnOnlineStudent) {
    struct Row {
        const char* name;
        QList<QPair<int, bool>> groups;  // seq, one member online
        int target;
        int sentSeq;  // -1: nothing
        int nextTarget;  // after the step-up took effect
    };
    // In the second row the target is group 1, which is offline, so 2 is sent, and as 2 is the
    // last the next target is 0. With nobody online no request goes out and the button stays
    // enabled. The last row has seqs at the ends of the range: after INT_MAX comes -1 because the
    // order of the groups decides, not an addition.
    const Row rows[] = {
        {"the target group", {{0, true}, {1, true}, {2, true}}, 1, 1, 2},
        {"offline groups are skipped", {{0, true}, {1, false}, {2, true}}, 1, 2, 0},
        {"an unknown target starts at the first", {{4, false}, {5, true}}, 9, 5, 4},
        {"wrapping round", {{0, false}, {1, false}, {2, true}}, 2, 2, 0},
        {"nobody online: nothing", {{0, false}, {1, false}}, 0, -1, 1},
        {"no groups: nothing", {}, 0, -1, 1},
        {"extreme seqs", {{-1, true}, {INT_MAX, true}}, INT_MAX, INT_MAX, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<StudentGroup> groups;
        int n = 0;
        for (const auto& g : row.groups)
            groups << team(g.first, {pupil(QStringLiteral("u%1").arg(n++), g.second)});
        CStudentListWidget* l = teacher(groups);
        ASSERT_TRUE(l->stepUpButton());
        if (!groups.isEmpty()) l->updateGroupStepUp(groups.last().seq);  // wraps to the first
        if (row.target != l->stepUpTargetSeq()) {
            // Move the target by a step-up that took effect on the group before it.
            for (int i = 0; i < groups.size(); ++i)
                if (groups.at((i + 1) % groups.size()).seq == row.target)
                    l->updateGroupStepUp(groups.at(i).seq);
            if (row.target == 9) l->updateGroupStepUp(12345);  // not stored: target 0
        }
        sent.clear();
        l->onBtGoUpClicked();
        if (row.sentSeq < 0) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(trackedCount(QStringLiteral("rqgoup")), 0);
            EXPECT_FALSE(l->stepUpButton()->isBtnDisabled());
        } else {
            // The first number is the request type: a click sends 3, while the automatic rotation
            // sends 7.
            EXPECT_EQ(sent, (QList<QPair<int, int>>{{3, row.sentSeq}}));
            EXPECT_EQ(trackedCount(QStringLiteral("rqgoup")), 1);
            EXPECT_TRUE(l->stepUpButton()->isBtnDisabled());
        }
        // Where nothing was sent, the first group is reported instead, or 0 without groups, so
        // that the move of the target is checked in these rows too: 0 leads to 1 in both.
        const int stepped = row.sentSeq < 0 ? (groups.isEmpty() ? 0 : groups.first().seq)
                                             : row.sentSeq;
        l->updateGroupStepUp(stepped);
        EXPECT_EQ(l->stepUpTargetSeq(), row.nextTarget);
        if (!groups.isEmpty())
            EXPECT_TRUE(l->stepUpGroupLabel()->text().endsWith(QStringLiteral("上台")));
    }
}

TEST_F(GroupStepUp, GapsInTheSeqsVisitEveryGroup) {
    // The seqs 1, 3, 5 have gaps. Simply counting up would look for a group 2 after 1; the cycle
    // has to go by the groups present.
    CStudentListWidget* l = teacher({team(1, {pupil("a", true)}), team(3, {pupil("b", true)}),
                                     team(5, {pupil("c", true)})});
    EXPECT_EQ(l->stepUpTargetSeq(), 1);
    EXPECT_EQ(l->stepUpGroupLabel()->text(), QStringLiteral("第1组上台"));  // as built
    QList<int> visited;
    for (int i = 0; i < 4; ++i) {
        sent.clear();
        l->onBtGoUpClicked();
        ASSERT_EQ(sent.size(), 1);
        visited << sent.first().second;
        l->updateGroupStepUp(sent.first().second);
        // Calls the slot that enables the button again instead of waiting out the two seconds
        // after each click.
        l->onStepUpReenable();
    }
    // Four rounds over three groups, so the last entry also proves the return to the first.
    EXPECT_EQ(visited, (QList<int>{1, 3, 5, 1}));
    EXPECT_EQ(l->stepUpGroupLabel()->text(), QStringLiteral("A3上台"));
    // A group row's own step-up moves the target past that group.
    l->updateGroupStepUp(5);
    EXPECT_EQ(l->stepUpTargetSeq(), 1);
    EXPECT_EQ(l->stepUpGroupLabel()->text(), QStringLiteral("A1上台"));
}

TEST_F(GroupStepUp, TheRotationControlsComeWithTheSecondGroup) {
    CStudentListWidget* l = teacher({team(1, {pupil("a", true)})});
    EXPECT_FALSE(l->rotationContainer()->isVisibleTo(l));
    // One group has nothing to rotate to, so the controls are hidden at first. The second one
    // arrives by a merge and not by a new list, which must update them as well.
    QList<StudentGroup> second{team(2, {pupil("b", true)})};
    l->updateGroups(second);
    EXPECT_TRUE(l->rotationContainer()->isVisibleTo(l));
    EXPECT_TRUE(l->autoButton()->isVisibleTo(l));
    EXPECT_FALSE(l->stopButton()->isVisibleTo(l));
    EXPECT_FALSE(l->aiCheckBox());
    // An AI lesson has no step-up area to show, but the current-lesson box.
    CStudentListWidget* ai = panel(Role::Teacher, Lesson::Ai);
    EXPECT_FALSE(ai->stepUpArea()->isVisibleTo(ai));
    ASSERT_TRUE(ai->aiCheckBox());
    EXPECT_EQ(ai->aiCheckBox()->text(), QStringLiteral("只看当前课学生"));
    EXPECT_EQ(ai->aiCheckBox()->geometry(), QRect(10, 13, 120, 25));
}

TEST_F(GroupStepUp, AManualClickDisablesTheButtonForTwoSeconds) {
    CStudentListWidget* l = teacher({team(1, {pupil("a", true)}), team(2, {pupil("b", true)})});
    l->onBtGoUpClicked();
    ASSERT_TRUE(l->stepUpButton()->isBtnDisabled());
    QElapsedTimer clock;
    clock.start();
    // The wait allows 8 seconds beyond the expected 2 for a busy machine. The lower bound of 1900
    // leaves room for a timer firing a little early: Qt's coarse timers may be off by 5 percent,
    // which is 100 of 2000 ms.
    EXPECT_TRUE(WidgetTest::waitUntil([l] { return !l->stepUpButton()->isBtnDisabled(); },
                                      2000 + 8000));
    EXPECT_GE(clock.elapsed(), 1900);
}

TEST_F(GroupStepUp, TheAutomaticRotation) {
    CStudentListWidget* l = teacher({team(1, {pupil("a", true)}), team(2, {pupil("b", true)}),
                                     team(3, {pupil("c", true)})});
    // Nobody online: a tip, and the rotation stays off.
    CKtVoCore::instance()->m_courseInfo.userListState = 0;
    l->onSetAutoOnTableOpen(true);
    EXPECT_FALSE(l->isAutoOnTableOpen());
    EXPECT_TRUE(sent.isEmpty());
    bool tipped = false;
    // The tip is a window of its own and no child of the list, so the top-level widgets are
    // searched. Older tips may be among them, so one match anywhere is enough.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* tip = qobject_cast<CMessageTip*>(top))
            tipped = tipped || tip->textLabel()->text().contains(QStringLiteral("开启失败，没有在线学生"));
    EXPECT_TRUE(tipped);
    l->updateOnlineCount();
    CKtVoCore::instance()->m_courseInfo.userListState = 3;

    l->onSetAutoOnTableTime(10);
    l->onSetAutoOnTableOpen(true);
    EXPECT_TRUE(l->isAutoOnTableOpen());
    EXPECT_TRUE(l->stepUpButton()->isBtnDisabled());
    EXPECT_EQ(l->stepUpButton()->size(), QSize(130, 26));
    EXPECT_FALSE(l->autoButton()->isVisibleTo(l));
    EXPECT_TRUE(l->stopButton()->isVisibleTo(l));
    EXPECT_EQ(l->redDotMovie()->state(), QMovie::Running);
    EXPECT_TRUE(l->countdownLabel()->isVisibleTo(l));
    EXPECT_EQ(l->countdownLabel()->text(), QStringLiteral("10s"));
    EXPECT_EQ(trackedCount(QStringLiteral("xw_ls_zdst")), 1);
    // Switching on steps up the first group at once, without waiting for the first interval; the
    // label already announces group 2 as the one getting ready.
    EXPECT_EQ(sent, (QList<QPair<int, int>>{{7, 1}}));
    EXPECT_EQ(l->stepUpGroupLabel()->text(), QStringLiteral("A2准备"));
    ASSERT_TRUE(l->rotationTimer());
    EXPECT_TRUE(l->rotationTimer()->isActive());
    EXPECT_EQ(l->rotationTimer()->interval(), 1000);
    // The report that group 1 is up leads to group 2, which is the target already, so the label
    // must not move on to group 3.
    l->updateGroupStepUp(1);
    EXPECT_EQ(l->stepUpGroupLabel()->text(), QStringLiteral("A2准备"));

    // Ticks through the slot: the label counts 9s ... 1s, the tenth steps up.
    sent.clear();
    QStringList labels;
    // The slot is called directly, so ten seconds of rotation take no time. The event loop doesn't
    // run in between, so the real timer can't add a tick of its own. The tenth call reaches zero,
    // requests group 2 and shows the full "10s" again rather than "0s".
    for (int tick = 0; tick < 10; ++tick) {
        l->onAutoOnTableTimeout();
        labels << l->countdownLabel()->text();
    }
    EXPECT_EQ(labels, (QStringList{"9s", "8s", "7s", "6s", "5s", "4s", "3s", "2s", "1s", "10s"}));
    EXPECT_EQ(sent, (QList<QPair<int, int>>{{7, 2}}));
    // On again restarts the count and steps up at once.
    l->onAutoOnTableTimeout();
    sent.clear();
    l->onSetAutoOnTableOpen(true);
    EXPECT_EQ(l->countdownLabel()->text(), QStringLiteral("10s"));
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(trackedCount(QStringLiteral("xw_ls_zdst")), 2);

    // "停止": off, the button back at 100 x 26.
    l->stopButton()->click();
    EXPECT_FALSE(l->isAutoOnTableOpen());
    EXPECT_FALSE(l->stepUpButton()->isBtnDisabled());
    EXPECT_EQ(l->stepUpButton()->size(), QSize(100, 26));
    EXPECT_FALSE(l->countdownLabel()->isVisibleTo(l));
    EXPECT_FALSE(l->rotationTimer()->isActive());
    EXPECT_TRUE(l->autoButton()->isVisibleTo(l));
    EXPECT_NE(l->redDotMovie()->state(), QMovie::Running);
    EXPECT_TRUE(l->stepUpGroupLabel()->text().endsWith(QStringLiteral("上台")));

    // The pop-up sits centred 10 px above "自动" and switches the rotation.
    l->autoButton()->click();
    CAutoOnTablePopupWidget* popup = nullptr;
    // Only a visible pop-up counts, as a hidden one may still be among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<CAutoOnTablePopupWidget*>(top))
            if (p->isVisible()) popup = p;
    ASSERT_TRUE(popup);
    const QPoint at = l->autoButton()->mapToGlobal(QPoint(0, 0));
    // Both halves are rounded by themselves. A pop-up of 200 x 100 over a button 60 wide is placed
    // 100 - 30 = 70 to the left of the button's corner and 100 + 10 = 110 above it.
    EXPECT_EQ(popup->pos(), at - QPoint(popup->width() / 2 - l->autoButton()->width() / 2,
                                        popup->height() + 10));
    // The signals are emitted in place of using the pop-up's controls, so this checks the list's
    // connections alone. The interval is set before the rotation is switched on.
    emit popup->sigSetAutoOnTableTime(20);
    EXPECT_EQ(l->autoOnTableInterval(), 20);
    emit popup->sigSetAutoOnTableOpen(true);
    EXPECT_TRUE(l->isAutoOnTableOpen());
    emit popup->sigSetAutoOnTableOpen(false);
    EXPECT_FALSE(l->isAutoOnTableOpen());
    popup->close();
    flush();
}

TEST_F(GroupStepUp, TheWindowSwitchesTheRotationOff) {
    CAulinMainWindow* w = classroom(Role::Teacher);
    CStudentListWidget* l = w->studentListWidget();
    ASSERT_TRUE(l && l->stepUpArea());
    l->setUserGroups({team(1, {pupil("a", true)}), team(2, {pupil("b", true)})});
    // Types 0, 1, 2 and 8 end the rotation, 3 to 7 leave it running. Type 7 is the rotation's own
    // request: if that stopped it, it would end with its first group. The rotation is switched on
    // anew in each round, because the round before may have stopped it.
    for (int type = 0; type <= 8; ++type) {
        SCOPED_TRACE(type);
        l->onSetAutoOnTableOpen(true);
        ASSERT_TRUE(l->isAutoOnTableOpen());
        w->onUserStepUp(static_cast<VoClientGlobal::StepUpType>(type), QStringLiteral("a"), 1,
                        QRect());
        const bool stops = type == 0 || type == 1 || type == 2 || type == 8;
        EXPECT_EQ(l->isAutoOnTableOpen(), !stops);
    }
    l->onSetAutoOnTableOpen(true);
    w->onOpenGroupRoom({QStringLiteral("a")});
    EXPECT_FALSE(l->isAutoOnTableOpen());
}

TEST_F(GroupStepUp, BadInputIsWarnedAboutOnce) {
    // Lecturer answers.
    struct Answer {
        const char* name;
        std::function<QList<LecturerInfo*>*()> make;
        const char* field;
        int items;
    };
    // The limit for an answer is 100 tutors, so 500 are cut to 100. A repeated t1 is dropped,
    // leaving t1 and t2. Nine online of three is limited to the number of students. Each of these
    // gives one warning that names the field; an empty answer is valid and gives none.
    const Answer answers[] = {
        {"no tutors", [] { return lecturers({}); }, nullptr, 0},
        {"500 tutors",
         [] {
             QStringList ids;
             for (int i = 0; i < 500; ++i) ids << QStringLiteral("t%1").arg(i);
             return lecturers(ids);
         },
         "lecturerInfos", 100},
        {"one id twice", [] { return lecturers({"t1", "t2", "t1"}); }, "userId", 2},
        {"more online than students",
         [] {
             auto* l = lecturers({"t1"});
             l->first()->onlineStuCount = 9;
             return l;
         },
         "onlineStuCount", 1},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        CStudentListWidget* l = panel(Role::Teacher, Lesson::Big);
        // The class view has to be on first, since an answer that arrives while it is off builds
        // no items.
        l->onBtGroupViewSwitchClicked(l->classViewButton());
        std::unique_ptr<QList<LecturerInfo*>> answer(a.make());
        // The capture starts after the panel is built and switched, so only messages about the
        // answer itself are counted.
        KtVoTest::LogCapture log;
        l->updateGroupView(*answer);
        qDeleteAll(*answer);
        EXPECT_EQ(l->tutorItems().size(), a.items);
        EXPECT_EQ(log.count(QStringLiteral("student list: ")), a.field ? 1 : 0);
        if (a.field) EXPECT_EQ(log.count(QString::fromLatin1(a.field)), 1);
        for (CTutorListItem* item : l->tutorItems())
            EXPECT_LE(item->tutorInfo()->onlineStuCount, item->tutorInfo()->stuCount);
        if (a.items) EXPECT_EQ(l->selectedTutorItem(), l->tutorItems().first());
    }
    // Rotation intervals below 1 take the pop-up's minimum.
    for (int interval : {0, -5}) {
        // A fresh panel for each value, so that the 15 must come from this call and not from the
        // round before.
        CStudentListWidget* l = panel(Role::Teacher, Lesson::Small);
        KtVoTest::LogCapture log;
        l->onSetAutoOnTableTime(interval);
        EXPECT_EQ(l->autoOnTableInterval(), 15);
        EXPECT_EQ(log.count(QStringLiteral("rotation interval")), 1);
    }
    // The largest seq has no seq after it.
    CStudentListWidget* empty = panel(Role::Teacher, Lesson::Small);
    KtVoTest::LogCapture log;
    // Without groups the next target is the reported seq plus one, as 0 leads to 1 in the table of
    // the cycle test. INT_MAX plus one would overflow a signed int, so the target falls back to 0
    // and a single warning is logged.
    empty->updateGroupStepUp(INT_MAX);
    EXPECT_EQ(empty->stepUpTargetSeq(), 0);
    EXPECT_EQ(log.count(QStringLiteral("seq")), 1);
}

TEST_F(GroupStepUp, OperationRules) {
    struct Row {
        Role role;
        bool holds, started, ai, pk;
        bool barShown, enabled;
    };
    // The controls are enabled only if the user holds the class, the lesson has started, and there
    // is neither an AI lesson nor a PK. A teacher keeps the bar even when it is disabled; a tutor
    // sees it only when both of the first two hold.
    const Row rows[] = {
        {Role::Teacher, true, true, false, false, true, true},
        {Role::Teacher, true, false, false, false, true, false},
        {Role::Teacher, false, true, false, false, true, false},
        {Role::Teacher, true, true, false, true, true, false},
        {Role::Teacher, true, true, true, false, true, false},
        {Role::Tutor, true, true, false, false, true, true},
        {Role::Tutor, false, true, false, false, false, false},
        {Role::Tutor, true, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.role) << row.holds << row.started << row.ai
                                        << row.pk);
        CStudentListWidget* l = panel(row.role, row.ai ? Lesson::Ai : Lesson::Small);
        l->setUserGroups({team(1, {pupil("a", true)}), team(2, {pupil("b", true)})});
        CKtVoCore* core = CKtVoCore::instance();
        CourseInfo& course = core->m_courseInfo;
        // A teacher holds the class in the lesson, a tutor before or after it.
        const bool teacher = row.role == Role::Teacher;
        // The comparison swaps the meaning for tutors: a teacher who holds gives true == true and
        // IN_LESSON, a tutor who holds gives true == false and PRE_LESSON, and a tutor who doesn't
        // gives false == false and IN_LESSON. The assertion below confirms that the core reads it
        // the same way.
        course.progress = QLatin1String(row.holds == teacher ? "IN_LESSON" : "PRE_LESSON");
        course.realmStage = row.started ? QStringLiteral("LESSON_STARTED") : QString();
        ASSERT_EQ(core->isSelfClassHolder(), row.holds);
        if (!row.ai) {
            // The rotation is started before the rules are applied, so that the last check of the
            // loop can see them switch it off. The panel of an AI lesson shows no step-up area, so
            // it is left out there.
            l->onSetAutoOnTableOpen(true);
        }
        CVideoPKManager::instance()->setPKState(row.pk ? CVideoPKManager::READY
                                                       : CVideoPKManager::IDLE);
        l->updateAutoOnTableState();
        // The PK manager is shared, so its state is put back as soon as the rules have read it.
        // Done after the checks, a failing assertion would leave the PK on for the tests that
        // follow.
        CVideoPKManager::instance()->setPKState(CVideoPKManager::IDLE);
        EXPECT_EQ(l->bottomBar()->isVisibleTo(l), row.barShown);
        // A hidden bar's area is left as it was.
        if (!row.ai && row.barShown) {
            EXPECT_EQ(l->stepUpArea()->isEnabled(), row.enabled);
            auto* effect =
                qobject_cast<QGraphicsOpacityEffect*>(l->stepUpArea()->graphicsEffect());
            ASSERT_TRUE(effect);
            // Disabling also dims the area to 0.3. The opacity is compared as a float with a small
            // tolerance, because 0.3 has no exact binary form.
            EXPECT_FLOAT_EQ(float(effect->opacity()), row.enabled ? 1.0f : 0.3f);
        }
        EXPECT_EQ(l->switchFrame()->isEnabled(), row.enabled);
        if (!row.enabled) EXPECT_FALSE(l->isAutoOnTableOpen());
    }
}

}  // namespace
