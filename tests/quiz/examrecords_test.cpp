// The exam records page in its host: rows as the server lists them, the
// empty tip, and View, which hands the exam to the courseware page and asks
// the exam window to close.
#include "examtest.h"

#include "cemptyexaminfotip.h"
#include "cexamrecordlistitem.h"
#include "cexamrecordlistview.h"
#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "formexamrecord.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace ExamTest;

namespace {

class ExamRecords : public ExamFixture {};

// The rows as "title|type|progress|duration".
QStringList recordRows(FormExamRecord* page) {
    // Rows come out in the order rows() returns them, so comparing the result also checks row
    // order. A tooltip, when set, is used instead of the label's text, so a title the label
    // shortens to fit is still compared in full.
    QStringList out;
    for (CExamRecordListItem* row : page->listView()->rows())
        out << QStringList{row->paperName()->toolTipText().isEmpty()
                               ? row->paperName()->text()
                               : row->paperName()->toolTipText(),
                           row->paperType()->text(), row->examProgress()->text(),
                           row->examDuration()->text()}
                   .join('|');
    return out;
}

}  // namespace

TEST_F(ExamRecords, RowsAsTheServerListsThem) {
    teacherWindow(false);
    FormExamRecord* page = makeRecords();
    // Before any delivery the page is on the list, with the tip's text already in place. The first
    // empty delivery below therefore has to switch pages.
    EXPECT_EQ(page->shownPage(), page->listView());
    EXPECT_EQ(page->emptyTip()->textLabel()->text(), QStringLiteral("本班暂无考试记录"));
    EXPECT_TRUE(page->emptyTip()->property("isTrans").toBool());
    // These run in order against one page, so each starts from the rows the previous one left, and
    // reordering them changes what is tested. Durations are seconds cut down to whole minutes: 119
    // gives 1, 59 gives 0 and 3600 gives 60. Both "on" and "ON" read as running, an empty status
    // as ended.
    const struct {
        const char* what;
        QList<ExamRecord> records;
        // Kept apart from rows because the two can disagree: the last delivery shows the tip while
        // the list still holds its old row.
        bool empty;
        QStringList rows;
    } deliveries[] = {
        {"nothing yet", {}, true, {}},
        {"a list after the empty one",
         {examRecord("第一次", 1, "on", 119), examRecord("第二次", 2, "", 59, "期末"),
          examRecord("第三次", 3, "ON", 3600)},
         false,
         {"第一次|期中|进行中|1分钟", "第二次|期末|已结束|0分钟", "第三次|期中|进行中|60分钟"}},
        {"the same list again",
         {examRecord("第一次", 1, "on", 119), examRecord("第二次", 2, "", 59, "期末"),
          examRecord("第三次", 3, "ON", 3600)},
         false,
         {"第一次|期中|进行中|1分钟", "第二次|期末|已结束|0分钟", "第三次|期中|进行中|60分钟"}},
        {"a shorter one", {examRecord("第四次", 4, "", 600)}, false, {"第四次|期中|已结束|10分钟"}},
        {"empty again: the rows stay behind the tip", {}, true, {"第四次|期中|已结束|10分钟"}},
    };
    for (const auto& d : deliveries) {
        SCOPED_TRACE(d.what);
        page->setExamRecords(d.records);
        // Must come before the checks, since replaced rows may still be children of the page until
        // their deletion is processed.
        QuizTest::flush();
        EXPECT_EQ(page->shownPage(), d.empty ? static_cast<QWidget*>(page->emptyTip())
                                             : static_cast<QWidget*>(page->listView()));
        EXPECT_EQ(recordRows(page), d.rows);
        // The list widget's items and the row widgets are counted separately, so a leftover item
        // without a row would show up here.
        EXPECT_EQ(page->listView()->list()->count(), d.rows.size());
        // Only the current rows are left once deletes are delivered.
        EXPECT_EQ(page->findChildren<CExamRecordListItem*>().size(), d.rows.size());
    }
    // Running in green, ended in the list's grey.
    page->setExamRecords({examRecord("甲", 1, "on", 60), examRecord("乙", 2, "", 60)});
    QuizTest::flush();
    const QList<CExamRecordListItem*> rows = page->listView()->rows();
    ASSERT_EQ(rows.size(), 2);
    // Style sheet colours reach a widget's palette only when it is polished, which may not have
    // happened yet for a widget that was never painted.
    for (CExamRecordListItem* row : rows) row->examProgress()->ensurePolished();
    EXPECT_FALSE(rows[0]->examProgress()->property("isEnd").toBool());
    EXPECT_TRUE(rows[1]->examProgress()->property("isEnd").toBool());
    EXPECT_EQ(rows[0]->examProgress()->palette().color(QPalette::WindowText), QColor("#02BB00"));
    // Only the difference from green is checked, so the exact grey can change without breaking
    // this.
    EXPECT_NE(rows[1]->examProgress()->palette().color(QPalette::WindowText), QColor("#02BB00"));
    EXPECT_EQ(rows[0]->viewButton()->text(), QStringLiteral("查看"));
    QStringList header;
    // The header is found by its object name, and its labels are compared in child order, so
    // renaming it or creating the columns in another order fails here.
    for (QLabel* l : page->listView()
                         ->findChild<QWidget*>(QStringLiteral("horizontal_header"))
                         ->findChildren<QLabel*>())
        header << l->text();
    EXPECT_EQ(header, (QStringList{"试卷名称", "试卷类型", "考试进度", "考试时长", "操作"}));
}

TEST_F(ExamRecords, ViewOpensTheExamAndClosesTheWindow) {
    teacherWindow(false);
    FormExamRecord* page = makeRecords();
    page->setExamRecords({examRecord("甲", 42, "", 600), examRecord("乙", -1, "", 600)});
    QStringList order;
    // Context object for the connections below. It is declared after order and so destroyed first,
    // which drops the lambdas before the string list they capture by reference goes away.
    QObject probe;
    QObject::connect(Uifeatures::instance(), &Uifeatures::sigViewExamInfo, &probe,
                     [&](const QString& id) {
                         // Each entry stores onReOpen as it stands when the signal fires, so the
                         // log shows when the flag changes as well as the signal order.
                         order << QStringLiteral("view %1 %2")
                                      .arg(id)
                                      .arg(CKtVoCore::instance()->m_classroomExam.onReOpen);
                     });
    QObject::connect(page, &FormExamRecord::sigCloseClassroomExam, &probe, [&] {
        order << QStringLiteral("close %1").arg(CKtVoCore::instance()->m_classroomExam.onReOpen);
    });
    QObject::connect(CSocketControl::instance(), &CSocketControl::sigClassroomExamStatusChanged,
                     &probe, [&] { order << QStringLiteral("status"); });
    const QList<CExamRecordListItem*> rows = page->listView()->rows();
    ASSERT_EQ(rows.size(), 2);

    // The invalid id goes first, while the flag is still false and the log empty. After a
    // successful view neither check would prove anything.
    rows[1]->viewButton()->click();
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(typedToasts(), QStringList{QStringLiteral("0:无效的考试id.[-1]")});
    EXPECT_FALSE(CKtVoCore::instance()->m_classroomExam.onReOpen);
    // Clears the expected toast so the last check sees only what the second click raises.
    dropToasts();

    rows[0]->viewButton()->click();
    // The view signal fires with the flag still 0, the flag is set before the close request sees
    // 1, and the status change comes last.
    EXPECT_EQ(order, (QStringList{"view 42 0", "close 1", "status"}));
    EXPECT_TRUE(CKtVoCore::instance()->m_classroomExam.onReOpen);
    EXPECT_TRUE(typedToasts().isEmpty());
}
