#pragma once

// The seam of the answer tool's suites: the classroom fixture with the
// Chinese translation, the manager's windows, summaries of the editors'
// state, the start requests the server received, and a drag by the mouse.
#include "classroomtest.h"

#include "records/quizrecords.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QString>

#include <memory>

class CAnswerMachineManager;
class FormCompoundQuestion;
class FormQuestionSetting;
class FormSingleQuestion;
class QWidget;

namespace QuizTest {

// Deferred deletes and posted events delivered.
void flush();

// The single page's options, marked ones in brackets: "A[B]C[D]".
QString singleText(const FormSingleQuestion* page);
// Where the remove and add buttons sit and whether they are enabled:
// "remove 0,4 on|add 1,0 on".
QString singleTools(const FormSingleQuestion* page);
// The compound page's rows: "1.ABCD(+-) 2.A[B]CD(+.)", "+" the row's add
// button enabled, "-" its delete button, "." either disabled.
QString compoundText(const FormCompoundQuestion* page);
// Questions as "1:S:ABCD:B 2:M:ABCD:BC" (index, type, options, marked).
QString questionsText(const QList<KtQuestion>& questions);
// The stepper's text ("2题"), empty without one.
QString stepperText(const FormQuestionSetting* setting);

// Marks (clicks) the single page's options of these letters.
void markSingle(FormSingleQuestion* page, const QString& letters);
// Marks the letters on row `row` (0-based) of the compound page.
void markRow(FormCompoundQuestion* page, int row, const QString& letters);
// Clicks the stepper's plus (up) or minus button `times` times.
void step(FormQuestionSetting* setting, bool up, int times = 1);

// Presses at `from` (global) with the left button, moves to `to`, releases:
// the window templates read the cursor itself.
void drag(QWidget* window, const QPoint& from, const QPoint& to);

// A window's top-left in global coordinates.
QPoint globalPos(const QWidget* w);

using ClassroomTest::ChineseTexts;

class QuizFixture : public ClassroomTest::ClassroomFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The running question, the answer flags and the automatic-end flag as
    // a session starts them.
    static void resetStudentState();

    static CAnswerMachineManager* manager();
    static FormQuestionSetting* setting();

    // The teacher's window, shown, connected to the suite's server.
    CAulinMainWindow* teacherWindow(bool connect = true);
    // A student's window in a lesson of that kind, shown; with connect, on
    // the suite's server.
    CAulinMainWindow* studentWindow(ClassroomTest::Lesson lesson = ClassroomTest::Lesson::Small,
                                    bool connect = true);
    // The server answers "start_question" with these arguments (JSON array).
    bool ackStart(const std::string& argsJson);
    // The server answers `event` with these arguments (JSON array).
    bool ackEvent(const std::string& event, const std::string& argsJson);
    // The first argument of each "start_question" the server received since
    // `from` (a record mark).
    QList<QJsonObject> startRequests(size_t from = 0) const;
    // The arguments of each `event` the server received since `from`.
    QList<QJsonArray> requestArgs(const std::string& event, size_t from = 0) const;

private:
    std::unique_ptr<ChineseTexts> m_texts;
};

}  // namespace QuizTest
