#pragma once

// The seam of the answer result window's suites: the teacher's classroom on
// the suite's server, a question running as the setting window or the
// classroom leaves it, statistics and result pages as the classroom hands
// them on, the window's buttons as shown, the quiz requests the server
// received, and a barrier behind which every request before it is there.
#include "studentpanelstest.h"

#include "records/quizrecords.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class FormAnswerResult;
class FormPartQuestionResult;
class QPushButton;

namespace AnswerResultTest {

// One question's statistics: `complete` of the students answered, `rate` %
// right, the counts by option.
QuestionStatisticsResult questionResult(int index, int complete, int rate,
                                        const QMap<QString, int>& counts = {});
// A quiz's statistics over `students`, with these results.
QuestionStatistics statistics(int students, const QList<QuestionStatisticsResult>& results);
// The students answering a quiz of these questions, as a result page of one
// page per row count.
QuestionResultPage page(int current, int total, int rows,
                        const QuestionStatistics& statistics = QuestionStatistics());

class AnswerResultFixture : public StudentPanelsTest::StudentPanelFixture {
protected:
    void TearDown() override;

    static FormAnswerResult* result();
    static FormPartQuestionResult* part();
    // The question as the setting window leaves it once the server gave it
    // `seq`, then the classroom's show with `state`.
    void runQuestion(int seq, const QString& category, const QList<KtQuestion>& questions,
                     AnswerState state = AnswerState::ANSWERING);
    // A question started by the teacher in the setting window, numbered 7 by
    // the server: a single one with these marks, or a compound one of three
    // (C, AB, D); true once the result window shows.
    bool startThroughTheSetting(bool compound, const QString& marks = QStringLiteral("BD"));

    // What the classroom hands on.
    void submitted(const QuestionStatistics& statistics);
    void submittedChunk(const QList<QuestionStatistics>& chunk);
    void statisticsAnswered(const QuestionStatistics& statistics);
    void pageAnswered(const QuestionResultPage& page);

    // The visible action buttons and status, in row order: "End", "Another",
    // "Status", "Publish", "Hide".
    static QStringList shownActions();
    // The open confirmation's content and tip, "content|tip".
    static QString confirmText();
    static void confirmIt();
    // The quiz requests since `from`: "name {json}" (the first argument).
    QStringList quizRequests(size_t from) const;
    // Every request sent before it has reached the server.
    void barrier();
};

}  // namespace AnswerResultTest
