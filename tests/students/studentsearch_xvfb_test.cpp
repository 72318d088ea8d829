// Screenshots of the student search on the shared X server: the bar with
// suggestions, result rows in each status and the not-found page.
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "cstudentlistwidget.h"
#include "cstudentsearchitem.h"
#include "cstudentsearchlistwidget.h"
#include "cstudentsearchwidget.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>
#include <QStackedWidget>

namespace StudentsTest {

namespace {

class StudentSearchXvfb : public StudentsFixture {
protected:
    // The record is a bare heap object, handed over with the group in setUserGroups(). The name is
    // a separate argument, unlike in newStudent(), because the searches below match on it.
    static KtUserInfo* student(const QString& id, const QString& name, bool online) {
        auto* u = new KtUserInfo;
        u->userId = id;
        u->name = name;
        u->online = online;
        return u;
    }
    // Pumps events for at most 2000 rounds, so a search that never ends fails the case instead of
    // hanging it. The state is read again after flush(), since delivering the remaining events may
    // change it.
    static bool settled(CStudentListWidget* l) {
        for (int i = 0; i < 2000 && !l->searchSettled(); ++i) pump(5);
        flush();
        return l->searchSettled();
    }
    // Whether the widget's part of the shot holds a clearly red pixel.
    static bool showsRed(const QImage& shot, QWidget* top, QWidget* w) {
        // The grab is in device pixels while widget geometry is logical. With a ratio of 2, a
        // label at (10, 20) sized 30x16 is scanned from (20, 40) over 60x32 pixels.
        const qreal ratio = shot.devicePixelRatio();
        const QRect r(w->mapTo(top, QPoint(0, 0)) * ratio, w->size() * ratio);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p(shot.pixel(x, y));
                // Red must lead both other channels by more than 50: (200, 60, 60) counts, while
                // white and the theme's greys do not.
                if (p.red() - p.green() > 50 && p.red() - p.blue() > 50) return true;
            }
        return false;
    }
};

TEST_F(StudentSearchXvfb, SuggestionsResultsAndNotFound) {
    KTVO_ON_X_DISPLAY();
    CAulinMainWindow* w = classroom(Role::Teacher);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    CStudentListWidget* l = w->studentListWidget();
    ASSERT_TRUE(l && l->searchWidget());
    // The dark classroom theme the panel is seen in.
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // `theme` refers to the shared configuration, so a copy is kept to put back once both widgets
    // have taken the dark colours.
    const AppTheme saved = theme;
    theme.color2 = QStringLiteral("#2B2D33");
    theme.textColor = QStringLiteral("#FFFFFF");
    theme.textColorMedium = QStringLiteral("#B0B3BA");
    theme.lineColor = QStringLiteral("#3D4048");
    theme.borderColor = QStringLiteral("#5A5D66");
    l->updateTheme();
    KtUserInfo* fine = student("s1", "小明", true);
    KtUserInfo* fault = student("s2", "小红", true);
    // Each of the four records differs in one respect: none, audio fault, offline, or on the table
    // with 120 thumbs. All names contain "小", hence the four results expected below.
    fault->deviceState.audio = false;
    KtUserInfo* away = student("s3", "小刚", false);
    KtUserInfo* stage = student("s4", "小丽", true);
    stage->onTable = true;
    stage->thumbUp = 120;
    StudentGroup g;
    g.seq = 0;
    g.name = QStringLiteral("第一组");
    g.students = {fine, fault, away, stage};
    l->setUserGroups({g});
    l->show();
    l->raise();
    l->onStartSearch();
    l->searchWidget()->setSearchText(QStringLiteral("小"));
    l->startSearchThread(QStringLiteral("小"), false);
    ASSERT_TRUE(settled(l));
    CStudentSearchListWidget* sl = l->searchListWidget();
    // Must run before the saved theme returns, or the list would pick up the old colours.
    sl->updateTheme();
    theme = saved;
    ASSERT_EQ(sl->results().size(), 4);
    QImage shot = l->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("studentsearch_suggestions"));

    // Emitting the widget's own signal drives the search through its connections, without
    // simulated key presses.
    emit l->searchWidget()->finishSearch(QStringLiteral("小"), false);
    ASSERT_TRUE(settled(l));
    shot = l->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("studentsearch_results"));
    CStudentSearchItem* faultRow = sl->findItem(QStringLiteral("s2"));
    CStudentSearchItem* fineRow = sl->findItem(QStringLiteral("s1"));
    ASSERT_TRUE(faultRow && fineRow);
    EXPECT_TRUE(faultRow->isFinished());
    // The device fault's red glyph shows on its row only.
    EXPECT_TRUE(showsRed(shot, l, faultRow->statusLabel()));
    EXPECT_FALSE(showsRed(shot, l, fineRow->statusLabel()));

    // "nobody" occurs in no id or name of the group, so the result is empty.
    l->startSearchThread(QStringLiteral("nobody"), true);
    ASSERT_TRUE(settled(l));
    shot = l->grab().toImage();
    WidgetTest::keepScreenshot(shot, QStringLiteral("studentsearch_not_found"));
    EXPECT_EQ(sl->pages()->currentWidget(), sl->notFoundPage());
    // isVisible() also needs every ancestor shown, so this relies on the earlier show().
    EXPECT_TRUE(sl->notFoundText()->isVisible());
}

}  // namespace

}  // namespace StudentsTest
