// The task windows on the shared X display (CJK font): the study-task setting
// and a row of micro-lecture tiles; sampled colours, screenshots in
// test-output.
#include "studytaskfixture.h"

#include "widgettest.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace StudyTaskTest;

namespace {

class StudyTasksXvfb : public StudyTaskFixture {};

// Pixels of `area` in `image` that differ from `background` by more than a little.
int inkIn(const QImage& image, const QRect& area, const QColor& background) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                    qAbs(c.blue() - background.blue()) > 90)
                ++ink;
        }
    return ink;
}

QRect within(const QWidget* child, const QWidget* window) {
    return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}

}  // namespace

TEST_F(StudyTasksXvfb, TaskSettingAndLectureTiles) {
    KTVO_ON_X_DISPLAY();
    openLesson();
    CKtVoCore::instance()->m_studyRoomData = {lecture(1, 65), lecture(2, 120)};
    StudyRoomTest::choose(true, false);
    CStudyTaskSetting* setting = showTaskSetting();
    ASSERT_TRUE(setting);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return setting->isVisible(); }));
    WidgetTest::flushEvents();
    const QImage tasks = setting->grab().toImage();
    WidgetTest::keepScreenshot(tasks, QStringLiteral("study_task_setting"));
    const QRect start = within(setting->startButton(), setting);
    EXPECT_EQ(tasks.pixelColor(start.center().x(), start.top() + 4), QColor(239, 76, 79));
    const QColor dark(69, 69, 69);
    EXPECT_GT(inkIn(tasks, within(setting->choice(TASK_MICRO_LECTURE)->tipLabel(), setting), dark), 20)
        << "the chosen lectures' tip is drawn";
    EXPECT_GT(inkIn(tasks, within(setting->findChild<QLabel*>(QStringLiteral("headLabel")), setting), dark), 20);

    http->reset();
    replyTo(kListPath, QJsonObject{{"code", "0"}, {"data", QJsonArray{entry(1), entry(2), entry(3)}}});
    window()->showMicroLectureSetting(true);
    CMicroLectureSetting* lectures = lectureSetting();
    ASSERT_TRUE(lectures);
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return lectures->items().size() == 3 && lectures->isVisible(); }));
    WidgetTest::flushEvents();
    const QImage tiles = lectures->grab().toImage();
    WidgetTest::keepScreenshot(tiles, QStringLiteral("micro_lecture_tiles"));
    for (CMicroLectureItem* tile : lectures->items())
        EXPECT_GT(inkIn(tiles, within(tile->titleLabel(), lectures), QColor(0x2e, 0x2e, 0x2e)), 20)
            << "each tile's Chinese title is drawn";
    const QRect confirm = within(lectures->confirmButton(), lectures);
    EXPECT_EQ(tiles.pixelColor(confirm.center().x(), confirm.top() + 4), QColor(239, 76, 79));
}
