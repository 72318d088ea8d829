#pragma once

// The seam of the student's answer windows' suites: a student's classroom on
// the suite's server, questions started as the server delivers them, the
// three windows, their buttons and texts, and a round trip that lets every
// request before it reach the server and every acknowledgement before it
// reach the classroom.
#include "quiztest.h"

#include "records/quizrecords.h"

#include <QList>
#include <QPoint>
#include <QString>

class CAnswerPanel;
class CPanelBar;
class CPublishPanel;
class CQuizTabPanel;
class QPushButton;

namespace StudentPanelsTest {

extern const char* const kSingleType;
extern const char* const kMultipleType;

// A question numbered `index` with the letters of `options` and `norm`.
KtQuestion question(int index, const char* type, const char* options, const char* norm = "");
// `count` multiple-choice questions A to D numbered 1..count, correct "B".
QList<KtQuestion> compoundSet(int count);
// The panels' tab mark and the bar's, followed by `rest`.
QString tabText(const QString& rest);
QString barText(const QString& rest);
// Answers as "1:B 2: 3:AC".
QString answersText(const QList<AnswerResult>& answers);

class StudentPanelFixture : public QuizTest::QuizFixture {
protected:
    // START_QUESTION of `seq` as the server delivers it.
    void startQuestion(int seq, const QString& category, const QList<KtQuestion>& questions);

    static CAnswerPanel* panel();
    static CPublishPanel* published();
    static CPanelBar* bar();

    // The panel's choice buttons as shown, left to right.
    static QList<QPushButton*> choices(const CAnswerPanel* panel);
    // "A[B]CD", checked ones in brackets.
    static QString choicesText(const CAnswerPanel* panel);
    // Clicks the choices of these letters, in order.
    static void choose(CAnswerPanel* panel, const QString& letters);
    static QPushButton* button(const QWidget* panel, const char* objectName);
    // The tab's text once painted.
    static QString paintedTitle(CQuizTabPanel* panel);
    // A left press at the middle of the tab.
    static void pressTab(CQuizTabPanel* panel);
    // Where the classroom's band puts a student panel of this size.
    QPoint bandPlace(const QWidget* panel) const;
    // A one-question set started, `letters` chosen and submitted, the server
    // answering with `ack` (JSON array); true once the panel has closed.
    bool answerOne(int seq, const KtQuestion& question, const QString& letters,
                   const std::string& ack);
    // The arguments of each `event` since `from`, as compact JSON.
    QStringList sent(const char* event, size_t from) const;
    // Everything the client sent before is at the server and every
    // acknowledgement the server gave before has been handled.
    void roundTrip();
};

}  // namespace StudentPanelsTest
