#pragma once

#include "records/quizrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the student's answer windows read of the running question: its count,
// the question of a number, its kind, and the faults of a set sent by the
// server that the windows show otherwise than sent. Main thread only.
namespace StudentQuiz {

// No more options are shown than the setting window can make (A to H).
constexpr int kMaxShownOptions = 8;

// 0 while no question runs (seq -1), else the number of questions.
int questionCount(const CurrentQuestionInfo& question);

// The question numbered `number`: the first whose index is that number, else
// the one at that place (1-based), else null. A set whose indexes are missing
// or repeated is still answered by place, as the panel shows it.
const KtQuestion* findQuestion(const QList<KtQuestion>& questions, int number);

// The entry kept for an answer: its question's fields (numbered as the
// answer; empty with index -1 when the set has no such question) and its
// options as saved or as submitted.
AnswerProofResult proofOf(const AnswerResult& answer, const QList<KtQuestion>& questions,
                          bool submitted);

// "SINGLE_CHOICE_QUESTION"; every other type is answered as multiple choice.
bool isSingleChoice(const KtQuestion& question);

// The options shown for a question: at most the first eight.
QStringList shownOptions(const KtQuestion& question);

// One line per fault of the running set, naming the field and what is shown
// in its place: no questions, more options than shown, an index that is not
// the question's place, a type that is neither kind. Empty for a sound set or
// when no question runs.
QStringList faults(const CurrentQuestionInfo& question);

}  // namespace StudentQuiz
