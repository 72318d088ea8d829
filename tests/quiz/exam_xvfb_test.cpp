// Screenshots of the exam pages on the shared X server: the setting page
// with papers in both variants, the records page, the correcting window and
// the correcting panel in both modes.
#include "examtest.h"

#include "ccorrectingdatalistitem.h"
#include "cexamdatainfo.h"
#include "cexamdatalistitem.h"
#include "cexampaperlistitem.h"
#include "cexamrecordlistitem.h"
#include "cexamrecordlistview.h"
#include "cstudyroommanager.h"
#include "formcorrectingpanel.h"
#include "formexamcorrecting.h"
#include "formexamrecord.h"
#include "formexamsetting.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace ExamTest;

namespace {
// Adds nothing to ExamFixture but a suite name of its own for the screenshot tests.
class ExamPagesXvfb : public ExamFixture {};

// Gives the child's rectangle in the page's coordinates, which the checks use directly as image
// coordinates. A child at 5,5 in a panel at 100,40 of the page starts at 105,45. The page must be
// an ancestor of the child, and must be the widget that was painted.
QRect inside(const QWidget* child, QWidget* page) {
    return QRect(child->mapTo(page, QPoint(0, 0)), child->size());
}
}  // namespace

TEST_F(ExamPagesXvfb, SettingAndRecords) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    teacherWindow(false);
    // The order matters, as the checks below pick rows by position: 0 is the plain row, 1 the
    // checked one, 2 the deleted paper. The long name makes the second row cut its text.
    const QList<ExamContent> papers = {
        examPaper("第一单元测验", 11, 20, 100),
        examPaper("第二单元测验（很长的试卷名称会被截断显示）", 12, 25, 99.5),
        examPaper("已删除的试卷", 13, 10, 50, true, true),
        examPaper("已下架的试卷", 14, 0, 0, false), examPaper("期末模拟", 15, 40, 150)};
    for (bool selfStudy : {false, true}) {
        SCOPED_TRACE(selfStudy);
        // The self-study paper has to be set before the page is built. Its last argument, 12, is
        // also the number of the second paper, so both variants are expected to show the row at
        // index 1 as checked.
        if (selfStudy)
            CStudyRoomManager::instance()->setStudyExamPaper(QStringLiteral("自习测试"),
                                                             QStringLiteral("ZI_XI_CE"), 2400, 12);
        FormExamSetting* page = settingWith(settingInfo(examTypes(7), papers), selfStudy);
        if (!selfStudy) choose(page, 30, 1);
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return page->isVisible(); }));
        WidgetTest::flushEvents();
        // The red measured below is that of the enabled button, so a disabled one stops the test
        // here instead of failing as a colour mismatch.
        ASSERT_TRUE(page->lssueButton()->isEnabled());
        const QImage shot = WidgetTest::painted(page);
        // The dark page, its red button and the checked row darker than the list.
        EXPECT_GT(WidgetTest::pixelsNear(shot, QRect(0, shot.height() - 70, 60, 60),
                                         QColor(69, 69, 69), 4),
                  3000);
        EXPECT_GT(WidgetTest::pixelsNear(shot, inside(page->lssueButton(), page),
                                         QColor(239, 76, 79), 12),
                  3000);
        const QRect checked = inside(page->paperRows().at(1), page);
        const QRect plain = inside(page->paperRows().at(0), page);
        // Both rows are sampled at the same relative spot, 100 pixels in from the right edge at
        // mid height, so that only the row background should differ. A lower grey value means
        // darker.
        EXPECT_LT(qGray(shot.pixel(checked.right() - 100, checked.center().y())),
                  qGray(shot.pixel(plain.right() - 100, plain.center().y())));
        // The flags of the deleted and the withdrawn paper.
        EXPECT_GT(WidgetTest::pixelsNear(shot, inside(page->paperRows().at(2), page),
                                         QColor(239, 76, 79), 12),
                  100);
        WidgetTest::keepScreenshot(shot, selfStudy ? QStringLiteral("exam_setting_selfstudy")
                                                   : QStringLiteral("exam_setting"));
        // The manager is shared, so the self-study paper is cleared before the records part and
        // later tests.
        CStudyRoomManager::instance()->clearStudyTasks();
    }

    FormExamRecord* records = makeRecords();
    // Only the first record carries "ON", and it alone is expected to show green below.
    records->setExamRecords(
        {examRecord("第一单元测验", 1, "ON", 1800),
         examRecord("第二单元测验（很长的试卷名称会被截断显示）", 2, "", 2700, "期末"),
         examRecord("期末模拟", 3, "", 7200, "模拟")});
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return records->isVisible(); }));
    WidgetTest::flushEvents();
    // The host is painted here, not the records page, so the row rectangles are mapped to the host
    // too.
    const QImage shot = WidgetTest::painted(m_host.data());
    const QList<CExamRecordListItem*> rows = records->listView()->rows();
    // Stops the test before the fixed indexes below could run past the list.
    ASSERT_EQ(rows.size(), 3);
    // Running in green, View in blue.
    EXPECT_GT(WidgetTest::pixelsNear(shot, inside(rows.at(0), m_host.data()),
                                     QColor(0x02, 0xBB, 0x00), 40),
              20);
    // Exactly none: green in a record that is not running would mean that the state is not told
    // apart.
    EXPECT_EQ(WidgetTest::pixelsNear(shot, inside(rows.at(1), m_host.data()),
                                     QColor(0x02, 0xBB, 0x00), 40),
              0);
    EXPECT_GT(WidgetTest::pixelsNear(shot, inside(rows.at(2), m_host.data()),
                                     QColor(0x1D, 0x91, 0xFC), 40),
              20);
    WidgetTest::keepScreenshot(shot, QStringLiteral("exam_records"));
}

TEST_F(ExamPagesXvfb, CorrectingWindows) {
    KTVO_ON_X_DISPLAY();
    teacherWindow(false);
    FormExamCorrecting* window =
        makeCorrecting(blankInfo("q-7", "第3题 填空：我国最长的河流是____", false, 12, 5, 40));
    // Four rows come with a count of 12, more than the list holds, so that the page bar has a
    // further page to offer.
    window->updateCorrectInfo(correctPage(
        12, {correctingRow("s1", "王小明", 3725, 2, 1, 0, true),
             correctingRow("s2", "李华同学的名字很长很长很长", 95, 0, 0, 0),
             correctingRow("s3", "张伟", 600, 1, 0, 2, true), correctingRow("s4", "赵敏", 30)}));
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return window->isVisible(); }));
    WidgetTest::flushEvents();
    // Not const, because the panel loop below reuses it for its own pictures.
    QImage shot = WidgetTest::painted(window);
    // The dark panel, the green counts and the blue row buttons.
    EXPECT_GT(
        WidgetTest::pixelsNear(shot, QRect(10, shot.height() - 40, 60, 30), QColor(69, 69, 69), 4),
        1000);
    EXPECT_GT(WidgetTest::pixelsNear(shot, inside(window->submittedNum(), window),
                                     QColor(0x44, 0xD2, 0x7D), 40),
              10);
    const QList<CExamDataListItem*> rows = window->dataInfo()->rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_GT(WidgetTest::pixelsNear(shot, inside(rows.at(0)->operateButton(), window),
                                     QColor(0x1D, 0x91, 0xFC), 40),
              10);
    // The page bar of two pages.
    EXPECT_GT(WidgetTest::pixelsNear(shot, inside(window->dataInfo()->nextButton(), window),
                                     QColor(120, 120, 120), 40),
              50);
    WidgetTest::keepScreenshot(shot, QStringLiteral("exam_correcting"));

    // One answer for each result, then an empty one without a result. The first three are checked
    // by position below; the fourth only has to be displayed.
    const QList<ExamAnswerInfo> answers = {
        blankAnswer("<p>长江</p>", "<p>长江</p>", "right"),
        blankAnswer("<p>黄河<b>（加粗）</b></p>", "<p>长江</p><p>扬子江</p>", "wrong"),
        blankAnswer("长", "<p>长江</p>", "partRight"), blankAnswer("", "<p>长江</p>", "")};
    for (bool viewing : {false, true}) {
        SCOPED_TRACE(viewing);
        FormCorrectingPanel* panel = makePanel(answers, viewing, false, 1, 1, 1);
        // When viewing, the results come from the answers themselves. When correcting they are
        // clicked in, with the same result for each row, so one set of colour checks serves both
        // modes. The clicks must precede the painting.
        if (!viewing) {
            panel->rows().at(0)->rightButton()->click();
            panel->rows().at(1)->wrongButton()->click();
            panel->rows().at(2)->partRightButton()->click();
        }
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return panel->isVisible(); }));
        WidgetTest::flushEvents();
        shot = WidgetTest::painted(panel);
        const QList<CCorrectingDataListItem*> items = panel->rows();
        // Right in green, wrong in red, part right in orange, on the checked
        // buttons or the marks.
        const auto where = [&](int row) {
            return viewing ? (row == 0   ? inside(items[0]->rightMark(), panel)
                              : row == 1 ? inside(items[1]->wrongMark(), panel)
                                         : inside(items[2]->partRightMark(), panel))
                           : (row == 0   ? inside(items[0]->rightButton(), panel)
                              : row == 1 ? inside(items[1]->wrongButton(), panel)
                                         : inside(items[2]->partRightButton(), panel));
        };
        EXPECT_GT(WidgetTest::pixelsNear(shot, where(0), QColor(0x44, 0xD2, 0x7D), 40), 10);
        EXPECT_GT(WidgetTest::pixelsNear(shot, where(1), QColor(0xEF, 0x4C, 0x4F), 40), 10);
        EXPECT_GT(WidgetTest::pixelsNear(shot, where(2), QColor(0xFF, 0x9B, 0x1A), 40), 10);
        // The modes end in different buttons: a grey one to go back when viewing, a red one to
        // finish when correcting.
        QPushButton* button = viewing ? panel->backButton() : panel->correctedButton();
        EXPECT_GT(WidgetTest::pixelsNear(shot, inside(button, panel),
                                         viewing ? QColor(106, 106, 106) : QColor(239, 76, 79), 12),
                  2000);
        // Separate names keep the second pass from overwriting the first picture.
        WidgetTest::keepScreenshot(shot, viewing ? QStringLiteral("exam_correcting_panel_view")
                                                 : QStringLiteral("exam_correcting_panel"));
    }
}
