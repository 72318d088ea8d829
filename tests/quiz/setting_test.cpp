// The question setting in the teacher's classroom: opened through the hub,
// started at the scripted server, handed over on its sequence number, or
// kept when the start goes nowhere.
#include "quiztest.h"

#include "canswermachinemanager.h"
#include "cpalettewidget.h"
#include "imagebutton.h"
#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "formanswerresult.h"
#include "formcompoundquestion.h"
#include "formquestionsetting.h"
#include "formsinglequestion.h"
#include "increasedecreasebutton.h"
#include "ktstore.h"
#include "limitmoveposwidget.h"
#include "session/ktvocore.h"
#include "switchbutton.h"
#include "toolcontrolwidget.h"
#include "uifeatures.h"

#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <atomic>
#include <functional>

using namespace QuizTest;

namespace {

// Adds to the quiz fixture a way to reach the manager's window type and two readers for the JSON
// of a start request.
class QuizSetting : public QuizFixture {
protected:
    // The manager's setting window with its templates.
    static CAnswerMachineManager::Window<FormQuestionSetting>* wrapped() {
        // The cast is unchecked: it holds only for a window that the manager created through its
        // own Window template. The tests need that type to read the limit rectangle.
        return static_cast<CAnswerMachineManager::Window<FormQuestionSetting>*>(setting());
    }
    // The key lists are compared whole, so an extra field in a request fails a test just as a
    // missing one does.
    static QStringList keys(const QJsonObject& o) {
        QStringList k = o.keys();
        k.sort();
        return k;
    }
    // A value that is not an array gives an empty list, and an element that is not a string gives
    // an empty text.
    static QStringList texts(const QJsonValue& v) {
        QStringList out;
        for (const QJsonValue& e : v.toArray()) out << e.toString();
        return out;
    }
};

// Whether "classroom_answer_multiple" was already in the tracking store when
// the start request was logged on its way out.
class TrackedBeforeSend {
public:
    TrackedBeforeSend() {
        // The pointer is set before the handler goes in, so the handler finds its object from the
        // first message on. The destructor reverses the order and takes the handler out before
        // clearing the pointer.
        self() = this;
        m_previous = qInstallMessageHandler(&TrackedBeforeSend::handler);
    }
    ~TrackedBeforeSend() {
        qInstallMessageHandler(m_previous);
        self() = nullptr;
    }
    int sends = 0;
    int trackedAtSend = 0;

private:
    // The handler runs on every thread that logs.
    static std::atomic<TrackedBeforeSend*>& self() {
        static std::atomic<TrackedBeforeSend*> s{nullptr};
        return s;
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        TrackedBeforeSend* s = self();
        // The send is recognised by the start of its log message; if that wording changes, `sends`
        // stays 0 and the start test fails.
        if (s && text.startsWith(QLatin1String("CAnswerQuestionSocket::startQuestion"))) {
            ++s->sends;
            QList<TrackEventNode> nodes;
            KtStore::instance().takeAll(nodes);
            // Looks at the store at the moment of sending. An event tracked afterwards is not
            // counted, and that is what proves the order.
            for (const TrackEventNode& n : nodes)
                if (n.event.eid() == QLatin1String("classroom_answer_multiple")) ++s->trackedAtSend;
        }
        // Passes the message on, so that a handler installed earlier still receives it.
        if (s && s->m_previous) s->m_previous(type, context, text);
    }
    QtMessageHandler m_previous = nullptr;
};

}  // namespace

TEST_F(QuizSetting, HubRequestsPickThePageAndResetIt) {
    CAulinMainWindow* w = teacherWindow(false);
    Uifeatures* hub = Uifeatures::instance();
    // Only COMPOUND opens page 1; NONE and a value outside the named categories fall back to the
    // single page.
    struct Row {
        QuestionCategory category;
        int page;
    } rows[] = {{QuestionCategory::COMPOUND, 1},
                {QuestionCategory::SINGLE, 0},
                {QuestionCategory::NONE, 0},
                {static_cast<QuestionCategory>(5), 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.category));
        emit hub->sigShowQuestionSetting(true, row.category);
        ASSERT_TRUE(setting());
        EXPECT_TRUE(setting()->isVisible());
        EXPECT_EQ(setting()->currentPage(), row.page);
        EXPECT_EQ(setting()->stepper()->isVisibleTo(setting()), row.page == 1);
        EXPECT_EQ(stepperText(setting()), QStringLiteral("2题"));
        EXPECT_FALSE(setting()->startButton()->isEnabled());
        EXPECT_EQ(setting()->kindSwitch()->isChecked(), row.page == 1);
        // Closed and flushed so that the next row gets a new window; an open one would be reused,
        // as the second half of this test checks.
        manager()->closeQuestionSetting();
        flush();
    }

    // An open window stays where it is; its limit follows the classroom and
    // its pages start afresh.
    emit hub->sigShowQuestionSetting(true, QuestionCategory::SINGLE);
    QPointer<FormQuestionSetting> first = setting();
    first->move(first->pos() + QPoint(40, 30));
    const QPoint placed = first->pos();
    // Both pages are changed, with marks and an added option on one and two more rows on the
    // other, so the later checks can tell a reset from an untouched page.
    markSingle(first->singlePage(), "AB");
    first->singlePage()->addButton()->click();
    step(first, true, 2);
    // The classroom moves while the setting is open, so a limit kept from the first request would
    // no longer match.
    w->move(w->pos() + QPoint(25, 15));
    emit hub->sigShowQuestionSetting(true, QuestionCategory::COMPOUND);
    ASSERT_EQ(setting(), first.data());
    EXPECT_EQ(first->pos(), placed);
    const QRect area = w->globalWindowRect();
    // Kept inside this rectangle, the window can leave the classroom sideways or downwards until
    // 100 px of it remain, but not upwards. For a window 400 px wide and an area from x = 100 to
    // 1100, the limit starts at 100 - 400 + 100 = -200, is 1000 + 800 - 200 = 1600 wide and so
    // ends at 1400, which is 300 px past the area.
    EXPECT_EQ(wrapped()->limitRect(), QRect(area.x() - first->width() + 100, area.y(),
                                            area.width() + 2 * first->width() - 200,
                                            area.height() + first->height() - 100));
    EXPECT_EQ(singleText(first->singlePage()), QStringLiteral("ABCD"));
    EXPECT_EQ(compoundText(first->compoundPage()), QStringLiteral("1.ABCD(+-) 2.ABCD(+-)"));
    EXPECT_EQ(first->currentPage(), 1);
    EXPECT_FALSE(first->startButton()->isEnabled());

    // Its close glyph asks the hub; the classroom closes it, and it is gone.
    first->closeButton()->click();
    flush();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(setting(), nullptr);
}

TEST_F(QuizSetting, TextsAreChinese) {
    teacherWindow(false);
    manager()->showQuestionSetting(window()->globalWindowRect(), QuestionCategory::SINGLE,
                                   window());
    ASSERT_TRUE(setting());
    QStringList shown;
    for (QLabel* l : setting()->findChildren<QLabel*>())
        if (!l->text().isEmpty()) shown << l->text();
    // Each text may sit in any label of the window; on failure the texts found are printed.
    for (const char* text : {"答题器", "点击选项设置正确答案", "单题", "多题"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text)))
            << text << shown.join('|').toStdString();
    EXPECT_EQ(setting()->startButton()->text(), QStringLiteral("开始答题"));
    EXPECT_EQ(setting()->closeButton()->text(), QString(QChar(0xE70C)));
}

TEST_F(QuizSetting, AStartGoesOutAndItsNumberHandsOver) {
    // The category tells a single question from a compound one, while the type follows the number
    // of marked options. One question marked "BD" is therefore category SINGLE with a
    // MULTIPLE_CHOICE_QUESTION type.
    struct Row {
        const char* name;
        bool compound;
        std::function<void(FormQuestionSetting*)> mark;
        const char* category;
        QList<QStringList> questions;  // type, then options "|" marked
        bool tracked;
    } rows[] = {
        {"a single question",
         false,
         [](FormQuestionSetting* s) { markSingle(s->singlePage(), "BD"); },
         "SINGLE",
         {{"MULTIPLE_CHOICE_QUESTION", "ABCD", "BD"}},
         false},
        {"a compound question",
         true,
         [](FormQuestionSetting* s) {
             // The page starts with two questions; this adds the third, which has to exist before
             // row 2 can be marked.
             step(s, true);
             markRow(s->compoundPage(), 0, "C");
             markRow(s->compoundPage(), 1, "AB");
             markRow(s->compoundPage(), 2, "D");
         },
         "COMPOUND",
         {{"SINGLE_CHOICE_QUESTION", "ABCD", "C"},
          {"MULTIPLE_CHOICE_QUESTION", "ABCD", "AB"},
          {"SINGLE_CHOICE_QUESTION", "ABCD", "D"}},
         true},
    };
    CAulinMainWindow* w = teacherWindow();
    Uifeatures* hub = Uifeatures::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one classroom, so the previous row's question, result window and tracked
        // events must go first, or the checks below could pass on them.
        CKtVoCore::instance()->m_currentQuestion.clear();
        manager()->releaseAnswerResult();
        flush();
        clearTracked();
        ASSERT_TRUE(ackStart(R"([{"success":true,"data":{"seq":7}}])"));
        emit hub->sigShowQuestionSetting(
            true, row.compound ? QuestionCategory::COMPOUND : QuestionCategory::SINGLE);
        QPointer<FormQuestionSetting> form = setting();
        ASSERT_TRUE(form);
        row.mark(form);
        ASSERT_TRUE(form->startButton()->isEnabled());

        QStringList order;
        // Receiver of the three connections. It is declared after `order`, which the lambdas hold
        // by reference, so it is destroyed first and takes the connections with it. Connecting
        // after the window has opened keeps the opening request out of the list.
        QObject probe;
        QObject::connect(hub, &Uifeatures::sigUpdateAnswerState, &probe,
                         [&](AnswerState s) { order << QStringLiteral("state %1").arg(int(s)); });
        QObject::connect(hub, &Uifeatures::sigShowAnswerResult, &probe, [&](bool v, AnswerState s) {
            order << QStringLiteral("result %1 %2").arg(v).arg(int(s));
        });
        QObject::connect(hub, &Uifeatures::sigShowQuestionSetting, &probe,
                         [&](bool v, QuestionCategory c) {
                             order << QStringLiteral("setting %1 %2").arg(v).arg(int(c));
                         });
        // Requests are read from this mark on, so the second row does not count the first row's
        // start.
        const size_t mark = serverMark();
        TrackedBeforeSend tracking;
        form->startButton()->click();
        // Hiding the setting is the last of the recorded steps, so once the form is gone the whole
        // hand-over has run.
        ASSERT_TRUE(KtVoTest::waitFor([&] { return form.isNull(); }, 5000));
        EXPECT_EQ(order, (QStringList{"state 2", "result 1 2", "setting 0 -1"}));
        EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.questionSeq, 7);
        EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.category,
                  QString::fromLatin1(row.category));
        EXPECT_EQ(tracking.sends, 1);
        EXPECT_EQ(tracking.trackedAtSend, row.tracked ? 1 : 0);
        EXPECT_EQ(trackedCount(QStringLiteral("classroom_answer_multiple")), row.tracked ? 1 : 0);
        ASSERT_TRUE(manager()->answerResult());
        EXPECT_TRUE(manager()->answerResult()->isVisible());
        EXPECT_EQ(w->paletteWidget()->answerMode(), 2);

        const QList<QJsonObject> sent = startRequests(mark);
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject request = sent.first();
        EXPECT_EQ(keys(request), (QStringList{"category", "questionInfos"}));
        EXPECT_EQ(request.value("category").toString(), QString::fromLatin1(row.category));
        const QJsonArray questions = request.value("questionInfos").toArray();
        ASSERT_EQ(questions.size(), row.questions.size());
        for (int i = 0; i < questions.size(); ++i) {
            const QJsonObject q = questions.at(i).toObject();
            EXPECT_EQ(keys(q), (QStringList{"normOptions", "options", "type"}));
            EXPECT_EQ(q.value("type").toString(), row.questions[i][0]);
            EXPECT_EQ(texts(q.value("options")).join(QString()), row.questions[i][1]);
            EXPECT_EQ(texts(q.value("normOptions")).join(QString()), row.questions[i][2]);
        }
    }
}

TEST_F(QuizSetting, ARefusedStartKeepsTheWindowAsItWas) {
    teacherWindow();
    ASSERT_TRUE(ackStart(R"([{"success":false,"desc":"已有答题"}])"));
    manager()->showQuestionSetting(window()->globalWindowRect(), QuestionCategory::SINGLE,
                                   window());
    QPointer<FormQuestionSetting> form = setting();
    markSingle(form->singlePage(), "C");
    const size_t mark = serverMark();
    form->startButton()->click();
    ASSERT_TRUE(
        KtVoTest::waitFor([&] { return toasts().contains(QStringLiteral("已有答题")); }, 5000));
    // Gives a queued close the chance to run; without it the window could still look alive
    // although it was about to go.
    flush();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(singleText(form->singlePage()), QStringLiteral("AB[C]D"));
    // A refused start leaves the question number at -1, and no result window is made.
    EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.questionSeq, -1);
    EXPECT_EQ(manager()->answerResult(), nullptr);
    EXPECT_EQ(startRequests(mark).size(), 1);
}

TEST_F(QuizSetting, NothingMarkedIsRefusedBeforeTheServer) {
    teacherWindow();
    manager()->showQuestionSetting(window()->globalWindowRect(), QuestionCategory::SINGLE,
                                   window());
    QPointer<FormQuestionSetting> form = setting();
    const size_t mark = serverMark();
    KtVoTest::LogCapture log;
    // Called directly because the start button is disabled while nothing is marked, so a click
    // would not get this far.
    form->gotoAnswerResult();
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("题目设置失败")});
    EXPECT_EQ(log.count(QStringLiteral("Failed to Set Question, error: question option is empty.")),
              1);
    // The category is already stored when the refusal comes; the question list stays empty.
    EXPECT_EQ(CKtVoCore::instance()->m_currentQuestion.category, QStringLiteral("SINGLE"));
    EXPECT_TRUE(CKtVoCore::instance()->m_currentQuestion.questions.isEmpty());
    // An absent request proves something only after a wait in which it could have arrived.
    pump(KtVoTest::scaledMs(200));
    EXPECT_TRUE(form);
    EXPECT_TRUE(startRequests(mark).isEmpty());
}

// What the teacher of the demo does: the board's tool bar button, the tool
// panel's answer tool, and the setting window opens at its logged place.
TEST_F(QuizSetting, TheToolBarOpensTheSettingAtItsLoggedPlace) {
    // Has to be assigned before teacherWindow() is called, so that the lesson already counts as
    // started when the classroom comes up.
    beforeWindow = [] {
        CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
        course.progress = QStringLiteral("IN_LESSON");
        course.realmStage = QStringLiteral("LESSON_STARTED");
    };
    CAulinMainWindow* w = teacherWindow(false);
    CPaletteWidget* palette = w->paletteWidget();
    ASSERT_TRUE(palette && palette->toolBarButton());
    palette->setVisible(true);
    KtVoTest::LogCapture log;
    palette->toolBarButton()->click();
    CToolPanel* tools = palette->toolPanel();
    ASSERT_TRUE(tools && tools->isVisible());
    emit palette->sigUpdateBtStatus();
    CTipsButton* answer = tools->button(CToolPanel::AnswerTool);
    ASSERT_TRUE(answer && answer->isEnabled());
    answer->click();
    ASSERT_TRUE(setting());
    EXPECT_TRUE(setting()->isVisible());
    EXPECT_EQ(setting()->currentPage(), 0);
    const QPoint at = globalPos(setting());
    // The logged place must equal the real global one: a 400 x 300 window at 500,200 has to appear
    // as "shown at 500,200 400x300", exactly once.
    EXPECT_EQ(log.count(QStringLiteral("question setting shown at %1,%2 %3x%4")
                            .arg(at.x())
                            .arg(at.y())
                            .arg(setting()->width())
                            .arg(setting()->height())),
              1)
        << log.text().toStdString();
}
