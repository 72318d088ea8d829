/*
 * Reads a question set for the answer windows, keeping nothing between calls. Lookups accept a set
 * with odd indexes or types, and faults() describes such irregularities as text instead of
 * refusing the set.
 */
#include "studentquiz.h"

#include "log/logexcerpt.h"

namespace StudentQuiz {

namespace {

const QLatin1String kSingleChoice("SINGLE_CHOICE_QUESTION");
const QLatin1String kMultipleChoice("MULTIPLE_CHOICE_QUESTION");

}  // namespace

int questionCount(const CurrentQuestionInfo& question) {
    // The sequence number decides first: with -1, questions still in the record do not count.
    return question.questionSeq == -1 ? 0 : question.questions.size();
}

// The pointer returned points into `questions`, so it is valid only while that list lives
// unchanged.
const KtQuestion* findQuestion(const QList<KtQuestion>& questions, int number) {
    for (const KtQuestion& q : questions)
        if (q.index == number) return &q;
    // With indexes 0, 0, 2, number 2 finds the third question by its index, while number 1 matches
    // none and falls back to the first place.
    if (number >= 1 && number <= questions.size()) return &questions.at(number - 1);
    return nullptr;
}

AnswerProofResult proofOf(const AnswerResult& answer, const QList<KtQuestion>& questions,
                          bool submitted) {
    AnswerProofResult proof;
    // The question is copied into the entry, so the entry does not depend on the caller's list
    // afterwards.
    if (const KtQuestion* q = findQuestion(questions, answer.index)) {
        proof.question = *q;
        // Numbered as sent, so the server's results find it.
        proof.question.index = answer.index;
    }
    (submitted ? proof.submittedOptions : proof.savedOptions) = answer.resultOptions;
    return proof;
}

bool isSingleChoice(const KtQuestion& question) {
    return question.type == kSingleChoice;
}

QStringList shownOptions(const KtQuestion& question) {
    return QStringList(question.options.mid(0, kMaxShownOptions));
}

QStringList faults(const CurrentQuestionInfo& question) {
    QStringList out;
    if (question.questionSeq == -1) return out;
    if (question.questions.isEmpty()) {
        out << QStringLiteral("question %1 has no \"questionInfos\", nothing to answer")
                   .arg(question.questionSeq);
        return out;
    }
    for (int place = 1; place <= question.questions.size(); ++place) {
        const KtQuestion& q = question.questions.at(place - 1);
        // One arg() call fills both %1 markers: index 5 at place 2 reads "question 2 has the
        // "index" 5, numbered 2 by its place".
        if (q.index != place)
            out << QStringLiteral("question %1 has the \"index\" %2, numbered %1 by its place")
                       .arg(place)
                       .arg(q.index);
        if (q.options.size() > kMaxShownOptions)
            out << QStringLiteral("question %1 has %2 \"options\", the first %3 are shown")
                       .arg(place)
                       .arg(q.options.size())
                       .arg(kMaxShownOptions);
        if (q.type != kSingleChoice && q.type != kMultipleChoice)
            out << QStringLiteral("question %1 has the \"type\" \"%2\", answered as multiple choice")
                       .arg(place)
                       .arg(KtVoCore::logExcerpt(q.type, 40));
    }
    return out;
}

}  // namespace StudentQuiz
