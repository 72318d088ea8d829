// The correcting windows of a fill-in-blank question, hosted directly over
// the teacher's classroom: the paged list of students and its requests, the
// correcting window's head and pages, and the per-student panel in both
// modes with its judgements, its requests and what a student's answer may
// hold.
#include "examtest.h"

#include "ccorrectingdatalistitem.h"
#include "cemptyexaminfotip.h"
#include "cexamdatainfo.h"
#include "cexamdatalistitem.h"
#include "commonlabel.h"
#include "elidedlabel.h"
#include "formcorrectingpanel.h"
#include "formexamcorrecting.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QButtonGroup>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ExamTest;

namespace {

class ExamCorrectingList : public ExamFixture {};
class ExamCorrectingPanel : public ExamFixture {};

// True when nothing between w and top is hidden explicitly, even if top itself is not on screen.
// isVisible() would depend on the window being shown.
bool visibleInTop(const QWidget* w, const QWidget* top) {
    return w->isVisibleTo(top);
}

// The bar as "label|shown|prev|next": "1/2页|shown|off|on".
QString correctingBar(CExamDataInfo* list) {
    // A hidden button reads "-" whether it is enabled or not, because its state means nothing to
    // the user then.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(list->pageLabel()->text(),
             visibleInTop(list->pageLabel(), list) ? QStringLiteral("shown")
                                                   : QStringLiteral("hidden"),
             !visibleInTop(list->prevButton(), list) ? QStringLiteral("-")
             : list->prevButton()->isEnabled()       ? QStringLiteral("on")
                                                     : QStringLiteral("off"),
             !visibleInTop(list->nextButton(), list) ? QStringLiteral("-")
             : list->nextButton()->isEnabled()       ? QStringLiteral("on")
                                                     : QStringLiteral("off"));
}

// The judge state of each row: "R" right, "W" wrong, "P" part right, "." none.
QString correctingJudged(FormCorrectingPanel* panel) {
    // The comparison is exact, including the capital in "partRight", since these are the texts
    // that go to the server. Five rows read as one word, such as "WRRWP".
    QString out;
    for (CCorrectingDataListItem* row : panel->rows()) {
        const QString r = row->correctionResult();
        out += r == QLatin1String("right")       ? 'R'
               : r == QLatin1String("wrong")     ? 'W'
               : r == QLatin1String("partRight") ? 'P'
                                                 : '.';
    }
    return out;
}

QString correctingCounts(FormCorrectingPanel* panel) {
    return QStringLiteral("%1/%2/%3")
        .arg(panel->rightNum()->text(), panel->wrongNum()->text(), panel->partRightNum()->text());
}

}  // namespace

TEST_F(ExamCorrectingList, PageBarFollowsTheRepliesAndAsksForPages) {
    teacherWindow();
    const struct {
        const char* what;
        // The page count is the total divided by 8, rounded up and at least 1: 0 and 8 give 1, 9
        // gives 2, 17 gives 3. With a single page the whole bar is hidden.
        int total;
        int nextClicks;  // each answered with a page of the same total
        const char* bar;
    } rows[] = {
        {"no rows", 0, 0, "1/1页|hidden|-|-"},
        {"one full page", 8, 0, "1/1页|hidden|-|-"},
        {"one row more", 9, 0, "1/2页|shown|off|on"},
        {"three pages, on the last", 17, 2, "3/3页|shown|on|off"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FormExamCorrecting* window = makeCorrecting(blankInfo("q-7", "填空题", false, 3, 0, 30));
        CExamDataInfo* list = window->dataInfo();
        // Before the first reply the list already counts as one page, so no bar flashes up while
        // the teacher waits.
        EXPECT_EQ(correctingBar(list), QStringLiteral("1/1页|hidden|-|-"));
        // Only two rows are delivered whatever the total is, so the bar must take its pages from
        // the total and not from the rows.
        window->updateCorrectInfo(correctPage(row.total, correctingRows(2)));
        for (int click = 1; click <= row.nextClicks; ++click) {
            // Kept to show that the click only asks. The label changes later, when
            // updateCorrectInfo() delivers the page.
            const QString before = correctingBar(list);
            const size_t mark = serverMark();
            list->nextButton()->click();
            // Only the reply moves the label.
            EXPECT_EQ(correctingBar(list), before);
            ASSERT_TRUE(waitServerEvent("orx_fbquestion_answer_detail", mark));
            const QList<QJsonObject> asked = serverArgs("orx_fbquestion_answer_detail", mark);
            ASSERT_EQ(asked.size(), 1);
            // The whole object is compared, so an extra or missing field fails as well. For 17
            // rows the two clicks ask for page 2 and then page 3.
            EXPECT_EQ(asked.first(), (QJsonObject{{"questionId", "q-7"},
                                                  {"userId", "t-1"},
                                                  {"pageSize", 8},
                                                  {"pageNo", click + 1}}));
            // This plays the server's answer, with the total unchanged. Without it the label would
            // stay where it was and the check after the loop would fail.
            window->updateCorrectInfo(correctPage(row.total, correctingRows(1)));
        }
        EXPECT_EQ(correctingBar(list), QString::fromUtf8(row.bar));
        EXPECT_EQ(list->currentPage(), row.nextClicks + 1);
    }

    // The counter keeps to 1 … pages at both ends, and new basic info takes
    // it back to page 1.
    CExamDataInfo* list = m_correcting->dataInfo();
    // The list is that of the last table row, 17 rows on page 3 of 3, so a further step forward
    // must leave the counter at 3. Moving that row away from the end of the table would break this
    // part.
    list->onNextPageClicked();
    EXPECT_EQ(list->currentPage(), 3);
    // Three steps back from page 3 go 2, 1, 1: the last one finds the lower end.
    list->onPrevPageClicked();
    list->onPrevPageClicked();
    list->onPrevPageClicked();
    EXPECT_EQ(list->currentPage(), 1);
    // The counter goes back to 3 at once, the label follows with the delivery below. Both are
    // needed for the reset to have something to undo.
    list->onNextPageClicked();
    list->onNextPageClicked();
    m_correcting->updateCorrectInfo(correctPage(17, correctingRows(1)));
    ASSERT_EQ(correctingBar(list), QStringLiteral("3/3页|shown|on|off"));
    // New basic info redraws the bar without waiting for a delivery. It keeps the 3 known pages
    // and only returns to the first.
    m_correcting->setBasicInfo(blankInfo("q-7", "填空题", false, 4, 1, 30));
    EXPECT_EQ(correctingBar(list), QStringLiteral("1/3页|shown|off|on"));
    EXPECT_EQ(list->currentPage(), 1);
    // A shorter list than the page held pulls the counter in.
    list->onNextPageClicked();
    list->onNextPageClicked();
    // The counter stands at 3 when a total of 9 arrives, which makes 2 pages. It has to drop to 2,
    // or the label would read "3/2页".
    m_correcting->updateCorrectInfo(correctPage(9, correctingRows(1)));
    EXPECT_EQ(correctingBar(list), QStringLiteral("2/2页|shown|on|off"));
}

TEST_F(ExamCorrectingList, RowsAndTheirButton) {
    teacherWindow();
    // Forty characters, more than the label has room for, so the name must be elided.
    const QString longName = QStringLiteral("欧阳").repeated(20);
    const struct {
        const char* what;
        // The two flags act on different things: either of them turns the button into 查看, but the
        // tracked id depends on reviewed alone. The third row, published and not reviewed, is the
        // one that tells them apart.
        bool reviewed;
        bool published;
        const char* button;
        const char* tracked;
    } rows[] = {
        {"to correct", false, false, "去批改", "completion_review"},
        {"reviewed", true, false, "查看", "completion_see"},
        {"published, not reviewed", false, true, "查看", "completion_review"},
        {"published and reviewed", true, true, "查看", "completion_see"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FormExamCorrecting* window =
            makeCorrecting(blankInfo("q-7", "填空题", row.published, 3, 1, 30));
        // 3725 seconds are 1 hour, 2 minutes and 5 seconds, so each part of the time label
        // differs. The counts 2, 1, 3 differ as well and reveal swapped labels.
        window->updateCorrectInfo(
            correctPage(2, {correctingRow("s-9", longName, 3725, 2, 1, 3, row.reviewed),
                            correctingRow("s-10", "小红", 59, 0, 0, 0, row.reviewed)}));
        EXPECT_EQ(window->shownPage(), window->dataInfo());
        const QList<CExamDataListItem*> items = window->dataInfo()->rows();
        ASSERT_EQ(items.size(), 2);
        CExamDataListItem* item = items.first();
        EXPECT_EQ(item->timeLabel()->text(), QStringLiteral("01:02:05"));
        EXPECT_EQ(items.last()->timeLabel()->text(), QStringLiteral("00:00:59"));
        EXPECT_EQ(QStringList({item->rightNumLabel()->text(), item->wrongNumLabel()->text(),
                               item->partRightNumLabel()->text()}),
                  (QStringList{"2", "1", "3"}));
        EXPECT_EQ(item->operateButton()->text(), QString::fromUtf8(row.button));
        // Elided once painted, the whole name on hover.
        item->grab();
        // The label works out its elision while painting, so the grab() above has to come first.
        // Only an elided name gets a tooltip, and the short 小红 has none.
        EXPECT_EQ(item->nameLabel()->toolTipText(), longName);
        EXPECT_TRUE(item->nameLabel()->elidedText().endsWith(QChar(0x2026)))
            << item->nameLabel()->elidedText().toStdString();
        EXPECT_TRUE(items.last()->nameLabel()->toolTipText().isEmpty());

        clearTracked();
        // Taken after the row was grabbed and before the click, so the request found below is the
        // one the click sent.
        const size_t mark = serverMark();
        item->operateButton()->click();
        ASSERT_TRUE(waitServerEvent("orx_fbquestion_user_answer", mark));
        EXPECT_EQ(serverArgs("orx_fbquestion_user_answer", mark),
                  (QList<QJsonObject>{QJsonObject{{"questionId", "q-7"}, {"userId", "s-9"}}}));
        // The click also stores the student in the session, where the correcting panel later picks
        // up name, counts and flags. The question's own fields, set with the basic info, must
        // survive that.
        const CurrentBlankCorrectInfo& current = CKtVoCore::instance()->m_blankCorrect;
        EXPECT_EQ(QStringList({current.userId, current.userName}), (QStringList{"s-9", longName}));
        EXPECT_EQ(current.reviewed, row.reviewed);
        EXPECT_EQ(QList<int>({current.rightCount, current.wrongCount, current.partRightCount}),
                  (QList<int>{2, 1, 3}));
        EXPECT_EQ(current.questionId, QStringLiteral("q-7"));
        EXPECT_EQ(current.questionEnd, row.published);
        // A list with a single entry: the click reports once, under the id that fits the reviewed
        // flag.
        EXPECT_EQ(trackedIds(), QStringList{QLatin1String(row.tracked)});
        EXPECT_EQ(tracked().last().kind, QStringLiteral("0090"));
    }

    // The counts are those the row shows.
    CExamDataListItem* item = m_correcting->dataInfo()->rows().last();
    // The row was delivered with a right count of 0. Writing 7 into the label and finding 7 in the
    // session shows that the click reads the label's text and not the delivered data.
    item->rightNumLabel()->setText(QStringLiteral("7"));
    item->operateButton()->click();
    EXPECT_EQ(CKtVoCore::instance()->m_blankCorrect.rightCount, 7);
    EXPECT_EQ(CKtVoCore::instance()->m_blankCorrect.userId, QStringLiteral("s-10"));
}

TEST_F(ExamCorrectingList, WindowHeadPagesAndRows) {
    teacherWindow(false);
    for (bool published : {false, true}) {
        SCOPED_TRACE(published);
        FormExamCorrecting* window =
            makeCorrecting(blankInfo("q-7", "第3题 填空", published, 12, 5, 40));
        // Style sheet colours reach the palette when a widget is polished, which normally happens
        // on its first show. Without this call the colour check below could read the plain
        // palette.
        window->publishedTip()->ensurePolished();
        EXPECT_EQ(window->titleLabel()->text(), QStringLiteral("第3题 填空"));
        EXPECT_EQ(window->publishedTip()->text(),
                  published ? QStringLiteral("答案已公布，无法批改")
                            : QStringLiteral("公布答案后，学生可查看批改结果"));
        EXPECT_EQ(window->publishedTip()->property("isPublished").toBool(), published);
        // Compared with published rather than with true, so the red has to be there after
        // publishing and must be absent before it.
        EXPECT_EQ(window->publishedTip()->palette().color(QPalette::WindowText) ==
                      QColor(QStringLiteral("#EF4F4C")),
                  published);
        EXPECT_EQ(QStringList({window->submittedNum()->text(), window->correctedNum()->text(),
                               window->totalNum()->text()}),
                  (QStringList{"12", "5", "40"}));
        EXPECT_EQ(window->size(), QSize(488, 428));
        EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    }
    // The window left over from the loop is the published one. The delivery of rows is then
    // checked on this single window, so that each page meets the rows of the one before.
    FormExamCorrecting* window = m_correcting;
    EXPECT_EQ(window->emptyTip()->textLabel()->text(), QStringLiteral("暂无答题数据"));
    EXPECT_TRUE(window->emptyTip()->property("isTrans").toBool());

    // Pages in turn: rows, an empty one (the rows stay behind the tip), rows
    // again; each delivery deletes the rows before it.
    const struct {
        // An empty page only switches to the tip and does not clear the list, which is why listed
        // is still 5 there. The next page with rows replaces them.
        const char* what;
        int rows;
        bool empty;
        int listed;
    } pages[] = {{"five rows", 5, false, 5},
                 {"an empty page", 0, true, 5},
                 {"two rows", 2, false, 2},
                 {"eight rows", 8, false, 8}};
    // QPointer turns null when its object is deleted, so a row that was merely taken out of the
    // list but still lives is noticed.
    QList<QPointer<CExamDataListItem>> before;
    for (const auto& page : pages) {
        SCOPED_TRACE(page.what);
        window->updateCorrectInfo(correctPage(20, correctingRows(page.rows)));
        // Gives pending deletions a chance to run. Without it, old rows that are only marked for
        // deletion could still be found as children of the window.
        QuizTest::flush();
        EXPECT_EQ(window->shownPage(), page.empty ? static_cast<QWidget*>(window->emptyTip())
                                                  : static_cast<QWidget*>(window->dataInfo()));
        EXPECT_EQ(window->dataInfo()->listView()->count(), page.listed);
        // The list's own count would miss a row widget that lost its entry but stayed under the
        // window; searching the children finds it.
        EXPECT_EQ(window->findChildren<CExamDataListItem*>().size(), page.listed);
        if (!page.empty) {
            // After the empty page nothing is checked and the pointers are kept, as its rows still
            // live. The two rows that follow must then have deleted the first five.
            for (const QPointer<CExamDataListItem>& old : before) EXPECT_TRUE(old.isNull());
            before.clear();
            for (CExamDataListItem* row : window->dataInfo()->rows()) before << row;
        }
    }
    QStringList names;
    for (CExamDataListItem* row : window->dataInfo()->rows()) names << row->nameLabel()->text();
    EXPECT_EQ(names.first(), QStringLiteral("学生1"));
    EXPECT_EQ(names.last(), QStringLiteral("学生8"));
    // More rows than the view holds scroll by a thin bar.
    window->updateCorrectInfo(correctPage(20, correctingRows(10)));
    // The scroll bar appears only once the new rows are laid out, so pending events have to run
    // before it is looked at.
    QuizTest::flush();
    QScrollBar* bar = window->dataInfo()->listView()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), 4);

    // The close button closes and deletes the window; the question stays.
    window->closeButton()->click();
    // With WA_DeleteOnClose the deletion is queued and happens during the flush. From here on the
    // plain pointer window dangles, and only m_correcting, which has turned null, may be asked.
    QuizTest::flush();
    EXPECT_TRUE(m_correcting.isNull());
    EXPECT_EQ(CKtVoCore::instance()->m_blankCorrect.questionId, QStringLiteral("q-7"));
}

TEST_F(ExamCorrectingPanel, ModesByReviewedAndPublished) {
    teacherWindow(false);
    // The five results cover what a mark depends on: "WRONG" and "partright" are recognised in any
    // case, "" means not corrected yet, and "maybe" is unknown and gets no mark.
    const QList<ExamAnswerInfo> answers = {
        blankAnswer("北京", "北京", "right"), blankAnswer("上海", "南京", "WRONG"),
        blankAnswer("长江", "长江与黄河", "partright"), blankAnswer("", "黄河", ""),
        blankAnswer("珠江", "珠江", "maybe")};
    const struct {
        bool reviewed;
        bool published;
    } rows[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(QStringLiteral("reviewed %1, published %2")
                         .arg(row.reviewed)
                         .arg(row.published)
                         .toStdString());
        FormCorrectingPanel* panel = makePanel(answers, row.reviewed, row.published, 4, 2, 1);
        // Either flag is enough to make the panel read-only. Buttons, judge boxes and marks must
        // all follow this one value, in opposite directions.
        const bool viewing = row.reviewed || row.published;
        EXPECT_EQ(panel->nameLabel()->text(), QStringLiteral("小明"));
        EXPECT_EQ(correctingCounts(panel), QStringLiteral("4/2/1"));
        EXPECT_EQ(visibleInTop(panel->backButton(), panel), viewing);
        EXPECT_EQ(visibleInTop(panel->correctedButton(), panel), !viewing);
        EXPECT_TRUE(visibleInTop(panel->backGlyphButton(), panel));
        const QList<CCorrectingDataListItem*> items = panel->rows();
        ASSERT_EQ(items.size(), 5);
        QStringList marks;
        for (CCorrectingDataListItem* item : items) {
            EXPECT_EQ(visibleInTop(item->judgeBox(), panel), !viewing);
            // Holds in the correcting mode too: a result that came with the answer is not
            // preselected, so the teacher starts with an open choice.
            EXPECT_EQ(item->judgeGroup()->checkedButton(), nullptr);
            QString m;
            if (visibleInTop(item->rightMark(), panel)) m += 'R';
            if (visibleInTop(item->wrongMark(), panel)) m += 'W';
            if (visibleInTop(item->partRightMark(), panel)) m += 'P';
            if (visibleInTop(item->notCorrectLabel(), panel)) m += '?';
            marks << (m.isEmpty() ? QStringLiteral("-") : m);
        }
        // While correcting, no mark shows, not even for answers that already carry a result. When
        // viewing, the five answers read R, W, P, ? and - in their order.
        EXPECT_EQ(marks, viewing ? (QStringList{"R", "W", "P", "?", "-"})
                                 : (QStringList{"-", "-", "-", "-", "-"}));
        EXPECT_EQ(items.at(3)->notCorrectLabel()->text(), QStringLiteral("未批改"));
        EXPECT_EQ(items.first()->answerText()->toPlainText(), QStringLiteral("北京"));
        EXPECT_EQ(panel->size(), QSize(488, 428));
        // Five blanks scroll by a thin bar, each row whole beside it.
        QScrollBar* bar = panel->answerArea()->verticalScrollBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->width(), 4);
        // right() of a QRect is x + width - 1, the last pixel inside, hence the - 1 on the
        // viewport's side. A row one pixel too wide would run under the scroll bar.
        for (CCorrectingDataListItem* item : items)
            EXPECT_LE(item->geometry().right(), panel->answerArea()->viewport()->width() - 1);
        // The judge box may sit in a nested widget, so its position is mapped to the row before
        // its right edge is compared with the row's width.
        EXPECT_LE(items.first()->judgeBox()->mapTo(items.first(), QPoint(0, 0)).x() +
                      items.first()->judgeBox()->width(),
                  items.first()->width());
    }
    // Name and counts are the session's at creation only.
    CKtVoCore::instance()->m_blankCorrect.setCurrentUser(QStringLiteral("s-2"),
                                                         QStringLiteral("小刚"), false, 9, 9, 9);
    // The session now holds s-2 with 9/9/9, yet the open panel keeps what it copied. A row clicked
    // in the list behind it cannot relabel the answers on display.
    EXPECT_EQ(m_panel->nameLabel()->text(), QStringLiteral("小明"));
    EXPECT_EQ(correctingCounts(m_panel), QStringLiteral("4/2/1"));
    // A second list delivered to the open panel goes after the first.
    m_panel->setAnswerList(&answers);
    // 5 + 5: a second delivery appends and does not replace.
    EXPECT_EQ(m_panel->rows().size(), 10);
    // A null list is accepted and adds nothing.
    m_panel->setAnswerList(nullptr);
    EXPECT_EQ(m_panel->rows().size(), 10);
}

TEST_F(ExamCorrectingPanel, JudgingCountsAndSendsTheCorrection) {
    teacherWindow();
    // Right, then wrong on one row: each change moves its count and reports.
    FormCorrectingPanel* panel = makePanel({blankAnswer("a", "a")}, false, false, 0, 0, 0);
    clearTracked();
    CCorrectingDataListItem* item = panel->rows().first();
    // The panel starts at 0/0/0, so each number below comes from these clicks alone.
    item->rightButton()->click();
    EXPECT_EQ(correctingCounts(panel), QStringLiteral("1/0/0"));
    // Changing the judgement takes the row out of the old count and into the new one, 1/0/0 to
    // 0/1/0, so the sum stays at one row.
    item->wrongButton()->click();
    EXPECT_EQ(correctingCounts(panel), QStringLiteral("0/1/0"));
    item->wrongButton()->click();  // a checked judgement stays
    EXPECT_EQ(correctingCounts(panel), QStringLiteral("0/1/0"));
    item->partRightButton()->click();
    EXPECT_EQ(correctingCounts(panel), QStringLiteral("0/0/1"));
    // A report goes out whenever a button changes, off as well as on, and the one going off comes
    // first. Right on gives one; wrong gives right off and wrong on; the repeated click gives
    // none; part right gives wrong off and half right on: five in all for four clicks.
    EXPECT_EQ(trackedIds(), (QStringList{"completion_review_right", "completion_review_right",
                                         "completion_review_wrong", "completion_review_wrong",
                                         "completion_review_half_right"}));
    for (const auto& t : tracked()) EXPECT_EQ(t.kind, QStringLiteral("0090"));

    // Five blanks: three judged give the toast and send nothing; all five
    // send once, in row order.
    QList<ExamAnswerInfo> five;
    for (int i = 0; i < 5; ++i) five << blankAnswer(QStringLiteral("答%1").arg(i), "key");
    // The count starts at 2 right, as the session says, and the judgements are added to it. The
    // final 4/2/1 below is therefore 2 + 2 right, 2 wrong and 1 part right.
    panel = makePanel(five, false, false, 2, 0, 0);
    QList<CCorrectingDataListItem*> items = panel->rows();
    // Rows 0, 2 and 4 are judged, out of row order on purpose for the check of what is sent. Rows
    // 1 and 3 stay open, the 2 named in the toast.
    items[0]->wrongButton()->click();
    items[2]->rightButton()->click();
    items[4]->partRightButton()->click();
    clearTracked();
    size_t mark = serverMark();
    panel->correctedButton()->click();
    EXPECT_EQ(toastLabels(panel), QStringList{QStringLiteral("还有2道题未批改")});
    // Wait until the server has caught up before claiming that no correction arrived; otherwise a
    // late message would go unnoticed.
    ASSERT_TRUE(serverBarrier(mark));
    EXPECT_TRUE(orxMessages(QStringLiteral("teacherCorrection"), mark).isEmpty());
    EXPECT_TRUE(trackedIds().isEmpty());
    // A refused click leaves the button usable, as the teacher still has to send after judging the
    // rest. It also reports no completion.
    EXPECT_TRUE(panel->correctedButton()->isEnabled());
    dropToasts();

    // The toast of the refused click was dropped just above, so an empty list after the next click
    // really means that no new one came.
    items[1]->rightButton()->click();
    items[3]->wrongButton()->click();
    EXPECT_EQ(correctingJudged(panel), QStringLiteral("WRRWP"));
    EXPECT_EQ(correctingCounts(panel), QStringLiteral("4/2/1"));
    clearTracked();
    mark = serverMark();
    panel->correctedButton()->click();
    // Disabled within the click itself, before any answer from the server, so a quick double click
    // cannot send the correction twice.
    EXPECT_FALSE(panel->correctedButton()->isEnabled());
    EXPECT_TRUE(toastLabels(panel).isEmpty());
    ASSERT_TRUE(serverBarrier(mark));
    const QList<QJsonObject> sent = orxMessages(QStringLiteral("teacherCorrection"), mark);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value("questionId").toString(), QStringLiteral("q-7"));
    const QJsonObject operation = sent.first().value("operation").toObject();
    EXPECT_EQ(operation.value("sid").toString(), QStringLiteral("s-1"));
    // The results follow the rows, not the order of judging, which was 0, 2, 4, 1, 3. The server
    // matches them to the blanks by position, and the spelling is exact: "partRight".
    EXPECT_EQ(operation.value("correctionResult").toArray(),
              (QJsonArray{"wrong", "right", "right", "wrong", "partRight"}));
    EXPECT_EQ(trackedIds(), QStringList{QStringLiteral("completion_review_complete")});
    // Disabled for good: a second click sends nothing.
    mark = serverMark();
    // QAbstractButton::click() does nothing on a disabled button, just like the user's mouse.
    panel->correctedButton()->click();
    ASSERT_TRUE(serverBarrier(mark));
    EXPECT_TRUE(orxMessages(QStringLiteral("teacherCorrection"), mark).isEmpty());

    // No blanks: the empty result list goes out at once, and the signalling
    // layer, which sends no correction without marks, keeps it from the server.
    panel = makePanel({}, false, false);
    // With no rows there is nothing left to judge, so the click passes the check that gave the
    // toast before.
    EXPECT_TRUE(panel->rows().isEmpty());
    clearTracked();
    KtVoTest::LogCapture log;
    mark = serverMark();
    panel->correctedButton()->click();
    ASSERT_TRUE(serverBarrier(mark));
    EXPECT_TRUE(orxMessages(QStringLiteral("teacherCorrection"), mark).isEmpty());
    EXPECT_FALSE(panel->correctedButton()->isEnabled());
    // The line logged by the signalling layer proves that the panel did hand over its empty list.
    // Without it, a panel that did nothing would look the same to the server.
    EXPECT_EQ(linesWith(log.lines(), {"CClassroomExamSocket::correctAnswer", "q-7", "s-1"}), 1)
        << log.text().toStdString();
    EXPECT_EQ(trackedIds(), QStringList{QStringLiteral("completion_review_complete")});
    EXPECT_TRUE(toastLabels(panel).isEmpty());
}

TEST_F(ExamCorrectingPanel, KeysAndBackButtons) {
    teacherWindow();
    // The panel is opened as reviewed, since the two back buttons belong to the viewing mode. The
    // second key mixes upper-case and other tags to show what is left alone.
    FormCorrectingPanel* panel = makePanel(
        {blankAnswer("<p>甲</p>", "<p>a</p><p>b</p>"), blankAnswer("乙", "<P>c</P><b>d</b>")}, true,
        false);
    const QList<CCorrectingDataListItem*> items = panel->rows();
    ASSERT_EQ(items.size(), 2);
    // Removing the tags puts nothing in their place: "<p>a</p><p>b</p>" becomes "ab" on one line.
    EXPECT_EQ(items[0]->keysLabel()->text(), QStringLiteral("答案：ab"));
    // Only the lower-case paragraph tags go; the rest shows as it is.
    EXPECT_EQ(items[1]->keysLabel()->text(), QStringLiteral("答案：<P>c</P><b>d</b>"));
    // As plain text the remaining tags are printed as characters. With automatic detection Qt
    // would take them for markup and hide them.
    EXPECT_EQ(items[1]->keysLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(items[0]->answerText()->toPlainText(), QStringLiteral("甲"));

    // Both buttons must do the same. The second pass uses the same panel, so the first click must
    // have left it open.
    for (QPushButton* back : {panel->backButton(), panel->backGlyphButton()}) {
        SCOPED_TRACE(back->objectName().toStdString());
        const size_t mark = serverMark();
        back->click();
        ASSERT_TRUE(waitServerEvent("whiteboard_data", mark));
        // Comparing the whole list means one message per click, with exactly these two fields.
        EXPECT_EQ(orxMessages(QStringLiteral("sendClickAnswerDetail"), mark),
                  (QList<QJsonObject>{QJsonObject{{"questionId", "q-7"}, {"role", "teacher"}}}));
        QuizTest::flush();
        // The click only sends its message. Closing the panel is not its job, so the panel must
        // still be there and visible after the flush.
        EXPECT_FALSE(m_panel.isNull());
        EXPECT_TRUE(panel->isVisible());
    }
}

TEST_F(ExamCorrectingPanel, AnAnswerReadsNoFileOrAddress) {
    teacherWindow(false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("answer.fifo"));
    // Opening a FIFO for reading blocks until somebody opens it for writing. That makes any
    // attempt to load it noticeable, whereas a failed load of a plain file would leave no trace.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The picture on disk is solid red, so it would be seen in the row's screenshot if the answer
    // had loaded it.
    const QString red = dir.filePath(QStringLiteral("red.png"));
    QImage redImage(40, 40, QImage::Format_RGB32);
    redImage.fill(Qt::red);
    ASSERT_TRUE(redImage.save(red));
    // The same red square, carried inside the answer itself. It must show, which proves that the
    // pixel count below can find red at all.
    const QByteArray inlined = WidgetTest::pngBytes(Qt::red, 40, 40).toBase64();

    // Whoever opens the FIFO to read would wait for a writer for ever: this
    // one comes only when the rows have not shown in time, frees every reader
    // until they have, and says so.
    std::mutex m;
    // shown is guarded by the mutex because the writer waits on it; unblocked is atomic, as the
    // writer sets it and the test reads it.
    std::condition_variable cv;
    bool shown = false;
    std::atomic<bool> unblocked{false};
    // Without this thread an answer that opened the FIFO would hang the test run; with it the test
    // goes on and fails with a message.
    std::thread writer([&] {
        std::unique_lock<std::mutex> lock(m);
        auto wait = std::chrono::milliseconds(WidgetTest::scaled(5000));
        // wait_for() returns true as soon as shown is set, and the loop ends. It returns false
        // when the time is up, first after the long wait and then every 20 ms, so that several
        // blocked readers are freed one after another.
        while (!cv.wait_for(lock, wait, [&] { return shown; })) {
            wait = std::chrono::milliseconds(20);
            // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads it. A
            // plain open would block this thread just as the reader is blocked.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) continue;  // nobody is reading
            // Set only when a reader was there, so a merely slow machine that runs past the wait
            // does not fail the test.
            unblocked = true;
            (void)!::write(fd, "x", 1);
            ::close(fd);
        }
    });

    const struct {
        const char* what;
        QString answer;
        // Only the inlined picture may show. All other rows name something outside the answer, as
        // a path, a file address, a style sheet, a CSS background or a resource of the program.
        bool redShows;
    } rows[] = {
        {"a FIFO", QStringLiteral("<p>图</p><img src=\"%1\" width=\"40\" height=\"40\">").arg(fifo),
         false},
        {"a FIFO as a file address",
         QStringLiteral("<img src=\"%1\" width=\"40\" height=\"40\">")
             .arg(QUrl::fromLocalFile(fifo).toString()),
         false},
        {"the password file", QStringLiteral("<img src=\"file:///etc/passwd\">"), false},
        {"a picture on disk", QStringLiteral("<img src=\"%1\">").arg(red), false},
        {"a style sheet on disk",
         QStringLiteral("<link rel=\"stylesheet\" href=\"%1\"><p style=\"background-image:"
                        "url(%2)\">字</p>")
             .arg(fifo, red),
         false},
        {"a qrc picture", QStringLiteral("<img src=\":/res/images/exam/no_record.png\">"), false},
        {"an inlined picture",
         QStringLiteral("<img src=\"data:image/png;base64,%1\">").arg(QString::fromLatin1(inlined)),
         true},
    };
    // All answers go into one panel in table order, so item i belongs to row i in the loop at the
    // end.
    QList<ExamAnswerInfo> answers;
    for (const auto& row : rows) answers << blankAnswer(row.answer, "k");
    FormCorrectingPanel* panel = makePanel(answers, true, false);
    const QList<CCorrectingDataListItem*> items = panel->rows();
    ASSERT_EQ(items.size(), int(std::size(rows)));
    QList<QImage> shots;
    // Painting may be what first loads a picture, so every row is painted while the writer is
    // still on guard.
    for (CCorrectingDataListItem* item : items) shots << item->answerText()->grab().toImage();
    {
        // Set under the lock: otherwise the writer could test shown, miss the notification and
        // sleep on until its wait runs out.
        std::lock_guard<std::mutex> lock(m);
        shown = true;
    }
    cv.notify_all();
    // The join comes before unblocked is read, so the writer can no longer change it. A
    // std::thread that is still joinable when destroyed would end the program.
    writer.join();
    EXPECT_FALSE(unblocked.load()) << "the answer opened the FIFO";
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        const int redPixels =
            WidgetTest::pixelsNear(shots[i], shots[i].rect(), QColor(Qt::red), 24);
        // A picture of 40 by 40 has 1600 pixels. The limit of 400 leaves room for clipping and
        // scaling, yet lies above what a few stray reddish pixels could reach.
        EXPECT_EQ(redPixels > 400, rows[i].redShows) << redPixels;
    }

    // 100 KB of markup shows without trouble.
    QString markup;
    // Repeats one piece until the text has at least 102400 characters. Each piece has nested
    // styles and an inlined picture whose data is too short to be a PNG, so a broken picture has
    // to be put up with as well.
    while (markup.size() < 100 * 1024)
        markup += QStringLiteral(
            "<p><b>答</b><i style=\"color:red\">案</i><span>x</span>"
            "<font size=\"7\">字</font><br><img src=\"data:image/png;base64,AA\"></p>");
    panel = makePanel({blankAnswer(markup, QStringLiteral("k"))}, false, false);
    ASSERT_EQ(panel->rows().size(), 1);
    // Forces layout and painting of the whole answer here, so that trouble with it would come up
    // inside this test.
    panel->rows().first()->answerText()->grab();
    EXPECT_FALSE(panel->rows().first()->answerText()->toPlainText().isEmpty());
}
