// Screenshots of the exam pages on the shared X server: the setting page
// with papers in both variants and the records page.
#include "examtest.h"

#include "cexampaperlistitem.h"
#include "cexamrecordlistitem.h"
#include "cexamrecordlistview.h"
#include "cstudyroommanager.h"
#include "formexamrecord.h"
#include "formexamsetting.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QListWidget>
#include <QPushButton>

using namespace ExamTest;

namespace {
class ExamPagesXvfb : public ExamFixture {};

QRect inside(const QWidget* child, QWidget* page) {
    return QRect(child->mapTo(page, QPoint(0, 0)), child->size());
}
}  // namespace

TEST_F(ExamPagesXvfb, SettingAndRecords) {
    KTVO_ON_X_DISPLAY();
    CKtVoCore::instance()->initAppTheme();
    teacherWindow(false);
    const QList<ExamContent> papers = {
        examPaper("第一单元测验", 11, 20, 100),
        examPaper("第二单元测验（很长的试卷名称会被截断显示）", 12, 25, 99.5),
        examPaper("已删除的试卷", 13, 10, 50, true, true),
        examPaper("已下架的试卷", 14, 0, 0, false), examPaper("期末模拟", 15, 40, 150)};
    for (bool selfStudy : {false, true}) {
        SCOPED_TRACE(selfStudy);
        if (selfStudy)
            CStudyRoomManager::instance()->setStudyExamPaper(QStringLiteral("自习测试"),
                                                             QStringLiteral("ZI_XI_CE"), 2400, 12);
        FormExamSetting* page = settingWith(settingInfo(examTypes(7), papers), selfStudy);
        if (!selfStudy) choose(page, 30, 1);
        ASSERT_TRUE(WidgetTest::waitUntil([&] { return page->isVisible(); }));
        WidgetTest::flushEvents();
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
        EXPECT_LT(qGray(shot.pixel(checked.right() - 100, checked.center().y())),
                  qGray(shot.pixel(plain.right() - 100, plain.center().y())));
        // The flags of the deleted and the withdrawn paper.
        EXPECT_GT(WidgetTest::pixelsNear(shot, inside(page->paperRows().at(2), page),
                                         QColor(239, 76, 79), 12),
                  100);
        WidgetTest::keepScreenshot(shot, selfStudy ? QStringLiteral("exam_setting_selfstudy")
                                                   : QStringLiteral("exam_setting"));
        CStudyRoomManager::instance()->clearStudyTasks();
    }

    FormExamRecord* records = makeRecords();
    records->setExamRecords(
        {examRecord("第一单元测验", 1, "ON", 1800),
         examRecord("第二单元测验（很长的试卷名称会被截断显示）", 2, "", 2700, "期末"),
         examRecord("期末模拟", 3, "", 7200, "模拟")});
    ASSERT_TRUE(WidgetTest::waitUntil([&] { return records->isVisible(); }));
    WidgetTest::flushEvents();
    const QImage shot = WidgetTest::painted(m_host.data());
    const QList<CExamRecordListItem*> rows = records->listView()->rows();
    ASSERT_EQ(rows.size(), 3);
    // Running in green, View in blue.
    EXPECT_GT(WidgetTest::pixelsNear(shot, inside(rows.at(0), m_host.data()),
                                     QColor(0x02, 0xBB, 0x00), 40),
              20);
    EXPECT_EQ(WidgetTest::pixelsNear(shot, inside(rows.at(1), m_host.data()),
                                     QColor(0x02, 0xBB, 0x00), 40),
              0);
    EXPECT_GT(WidgetTest::pixelsNear(shot, inside(rows.at(2), m_host.data()),
                                     QColor(0x1D, 0x91, 0xFC), 40),
              20);
    WidgetTest::keepScreenshot(shot, QStringLiteral("exam_records"));
}
