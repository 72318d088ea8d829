// Screenshots of the student list on the shared X server: the teacher's
// class view with its tutor strip, the bottom bar while the rotation runs, and
// a student's own panel with stars and a medal.
#include "studentstest.h"

#include "cstudentlistwidget.h"
#include "cstudentpersonalinfopanel.h"
#include "ctipsbutton.h"
#include "ctutorlistitem.h"
#include "labelhead.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <memory>

namespace StudentsTest {

namespace {

// One tolerance of 40 serves the checks here that compare a pixel with a known colour; the class
// view test compares two lightness values instead.
bool stripNear(const QColor& a, const QColor& b) {
    return nearColour(a, b, 40);
}

// The id doubles as the name's suffix: stripMember("1", "tA") is an online 学生1 under tutor tA.
// Every member shares realm group 1, so members differ by id, name and tutor alone.
KtUserInfo* stripMember(const QString& id, const QString& tutor) {
    auto* u = new KtUserInfo;
    u->userId = id;
    u->name = QStringLiteral("学生") + id;
    u->online = true;
    u->tutorId = tutor;
    u->tutorRealmGroupSeq = 1;
    u->tutorRealmGroupName = QStringLiteral("一班");
    return u;
}

class TutorStripXvfb : public StudentsFixture {
protected:
    // Call it once per test. A second call would store the test's own colours in m_saved, and
    // TearDown() would then put those back instead of the real theme. The session is set first, so
    // the list is built under its role and lesson.
    CStudentListWidget* panel(Role role, ClassroomTest::Lesson lesson) {
        setSession(role, lesson);
        CKtVoCore* core = CKtVoCore::instance();
        core->m_uiMessage.toolBarHeight = 50;
        AppTheme& theme = core->m_appConfig.appTheme;
        // The theme is a reference into the shared core, so the copy has to be taken before the
        // first colour is overwritten.
        m_saved = theme;
        theme.color2 = QStringLiteral("#2B2D33");
        theme.color3 = QStringLiteral("#3D4048");
        theme.textColor = QStringLiteral("#FFFFFF");
        theme.textColorMedium = QStringLiteral("#B0B3BA");
        theme.lineColor = QStringLiteral("#45484F");
        // The list is a child of this host and dies with it, so the returned pointer is good until
        // TearDown() resets m_host.
        m_host = std::make_unique<QWidget>();
        m_host->resize(280, 500);
        auto* l = new CStudentListWidget(280, 500, m_host.get());
        m_host->show();
        flush();
        return l;
    }
    // The widgets go first, while the theme they were built with is still in place; the shared
    // theme is restored before the base fixture tears down.
    void TearDown() override {
        m_host.reset();
        CKtVoCore::instance()->m_appConfig.appTheme = m_saved;
        StudentsFixture::TearDown();
    }
    std::unique_ptr<QWidget> m_host;
    AppTheme m_saved;
};

}  // namespace

TEST_F(TutorStripXvfb, TheTeachersClassViewInABigLesson) {
    KTVO_ON_X_DISPLAY();
    CStudentListWidget* l = panel(Role::Teacher, ClassroomTest::Lesson::Big);
    StudentGroup g;
    g.seq = 1;
    g.name = QStringLiteral("第一组");
    g.students = {stripMember("1", "tA"), stripMember("2", "tA"), stripMember("3", "tB")};
    l->setUserGroups({g});
    CKtVoCore* core = CKtVoCore::instance();
    core->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    core->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
    l->updateAutoOnTableState();
    l->classViewButton()->click();
    QList<LecturerInfo*> answer;
    // The group's students name just tA and tB, yet the strip must show four items: its entries
    // follow this answer, not the tutors found among the members.
    for (const char* id : {"tA", "tB", "tC", "tD"}) {
        auto* tutor = new LecturerInfo;
        tutor->userId = QString::fromLatin1(id);
        tutor->username = QStringLiteral("班主任") + tutor->userId;
        tutor->onlineStuCount = 2;
        tutor->stuCount = 5;
        answer << tutor;
    }
    l->updateGroupView(answer);
    // Freed before the events are flushed and the shot is taken, so what the strip paints can't be
    // read from these records.
    qDeleteAll(answer);
    flush();
    const QImage shot = shotOfWindow(l);
    WidgetTest::keepScreenshot(shot, QStringLiteral("studentlist_class_view"));
    // Has to be an ASSERT: first() and at(1) below need at least two items.
    ASSERT_EQ(l->tutorItems().size(), 4);
    CTutorListItem* selected = l->tutorItems().first();
    CTutorListItem* other = l->tutorItems().at(1);
    // The checked item is lighter than the others.
    const QColor on = shownAt(shot, l, selected, QPoint(3, selected->height() - 4));
    // The same spot in both items, 3 from the left and 4 up from the bottom, so that the
    // comparison is between like places.
    const QColor off = shownAt(shot, l, other, QPoint(3, other->height() - 4));
    // Lightness runs from 0 to 255; a difference of 10 or less counts as no visible highlight.
    EXPECT_GT(on.lightness(), off.lightness() + 10) << on.name().toStdString() << " "
                                                    << off.name().toStdString();
    EXPECT_TRUE(l->classViewButton()->isChecked());
    EXPECT_EQ(l->tutorStrip()->height(), 58);
}

TEST_F(TutorStripXvfb, TheBottomBarWhileRotating) {
    KTVO_ON_X_DISPLAY();
    CStudentListWidget* l = panel(Role::Teacher, ClassroomTest::Lesson::Small);
    QList<StudentGroup> groups;
    for (int seq : {1, 2}) {
        StudentGroup g;
        g.seq = seq;
        g.name = QStringLiteral("第%1组").arg(seq);
        g.aliasName = seq == 1 ? QStringLiteral("火箭队") : QStringLiteral("飞鱼队");
        g.students = {stripMember(QString::number(seq), QString())};
        groups << g;
    }
    l->setUserGroups(groups);
    l->onSetAutoOnTableOpen(true);
    ASSERT_TRUE(l->isAutoOnTableOpen());
    flush();
    const QImage shot = shotOfWindow(l);
    WidgetTest::keepScreenshot(shot, QStringLiteral("studentlist_rotating"));
    // The label names the second group, and by its alias: group 2 is called 第2组 but the text
    // starts with 飞鱼队.
    EXPECT_EQ(l->stepUpGroupLabel()->text(), QStringLiteral("飞鱼队准备"));
    // Read soon after the rotation is switched on; a long wait added before this line could let
    // the countdown leave 30s.
    EXPECT_EQ(l->countdownLabel()->text(), QStringLiteral("30s"));
    // The red dot beside "停止", and the button's grey body.
    EXPECT_TRUE(stripNear(shownAt(shot, l, l->redDot(), QPoint(3, 3)), QColor(0xFA, 0x64, 0x5C)))
        << shownAt(shot, l, l->redDot(), QPoint(3, 3)).name().toStdString();
    EXPECT_TRUE(stripNear(shownAt(shot, l, l->stepUpButton(), QPoint(125, 2)), QColor(82, 82, 82)));
}

TEST_F(TutorStripXvfb, AStudentsPanelWithStarsAndMedal) {
    KTVO_ON_X_DISPLAY();
    CStudentListWidget* l = panel(Role::Student, ClassroomTest::Lesson::Small);
    CStudentPersonalInfoPanel* p = l->personalInfoPanel();
    ASSERT_TRUE(p);
    KtUserInfo self;
    self.userId = QStringLiteral("s-1");
    self.name = QStringLiteral("小明");
    self.tutorRealmGroupName = QStringLiteral("火箭班");
    self.coinCount = 128;
    self.thumbUp = 16;
    p->setUserInfo(self);
    // Clearing the stars first makes the result depend on the three calls below, not on what
    // setUserInfo() left showing.
    p->hideStars();
    p->showSignOnStar();
    p->showPraiseStar();
    p->showCoinStar();
    // The medal as a download brings it.
    QPixmap medal(48, 14);
    // One flat colour over 48 x 14, so the pixel at its middle, (24, 7), is enough to tell that
    // the picture was drawn.
    medal.fill(QColor(0x3B, 0x82, 0xF6));
    p->setMedal(QString(), QStringLiteral("学霸勋章"));
    p->medalLabel()->onPictureLoaded(QSharedPointer<QPixmap>::create(medal));
    flush();
    const QImage shot = shotOfWindow(l);
    WidgetTest::keepScreenshot(shot, QStringLiteral("studentlist_personal_panel"));
    QLabel* medalLabel = static_cast<QLabel*>(p->medalLabel());
    EXPECT_TRUE(stripNear(shownAt(shot, l, medalLabel, QPoint(24, 7)), QColor(0x3B, 0x82, 0xF6)));
    EXPECT_TRUE(stripNear(shownAt(shot, l, p->coinStar(), QPoint(10, 10)), QColor(0xFF, 0xB4, 0x00)))
        << shownAt(shot, l, p->coinStar(), QPoint(10, 10)).name().toStdString();
    // This is color3, #3D4048, as panel() sets it; change the two together.
    EXPECT_TRUE(stripNear(shownAt(shot, l, p->countBox(), QPoint(2, 8)), QColor(0x3D, 0x40, 0x48)));
    EXPECT_EQ(p->coinCountLabel()->text(), QStringLiteral("128"));
}

}  // namespace StudentsTest
