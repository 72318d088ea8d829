/*
 * Holds the quiz records and the small amount of logic that keeps the current question set up to
 * date. CurrentQuestionInfo is the working state: updateQuestionInfo loads a set into it,
 * updateProofResult merges judged answers into entries it already holds, and clear returns it to
 * no set. The other records mostly carry data, and their clear methods put members back to neutral
 * values so an object can be reused. In seq and index fields -1 stands for none, and the merging
 * code relies on that.
 */
#include "records/quizrecords.h"

#include <QDebug>

// ---- KtQuestion
KtQuestion::KtQuestion() = default;
// Defaulting the special members here rather than in the class emits them once, in this library;
// other modules link to them.
KtQuestion::~KtQuestion() = default;
KtQuestion::KtQuestion(const KtQuestion& other) = default;
KtQuestion& KtQuestion::operator=(const KtQuestion& other) = default;

// An index of -1 can never match a judged result, because updateProofResult skips numbers of 0 and
// below.
void KtQuestion::clear() {
    index = -1;
    type.clear();
    options.clear();
    normOptions.clear();
}

// ---- QuestionInfo
QuestionInfo::QuestionInfo() = default;
QuestionInfo::~QuestionInfo() = default;
QuestionInfo::QuestionInfo(const QuestionInfo& other) = default;
QuestionInfo& QuestionInfo::operator=(const QuestionInfo& other) = default;

// Assigns from a pointer and reports through the returned pointer whether there was anything to
// take. A null source, or one without questions, gives nullptr and leaves this object as it was.
// Otherwise the result is this object, also on self-assignment, where the copying is skipped.
QuestionInfo* QuestionInfo::operator=(const QuestionInfo* other) {
    if (!other || other->questionInfos.isEmpty()) return nullptr;
    if (other != this) {
        seq = other->seq;
        category = other->category;
        questionCount = other->questionCount;
        questionInfos = other->questionInfos;
    }
    return this;
}

// Tells whether the other set is a different one, by seq alone. Null counts as different. Two sets
// with seq 7 count as the same even if their questions differ, so this cannot be used to detect
// changed content.
bool QuestionInfo::operator!=(const QuestionInfo* other) const {
    return !other || seq != other->seq;
}

void QuestionInfo::clear() {
    seq = -1;
    category.clear();
    questionCount = 0;
    questionInfos.clear();
}

// ---- AnswerResult
AnswerResult::AnswerResult() = default;
AnswerResult::~AnswerResult() = default;
AnswerResult::AnswerResult(const AnswerResult& other) = default;
AnswerResult& AnswerResult::operator=(const AnswerResult& other) = default;

void AnswerResult::clear() {
    index = -1;
    resultOptions.clear();
    correct = false;
}

// Only the index decides: a result with index 0 and no options is not empty, while one with index
// -1 is empty whatever else it holds. After clear() this is true.
bool AnswerResult::isEmpty() const {
    return index == -1;
}

// ---- AnswerInfo
AnswerInfo::AnswerInfo() = default;
AnswerInfo::~AnswerInfo() = default;
AnswerInfo::AnswerInfo(const AnswerInfo& other) = default;
// The declared destructor and copy operations suppress the implicit moves, so these have to be
// requested explicitly; without them a move would fall back to a copy.
AnswerInfo::AnswerInfo(AnswerInfo&& other) noexcept = default;
AnswerInfo& AnswerInfo::operator=(const AnswerInfo& other) = default;
AnswerInfo& AnswerInfo::operator=(AnswerInfo&& other) noexcept = default;

void AnswerInfo::clear() {
    seq = -1;
    submitted = false;
    results.clear();
}

// ---- AnswerProofResult
AnswerProofResult::AnswerProofResult() = default;
AnswerProofResult::~AnswerProofResult() = default;
AnswerProofResult::AnswerProofResult(const AnswerProofResult& other) = default;
AnswerProofResult::AnswerProofResult(AnswerProofResult&& other) noexcept = default;
AnswerProofResult& AnswerProofResult::operator=(const AnswerProofResult& other) = default;
AnswerProofResult& AnswerProofResult::operator=(AnswerProofResult&& other) noexcept = default;

// Clearing the nested question also sets its index to -1, so this entry receives no further judged
// results until it is given a question number again.
void AnswerProofResult::clear() {
    question.clear();
    savedOptions.clear();
    submittedOptions.clear();
    correct = false;
    awardCoin = 0;
}

// ---- ProofResult
ProofResult::ProofResult() = default;
ProofResult::~ProofResult() = default;
ProofResult::ProofResult(const ProofResult& other) = default;
ProofResult::ProofResult(ProofResult&& other) noexcept = default;
ProofResult& ProofResult::operator=(const ProofResult& other) = default;
ProofResult& ProofResult::operator=(ProofResult&& other) noexcept = default;

void ProofResult::clear() {
    questionProofResults.clear();
}

// ---- CurrentQuestionInfo
CurrentQuestionInfo::CurrentQuestionInfo() = default;
CurrentQuestionInfo::~CurrentQuestionInfo() = default;
CurrentQuestionInfo::CurrentQuestionInfo(const CurrentQuestionInfo& other) = default;
CurrentQuestionInfo& CurrentQuestionInfo::operator=(const CurrentQuestionInfo& other) = default;

// Resets the flags and all three lists together, so no answers or judgements of the previous set
// remain under the next one.
void CurrentQuestionInfo::clear() {
    questionSeq = -1;
    category.clear();
    questionEnded = false;
    questionPublished = false;
    questionSubmitted = false;
    questions.clear();
    answers.clear();
    proofResults.clear();
}

// Changes the number only; questions, answers, flags and results stay. A seq of -1 is ignored:
// with 5 held, passing -1 keeps 5 and passing 6 gives 6. Going back to none therefore takes
// clear().
void CurrentQuestionInfo::setQuestionSeq(int seq) {
    if (seq != -1 && seq != questionSeq) questionSeq = seq;
}

// Merges judged answers into proofResults without ever adding an entry, so the entries must be in
// place beforehand. Only correct and awardCoin are taken over; the saved and submitted options
// stay. With entries for questions 1 and 2, results for 2 and 3 update entry 2 and drop the one
// for 3. The set counts as submitted even when the proof lists no results.
void CurrentQuestionInfo::updateProofResult(ProofResult proof) {
    questionSubmitted = true;
    // Question numbers count from 1; a result for 0 or below matches nothing.
    // Results for questions we hold no entry for are dropped, and a later
    // result for the same question overrides an earlier one.
    for (const AnswerProofResult& received : qAsConst(proof.questionProofResults)) {
        const int n = received.question.index;
        // The set's questions are numbered by index, or by place where the
        // server's indexes are off; a result for no question of it is noted.
        bool asked = n >= 1 && n <= questions.size();
        // Accepts a number by place or by index. With three questions indexed 11, 12 and 13, both
        // 2 (a place) and 12 (an index) count as asked, while 4 does not.
        for (const KtQuestion& q : qAsConst(questions)) asked = asked || q.index == n;
        // This only logs. An unasked number above 0 still goes on to the loop below and updates an
        // entry if one carries that number.
        if (!asked)
            qWarning().noquote() << QStringLiteral(
                                        "judged answers of question %1: a result for \"index\" "
                                        "%2, which the question set lacks, left aside")
                                        .arg(questionSeq)
                                        .arg(n);
        // Without this check a result with index -1 would be written into cleared entries, which
        // carry -1 as well. It comes after the warning so that such results are still logged.
        if (n <= 0) continue;
        // There is no early exit, so if several entries carry the same number, all of them are
        // updated.
        for (AnswerProofResult& kept : proofResults) {
            if (kept.question.index == n) {
                kept.correct = received.correct;
                kept.awardCoin = received.awardCoin;
            }
        }
    }
}

// Replaces the number, category and questions but leaves the flags, answers and proofResults
// alone, so a repeated delivery of the same set does not lose what was answered. When moving to
// another set, call clear() first. Unlike setQuestionSeq, this takes over a seq of -1.
void CurrentQuestionInfo::updateQuestionInfo(QuestionInfo info) {
    questionSeq = info.seq;
    category = info.category;
    questions = info.questionInfos;
}

// ---- QuestionStatisticsResult
QuestionStatisticsResult::QuestionStatisticsResult() = default;
QuestionStatisticsResult::~QuestionStatisticsResult() = default;
QuestionStatisticsResult::QuestionStatisticsResult(const QuestionStatisticsResult& other) = default;
QuestionStatisticsResult& QuestionStatisticsResult::operator=(
    const QuestionStatisticsResult& other) = default;

// The count goes to -1, not 0, so a cleared record differs from one where no student has completed
// the question.
void QuestionStatisticsResult::clear() {
    completeStuCount = -1;
    correctRate = 0;
    question.clear();
    optionStat.clear();
}

// ---- QuestionStatistics
QuestionStatistics::QuestionStatistics() = default;
QuestionStatistics::~QuestionStatistics() = default;
QuestionStatistics::QuestionStatistics(const QuestionStatistics& other) = default;
QuestionStatistics::QuestionStatistics(QuestionStatistics&& other) noexcept = default;
QuestionStatistics& QuestionStatistics::operator=(const QuestionStatistics& other) = default;
QuestionStatistics& QuestionStatistics::operator=(QuestionStatistics&& other) noexcept = default;

// Here the student counts go to 0 and only seq marks the record as holding no statistics.
void QuestionStatistics::clear() {
    stuCount = 0;
    averCorrectRate = 0;
    activeSubmitStuCount = 0;
    activeSubmitRate = 0;
    questionStatResults.clear();
    seq = -1;
}

// ---- QuestionStatisticsList
QuestionStatisticsList::QuestionStatisticsList() = default;
QuestionStatisticsList::~QuestionStatisticsList() = default;
QuestionStatisticsList::QuestionStatisticsList(const QuestionStatisticsList& other) = default;
QuestionStatisticsList::QuestionStatisticsList(QuestionStatisticsList&& other) noexcept = default;
QuestionStatisticsList& QuestionStatisticsList::operator=(const QuestionStatisticsList& other) =
    default;
QuestionStatisticsList& QuestionStatisticsList::operator=(QuestionStatisticsList&& other) noexcept =
    default;

// ---- AnswerPosition
AnswerPosition::AnswerPosition() = default;
AnswerPosition::~AnswerPosition() = default;
AnswerPosition::AnswerPosition(const AnswerPosition& other) = default;
AnswerPosition& AnswerPosition::operator=(const AnswerPosition& other) = default;

// ---- StudentAnswerInfo
StudentAnswerInfo::StudentAnswerInfo() = default;
StudentAnswerInfo::~StudentAnswerInfo() = default;
StudentAnswerInfo::StudentAnswerInfo(const StudentAnswerInfo& other) = default;
StudentAnswerInfo& StudentAnswerInfo::operator=(const StudentAnswerInfo& other) = default;

void StudentAnswerInfo::clear() {
    userId.clear();
    username.clear();
    duration = 0;
    submitQuestionCount = 0;
    individualCorrectRate = 0;
    submitResults.clear();
}

// ---- StudentAnswerDetail
StudentAnswerDetail::StudentAnswerDetail() = default;
StudentAnswerDetail::~StudentAnswerDetail() = default;
StudentAnswerDetail::StudentAnswerDetail(const StudentAnswerDetail& other) = default;
StudentAnswerDetail& StudentAnswerDetail::operator=(const StudentAnswerDetail& other) = default;

void StudentAnswerDetail::clear() {
    correct = false;
    online = false;
    onRtVoice = false;
    // Assigning a fresh object restores the defaults that AnswerPosition declares, so they are not
    // repeated here.
    position = AnswerPosition();
    answer.clear();
    resultOptions.clear();
}

// ---- QuestionResultPage
QuestionResultPage::QuestionResultPage() = default;
QuestionResultPage::~QuestionResultPage() = default;
QuestionResultPage::QuestionResultPage(const QuestionResultPage& other) = default;
QuestionResultPage::QuestionResultPage(QuestionResultPage&& other) noexcept = default;
QuestionResultPage& QuestionResultPage::operator=(const QuestionResultPage& other) = default;
QuestionResultPage& QuestionResultPage::operator=(QuestionResultPage&& other) noexcept = default;

// Page -1 of 0 is the state without a page; a real page number must be set before the record is
// used for paging.
void QuestionResultPage::clear() {
    currPageNum = -1;
    totalPage = 0;
    statistics.clear();
    studentResults.clear();
}

// ---- StudentAnswerStaticInfo
StudentAnswerStaticInfo::StudentAnswerStaticInfo() = default;
StudentAnswerStaticInfo::~StudentAnswerStaticInfo() = default;
StudentAnswerStaticInfo::StudentAnswerStaticInfo(const StudentAnswerStaticInfo& other) = default;
StudentAnswerStaticInfo& StudentAnswerStaticInfo::operator=(const StudentAnswerStaticInfo& other) =
    default;

// The neutral state is not all false and zero: toolQuestion goes back to true and answerStage to
// 1. Zeroing the members instead would leave a different state.
void StudentAnswerStaticInfo::clear() {
    orxQuestion = false;
    toolQuestion = true;
    orxQuestionClosed = false;
    answerStage = 1;
    spareNumber = 0;
    questionId.clear();
}

// ---- wrongAnswerInfo
wrongAnswerInfo::wrongAnswerInfo() = default;
wrongAnswerInfo::~wrongAnswerInfo() = default;
wrongAnswerInfo::wrongAnswerInfo(const wrongAnswerInfo& other) = default;
wrongAnswerInfo::wrongAnswerInfo(wrongAnswerInfo&& other) noexcept = default;
wrongAnswerInfo& wrongAnswerInfo::operator=(const wrongAnswerInfo& other) = default;
wrongAnswerInfo& wrongAnswerInfo::operator=(wrongAnswerInfo&& other) noexcept = default;

void wrongAnswerInfo::clear() {
    normOptions.clear();
    submittedOptions.clear();
}

// ---- CompetitiveAnswerInfo
CompetitiveAnswerInfo::CompetitiveAnswerInfo() = default;
CompetitiveAnswerInfo::~CompetitiveAnswerInfo() = default;
CompetitiveAnswerInfo::CompetitiveAnswerInfo(const CompetitiveAnswerInfo& other) = default;
CompetitiveAnswerInfo& CompetitiveAnswerInfo::operator=(const CompetitiveAnswerInfo& other) =
    default;

// ---- GroupAnswerRankInfo
GroupAnswerRankInfo::GroupAnswerRankInfo() = default;
GroupAnswerRankInfo::~GroupAnswerRankInfo() = default;
GroupAnswerRankInfo::GroupAnswerRankInfo(const GroupAnswerRankInfo& other) = default;
GroupAnswerRankInfo& GroupAnswerRankInfo::operator=(const GroupAnswerRankInfo& other) = default;

// Resets these two texts and nothing else.
void GroupAnswerRankInfo::clear() {
    reservedText.clear();
    groupName.clear();
}

// ---- SelfGroupAnswerRankInfo
SelfGroupAnswerRankInfo::SelfGroupAnswerRankInfo() = default;
SelfGroupAnswerRankInfo::~SelfGroupAnswerRankInfo() = default;
SelfGroupAnswerRankInfo::SelfGroupAnswerRankInfo(const SelfGroupAnswerRankInfo& other) = default;
SelfGroupAnswerRankInfo& SelfGroupAnswerRankInfo::operator=(const SelfGroupAnswerRankInfo& other) =
    default;

// ---- AnswerRankInfo
AnswerRankInfo::AnswerRankInfo() = default;
AnswerRankInfo::~AnswerRankInfo() = default;
AnswerRankInfo::AnswerRankInfo(const AnswerRankInfo& other) = default;
// After a move the source may only be assigned to or destroyed; its contents are not to be relied
// on.
AnswerRankInfo::AnswerRankInfo(AnswerRankInfo&& other) noexcept = default;
AnswerRankInfo& AnswerRankInfo::operator=(const AnswerRankInfo& other) = default;
AnswerRankInfo& AnswerRankInfo::operator=(AnswerRankInfo&& other) noexcept = default;

// ---- CommonQuestionAck
CommonQuestionAck::CommonQuestionAck() = default;
