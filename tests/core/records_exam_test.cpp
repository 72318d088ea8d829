/*
 * Checks the exam records in three ways: the members they hold, what clear() leaves behind, and
 * how the two setters of CurrentBlankCorrectInfo divide its members. The layout test hands
 * exactLayout a list of member pointers per record. The clear() and setter tests pass checkCases a
 * table of name and lambda pairs, where a lambda fills a fresh record, makes the call under test
 * and returns the expected members as a vector of Expect. No record is shared between cases, so
 * they can be reordered or dropped freely.
 */
#include <gtest/gtest.h>

#include "records/examrecords.h"
#include "records_domain_util.h"

using RecordsDomainTest::checkCases;
using RecordsDomainTest::exactLayout;
using RecordsDomainTest::Expect;
using RecordsDomainTest::m;

namespace {

// Builds a half-done correction with all eight members set to something other than their cleared
// value, so a member that a call wrongly touches or forgets shows up. The counts 1, 2 and 3 differ
// from one another, which also exposes a swap between rightCount, wrongCount and partRightCount.
// The clear() case and both setter cases start from it, and their expected values rely on these
// numbers.
CurrentBlankCorrectInfo correctionInProgress() {
    CurrentBlankCorrectInfo c;
    c.questionId = "fb1";
    c.questionEnd = true;
    c.reviewed = true;
    c.userId = "u1";
    c.userName = "Ann";
    c.rightCount = 1;
    c.wrongCount = 2;
    c.partRightCount = 3;
    return c;
}

}  // namespace

// Lists, per record, the members in order together with their types. A change to one of these
// records has to be made in its list here too, at the same position. EXPECT_TRUE does not stop the
// test, so one run reports all the records that no longer match, not just the first.
TEST(ExamRecords, MembersFollowTheTable) {
    EXPECT_TRUE(exactLayout<ClassroomExamInfo>(
        m<int>(&ClassroomExamInfo::status), m<bool>(&ClassroomExamInfo::onReOpen),
        m<int>(&ClassroomExamInfo::examId), m<int>(&ClassroomExamInfo::examTemplateId),
        m<QString>(&ClassroomExamInfo::examTypeId), m<QString>(&ClassroomExamInfo::examTypeName),
        m<QString>(&ClassroomExamInfo::selectedTypeName),
        m<int>(&ClassroomExamInfo::durationSeconds)));
    // The score is a double while questionCount is an int; the same split appears in LssueExamInfo
    // with totalScore. Narrowing a score to int would change the record's size as well as drop
    // fractions of a point.
    EXPECT_TRUE(exactLayout<ExamContent>(
        m<QString>(&ExamContent::title), m<int>(&ExamContent::examTemplateId),
        m<int>(&ExamContent::questionCount), m<double>(&ExamContent::sumScore),
        m<bool>(&ExamContent::online), m<bool>(&ExamContent::deleted)));
    EXPECT_TRUE(exactLayout<ExamType>(m<QString>(&ExamType::id), m<int>(&ExamType::seq),
                                      m<QString>(&ExamType::name)));
    // Both lists hold their elements by value, so an ExamSettingInfo owns its contents and types
    // and needs no separate freeing.
    EXPECT_TRUE(exactLayout<ExamSettingInfo>(m<QList<ExamContent>>(&ExamSettingInfo::examContents),
                                             m<QList<ExamType>>(&ExamSettingInfo::examTypes)));
    EXPECT_TRUE(exactLayout<LssueExamInfo>(
        m<int>(&LssueExamInfo::examTemplateId), m<int>(&LssueExamInfo::difficultLevel),
        m<int>(&LssueExamInfo::questionCount), m<double>(&LssueExamInfo::totalScore),
        m<int>(&LssueExamInfo::durationTime), m<int>(&LssueExamInfo::commitCount),
        m<QString>(&LssueExamInfo::examLessonTitle), m<QList<QString>>(&LssueExamInfo::notice),
        m<QString>(&LssueExamInfo::examTypeId)));
    EXPECT_TRUE(exactLayout<ExamRecord>(
        m<QString>(&ExamRecord::examTitle), m<int>(&ExamRecord::examId),
        m<int>(&ExamRecord::examTemplateId), m<QString>(&ExamRecord::examTypeId),
        m<QString>(&ExamRecord::examTypeName), m<QString>(&ExamRecord::status),
        m<int>(&ExamRecord::durationTime)));
    EXPECT_TRUE(exactLayout<ExamRecordInfo>(m<QList<ExamRecord>>(&ExamRecordInfo::records)));
    // The map goes from a user id to a bool, so an id can occur only once, and inserting it again
    // replaces its flag.
    EXPECT_TRUE(exactLayout<ExamCommittedInfo>(
        m<int>(&ExamCommittedInfo::examId), m<int>(&ExamCommittedInfo::examTemplateId),
        m<QMap<QString, bool>>(&ExamCommittedInfo::userIds)));
    EXPECT_TRUE(exactLayout<ExamCorrectInfo>(m<QString>(&ExamCorrectInfo::questionId),
                                             m<int>(&ExamCorrectInfo::total),
                                             m<int>(&ExamCorrectInfo::curPageSize),
                                             m<QList<ExamCorrectingData>>(&ExamCorrectInfo::rows)));
    // The time appears twice, as the int timeCost and as the string timerCountRaw. They are
    // separate members, and clear() has to reset both.
    EXPECT_TRUE(exactLayout<ExamCorrectingData>(
        m<QString>(&ExamCorrectingData::userId), m<QString>(&ExamCorrectingData::userName),
        m<int>(&ExamCorrectingData::timeCost), m<QString>(&ExamCorrectingData::timerCountRaw),
        m<int>(&ExamCorrectingData::rightCount), m<int>(&ExamCorrectingData::wrongCount),
        m<int>(&ExamCorrectingData::partRightCount), m<bool>(&ExamCorrectingData::reviewed)));
    EXPECT_TRUE(exactLayout<ExamAnswerInfo>(m<QString>(&ExamAnswerInfo::answer),
                                            m<QString>(&ExamAnswerInfo::rightAnswer),
                                            m<QString>(&ExamAnswerInfo::correctionResult)));
    EXPECT_TRUE(exactLayout<UserAnswerInfo>(m<QList<ExamAnswerInfo>>(&UserAnswerInfo::answers)));
    EXPECT_TRUE(exactLayout<BlankAnswerInfo>(
        m<QString>(&BlankAnswerInfo::questionId), m<bool>(&BlankAnswerInfo::questionEnd),
        m<QString>(&BlankAnswerInfo::title), m<int>(&BlankAnswerInfo::submitCount),
        m<int>(&BlankAnswerInfo::reviewedCount), m<int>(&BlankAnswerInfo::allUserCount)));
    // The first two members belong to the question and the other six to the student.
    // updateQuestionBasic() writes the former and setCurrentUser() the latter, which the last test
    // in this group relies on.
    EXPECT_TRUE(exactLayout<CurrentBlankCorrectInfo>(
        m<QString>(&CurrentBlankCorrectInfo::questionId),
        m<bool>(&CurrentBlankCorrectInfo::questionEnd), m<bool>(&CurrentBlankCorrectInfo::reviewed),
        m<QString>(&CurrentBlankCorrectInfo::userId),
        m<QString>(&CurrentBlankCorrectInfo::userName),
        m<int>(&CurrentBlankCorrectInfo::rightCount), m<int>(&CurrentBlankCorrectInfo::wrongCount),
        m<int>(&CurrentBlankCorrectInfo::partRightCount)));
    EXPECT_TRUE(exactLayout<StuCorrectInfo>(m<QString>(&StuCorrectInfo::firstText),
                                            m<QString>(&StuCorrectInfo::secondText),
                                            m<QList<QString>>(&StuCorrectInfo::textList)));
}

// Fills each record completely, calls clear() and then checks all of its members, so a member
// added to a record but forgotten in clear() is caught once it is added here with a non-default
// value. Ids and status of an exam return to -1, counts and durations to 0, flags to false, and
// texts and containers to empty.
TEST(ExamRecords, ClearResetsWhatItsRuleSays) {
    checkCases({
        // A used exam goes back to "no exam": the three -1 values.
        {"ClassroomExamInfo",
         [] {
             // All eight members get a value that differs from the expected one, for example
             // status 1 against -1 and durationSeconds 600 against 0. A member left at its initial
             // value here would pass even if clear() skipped it.
             ClassroomExamInfo r;
             r.status = 1;
             r.onReOpen = true;
             r.examId = 31;
             r.examTemplateId = 8;
             r.examTypeId = "t";
             r.examTypeName = "Unit";
             r.selectedTypeName = "Unit";
             r.durationSeconds = 600;
             r.clear();
             // Only status, examId and examTemplateId become -1; durationSeconds becomes 0. A
             // status of 0 is therefore not the cleared state, and code that tests for "no exam"
             // has to compare with -1. The vector outlives r, so an Expect must not refer back to
             // the record after the lambda returns.
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, status, -1),
                                        KTVO_EXPECT_MEMBER(r, onReOpen, false),
                                        KTVO_EXPECT_MEMBER(r, examId, -1),
                                        KTVO_EXPECT_MEMBER(r, examTemplateId, -1),
                                        KTVO_EXPECT_MEMBER(r, examTypeId, ""),
                                        KTVO_EXPECT_MEMBER(r, examTypeName, ""),
                                        KTVO_EXPECT_MEMBER(r, selectedTypeName, ""),
                                        KTVO_EXPECT_MEMBER(r, durationSeconds, 0)};
         }},
        {"ExamCommittedInfo",
         [] {
             ExamCommittedInfo r;
             r.examId = 3;
             r.examTemplateId = 4;
             // One true and one false entry show that clear() drops users whatever their flag is:
             // the size goes from 2 to 0.
             r.userIds = {{"u1", true}, {"u2", false}};
             r.clear();
             // Both ids follow the -1 rule of ClassroomExamInfo rather than the 0 used for counts,
             // so an id of 0 does not mean cleared here either.
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, examId, -1),
                                        KTVO_EXPECT_MEMBER(r, examTemplateId, -1),
                                        KTVO_EXPECT_MEMBER(r, userIds.size(), 0)};
         }},
        {"ExamCorrectInfo",
         [] {
             ExamCorrectInfo r;
             r.questionId = "fb1";
             r.total = 40;
             r.curPageSize = 10;
             // A single default-built row is enough, since only the size of the list is checked: 1
             // before clear(), 0 after it.
             r.rows = {ExamCorrectingData()};
             r.clear();
             // total and curPageSize go back to 0 along with the rows, so no old paging numbers
             // such as 40 and 10 remain beside an empty list.
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, questionId, ""), KTVO_EXPECT_MEMBER(r, total, 0),
                 KTVO_EXPECT_MEMBER(r, curPageSize, 0), KTVO_EXPECT_MEMBER(r, rows.size(), 0)};
         }},
        {"ExamCorrectingData",
         [] {
             // The three counts and timeCost are all non-zero and reviewed is true, so each of the
             // eight expectations fails if its member is not reset.
             ExamCorrectingData r;
             r.userId = "u1";
             r.userName = "Ann";
             r.timeCost = 50;
             r.timerCountRaw = "00:50";
             r.rightCount = 1;
             r.wrongCount = 2;
             r.partRightCount = 3;
             r.reviewed = true;
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, userId, ""),        KTVO_EXPECT_MEMBER(r, userName, ""),
                 KTVO_EXPECT_MEMBER(r, timeCost, 0),       KTVO_EXPECT_MEMBER(r, timerCountRaw, ""),
                 KTVO_EXPECT_MEMBER(r, rightCount, 0),     KTVO_EXPECT_MEMBER(r, wrongCount, 0),
                 KTVO_EXPECT_MEMBER(r, partRightCount, 0), KTVO_EXPECT_MEMBER(r, reviewed, false)};
         }},
        {"ExamAnswerInfo",
         [] {
             // The three texts are checked one by one because the result of a correction must not
             // stay behind when the answer it judged has been removed.
             ExamAnswerInfo r;
             r.answer = "x";
             r.rightAnswer = "y";
             r.correctionResult = "PART_RIGHT";
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, answer, ""),
                                        KTVO_EXPECT_MEMBER(r, rightAnswer, ""),
                                        KTVO_EXPECT_MEMBER(r, correctionResult, "")};
         }},
        {"UserAnswerInfo",
         [] {
             UserAnswerInfo r;
             // Two elements make sure that the whole list goes, not just its first or last entry.
             r.answers = {ExamAnswerInfo(), ExamAnswerInfo()};
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, answers.size(), 0)};
         }},
        {"BlankAnswerInfo",
         [] {
             // The counts 1, 2 and 3 are arbitrary but non-zero. They need not add up, as clear()
             // is checked only for returning them to 0.
             BlankAnswerInfo r;
             r.questionId = "fb1";
             r.questionEnd = true;
             r.title = "Fill";
             r.submitCount = 1;
             r.reviewedCount = 2;
             r.allUserCount = 3;
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, questionId, ""),   KTVO_EXPECT_MEMBER(r, questionEnd, false),
                 KTVO_EXPECT_MEMBER(r, title, ""),        KTVO_EXPECT_MEMBER(r, submitCount, 0),
                 KTVO_EXPECT_MEMBER(r, reviewedCount, 0), KTVO_EXPECT_MEMBER(r, allUserCount, 0)};
         }},
        {"CurrentBlankCorrectInfo",
         [] {
             // clear() wipes both halves, question and student, unlike the two setters, which
             // leave one half standing.
             CurrentBlankCorrectInfo r = correctionInProgress();
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, questionId, ""),  KTVO_EXPECT_MEMBER(r, questionEnd, false),
                 KTVO_EXPECT_MEMBER(r, reviewed, false), KTVO_EXPECT_MEMBER(r, userId, ""),
                 KTVO_EXPECT_MEMBER(r, userName, ""),    KTVO_EXPECT_MEMBER(r, rightCount, 0),
                 KTVO_EXPECT_MEMBER(r, wrongCount, 0),   KTVO_EXPECT_MEMBER(r, partRightCount, 0)};
         }},
        {"StuCorrectInfo",
         [] {
             StuCorrectInfo r;
             r.firstText = "a";
             r.secondText = "b";
             // The list is compared as a whole with an empty QStringList, where the other
             // containers in this test are checked by size.
             r.textList = {"c"};
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, firstText, ""),
                                        KTVO_EXPECT_MEMBER(r, secondText, ""),
                                        KTVO_EXPECT_MEMBER(r, textList, QStringList())};
         }},
    });
}

// The correction view sets the question and the student apart; neither call
// may touch the other's members.
TEST(ExamRecords, CorrectionSettersKeepTheOtherHalf) {
    // Both cases start from the same filled record, change one half and then check all eight
    // members. The unchanged half must still show the starting values, and the changed half must
    // show the arguments.
    checkCases({
        {"setCurrentUser",
         [] {
             CurrentBlankCorrectInfo r = correctionInProgress();
             // The arguments are id, name, reviewed flag, then right, wrong and partly right
             // counts. They all differ from the starting values: 4, 5 and 6 replace 1, 2 and 3,
             // and false replaces true. Two counts passed on in the wrong order would therefore
             // fail.
             r.setCurrentUser("u2", "Bob", false, 4, 5, 6);
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, questionId, "fb1"),
                                        KTVO_EXPECT_MEMBER(r, questionEnd, true),
                                        KTVO_EXPECT_MEMBER(r, reviewed, false),
                                        KTVO_EXPECT_MEMBER(r, userId, "u2"),
                                        KTVO_EXPECT_MEMBER(r, userName, "Bob"),
                                        KTVO_EXPECT_MEMBER(r, rightCount, 4),
                                        KTVO_EXPECT_MEMBER(r, wrongCount, 5),
                                        KTVO_EXPECT_MEMBER(r, partRightCount, 6)};
         }},
        {"updateQuestionBasic",
         [] {
             CurrentBlankCorrectInfo r = correctionInProgress();
             // Moving to question "fb2" keeps Ann's id, reviewed flag and counts 1, 2 and 3. A
             // caller that wants the student's data gone as well has to call clear() or
             // setCurrentUser() itself.
             r.updateQuestionBasic("fb2", false);
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, questionId, "fb2"),
                                        KTVO_EXPECT_MEMBER(r, questionEnd, false),
                                        KTVO_EXPECT_MEMBER(r, reviewed, true),
                                        KTVO_EXPECT_MEMBER(r, userId, "u1"),
                                        KTVO_EXPECT_MEMBER(r, userName, "Ann"),
                                        KTVO_EXPECT_MEMBER(r, rightCount, 1),
                                        KTVO_EXPECT_MEMBER(r, wrongCount, 2),
                                        KTVO_EXPECT_MEMBER(r, partRightCount, 3)};
         }},
    });
}
