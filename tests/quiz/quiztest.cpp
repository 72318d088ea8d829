/*
 * Drives the quiz windows by simulated clicks and drags and turns their state into short strings
 * that tests compare in one go. The text helpers only read a page, while the marking, stepping and
 * dragging helpers act on its real buttons and mouse events. The fixture wraps each test in a
 * clean student state and closes the student panels before the classroom goes down. Its request
 * helpers script the server's replies and read back what the client sent. The manager and the core
 * are shared by all tests of a run, so what a test leaves in them would reach the next one.
 */
#include "quiztest.h"

#include "canswermachinemanager.h"
#include "formcompoundquestion.h"
#include "formquestionsetting.h"
#include "formsinglequestion.h"
#include "increasedecreasebutton.h"
#include "multiplechoiceitem.h"
#include "session/ktvocore.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>

namespace QuizTest {

// Deferred deletions are sent explicitly because processEvents() alone does not carry out a
// deleteLater() made outside a running event loop. The null receiver means every object.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace {

// Checked buttons stand in brackets: four options with B checked give "A[B]CD".
QString lettersOf(const QList<QPushButton*>& buttons) {
    QString out;
    for (const QPushButton* b : buttons)
        out += b->isChecked() ? QStringLiteral("[%1]").arg(b->text()) : b->text();
    return out;
}

QString cellOf(const QGridLayout* grid, QWidget* w) {
    const int at = grid->indexOf(w);
    // indexOf() gives -1 for a widget the grid does not hold, and getItemPosition() needs a valid
    // index.
    if (at < 0) return QStringLiteral("none");
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    return QStringLiteral("%1,%2").arg(row).arg(column);
}

}  // namespace

QString singleText(const FormSingleQuestion* page) {
    return lettersOf(page->optionButtons());
}

// Gives for example "remove 0,4 on|add 0,5 off". A null button reads "remove none", while one that
// exists outside the grid reads "remove none on" or "remove none off".
QString singleTools(const FormSingleQuestion* page) {
    auto tool = [page](const char* name, QPushButton* b) {
        if (!b) return QStringLiteral("%1 none").arg(QLatin1String(name));
        return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(name), cellOf(page->grid(), b),
                 b->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    };
    return tool("remove", page->removeButton()) + '|' + tool("add", page->addButton());
}

// One entry per row, such as "1.A[B]CD(+-)"; a dot replaces the sign of a disabled button, so
// "(+.)" means that the row can grow but not be deleted.
QString compoundText(const FormCompoundQuestion* page) {
    QStringList rows;
    for (const MultipleChoiceItem* row : page->rows())
        rows << QStringLiteral("%1.%2(%3%4)")
                    .arg(row->number())
                    .arg(lettersOf(row->choiceButtons()))
                    .arg(row->addButton()->isEnabled() ? '+' : '.')
                    .arg(row->deleteButton()->isEnabled() ? '-' : '.');
    return rows.join(' ');
}

// Index, type, options and correct options, as in "1:S:ABCD:B". An unknown type is written out in
// full, so it stands out in a failed comparison.
QString questionsText(const QList<KtQuestion>& questions) {
    QStringList out;
    for (const KtQuestion& q : questions) {
        const QString type = q.type == QLatin1String("SINGLE_CHOICE_QUESTION")     ? "S"
                             : q.type == QLatin1String("MULTIPLE_CHOICE_QUESTION") ? "M"
                                                                                   : q.type;
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(q.index)
                   .arg(type, QStringList(q.options).join(QString()),
                        QStringList(q.normOptions).join(QString()));
    }
    return out.join(' ');
}

// A missing stepper and a missing label both give an empty text.
QString stepperText(const FormQuestionSetting* setting) {
    CIncreaseDecreaseButton* stepper = setting->stepper();
    if (!stepper) return QString();
    QLabel* value = stepper->findChild<QLabel*>(QStringLiteral("show_label"));
    return value ? value->text() : QString();
}

// Clicks follow the order of the buttons, not of the letters: "BA" clicks A, then B. A click on a
// checkable button may also uncheck it, and letters without a button are skipped.
void markSingle(FormSingleQuestion* page, const QString& letters) {
    for (QPushButton* b : page->optionButtons())
        if (letters.contains(b->text())) b->click();
}

// The row counts from 0. A failed assertion leaves only this helper, and the calling test runs on.
void markRow(FormCompoundQuestion* page, int row, const QString& letters) {
    const QList<MultipleChoiceItem*> rows = page->rows();
    ASSERT_LT(row, rows.size());
    for (QPushButton* b : rows.at(row)->choiceButtons())
        if (letters.contains(b->text())) b->click();
}

void step(FormQuestionSetting* setting, bool up, int times) {
    ASSERT_TRUE(setting->stepper());
    QPushButton* button = setting->stepper()->findChild<QPushButton*>(
        up ? QStringLiteral("increase_button") : QStringLiteral("decrease_button"));
    ASSERT_TRUE(button);
    for (int i = 0; i < times; ++i) button->click();
    // Lets deletions and layout changes caused by the clicks finish before the caller reads the
    // page.
    flush();
}

void drag(QWidget* window, const QPoint& from, const QPoint& to) {
    // The real cursor is moved along with the events, so code that reads QCursor::pos() and code
    // that reads the event see the same point.
    QCursor::setPos(from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(from));
    QCursor::setPos(to);
    // A move changes no button, hence NoButton, but lists the left one as held, which is what
    // marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    // Mapped again because the window may have moved during the drag; a window that followed gets
    // its release at the same local point as the press.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(to));
}

// Works alike for child widgets and top-level windows, whereas pos() of a child is relative to its
// parent.
QPoint globalPos(const QWidget* w) {
    return w->mapToGlobal(QPoint(0, 0));
}

void QuizFixture::SetUp() {
    ClassroomFixture::SetUp();
    m_texts = std::make_unique<ChineseTexts>();
    ASSERT_TRUE(m_texts->loaded());
    resetStudentState();
}

void QuizFixture::resetStudentState() {
    CKtVoCore* core = CKtVoCore::instance();
    core->m_currentQuestion.clear();
    core->m_answerStatistics = StudentAnswerStaticInfo();
    core->m_questionAnswered = false;
}

// The panels are closed and really deleted while the classroom window is still alive. The texts go
// after the classroom, and the state is reset last, when no window of it is left to read it.
void QuizFixture::TearDown() {
    CAnswerMachineManager* answers = manager();
    answers->clearRecAnswer();
    answers->closeAnswerPanel();
    answers->closePublishPanel();
    answers->closePanelBar();
    flush();
    ClassroomFixture::TearDown();
    m_texts.reset();
    resetStudentState();
}

CAnswerMachineManager* QuizFixture::manager() {
    return CAnswerMachineManager::instance();
}

FormQuestionSetting* QuizFixture::setting() {
    return manager()->questionSetting();
}

// Without connect the window is only made and shown, enough for tests that drive the manager
// directly.
CAulinMainWindow* QuizFixture::teacherWindow(bool connect) {
    CAulinMainWindow* w =
        makeWindow(ClassroomTest::Role::Teacher, ClassroomTest::Lesson::Small, connect, connect);
    w->show();
    return w;
}

CAulinMainWindow* QuizFixture::studentWindow(ClassroomTest::Lesson lesson, bool connect) {
    CAulinMainWindow* w = makeWindow(ClassroomTest::Role::Student, lesson, connect, connect);
    w->show();
    return w;
}

bool QuizFixture::ackStart(const std::string& argsJson) {
    return ackEvent("start_question", argsJson);
}

// The arguments are pasted in as they are, so they must be valid JSON, normally an array:
// {"cmd":"ack","event":"submit_question","args":[...]}.
bool QuizFixture::ackEvent(const std::string& event, const std::string& argsJson) {
    return server.command(R"({"cmd":"ack","event":")" + event + R"(","args":)" + argsJson + "}");
}

QList<QJsonObject> QuizFixture::startRequests(size_t from) const {
    QList<QJsonObject> out;
    // A request without arguments still counts: at(0) is then undefined and becomes an empty
    // object.
    for (const QJsonArray& args : requestArgs("start_question", from))
        out.append(args.at(0).toObject());
    return out;
}

// The start index counts all records, not just those of this event. A test can note the number of
// records before an action and pass it to see only what came after; an index past the end gives an
// empty list.
QList<QJsonArray> QuizFixture::requestArgs(const std::string& event, size_t from) const {
    QList<QJsonArray> out;
    const auto all = syncedRecords();
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].ev() != "event" || all[i].str("name") != event) continue;
        const QJsonObject line =
            QJsonDocument::fromJson(QByteArray::fromStdString(all[i].line)).object();
        out.append(line.value(QStringLiteral("args")).toArray());
    }
    return out;
}

}  // namespace QuizTest
