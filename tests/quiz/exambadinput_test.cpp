// What the servers may send that the exam pages and the correcting windows
// cannot show as it is: each fault is one warning naming its field, the valid
// rows still show, and a snapshot reply that holds no code issues nothing.
#include "examtest.h"

#include "ccorrectingdatalistitem.h"
#include "cexamdatainfo.h"
#include "cexamdatalistitem.h"
#include "cexampaperlistitem.h"
#include "cexamrecordlistitem.h"
#include "cexamrecordlistview.h"
#include "elidedlabel.h"
#include "formcorrectingpanel.h"
#include "formexamcorrecting.h"
#include "formexamrecord.h"
#include "formexamsetting.h"
#include "session/ktvocore.h"
#include "shellutils.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <climits>
#include <functional>

using namespace ExamTest;

namespace {

class ExamBadInput : public ExamFixture {};

// Each row of a page as one text.
QStringList paperTexts(FormExamSetting* page) {
    // One text per row, in the order of paperRows(), such as "甲|20题|共100分". Comparing the whole
    // list therefore checks the number of rows and their order as well as the labels.
    QStringList out;
    for (CExamPaperListItem* row : page->paperRows())
        out << row->paperTitle() + '|' + row->questionLabel()->text() + '|' +
                   row->scoreLabel()->text();
    return out;
}

QStringList recordTexts(FormExamRecord* page) {
    // Joins the two labels that a bad record can spoil, for instance "进行中|0分钟" for a running exam
    // without a usable duration.
    QStringList out;
    for (CExamRecordListItem* row : page->listView()->rows())
        out << row->examProgress()->text() + '|' + row->examDuration()->text();
    return out;
}

}  // namespace

TEST_F(ExamBadInput, EachFaultIsOneWarningAndTheRestShows) {
    // Nothing below looks at the server. The tests that do, such as the snapshot test further
    // down, call teacherWindow() without the argument.
    teacherWindow(false);
    // These two papers go into every case of the setting page, and goodShown is the tail of each
    // expected list. A fault that dropped, reordered or altered a valid row would show up there.
    const QList<ExamContent> good = {examPaper("甲", 1, 20, 100), examPaper("乙", 2, 10, 50)};
    const QStringList goodShown = {"甲|20题|共100分", "乙|10题|共50分"};
    const struct {
        const char* what;
        // A function and not a finished list, because the page has to be built while the log
        // capture of the loop is running. Built together with the table, it would give its warning
        // before anyone listened.
        std::function<QStringList()> show;  // what the page shows, after the fault
        // The first part is the class that warns. The loop counts it a second time on its own, so
        // it has to stay in front.
        QStringList warned;                 // the parts of the one warning
        QStringList shown;
    } rows[] = {
        {"no exam types",
         [&] {
             // The number of type buttons comes first, then the papers: "0" here, since an empty
             // type list gives no button yet leaves the papers alone.
             FormExamSetting* page = settingWith(settingInfo({}, good));
             return QStringList{QString::number(page->typeGroup()->buttons().size())} +
                    paperTexts(page);
         },
         {"FormExamSetting", "\"examTypes\""},
         QStringList{"0"} + goodShown},
        {"500 exam types",
         [&] {
             // 500 types leave 12 buttons, and one warning speaks for all that were left out.
             FormExamSetting* page = settingWith(settingInfo(examTypes(500), good));
             return QStringList{QString::number(page->typeGroup()->buttons().size())} +
                    paperTexts(page);
         },
         {"FormExamSetting", "\"examTypes\" has 500 types"},
         QStringList{"12"} + goodShown},
        {"two types with one seq",
         [&] {
             // The button's id is the type's "seq", so two types with 10 would share an id. The
             // first one, 甲型, keeps it, 乙型 is left out and named in the warning, and 丙型 after it
             // still gets its button with id 30.
             FormExamSetting* page = settingWith(settingInfo(
                 {examType("A", 10, "甲型"), examType("B", 10, "乙型"), examType("C", 30, "丙型")},
                 good));
             QStringList out;
             for (QAbstractButton* b : page->typeGroup()->buttons())
                 out << QStringLiteral("%1:%2").arg(page->typeGroup()->id(b)).arg(b->text());
             return out + paperTexts(page);
         },
         {"FormExamSetting", "\"seq\" 10", "乙型"},
         QStringList{"10:甲型", "30:丙型"} + goodShown},
        {"a negative total",
         [&] {
             // The faulty paper stands before the valid ones, so a page that stopped at the first
             // fault would lose them. Its row stays, with the total of -1 shown as 0.
             return paperTexts(settingWith(
                 settingInfo(examTypes(1), QList<ExamContent>{examPaper("丙", 3, 5, -1)} + good)));
         },
         {"FormExamSetting", "\"sumScore\" is -1"},
         QStringList{"丙|5题|共0分"} + goodShown},
        {"a total of 10^12",
         [&] {
             // The total is cut to 10000 in the row, while the warning keeps the value as it came,
             // in the short form of a floating-point number.
             return paperTexts(settingWith(settingInfo(
                 examTypes(1), QList<ExamContent>{examPaper("丙", 3, 5, 1e12)} + good)));
         },
         {"FormExamSetting", "\"sumScore\" is 1e+12"},
         QStringList{"丙|5题|共10000分"} + goodShown},
        {"-2 questions",
         [&] {
             // Only the faulty field is replaced: -2 questions show as 0, and the total of 30 in
             // the same paper stays.
             return paperTexts(settingWith(
                 settingInfo(examTypes(1), QList<ExamContent>{examPaper("丙", 3, -2, 30)} + good)));
         },
         {"FormExamSetting", "\"questionCount\" is -2"},
         QStringList{"丙|0题|共30分"} + goodShown},
        {"a record of -60 seconds",
         [&] {
             // -60 seconds show as 0 minutes, 120 as 2. The empty status of the second record
             // shows as 已结束 and must not warn, or the count of lines from CExamRecordListView
             // would be 2.
             FormExamRecord* page = makeRecords();
             page->setExamRecords({examRecord("甲", 1, "ON", -60), examRecord("乙", 2, "", 120)});
             return recordTexts(page);
         },
         {"CExamRecordListView", "\"durationTime\" is -60"},
         {"进行中|0分钟", "已结束|2分钟"}},
        {"a record of an unknown status",
         [&] {
             // A status the list does not know is shown as 已结束 and warned about. The lower-case
             // "on" counts as running just like "ON" in the case before, without a warning.
             FormExamRecord* page = makeRecords();
             page->setExamRecords(
                 {examRecord("甲", 1, "RUNNING", 60), examRecord("乙", 2, "on", 120)});
             return recordTexts(page);
         },
         {"CExamRecordListView", "\"status\" \"RUNNING\""},
         {"已结束|1分钟", "进行中|2分钟"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Made before show() and fresh for each row, so the counts below hold the warnings of one
        // case only.
        KtVoTest::LogCapture log;
        const QStringList shown = row.show();
        // The texts are already copied, so the comparison needs no widget after the flush. It
        // still runs under the capture, and what is logged during it is counted too.
        QuizTest::flush();
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(linesWith(log.lines(), row.warned), 1) << log.text().toStdString();
        // The class name alone must also match one line. A second warning from the same class in
        // other words would pass the check above but make 2 here.
        EXPECT_EQ(linesWith(log.lines(), {row.warned.first()}), 1) << log.text().toStdString();
    }
}

TEST_F(ExamBadInput, ASnapshotReplyWithoutACodeIssuesNothing) {
    const struct {
        const char* what;
        // Each reply has status 200, so the body alone decides. The number 0 is refused as well,
        // because "code" has to be a text, and a text has to read as a number.
        KtVoTest::HttpReply reply;
        const char* warned;
    } rows[] = {
        {"not JSON", KtVoTest::HttpReply(200).body("ok"), "no JSON object"},
        {"no \"code\"", KtVoTest::HttpReply(200).json(QJsonObject{{"message", "ok"}}),
         "no \"code\" in the reply"},
        {"\"code\" a number", KtVoTest::HttpReply(200).json(QJsonObject{{"code", 0}}),
         "\"code\" is no text"},
        {"\"code\" a text that is no number",
         KtVoTest::HttpReply(200).json(QJsonObject{{"code", "ok"}}),
         "\"code\" \"ok\" is no number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        teacherWindow();
        ASSERT_TRUE(startHttp());
        // The choice made on this page ends up in m_classroomExam, where the last check of the
        // loop finds 类型2, the second of the two types.
        FormExamSetting* page =
            settingWith(settingInfo(examTypes(2), {examPaper("甲", 3), examPaper("乙", 7)}));
        choose(page, 20, 1);
        snapshotReply(row.reply);
        // Mark and tracked list are taken right before the click, so the checks see only what the
        // click caused and nothing from opening the window.
        const size_t mark = serverMark();
        clearTracked();
        KtVoTest::LogCapture log;
        page->lssueButton()->click();
        // The reply comes back through the event loop after click() has returned. The toast is the
        // visible sign that it was handled, and the checks on the log need that.
        ASSERT_TRUE(KtVoTest::waitFor([] { return !toasts().isEmpty(); }, 5000));
        EXPECT_EQ(typedToasts(), QStringList{QStringLiteral("0:保存试卷快照失败。")});
        // The one line must name the handler, the request and the reason together. The next count,
        // by the handler alone, rules out a second line with another reason.
        EXPECT_EQ(linesWith(log.lines(), {"onSaveExamPaperSnapshotRequestFinished",
                                          "saveExamPaperSnapshot?access_token=", row.warned}),
                  1)
            << log.text().toStdString();
        EXPECT_EQ(linesWith(log.lines(), {"onSaveExamPaperSnapshotRequestFinished"}), 1);
        // The warning quotes the request address up to its access_token parameter, but the token's
        // text must not reach the log.
        EXPECT_FALSE(log.text().contains(QStringLiteral("tok-login"))) << log.text().toStdString();
        // That nothing arrived can be told only once the server has caught up with everything sent
        // so far. Without the barrier the empty list could just mean that the message was still on
        // its way.
        ASSERT_TRUE(serverBarrier(mark));
        EXPECT_TRUE(serverArgs("doorexam_ready", mark).isEmpty());
        EXPECT_EQ(trackedCount(QStringLiteral("exam_Issue")), 0);
        // The pending fields wait for the next click.
        EXPECT_EQ(CKtVoCore::instance()->m_classroomExam.selectedTypeName, QStringLiteral("类型2"));
        // CKtVoCore is one instance for all the rows, so the pending choice has to be cleared by
        // hand, and window, toasts and HTTP server go too. The next round then starts from
        // nothing.
        dropWindow();
        dropToasts();
        CKtVoCore::instance()->m_classroomExam.clear();
        http.reset();
    }
}

TEST_F(ExamBadInput, CorrectingDataFaultsAreOneWarningEach) {
    teacherWindow(false);
    // The rows of the list as "name|time|right/wrong/part", and the bar's label.
    const auto listed = [this](const ExamCorrectInfo& page) {
        // The basic info is valid in all cases that use this helper, so a warning can come only
        // from the page handed to updateCorrectInfo().
        FormExamCorrecting* window = makeCorrecting(blankInfo("q-7", "填空题", false, 3, 1, 30));
        window->updateCorrectInfo(page);
        QStringList out;
        CExamDataInfo* list = window->dataInfo();
        // isVisibleTo() asks whether the label would show if the list did, so the answer does not
        // depend on the window being on screen.
        out << (list->pageLabel()->isVisibleTo(list) ? list->pageLabel()->text()
                                                     : QStringLiteral("no bar"));
        for (CExamDataListItem* row : list->rows())
            out << QStringLiteral("%1|%2|%3/%4/%5")
                       .arg(row->nameLabel()->text(), row->timeLabel()->text(),
                            row->rightNumLabel()->text(), row->wrongNumLabel()->text(),
                            row->partRightNumLabel()->text());
        return out;
    };
    // 甲 has three different counts, so two labels filled the wrong way round would be noticed. 乙
    // leaves them out and shows 0/0/0.
    const QList<ExamCorrectingData> good = {correctingRow("s1", "甲", 60, 1, 2, 3),
                                            correctingRow("s2", "乙", 120)};
    const QStringList goodShown = {"甲|00:01:00|1/2/3", "乙|00:02:00|0/0/0"};
    QStringList twelve;
    // The rows expected from correctingRows(12): student i with 60 * i seconds and no counts.
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("学生%1|%2|0/0/0").arg(i).arg(formatSeconds(60 * i));
    // Pages are the total divided by 8, rounded up: 2147483647 is 8 * 268435455 + 7, hence
    // 268435456 pages. Adding 7 in an int before dividing would overflow. A total of -8 gives no
    // bar, and a page of 12 rows shows all 12 although a page should hold 8.
    const struct {
        const char* what;
        std::function<QStringList()> show;
        QStringList warned;  // empty: no warning at all
        QStringList shown;
    } rows[] = {
        {"a total of -8",
         [&] { return listed(correctPage(-8, good)); },
         {"CExamDataInfo", "\"total\" is -8"},
         QStringList{"no bar"} + goodShown},
        {"a total of 2147483647",
         [&] { return listed(correctPage(2147483647, good)); },
         {},
         QStringList{"1/268435456页"} + goodShown},
        {"a page of 12 rows",
         [&] { return listed(correctPage(12, correctingRows(12))); },
         {"CExamDataInfo", "\"pageData\" has 12 rows"},
         QStringList{"1/2页"} + twelve},
        {"a time of -1 s",
         [&] {
             // The faulty row comes first again and the warning carries its student id, s0. The
             // total of 3 fits on one page, hence "no bar" here and in the cases below.
             return listed(
                 correctPage(3, QList<ExamCorrectingData>{correctingRow("s0", "丙", -1)} + good));
         },
         {"CExamDataInfo", "s0", "\"timeCost\" is -1"},
         QStringList{"no bar", "丙|00:00:00|0/0/0"} + goodShown},
        {"a time of 10^9 s",
         [&] {
             // The time label ends at 99:59:59, which is 359999 seconds; anything longer shows as
             // that.
             return listed(correctPage(
                 3, QList<ExamCorrectingData>{correctingRow("s0", "丙", 1000000000)} + good));
         },
         {"CExamDataInfo", "s0", "\"timeCost\" is 1000000000"},
         QStringList{"no bar", "丙|99:59:59|0/0/0"} + goodShown},
        {"a negative right count",
         [&] {
             // The negative count shows as 0 and its neighbours keep their values: -1/2/0 becomes
             // 0/2/0.
             return listed(correctPage(
                 3, QList<ExamCorrectingData>{correctingRow("s0", "丙", 5, -1, 2, 0)} + good));
         },
         {"CExamDataInfo", "\"rightCount\" is -1"},
         QStringList{"no bar", "丙|00:00:05|0/2/0"} + goodShown},
        {"a negative wrong count",
         [&] {
             return listed(correctPage(
                 3, QList<ExamCorrectingData>{correctingRow("s0", "丙", 5, 1, -2, 0)} + good));
         },
         {"CExamDataInfo", "\"wrongCount\" is -2"},
         QStringList{"no bar", "丙|00:00:05|1/0/0"} + goodShown},
        {"a negative part-right count",
         [&] {
             // INT_MIN has no positive counterpart in an int, so merely turning the sign would not
             // do. It shows as 0 like any other negative count.
             return listed(correctPage(
                 3, QList<ExamCorrectingData>{correctingRow("s0", "丙", 5, 1, 0, INT_MIN)} + good));
         },
         {"CExamDataInfo", "\"partRightCount\" is -2147483648"},
         QStringList{"no bar", "丙|00:00:05|1/0/0"} + goodShown},
        {"a negative submitted count",
         [&] {
             // Here the fault is in the basic info, so the window's head warns and not the list.
             // The other two numbers stay as sent.
             FormExamCorrecting* w = makeCorrecting(blankInfo("q-7", "题", false, -3, 2, 30));
             return QStringList{w->submittedNum()->text(), w->correctedNum()->text(),
                                w->totalNum()->text()};
         },
         {"FormExamCorrecting", "\"submitCount\" is -3"},
         {"0", "2", "30"}},
        {"an unknown correction result",
         [&] {
             // A result that nobody knows is told apart from an empty one: "almost" shows no mark
             // at all, "" shows the label for not corrected. The warning counts blanks from 1, so
             // the second answer is "blank 2".
             FormCorrectingPanel* panel =
                 makePanel({blankAnswer("a", "a", "right"), blankAnswer("b", "b", "almost"),
                            blankAnswer("c", "c", "")},
                           true, false);
             QStringList out;
             for (CCorrectingDataListItem* item : panel->rows()) {
                 QString m;
                 // All visible marks are collected, not just the first, so a row that showed two
                 // at once would read "RW" and fail.
                 if (item->rightMark()->isVisibleTo(panel)) m += 'R';
                 if (item->wrongMark()->isVisibleTo(panel)) m += 'W';
                 if (item->partRightMark()->isVisibleTo(panel)) m += 'P';
                 if (item->notCorrectLabel()->isVisibleTo(panel)) m += '?';
                 out << (m.isEmpty() ? QStringLiteral("-") : m);
             }
             return out;
         },
         {"CCorrectingDataListItem", "blank 2", "\"correctionResult\" \"almost\""},
         {"R", "-", "?"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        KtVoTest::LogCapture log;
        const QStringList shown = row.show();
        QuizTest::flush();
        EXPECT_EQ(shown, row.shown);
        // The offscreen platform's own notes aside.
        const QStringList warnings = log.warnings().filter(QRegularExpression(QStringLiteral(
            "^(CExamDataInfo|CExamDataListItem|FormExamCorrecting|FormCorrectingPanel|"
            "CCorrectingDataListItem|QWidget|QLayout|Could not parse)")));
        // The filter keeps lines that start with one of the classes or with Qt's complaints about
        // widgets, layouts and style sheets. Their total is checked, so one of those beside the
        // expected warning fails the row too.
        EXPECT_EQ(warnings.size(), row.warned.isEmpty() ? 0 : 1) << log.text().toStdString();
        if (!row.warned.isEmpty())
            EXPECT_EQ(linesWith(warnings, row.warned), 1) << log.text().toStdString();
    }
}
