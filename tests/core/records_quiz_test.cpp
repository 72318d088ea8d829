#include <gtest/gtest.h>

#include "logcapture.h"
#include "records/quizrecords.h"
#include "records_domain_util.h"

#include <QVariant>

using RecordsDomainTest::Case;
using RecordsDomainTest::checkCases;
using RecordsDomainTest::exactLayout;
using RecordsDomainTest::m;

namespace {

KtQuestion question(int index) {
    KtQuestion q;
    q.index = index;
    q.type = "SINGLE_CHOICE_QUESTION";
    q.options = {"A", "B"};
    q.normOptions = {"a", "b"};
    return q;
}

AnswerResult answer(int index) {
    AnswerResult a;
    a.index = index;
    a.resultOptions = {"A"};
    a.correct = true;
    return a;
}

AnswerProofResult proof(int index, bool correct, int coin) {
    AnswerProofResult p;
    p.question = question(index);
    p.savedOptions = QStringList{"saved" + QString::number(index)};
    p.submittedOptions = QStringList{"sub" + QString::number(index)};
    p.correct = correct;
    p.awardCoin = coin;
    return p;
}

QuestionStatistics statistics() {
    QuestionStatistics s;
    s.stuCount = 30;
    s.averCorrectRate = 70;
    s.activeSubmitStuCount = 20;
    s.activeSubmitRate = 66;
    s.seq = 9;
    QuestionStatisticsResult r;
    r.completeStuCount = 3;
    s.questionStatResults << r;
    return s;
}

CurrentQuestionInfo runningQuiz() {
    CurrentQuestionInfo c;
    c.questionSeq = 4;
    c.category = "COMPOUND";
    c.questionEnded = c.questionPublished = c.questionSubmitted = true;
    c.questions = {question(1), question(2)};
    c.answers = {answer(1)};
    c.proofResults = {proof(1, false, 0)};
    return c;
}

}  // namespace

TEST(QuizRecords, MembersFollowTheTable) {
    EXPECT_TRUE(exactLayout<KtQuestion>(m<int>(&KtQuestion::index), m<QString>(&KtQuestion::type),
                                        m<QList<QString>>(&KtQuestion::options),
                                        m<QList<QString>>(&KtQuestion::normOptions)));
    EXPECT_TRUE(exactLayout<QuestionInfo>(
        m<int>(&QuestionInfo::seq), m<QString>(&QuestionInfo::category),
        m<int>(&QuestionInfo::questionCount), m<QList<KtQuestion>>(&QuestionInfo::questionInfos)));
    EXPECT_TRUE(exactLayout<AnswerResult>(m<int>(&AnswerResult::index),
                                          m<QList<QString>>(&AnswerResult::resultOptions),
                                          m<bool>(&AnswerResult::correct)));
    EXPECT_TRUE(exactLayout<AnswerInfo>(m<int>(&AnswerInfo::seq), m<bool>(&AnswerInfo::submitted),
                                        m<QList<AnswerResult>>(&AnswerInfo::results)));
    EXPECT_TRUE(exactLayout<AnswerProofResult>(m<KtQuestion>(&AnswerProofResult::question),
                                               m<QStringList>(&AnswerProofResult::savedOptions),
                                               m<QStringList>(&AnswerProofResult::submittedOptions),
                                               m<bool>(&AnswerProofResult::correct),
                                               m<int>(&AnswerProofResult::awardCoin)));
    EXPECT_TRUE(
        exactLayout<ProofResult>(m<QList<AnswerProofResult>>(&ProofResult::questionProofResults)));
    EXPECT_TRUE(exactLayout<CurrentQuestionInfo>(
        m<int>(&CurrentQuestionInfo::questionSeq), m<QString>(&CurrentQuestionInfo::category),
        m<bool>(&CurrentQuestionInfo::questionEnded),
        m<bool>(&CurrentQuestionInfo::questionPublished),
        m<bool>(&CurrentQuestionInfo::questionSubmitted),
        m<QList<KtQuestion>>(&CurrentQuestionInfo::questions),
        m<QList<AnswerResult>>(&CurrentQuestionInfo::answers),
        m<QList<AnswerProofResult>>(&CurrentQuestionInfo::proofResults)));
    EXPECT_TRUE(exactLayout<QuestionStatistics>(
        m<int>(&QuestionStatistics::stuCount), m<int>(&QuestionStatistics::averCorrectRate),
        m<int>(&QuestionStatistics::activeSubmitStuCount),
        m<int>(&QuestionStatistics::activeSubmitRate),
        m<QList<QuestionStatisticsResult>>(&QuestionStatistics::questionStatResults),
        m<int>(&QuestionStatistics::seq)));
    EXPECT_TRUE(exactLayout<QuestionStatisticsList>(
        m<QList<QuestionStatistics>>(&QuestionStatisticsList::questionStats)));
    EXPECT_TRUE(exactLayout<QuestionStatisticsResult>(
        m<int>(&QuestionStatisticsResult::completeStuCount),
        m<int>(&QuestionStatisticsResult::correctRate),
        m<KtQuestion>(&QuestionStatisticsResult::question),
        m<QMap<QString, int>>(&QuestionStatisticsResult::optionStat)));
    EXPECT_TRUE(exactLayout<QuestionResultPage>(
        m<int>(&QuestionResultPage::currPageNum), m<int>(&QuestionResultPage::totalPage),
        m<QuestionStatistics>(&QuestionResultPage::statistics),
        m<QList<StudentAnswerDetail>>(&QuestionResultPage::studentResults)));
    EXPECT_TRUE(exactLayout<StudentAnswerDetail>(
        m<bool>(&StudentAnswerDetail::correct), m<bool>(&StudentAnswerDetail::online),
        m<bool>(&StudentAnswerDetail::onRtVoice), m<AnswerPosition>(&StudentAnswerDetail::position),
        m<StudentAnswerInfo>(&StudentAnswerDetail::answer),
        m<QList<QString>>(&StudentAnswerDetail::resultOptions)));
    EXPECT_TRUE(exactLayout<AnswerPosition>(
        m<QString>(&AnswerPosition::name), m<int>(&AnswerPosition::x), m<int>(&AnswerPosition::y),
        m<int>(&AnswerPosition::width), m<int>(&AnswerPosition::height)));
    EXPECT_TRUE(exactLayout<StudentAnswerInfo>(
        m<QString>(&StudentAnswerInfo::userId), m<QString>(&StudentAnswerInfo::username),
        m<int>(&StudentAnswerInfo::duration), m<int>(&StudentAnswerInfo::submitQuestionCount),
        m<int>(&StudentAnswerInfo::individualCorrectRate),
        m<QList<AnswerResult>>(&StudentAnswerInfo::submitResults)));
    EXPECT_TRUE(
        exactLayout<StudentAnswerStaticInfo>(m<bool>(&StudentAnswerStaticInfo::orxQuestion),
                                             m<bool>(&StudentAnswerStaticInfo::toolQuestion),
                                             m<bool>(&StudentAnswerStaticInfo::orxQuestionClosed),
                                             m<int>(&StudentAnswerStaticInfo::answerStage),
                                             m<int>(&StudentAnswerStaticInfo::spareNumber),
                                             m<QString>(&StudentAnswerStaticInfo::questionId),
                                             m<QString>(&StudentAnswerStaticInfo::rightAnswerText),
                                             m<QString>(&StudentAnswerStaticInfo::ownAnswerText)));
    EXPECT_TRUE(exactLayout<wrongAnswerInfo>(
        m<int>(&wrongAnswerInfo::questionSeq), m<QString>(&wrongAnswerInfo::reservedText),
        m<QList<QString>>(&wrongAnswerInfo::normOptions),
        m<QList<QString>>(&wrongAnswerInfo::submittedOptions)));
    EXPECT_TRUE(exactLayout<CompetitiveAnswerInfo>(
        m<QString>(&CompetitiveAnswerInfo::status), m<QString>(&CompetitiveAnswerInfo::userId),
        m<QString>(&CompetitiveAnswerInfo::version), m<QString>(&CompetitiveAnswerInfo::name),
        m<bool>(&CompetitiveAnswerInfo::competeSuccess),
        m<qint64>(&CompetitiveAnswerInfo::remainTime), m<qint64>(&CompetitiveAnswerInfo::totalTime),
        m<qint64>(&CompetitiveAnswerInfo::readyTime)));
    EXPECT_TRUE(exactLayout<AnswerRankInfo>(
        m<bool>(&AnswerRankInfo::myGroupFullCoinAcquired), m<int>(&AnswerRankInfo::rankGroupsCount),
        m<int>(&AnswerRankInfo::rankGroupsCount2), m<QString>(&AnswerRankInfo::questionId),
        m<QList<GroupAnswerRankInfo>>(&AnswerRankInfo::rankGroups),
        m<QList<SelfGroupAnswerRankInfo>>(&AnswerRankInfo::myUserGroupRanks)));
    EXPECT_TRUE(exactLayout<GroupAnswerRankInfo>(
        m<bool>(&GroupAnswerRankInfo::myGroup), m<int>(&GroupAnswerRankInfo::coinCount),
        m<int>(&GroupAnswerRankInfo::rankNo), m<int>(&GroupAnswerRankInfo::percent),
        m<int>(&GroupAnswerRankInfo::groupSeq), m<QString>(&GroupAnswerRankInfo::reservedText),
        m<QString>(&GroupAnswerRankInfo::groupName)));
    EXPECT_TRUE(exactLayout<SelfGroupAnswerRankInfo>(
        m<bool>(&SelfGroupAnswerRankInfo::isSelf), m<int>(&SelfGroupAnswerRankInfo::coinCount),
        m<QString>(&SelfGroupAnswerRankInfo::userId),
        m<QString>(&SelfGroupAnswerRankInfo::userName),
        m<QString>(&SelfGroupAnswerRankInfo::userAvatar)));
    EXPECT_TRUE(exactLayout<CommonQuestionAck>(m<int>(&CommonQuestionAck::questionSeq)));
}

// Each reset rule on a record whose every member is away from its default.
TEST(QuizRecords, ClearResetsWhatItsRuleSaysAndKeepsTheRest) {
    checkCases({
        {"KtQuestion",
         [] {
             KtQuestion r = question(3);
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, index, -1), KTVO_EXPECT_MEMBER(r, type, ""),
                 KTVO_EXPECT_MEMBER(r, options, QStringList()),
                 KTVO_EXPECT_MEMBER(r, normOptions, QStringList())};
         }},
        {"QuestionInfo",
         [] {
             QuestionInfo r;
             r.seq = 7;
             r.category = "SINGLE";
             r.questionCount = 2;
             r.questionInfos = {question(1), question(2)};
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, seq, -1), KTVO_EXPECT_MEMBER(r, category, ""),
                 KTVO_EXPECT_MEMBER(r, questionCount, 0),
                 KTVO_EXPECT_MEMBER(r, questionInfos.size(), 0)};
         }},
        {"AnswerResult",
         [] {
             AnswerResult r = answer(2);
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, index, -1),
                 KTVO_EXPECT_MEMBER(r, resultOptions, QStringList()),
                 KTVO_EXPECT_MEMBER(r, correct, false)};
         }},
        {"AnswerInfo",
         [] {
             AnswerInfo r;
             r.seq = 3;
             r.submitted = true;
             r.results = {answer(1)};
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, seq, -1), KTVO_EXPECT_MEMBER(r, submitted, false),
                 KTVO_EXPECT_MEMBER(r, results.size(), 0)};
         }},
        {"AnswerProofResult",
         [] {
             AnswerProofResult r = proof(2, true, 5);
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, question.index, -1),
                 KTVO_EXPECT_MEMBER(r, question.options, QStringList()),
                 KTVO_EXPECT_MEMBER(r, savedOptions, QStringList()),
                 KTVO_EXPECT_MEMBER(r, submittedOptions, QStringList()),
                 KTVO_EXPECT_MEMBER(r, correct, false),
                 KTVO_EXPECT_MEMBER(r, awardCoin, 0)};
         }},
        {"CurrentQuestionInfo",
         [] {
             CurrentQuestionInfo r = runningQuiz();
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, questionSeq, -1),
                 KTVO_EXPECT_MEMBER(r, category, ""),
                 KTVO_EXPECT_MEMBER(r, questionEnded, false),
                 KTVO_EXPECT_MEMBER(r, questionPublished, false),
                 KTVO_EXPECT_MEMBER(r, questionSubmitted, false),
                 KTVO_EXPECT_MEMBER(r, questions.size(), 0),
                 KTVO_EXPECT_MEMBER(r, answers.size(), 0),
                 KTVO_EXPECT_MEMBER(r, proofResults.size(), 0)};
         }},
        {"QuestionStatisticsResult",
         [] {
             QuestionStatisticsResult r;
             r.completeStuCount = 12;
             r.correctRate = 50;
             r.question = question(1);
             r.optionStat = {{"A", 3}};
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, completeStuCount, -1), KTVO_EXPECT_MEMBER(r, correctRate, 0),
                 KTVO_EXPECT_MEMBER(r, question.index, -1),
                 KTVO_EXPECT_MEMBER(r, optionStat.size(), 0)};
         }},
        {"QuestionStatistics",
         [] {
             QuestionStatistics r = statistics();
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, stuCount, 0), KTVO_EXPECT_MEMBER(r, averCorrectRate, 0),
                 KTVO_EXPECT_MEMBER(r, activeSubmitStuCount, 0),
                 KTVO_EXPECT_MEMBER(r, activeSubmitRate, 0),
                 KTVO_EXPECT_MEMBER(r, questionStatResults.size(), 0),
                 KTVO_EXPECT_MEMBER(r, seq, -1)};
         }},
        // A cleared page is at -1 although a fresh one is at 0.
        {"QuestionResultPage",
         [] {
             QuestionResultPage r;
             r.currPageNum = 2;
             r.totalPage = 5;
             r.statistics = statistics();
             r.studentResults = {StudentAnswerDetail()};
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, currPageNum, -1), KTVO_EXPECT_MEMBER(r, totalPage, 0),
                 KTVO_EXPECT_MEMBER(r, statistics.stuCount, 0),
                 KTVO_EXPECT_MEMBER(r, statistics.questionStatResults.size(), 0),
                 KTVO_EXPECT_MEMBER(r, studentResults.size(), 0)};
         }},
        // duration falls to 0, not back to its starting 1.
        {"StudentAnswerInfo",
         [] {
             StudentAnswerInfo r;
             r.userId = "u1";
             r.username = "Ann";
             r.duration = 40;
             r.submitQuestionCount = 3;
             r.individualCorrectRate = 90;
             r.submitResults = {answer(1)};
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, userId, ""),
                 KTVO_EXPECT_MEMBER(r, username, ""),
                 KTVO_EXPECT_MEMBER(r, duration, 0),
                 KTVO_EXPECT_MEMBER(r, submitQuestionCount, 0),
                 KTVO_EXPECT_MEMBER(r, individualCorrectRate, 0),
                 KTVO_EXPECT_MEMBER(r, submitResults.size(), 0)};
         }},
        {"StudentAnswerDetail",
         [] {
             StudentAnswerDetail r;
             r.correct = r.online = r.onRtVoice = true;
             r.position.name = "left";
             r.position.x = r.position.y = r.position.width = r.position.height = 9;
             r.answer.userId = "u1";
             r.answer.duration = 40;
             r.resultOptions = {"A"};
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, correct, false),
                 KTVO_EXPECT_MEMBER(r, online, false),
                 KTVO_EXPECT_MEMBER(r, onRtVoice, false),
                 KTVO_EXPECT_MEMBER(r, position.name, ""),
                 KTVO_EXPECT_MEMBER(r, position.x, 0),
                 KTVO_EXPECT_MEMBER(r, position.y, 0),
                 KTVO_EXPECT_MEMBER(r, position.width, 0),
                 KTVO_EXPECT_MEMBER(r, position.height, 0),
                 KTVO_EXPECT_MEMBER(r, answer.userId, ""),
                 KTVO_EXPECT_MEMBER(r, answer.duration, 0),
                 KTVO_EXPECT_MEMBER(r, resultOptions, QStringList())};
         }},
        // The two answer texts of the wrong-answer view survive.
        {"StudentAnswerStaticInfo",
         [] {
             StudentAnswerStaticInfo r;
             r.orxQuestion = true;
             r.toolQuestion = false;
             r.orxQuestionClosed = true;
             r.answerStage = 3;
             r.spareNumber = 8;
             r.questionId = "q9";
             r.rightAnswerText = "B";
             r.ownAnswerText = "C";
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, orxQuestion, false),
                 KTVO_EXPECT_MEMBER(r, toolQuestion, true),
                 KTVO_EXPECT_MEMBER(r, orxQuestionClosed, false),
                 KTVO_EXPECT_MEMBER(r, answerStage, 1),
                 KTVO_EXPECT_MEMBER(r, spareNumber, 0),
                 KTVO_EXPECT_MEMBER(r, questionId, ""),
                 KTVO_EXPECT_MEMBER(r, rightAnswerText, "B"),
                 KTVO_EXPECT_MEMBER(r, ownAnswerText, "C")};
         }},
        {"wrongAnswerInfo",
         [] {
             wrongAnswerInfo r;
             r.questionSeq = 6;
             r.reservedText = "kept";
             r.normOptions = {"a"};
             r.submittedOptions = {"b"};
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, questionSeq, 6), KTVO_EXPECT_MEMBER(r, reservedText, "kept"),
                 KTVO_EXPECT_MEMBER(r, normOptions, QStringList()),
                 KTVO_EXPECT_MEMBER(r, submittedOptions, QStringList())};
         }},
        {"GroupAnswerRankInfo",
         [] {
             GroupAnswerRankInfo r;
             r.myGroup = true;
             r.coinCount = 1;
             r.rankNo = 2;
             r.percent = 3;
             r.groupSeq = 4;
             r.reservedText = "x";
             r.groupName = "Tigers";
             r.clear();
             return std::vector<RecordsDomainTest::Expect>{
                 KTVO_EXPECT_MEMBER(r, myGroup, true), KTVO_EXPECT_MEMBER(r, coinCount, 1),
                 KTVO_EXPECT_MEMBER(r, rankNo, 2),     KTVO_EXPECT_MEMBER(r, percent, 3),
                 KTVO_EXPECT_MEMBER(r, groupSeq, 4),   KTVO_EXPECT_MEMBER(r, reservedText, ""),
                 KTVO_EXPECT_MEMBER(r, groupName, "")};
         }},
    });
}

TEST(QuizRecords, SetQuestionSeqIgnoresMinusOneAndTheSameNumber) {
    struct Row {
        int current;
        int given;
        int expected;
    } rows[] = {
        {-1, -1, -1}, {5, -1, 5}, {5, 5, 5}, {5, 7, 7}, {-1, 0, 0}, {3, -2, -2},
    };
    for (const Row& row : rows) {
        CurrentQuestionInfo c = runningQuiz();
        c.questionSeq = row.current;
        c.setQuestionSeq(row.given);
        EXPECT_EQ(c.questionSeq, row.expected) << row.current << " <- " << row.given;
        // Nothing else moves.
        EXPECT_EQ(c.category, "COMPOUND");
        EXPECT_EQ(c.questions.size(), 2);
    }
}

TEST(QuizRecords, UpdateProofResultCopiesCorrectAndCoinsByQuestionNumber) {
    struct Kept {
        bool correct;
        int awardCoin;
    };
    struct Row {
        const char* name;
        QList<AnswerProofResult> kept;
        QList<AnswerProofResult> received;
        std::vector<Kept> expected;
        bool noted;  // a warning names the result the set has no question for
    } rows[] = {
        {"matching question",
         {proof(1, false, 0), proof(2, false, 0)},
         {proof(2, true, 5)},
         {{false, 0}, {true, 5}},
         false},
        // Question numbers count from 1: 0 and below match nothing, even an
        // entry kept under that number.
        {"question 0 is ignored",
         {proof(0, false, 0), proof(1, false, 0)},
         {proof(0, true, 9)},
         {{false, 0}, {false, 0}},
         true},
        {"negative question is ignored", {proof(-1, false, 0)}, {proof(-1, true, 9)}, {{false, 0}}, true},
        {"later duplicate wins",
         {proof(1, false, 0)},
         {proof(1, true, 3), proof(1, false, 7)},
         {{false, 7}},
         false},
        {"unknown question is dropped", {proof(1, false, 0)}, {proof(4, true, 2)}, {{false, 0}},
         true},
        {"every kept entry of the number",
         {proof(2, false, 0), proof(2, false, 1)},
         {proof(2, true, 6)},
         {{true, 6}, {true, 6}},
         false},
        {"nothing received", {proof(1, true, 4)}, {}, {{true, 4}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CurrentQuestionInfo c = runningQuiz();
        c.questionSubmitted = false;
        c.proofResults = row.kept;
        ProofResult p;
        p.questionProofResults = row.received;
        KtVoTest::LogCapture log;
        c.updateProofResult(p);
        EXPECT_EQ(log.count(QStringLiteral("which the question set lacks")), row.noted ? 1 : 0)
            << log.text().toStdString();

        EXPECT_TRUE(c.questionSubmitted);
        ASSERT_EQ(c.proofResults.size(), int(row.expected.size()));
        for (int i = 0; i < c.proofResults.size(); ++i) {
            EXPECT_EQ(c.proofResults[i].correct, row.expected[i].correct) << "entry " << i;
            EXPECT_EQ(c.proofResults[i].awardCoin, row.expected[i].awardCoin) << "entry " << i;
            // Only the two results move; the kept question and options stay.
            EXPECT_EQ(c.proofResults[i].question.index, row.kept[i].question.index);
            EXPECT_EQ(c.proofResults[i].savedOptions, row.kept[i].savedOptions);
            EXPECT_EQ(c.proofResults[i].submittedOptions, row.kept[i].submittedOptions);
        }
    }
}

TEST(QuizRecords, UpdateQuestionInfoTakesTheQuizAndKeepsTheAnswerState) {
    CurrentQuestionInfo c = runningQuiz();
    QuestionInfo info;
    info.seq = 12;
    info.category = "SINGLE";
    info.questionCount = 9;
    info.questionInfos = {question(5)};
    c.updateQuestionInfo(info);

    EXPECT_EQ(c.questionSeq, 12);
    EXPECT_EQ(c.category, "SINGLE");
    ASSERT_EQ(c.questions.size(), 1);
    EXPECT_EQ(c.questions[0].index, 5);
    EXPECT_TRUE(c.questionEnded && c.questionPublished && c.questionSubmitted);
    EXPECT_EQ(c.answers.size(), 1);
    EXPECT_EQ(c.proofResults.size(), 1);
}

TEST(QuizRecords, AnswerResultIsEmptyOnlyWithoutAQuestionNumber) {
    struct Row {
        int index;
        QList<QString> options;
        bool empty;
    } rows[] = {
        {-1, {}, true}, {-1, {"A"}, true}, {0, {}, false}, {3, {"A"}, false}, {-2, {}, false},
    };
    for (const Row& row : rows) {
        AnswerResult a;
        a.index = row.index;
        a.resultOptions = row.options;
        EXPECT_EQ(a.isEmpty(), row.empty) << "index " << row.index;
    }
}

TEST(QuizRecords, QuestionInfoPointerAssignmentCopiesOnlyAQuizWithQuestions) {
    QuestionInfo target;
    target.seq = 1;
    target.category = "SINGLE";

    QuestionInfo empty;
    empty.seq = 2;
    empty.category = "COMPOUND";
    EXPECT_EQ(target.operator=(&empty), nullptr);
    EXPECT_EQ(target.operator=(static_cast<const QuestionInfo*>(nullptr)), nullptr);
    EXPECT_EQ(target.seq, 1);
    EXPECT_EQ(target.category, "SINGLE");

    QuestionInfo full;
    full.seq = 3;
    full.category = "COMPOUND";
    full.questionCount = 2;
    full.questionInfos = {question(1), question(2)};
    EXPECT_EQ(target.operator=(&full), &target);
    EXPECT_EQ(target.seq, 3);
    EXPECT_EQ(target.category, "COMPOUND");
    EXPECT_EQ(target.questionCount, 2);
    EXPECT_EQ(target.questionInfos.size(), 2);
    EXPECT_EQ(target.operator=(&target), &target);

    EXPECT_FALSE(target != &full);
    EXPECT_TRUE(target != &empty);
    EXPECT_TRUE(target != static_cast<const QuestionInfo*>(nullptr));
}
