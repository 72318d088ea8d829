// The two paged student lists of the result pages offscreen: the page bar
// and its buttons, a new page's rows, what a row shows, its clicks on the
// stage control, following the hub's user updates, the sort header, and
// what bad numbers from the server turn into.
#include "resultviewstest.h"

#include "canswerclasshistogram.h"
#include "canswerdetailinfo.h"
#include "canswerdetaillistitem.h"
#include "canswerstatisticsinfo.h"
#include "canswerstatisticslistitem.h"
#include "cemptyrecordtip.h"
#include "elidedlabel.h"
#include "logcapture.h"
#include "session/ktvocore.h"
#include "sortindicatorlabel.h"
#include "tablemiccontroller.h"
#include "uifeatures.h"
#include "widgettest.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedLayout>

#include <functional>
#include <limits>
#include <memory>

using namespace QuizTest;

namespace {

class QuizAnswerLists : public ResultViewsFixture {};

enum class Kind { Detail, Statistics };
const Kind kKinds[] = {Kind::Detail, Kind::Statistics};

const char* kindName(Kind kind) {
    return kind == Kind::Detail ? "detail list" : "statistics list";
}

std::unique_ptr<CAnswerResultList> makeList(Kind kind) {
    if (kind == Kind::Detail) return std::make_unique<CAnswerDetailInfo>();
    return std::make_unique<CAnswerStatisticsInfo>();
}

std::unique_ptr<CAnswerListRow> makeRow(Kind kind, const StudentAnswerDetail& d) {
    if (kind == Kind::Detail) return std::make_unique<CAnswerDetailListItem>(d);
    return std::make_unique<CAnswerStatisticsListItem>(d);
}

QList<StudentAnswerDetail> students(const QStringList& ids) {
    QList<StudentAnswerDetail> rows;
    for (const QString& id : ids) rows.append(student(id));
    return rows;
}

// What an action asked of the stage control: its signals, or the voice
// request it sent.
QStringList stageRequests(const std::function<void()>& act) {
    CTableMicController* control = CTableMicController::instance();
    QSignalSpy ups(control, &CTableMicController::sigUserStepUp);
    QSignalSpy downs(control, &CTableMicController::sigUserStepDown);
    KtVoTest::LogCapture log;
    act();
    QStringList out;
    for (const QList<QVariant>& up : ups)
        out << QStringLiteral("step up %1 %2")
                   .arg(int(up.at(0).value<VoClientGlobal::StepUpType>()))
                   .arg(up.at(1).toString());
    for (const QList<QVariant>& down : downs)
        out << QStringLiteral("step down ") + down.at(0).toString();
    for (const QString& line : log.lines())
        if (line.startsWith(QLatin1String("socket request: openRTVoice")) ||
            line.startsWith(QLatin1String("socket request: closeRTVoice")))
            out << line;
    return out;
}

QStringList rowIds(const CAnswerResultList& list) {
    QStringList ids;
    for (QWidget* w : list.rowWidgets())
        ids << static_cast<CAnswerListRow*>(w)->detail().answer.userId;
    return ids;
}

bool shown(const QWidget* w) {
    return !w->isHidden();
}

// Drawn white (or red, green) where the text is, at full strength.
bool drawnIn(QWidget* w, const QColor& colour) {
    return pixelsOf(w, colour, 40) > 0;
}

KtUserInfo userState(const QString& id, bool online, bool onTable, bool onVoice) {
    KtUserInfo u;
    u.userId = id;
    u.online = online;
    u.onTable = onTable;
    u.onRtVoice = onVoice;
    return u;
}

// The row's state as one text: "上台 on|连麦 off red".
QString buttonsText(const CAnswerListRow& row) {
    auto one = [](QPushButton* b, const char* property) {
        return QStringLiteral("%1 %2%3").arg(
            b->text(), b->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
            b->property(property).toBool() ? QStringLiteral(" red") : QString());
    };
    return one(row.stepButton(), "canStepDown") + '|' + one(row.micButton(), "canMicDown");
}

}  // namespace

TEST_F(QuizAnswerLists, ThePageBarFollowsTheReply) {
    struct Row {
        const char* name;
        int current, total, rows;
        const char* label;
        bool barShown, prevEnabled, nextEnabled, listShown;
    } rows[] = {
        {"page 1 of 3", 1, 3, 2, "1/3页", true, false, true, true},
        {"page 2 of 3", 2, 3, 2, "2/3页", true, true, true, true},
        {"page 3 of 3", 3, 3, 2, "3/3页", true, true, false, true},
        {"one page", 1, 1, 2, "1/1页", false, false, false, true},
        {"no rows on two pages", 1, 2, 0, "1/2页", true, false, true, false},
    };
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        auto list = makeList(kind);
        // Before the first page: the tip, a hidden bar, page 0.
        EXPECT_EQ(list->stack()->currentWidget(), list->emptyTip());
        EXPECT_EQ(list->currentPage(), 0);
        EXPECT_EQ(list->pageLabel()->text(), QStringLiteral("1/1页"));
        EXPECT_FALSE(shown(list->pageLabel()));
        for (QPushButton* b : {list->prevButton(), list->nextButton()}) {
            EXPECT_FALSE(shown(b));
            EXPECT_FALSE(b->isEnabled());
        }
        EXPECT_EQ(list->emptyTip()->textLabel()->text(), QStringLiteral("暂无答题记录"));
        EXPECT_FALSE(list->emptyTip()->imageLabel()->pixmap(Qt::ReturnByValue).isNull());

        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            QStringList ids;
            for (int i = 0; i < row.rows; ++i) ids << QStringLiteral("u%1").arg(i);
            list->setResultPage(resultPage(row.current, row.total, students(ids)));
            EXPECT_EQ(list->pageLabel()->text(), QString::fromUtf8(row.label));
            EXPECT_EQ(shown(list->pageLabel()), row.barShown);
            EXPECT_EQ(shown(list->prevButton()), row.barShown);
            EXPECT_EQ(shown(list->nextButton()), row.barShown);
            EXPECT_EQ(list->prevButton()->isEnabled(), row.prevEnabled);
            EXPECT_EQ(list->nextButton()->isEnabled(), row.nextEnabled);
            EXPECT_EQ(list->stack()->currentWidget() == list->listPage(), row.listShown);
            EXPECT_EQ(list->currentPage(), row.current);
            EXPECT_EQ(list->totalPage(), row.total);
        }
    }
}

TEST_F(QuizAnswerLists, PageButtonsAskAndTheReplyShows) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        auto list = makeList(kind);
        QSignalSpy asked(list.get(), &CAnswerResultList::sigGotoPage);
        list->setResultPage(resultPage(1, 3, students({"a", "b"})));
        list->nextButton()->click();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.takeFirst().at(0).toInt(), 2);
        // Nothing changes until the reply.
        EXPECT_EQ(list->pageLabel()->text(), QStringLiteral("1/3页"));
        EXPECT_EQ(rowIds(*list), QStringList({"a", "b"}));
        EXPECT_EQ(list->currentPage(), 2);

        list->setResultPage(resultPage(2, 3, students({"c"})));
        EXPECT_EQ(list->pageLabel()->text(), QStringLiteral("2/3页"));
        list->prevButton()->click();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.takeFirst().at(0).toInt(), 1);
    }
}

TEST_F(QuizAnswerLists, ANewPageReplacesTheRowsInTheServersOrder) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        auto list = makeList(kind);
        list->setResultPage(resultPage(1, 2, students({"u3", "u1", "u2"})));
        EXPECT_EQ(rowIds(*list), QStringList({"u3", "u1", "u2"}));
        QList<QPointer<QWidget>> old;
        for (QWidget* w : list->rowWidgets()) old.append(w);

        list->setResultPage(resultPage(2, 2, students({"u9", "u4"})));
        for (const QPointer<QWidget>& w : old) EXPECT_TRUE(w.isNull());
        EXPECT_EQ(list->listView()->count(), 2);
        EXPECT_EQ(rowIds(*list), QStringList({"u9", "u4"}));
    }
}

TEST_F(QuizAnswerLists, WhatARowShows) {
    struct Row {
        const char* name;
        std::function<void(StudentAnswerDetail&)> edit;
        Viewer viewer;
        const char* answer;  // the detail row's answer cell
        QColor answerColour;
        const char* buttons;
        bool dimmed;
        const char* red;  // the button drawn red, if any
    } rows[] = {
        {"nothing chosen", [](StudentAnswerDetail&) {}, Viewer::Teacher, "未作答", Qt::white,
         "上台 on|连麦 on", false, nullptr},
        {"right",
         [](StudentAnswerDetail& d) {
             d.resultOptions = {" A ", "C"};
             d.correct = true;
         },
         Viewer::Teacher, "AC", kGreen, "上台 on|连麦 on", false, nullptr},
        {"wrong",
         [](StudentAnswerDetail& d) {
             d.resultOptions = {" A ", "C"};
         },
         Viewer::Teacher, "AC", Qt::white, "上台 on|连麦 on", false, nullptr},
        {"offline", [](StudentAnswerDetail& d) { d.online = false; }, Viewer::Teacher, "未作答",
         QColor(), "上台 off|连麦 off", true, nullptr},
        {"on stage", [](StudentAnswerDetail& d) { d.position.name = QStringLiteral("table"); },
         Viewer::Teacher, "未作答", Qt::white, "下台 on red|连麦 off", false, "step"},
        {"voice open", [](StudentAnswerDetail& d) { d.onRtVoice = true; }, Viewer::Teacher,
         "未作答", Qt::white, "上台 on|下麦 on red", false, "mic"},
        {"seen by an AI-lesson tutor", [](StudentAnswerDetail&) {}, Viewer::AiTutor, "未作答",
         Qt::white, "上台 on|连麦 on", false, nullptr},
    };
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            setViewer(row.viewer);
            StudentAnswerDetail d = student("s1", "Lily");
            d.answer.duration = 3725;
            d.answer.submitQuestionCount = 3;
            d.answer.individualCorrectRate = 85;
            row.edit(d);
            auto r = makeRow(kind, d);
            r->grab();  // polished as shown
            EXPECT_EQ(buttonsText(*r), QString::fromUtf8(row.buttons));

            const bool aiTutor = row.viewer == Viewer::AiTutor;
            EXPECT_EQ(shown(r->stepButton()), !aiTutor);
            EXPECT_EQ(shown(r->micButton()), !aiTutor);
            EXPECT_EQ(shown(r->placeholderLabel()), aiTutor);
            EXPECT_EQ(r->placeholderLabel()->text(),
                      kind == Kind::Detail ? QStringLiteral("--") : QStringLiteral("/"));
            if (!aiTutor) {
                const bool stepRed = row.red && QByteArray(row.red) == "step";
                const bool micRed = row.red && QByteArray(row.red) == "mic";
                EXPECT_EQ(drawnIn(r->stepButton(), kRed), stepRed);
                EXPECT_EQ(drawnIn(r->micButton(), kRed), micRed);
                EXPECT_EQ(drawnIn(r->stepButton(), Qt::white), !stepRed && !row.dimmed);
            }

            QList<QLabel*> texts;
            if (kind == Kind::Detail) {
                auto* item = static_cast<CAnswerDetailListItem*>(r.get());
                EXPECT_EQ(item->nameLabel()->text(), QStringLiteral("Lily"));
                EXPECT_EQ(item->timeLabel()->text(), QStringLiteral("01:02:05"));
                EXPECT_EQ(item->answerLabel()->text(), QString::fromUtf8(row.answer));
                if (!row.dimmed) {
                    EXPECT_TRUE(drawnIn(item->answerLabel(), row.answerColour));
                    EXPECT_EQ(drawnIn(item->answerLabel(), kGreen), row.answerColour == kGreen);
                }
                texts = {item->nameLabel(), item->timeLabel(), item->answerLabel()};
            } else {
                auto* item = static_cast<CAnswerStatisticsListItem*>(r.get());
                EXPECT_EQ(item->nameLabel()->text(), QStringLiteral("Lily"));
                EXPECT_EQ(item->timeLabel()->text(), QStringLiteral("01:02:05"));
                EXPECT_EQ(item->countLabel()->text(), QStringLiteral("3"));
                EXPECT_EQ(item->rateLabel()->text(), QStringLiteral("85%"));
                texts = {item->nameLabel(), item->timeLabel(), item->countLabel(),
                         item->rateLabel()};
            }
            // An offline student's texts are dimmed: nothing in full white.
            for (QLabel* label : texts) {
                SCOPED_TRACE(label->objectName().toStdString());
                EXPECT_EQ(label->isEnabled(), !row.dimmed);
                if (row.dimmed)
                    EXPECT_FALSE(drawnIn(label, Qt::white));
                else if (label->objectName() != QLatin1String("answer_label"))
                    EXPECT_TRUE(drawnIn(label, Qt::white));
            }
        }
    }
}

TEST_F(QuizAnswerLists, ClicksFollowTheHubNotTheRow) {
    struct Row {
        const char* name;
        bool hubOnStage, hubOnMic;
        std::function<void(StudentAnswerDetail&)> rowCopy;  // says the opposite
        bool voice;                                         // the voice button, else stage
        const char* call;
    } rows[] = {
        {"on stage", true, false, [](StudentAnswerDetail&) {}, false, "step down stu-1"},
        {"off stage", false, false,
         [](StudentAnswerDetail& d) { d.position.name = QStringLiteral("table"); }, false,
         "step up 0 stu-1"},
        {"voice open", false, true, [](StudentAnswerDetail&) {}, true,
         "socket request: closeRTVoice- \"stu-1\""},
        {"voice closed", false, false, [](StudentAnswerDetail& d) { d.onRtVoice = true; }, true,
         "socket request: openRTVoice- \"stu-1\" -1"},
    };
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
            setHubState("STU-1", row.hubOnStage, row.hubOnMic);
            StudentAnswerDetail d = student("stu-1");
            row.rowCopy(d);
            auto r = makeRow(kind, d);
            EXPECT_EQ(
                stageRequests([&] { (row.voice ? r->micButton() : r->stepButton())->click(); }),
                QStringList({QString::fromUtf8(row.call)}));
            // The row's texts wait for the classroom's word.
            EXPECT_EQ(r->stepButton()->text(), d.position.name.isEmpty() ? "上台" : "下台");
        }
        // No user id: nothing asked, even of a button made clickable.
        auto r = makeRow(kind, student(QString(), "nobody"));
        EXPECT_TRUE(stageRequests([&] {
                        for (QPushButton* b : {r->stepButton(), r->micButton()}) {
                            EXPECT_FALSE(b->isEnabled());
                            b->setEnabled(true);
                            b->click();
                        }
                    }).isEmpty());
    }
}

TEST_F(QuizAnswerLists, UpdatesReachTheRowOfTheSameStudent) {
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
        auto r = makeRow(kind, student("Stu-7"));
        Uifeatures* hub = Uifeatures::instance();
        EXPECT_EQ(buttonsText(*r), QStringLiteral("上台 on|连麦 on"));

        emit hub->sigUpdateUserInfo(userState("stu-7", true, true, false));
        EXPECT_EQ(buttonsText(*r), QStringLiteral("下台 on red|连麦 off"));
        EXPECT_TRUE(drawnIn(r->stepButton(), kRed));  // the style follows the property
        EXPECT_TRUE(hub->isUserOnTable("STU-7"));
        EXPECT_FALSE(hub->isUserOnMic("STU-7"));

        emit hub->sigUpdateUserInfo(userState("STU-7", true, false, true));
        EXPECT_EQ(buttonsText(*r), QStringLiteral("上台 on|下麦 on red"));
        EXPECT_FALSE(drawnIn(r->stepButton(), kRed));
        EXPECT_FALSE(hub->isUserOnTable("stu-7"));
        EXPECT_TRUE(hub->isUserOnMic("stu-7"));

        // Another student, or one without an id: nothing changes.
        emit hub->sigUpdateUserInfo(userState("stu-8", true, true, false));
        emit hub->sigUpdateUserInfo(userState(QString(), false, true, false));
        EXPECT_EQ(buttonsText(*r), QStringLiteral("上台 on|下麦 on red"));
        EXPECT_FALSE(hub->isUserOnTable("stu-8"));

        // Gone offline: both buttons off.
        emit hub->sigUpdateUserInfo(userState("stu-7", false, false, false));
        EXPECT_EQ(buttonsText(*r), QStringLiteral("上台 off|连麦 off"));
        // The labels and the row's copy stay as they came.
        EXPECT_TRUE(r->detail().online);
        QLabel* name = r->findChild<QLabel*>(QStringLiteral("name_label"));
        ASSERT_TRUE(name);
        EXPECT_TRUE(name->isEnabled());
    }
}

TEST_F(QuizAnswerLists, AStudentsRowsNeverChange) {
    setViewer(Viewer::Student);
    for (Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
        auto r = makeRow(kind, student("stu-7"));
        emit Uifeatures::instance()->sigUpdateUserInfo(userState("stu-7", true, true, true));
        EXPECT_EQ(buttonsText(*r), QStringLiteral("上台 on|连麦 on"));
        EXPECT_TRUE(CKtVoCore::instance()->m_courseInfo.onTableUsers.isEmpty());
    }
}

TEST_F(QuizAnswerLists, TheSortHeaderChoosesTheNextRequestsOrder) {
    CAnswerStatisticsInfo list;
    QSignalSpy asked(&list, &CAnswerResultList::sigGotoPage);
    list.setResultPage(resultPage(1, 2, students({"a", "b"})));
    QPointer<QWidget> first = list.rowWidgets().value(0);
    EXPECT_EQ(list.sortType(), QStringLiteral("DURATION"));
    EXPECT_EQ(list.sortHeader()->objectName(), QStringLiteral("header_correct_rate"));
    EXPECT_EQ(list.sortHeader()->textLabel()->text(), QStringLiteral("正答率"));

    list.sortHeader()->descendButton()->click();
    EXPECT_EQ(list.sortType(), QStringLiteral("CORRECT_RATE_DESC"));
    list.sortHeader()->ascendButton()->click();
    EXPECT_EQ(list.sortType(), QStringLiteral("CORRECT_RATE_ASC"));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(rowIds(list), QStringList({"a", "b"}));
}

TEST_F(QuizAnswerLists, TheHeadersAreChinese) {
    struct Row {
        Kind kind;
        const char* name;
        const char* text;
    } rows[] = {
        {Kind::Detail, "header_name", "学生姓名"},
        {Kind::Detail, "header_time", "答题用时"},
        {Kind::Detail, "header_answer", "所选答案"},
        {Kind::Detail, "header_operation", "操作"},
        {Kind::Statistics, "header_name", "学生姓名"},
        {Kind::Statistics, "header_time", "答题用时"},
        {Kind::Statistics, "header_answer_num", "答题数"},
        {Kind::Statistics, "header_operation", "操作"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto list = makeList(row.kind);
        QLabel* header = list->findChild<QLabel*>(QLatin1String(row.name));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->text(), QString::fromUtf8(row.text));
    }
}

TEST_F(QuizAnswerLists, BadNumbersAreLoggedAndShownSafely) {
    struct Row {
        const char* name;
        const char* warning;
        std::function<void()> run;  // feeds the widget and checks what shows
    } rows[] = {
        {"a negative count", R"(the count of "B" is -4, drawn as 0)",
         [] {
             CAnswerClassHistogram c;
             c.resize(400, 250);
             c.setOptionStatistics({{"A", 2}, {"B", -4}}, question({"A"}), false);
             c.grab();
             EXPECT_EQ(c.bars().value("B").count, 0);
             EXPECT_EQ(c.bars().value("B").barRect.height(), 0);
             EXPECT_EQ(c.divisionCount(), 5);
         }},
        {"the largest int as a count",
         R"(the count of "A" is 2147483647, its axis runs to 2147484000)",
         [] {
             CAnswerClassHistogram c;
             c.resize(400, 250);
             c.setOptionStatistics({{"A", std::numeric_limits<int>::max()}, {"B", 1}},
                                   question({"A"}), false);
             c.grab();
             EXPECT_EQ(c.divisionCount(), 5);
             EXPECT_NEAR(c.bars().value("A").barRect.height(), 200, 1);
             EXPECT_EQ(c.bars().value("B").barRect.height(), 0);
         }},
        {"a key outside the options", R"(option "Z" is not among the question's options)",
         [] {
             CAnswerClassHistogram c;
             c.resize(400, 250);
             c.setOptionStatistics({{"A", 2}, {"Z", 3}}, question({"A"}), false);
             const QImage image = c.grab().toImage();
             const HistogramBar z = c.bars().value("Z");
             EXPECT_EQ(z.count, 3);
             EXPECT_EQ(z.colourKind, 0);
             const QRect label(z.barRect.x() - 5, 217, z.barRect.width() + 10, 18);
             EXPECT_EQ(WidgetTest::pixelsNear(image, label, Qt::white, 60), 0);
             EXPECT_GT(WidgetTest::pixelsNear(image, label, kGrey, 16), 0);
         }},
        {"rows on no page", R"("totalPage" is 0 in the result page with 2 rows)",
         [] {
             CAnswerDetailInfo list;
             list.setResultPage(resultPage(1, 0, students({"a", "b"})));
             EXPECT_EQ(list.stack()->currentWidget(), list.emptyTip());
         }},
        {"a negative page count", R"("totalPage" is -1 in the result page, read as 0)",
         [] {
             CAnswerStatisticsInfo list;
             list.setResultPage(resultPage(1, -1, students({"a"})));
             EXPECT_EQ(list.stack()->currentWidget(), list.emptyTip());
             EXPECT_EQ(list.totalPage(), 0);
         }},
        {"a page beyond the last", R"("currPageNum" is 5 in the result page, read as 3)",
         [] {
             CAnswerDetailInfo list;
             list.setResultPage(resultPage(5, 3, students({"a"})));
             EXPECT_EQ(list.pageLabel()->text(), QStringLiteral("3/3页"));
             EXPECT_FALSE(list.nextButton()->isEnabled());
             EXPECT_TRUE(list.prevButton()->isEnabled());
         }},
        {"a row without a user id", R"(row "nobody" has no "userId")",
         [] {
             CAnswerStatisticsInfo list;
             QList<StudentAnswerDetail> rows = students({"a", "b"});
             rows.insert(1, student(QString(), "nobody"));
             list.setResultPage(resultPage(1, 1, rows));
             ASSERT_EQ(list.rowWidgets().size(), 3);
             for (int i = 0; i < 3; ++i) {
                 auto* row = static_cast<CAnswerListRow*>(list.rowWidgets().at(i));
                 EXPECT_EQ(row->stepButton()->isEnabled(), i != 1) << i;
                 EXPECT_EQ(row->micButton()->isEnabled(), i != 1) << i;
             }
         }},
        {"a negative duration", R"(row "a": "duration" is -5, shown as 0)",
         [] {
             StudentAnswerDetail d = student("a");
             d.answer.duration = -5;
             CAnswerDetailListItem row(d);
             EXPECT_EQ(row.timeLabel()->text(), QStringLiteral("00:00:00"));
         }},
        {"a duration of 31 years", R"(row "a": "duration" is 1000000000, shown as 359999)",
         [] {
             StudentAnswerDetail d = student("a");
             d.answer.duration = 1000000000;
             CAnswerStatisticsListItem row(d);
             EXPECT_EQ(row.timeLabel()->text(), QStringLiteral("99:59:59"));
         }},
        {"a rate above 100", R"(row "a": "individualCorrectRate" is 250, shown as 100)",
         [] {
             StudentAnswerDetail d = student("a");
             d.answer.individualCorrectRate = 250;
             CAnswerStatisticsListItem row(d);
             EXPECT_EQ(row.rateLabel()->text(), QStringLiteral("100%"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtVoTest::LogCapture log;
        row.run();
        EXPECT_EQ(log.count(QString::fromUtf8(row.warning)), 1) << log.text().toStdString();
        EXPECT_EQ(log.lines().filter(QRegularExpression("^answer (chart|list): ")).size(), 1)
            << log.text().toStdString();
    }
}
