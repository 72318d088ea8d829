// The student list on the shared X server: heads at a 1.5 screen scale,
// screenshots of the teacher's list (groups, heads in each state glyph) and
// of the empty list's cover, checked by their pixels, and a head dragged onto
// the classroom by the X pointer itself.
#include "studentstest.h"

#include "aulinmainwindow.h"
#include "cstudentheaditem.h"
#include "cstudentlistwidget.h"
#include "dragdropwidget.h"
#include "tablemiccontroller.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include "session/ktvocore.h"

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

using namespace StudentsTest;

namespace {

class StudentListXvfb : public StudentsFixture {
protected:
    static KtUserInfo* member(const QString& id) { return newStudent(id, true); }
    static StudentGroup group(int seq, const QList<KtUserInfo*>& users) {
        return studentGroup(seq, users);
    }
    QWidget* host(const QSize& size) {
        m_host = std::make_unique<QWidget>();
        m_host->resize(size);
        return m_host.get();
    }
    static QImage shown(QWidget* w) {
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        flush();
        return shotOfWindow(w);
    }
    // Pixels of `w`'s rectangle in the shot near `colour`.
    static int near(const QImage& shot, QWidget* top, QWidget* w, const QColor& colour,
                    int tolerance = 40) {
        const qreal ratio = shot.devicePixelRatio();
        const QRect area(QPointF(w->mapTo(top, QPoint(0, 0))).toPoint() * ratio, w->size() * ratio);
        return WidgetTest::pixelsNear(shot, area, colour, tolerance);
    }
    // Pixels of `w`'s rectangle off `base` by more than `by` on some channel.
    static int differing(const QImage& shot, QWidget* top, QWidget* w, const QColor& base,
                         int by) {
        const QImage part = crop(shot, top, w);
        int n = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const QColor c = part.pixelColor(x, y);
                n += qAbs(c.red() - base.red()) > by || qAbs(c.green() - base.green()) > by ||
                             qAbs(c.blue() - base.blue()) > by
                         ? 1
                         : 0;
            }
        return n;
    }
    // Pixels of `w`'s rectangle whose grey level lies in [low, high].
    static int grey(const QImage& shot, QWidget* top, QWidget* w, int low, int high) {
        const QImage part = crop(shot, top, w);
        int n = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x) {
                const int g = qGray(part.pixel(x, y));
                n += g >= low && g <= high ? 1 : 0;
            }
        return n;
    }
    static QImage crop(const QImage& shot, QWidget* top, QWidget* w) {
        const qreal ratio = shot.devicePixelRatio();
        return shot.copy(QRect(w->mapTo(top, QPoint(0, 0)) * ratio, w->size() * ratio));
    }
    void TearDown() override {
        m_host.reset();
        StudentsFixture::TearDown();
    }
    std::unique_ptr<QWidget> m_host;
};

// 6 seats in 400 px: gap (400 - 300 - 20) / 5 = 16, x = (i * 66 + 10) * scale.
struct ScaleRow {
    const char* env;
    const char* value;
    bool qtScales;
    double scale;
    QList<int> xs;
};

class StudentHeadScale : public StudentListXvfb,
                         public ::testing::WithParamInterface<ScaleRow> {};

TEST_P(StudentHeadScale, HeadsStandAtTheScaledSeats) {
    const ScaleRow& row = GetParam();
    QProcessEnvironment env;
    env.insert(QLatin1String(row.env), QLatin1String(row.value));
    KTVO_ON_X_DISPLAY_WITH(env);
    classroom(Role::Teacher);
    EXPECT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(),
                     row.qtScales ? 1.5 : 1.0);
    const bool qtScaled = VoClientGlobal::useQtScale();
    VoClientGlobal::setUseQtScale(row.qtScales);
    ASSERT_DOUBLE_EQ(VoClientGlobal::dpiScale(), row.scale);
    QList<KtUserInfo*> members;
    for (int i = 0; i < 6; ++i) members << member(QStringLiteral("s-%1").arg(i));
    QWidget* top = host(QSize(700, 120));
    auto* groupRow = new CStudentGroupWidget(400, 111, group(1, members), nullptr, top);
    QList<int> xs;
    for (CStudentHeadItem* item : groupRow->items()) xs << item->x();
    EXPECT_EQ(xs, row.xs);
    qDeleteAll(members);
    VoClientGlobal::setUseQtScale(qtScaled);
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, StudentHeadScale,
    ::testing::Values(
        // A 144 dpi screen without Qt's own scaling: the row scales its seats.
        ScaleRow{"QT_FONT_DPI", "144", false, 1.5, {15, 114, 213, 312, 411, 510}},
        // Qt scales the whole window: the seats stay in logical pixels.
        ScaleRow{"QT_SCALE_FACTOR", "1.5", true, 1.0, {10, 76, 142, 208, 274, 340}}));

TEST_F(StudentListXvfb, TheTeachersListShowsItsGroupsAndEachStateGlyph) {
    KTVO_ON_X_DISPLAY();
    classroom(Role::Teacher);
    // Before and after the lesson a teacher's heads show no state.
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    QWidget* top = host(QSize(400, 420));
    auto* list = new CStudentListWidget(400, 420, top);
    KtUserInfo* hands = member("hands");
    hands->handsUp = true;
    KtUserInfo* stage = member("stage");
    stage->onTable = true;
    KtUserInfo* voice = member("voice");
    voice->onRtVoice = true;
    KtUserInfo* plain = member("plain");
    list->setUserGroups({group(1, {hands, stage}), group(2, {voice, plain}),
                         group(3, {member("third")})});
    QImage shot = shown(top);
    WidgetTest::keepScreenshot(shot, QStringLiteral("studentlist_groups"));
    EXPECT_FALSE(list->emptyCover());

    // Every group's row shows its red marker.
    ASSERT_EQ(list->groupRows().size(), 3);
    for (CStudentGroupWidget* row : list->groupRows()) {
        SCOPED_TRACE(row->seq());
        EXPECT_TRUE(row->isVisible());
        EXPECT_GT(near(shot, top, row, QColor(239, 76, 79), 12), 8);
    }
    // A head with a state is darkened by its overlay and shows a light glyph
    // on it; each state's glyph draws differently; a head without one shows
    // its picture as it is.
    QList<QImage> glyphs;
    for (KtUserInfo* u : {hands, stage, voice}) {
        SCOPED_TRACE(u->userId.toStdString());
        CStudentHeadItem* item = list->findStudentItem(u->userId);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->stateLabel()->isVisible());
        EXPECT_GT(grey(shot, top, item->overlay(), 0, 70), 36 * 36 / 2);
        EXPECT_GT(grey(shot, top, item->stateLabel(), 120, 255), 6);
        glyphs << crop(shot, top, item->stateLabel());
    }
    EXPECT_NE(glyphs.at(0), glyphs.at(1));
    EXPECT_NE(glyphs.at(0), glyphs.at(2));
    EXPECT_NE(glyphs.at(1), glyphs.at(2));
    CStudentHeadItem* none = list->findStudentItem("plain");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->stateLabel()->isVisible());
    EXPECT_LT(grey(shot, top, none->overlay(), 0, 70), 36 * 36 / 10);

    // Off the stage, the glyph goes and the next state's comes.
    list->setUserOnTable("stage", false);
    list->setUserHandsUp("stage", true);
    shot = shotOfWindow(top);
    CStudentHeadItem* moved = list->findStudentItem("stage");
    EXPECT_EQ(crop(shot, top, moved->stateLabel()),
              crop(shot, top, list->findStudentItem("hands")->stateLabel()));
}

TEST_F(StudentListXvfb, TheEmptyListShowsItsCoverUntilTheFirstStudents) {
    KTVO_ON_X_DISPLAY();
    classroom(Role::Teacher);
    QWidget* top = host(QSize(300, 420));
    auto* list = new CStudentListWidget(300, 420, top);
    QImage shot = shown(top);
    WidgetTest::keepScreenshot(shot, QStringLiteral("studentlist_empty"));
    QWidget* cover = list->emptyCover();
    ASSERT_TRUE(cover);
    ASSERT_TRUE(cover->isVisible());
    // Centred on the scroll area.
    const QRect area = list->scrollArea()->geometry();
    EXPECT_LE((cover->geometry().center() - area.center()).manhattanLength(), 2);
    // Its picture and its half-white text are drawn over the panel.
    QLabel* text = nullptr;
    QLabel* picture = nullptr;
    for (QLabel* label : cover->findChildren<QLabel*>())
        (label->text().isEmpty() ? picture : text) = label;
    ASSERT_TRUE(text && picture);
    const QColor panel = shot.pixelColor(list->mapTo(top, QPoint(3, area.top() + 3)) *
                                         shot.devicePixelRatio());
    EXPECT_GT(differing(shot, top, picture, panel, 4), 500) << "the picture draws nothing";
    EXPECT_GT(differing(shot, top, text, panel, 4), 50) << "the text draws nothing";
    // Outside the cover the panel is plain.
    EXPECT_EQ(differing(shot, top, list->scrollArea()->viewport(), panel, 4),
              differing(shot, top, cover, panel, 4));

    // The first students take the cover away for good.
    list->setUserGroups({group(1, {member("first")})});
    flush();
    EXPECT_FALSE(list->emptyCover());
    list->setUserGroups({});
    EXPECT_FALSE(list->emptyCover());
}

// The pointer of the X server itself (XTest, through xdotool) presses a
// head, pulls it past the start distance and lets it go over the classroom:
// the platform's drag runs with its pointer grab, the drop window shows for
// it and takes the drop, and the stage controller is asked to seat the
// student at the drop point.
TEST_F(StudentListXvfb, AHeadDraggedByThePointerOntoTheClassroomAsksForTheStage) {
    KTVO_ON_X_DISPLAY();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no xdotool";
    CAulinMainWindow* w = classroom(Role::Teacher);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.progress = QStringLiteral("IN_LESSON");
    course.realmStage = QStringLiteral("LESSON_STARTED");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The connection's cover goes once the lesson connects; this window is
    // not connected.
    if (cover()) cover()->hide();
    CStudentListWidget* list = w->studentListWidget();
    ASSERT_TRUE(list && w->dragDropWidget());
    list->setUserGroups({group(1, {member("s-1")})});
    list->show();
    list->raise();
    flush();
    CStudentHeadItem* item = list->findStudentItem(QStringLiteral("s-1"));
    ASSERT_TRUE(item && item->isVisible());
    const QPoint from = item->mapToGlobal(item->rect().center());
    QWidget* under = QApplication::widgetAt(from);
    ASSERT_TRUE(under && (under == item || item->isAncestorOf(under)))
        << (under ? qPrintable(under->metaObject()->className() + QStringLiteral(" ") +
                               under->objectName())
                  : "nothing");
    // On the row of seats, where the drop window will lie once the drag begins.
    const UIMessage& ui = metrics();
    const QPoint to =
        w->mapToGlobal(QPoint(ui.boardRight / 3, w->dragHeight() + qMax(1, ui.tileHeight / 2)));

    QSignalSpy begins(list, &CStudentListWidget::sigDragBegin);
    QSignalSpy ends(list, &CStudentListWidget::sigDragEnd);
    QSignalSpy stepUps(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    bool dropWindowShown = false;
    QObject::connect(list, &CStudentListWidget::sigDragBegin, list, [&] {
        // Seen from inside the drag's own loop, once the window has shown.
        QTimer::singleShot(0, list, [&] { dropWindowShown = w->dragDropWidget()->isVisible(); });
    });
    // A drag that never ends would hold the case in its loop.
    QTimer::singleShot(KtVoTest::scaledMs(30000), list, [] { QDrag::cancel(); });
    auto at = [](const QPoint& p) {
        return QStringList{QStringLiteral("mousemove"), QString::number(p.x()),
                           QString::number(p.y())};
    };
    // Paced, so that each step is seen on its own: the drop window maps only
    // once the drag has begun.
    const QString pause = QString::number(0.3 * KtVoTest::timeScale());
    QStringList script = at(from);
    script << "sleep" << pause << "mousedown" << "1" << "sleep" << pause;
    for (int dx : {4, 12, 24}) script << at(from + QPoint(-dx, dx)) << "sleep" << "0.05";
    script << "sleep" << pause << at(to) << "sleep" << pause << at(to + QPoint(1, 0)) << "sleep"
           << pause << "mouseup" << "1";
    QProcess pointer;
    pointer.start(QStringLiteral("xdotool"), script);
    ASSERT_TRUE(pointer.waitForStarted());
    EXPECT_TRUE(WidgetTest::waitUntil(
        [&] { return pointer.state() == QProcess::NotRunning && ends.size() == 1; }, 30000))
        << pointer.readAllStandardError().toStdString();
    flush();

    EXPECT_EQ(begins.size(), 1);
    EXPECT_EQ(ends.size(), 1);
    EXPECT_TRUE(dropWindowShown);
    EXPECT_FALSE(w->dragDropWidget()->isVisible());
    ASSERT_EQ(stepUps.size(), 1);
    EXPECT_EQ(stepUps[0][0].value<VoClientGlobal::StepUpType>(), VoClientGlobal::TABLE);
    EXPECT_EQ(stepUps[0][1].toString(), QStringLiteral("s-1"));
    EXPECT_EQ(stepUps[0][2].toInt(), -1);
    EXPECT_EQ(stepUps[0][3].toRect(), QRect(to + QPoint(1, 0), QSize(1, 1)));
}

}  // namespace
