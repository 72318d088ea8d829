#pragma once

#include "ktvocore_global.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

// Quiz and answer records: questions, saved and submitted answers, their proof,
// statistics and result pages, competitive answering and group answer ranks.
// Member order, types and defaults are shared with the other libraries.

// One question of a quiz.
struct KTVOCORE_EXPORT KtQuestion {
    KtQuestion();
    ~KtQuestion();
    KtQuestion(const KtQuestion& other);
    KtQuestion& operator=(const KtQuestion& other);

    // index -1, everything else empty.
    void clear();

    int index = -1;              // "index", -1 for none
    QString type;                // "type", e.g. "SINGLE_CHOICE_QUESTION"
    QList<QString> options;      // "options"
    QList<QString> normOptions;  // "normOptions"
};

// A quiz as the teacher starts it.
struct KTVOCORE_EXPORT QuestionInfo {
    QuestionInfo();
    ~QuestionInfo();
    QuestionInfo(const QuestionInfo& other);
    QuestionInfo& operator=(const QuestionInfo& other);

    // Copies from `other` only when it has questions; returns this record, or
    // null (and copies nothing) for a null or question-less source.
    QuestionInfo* operator=(const QuestionInfo* other);
    // True when the sequence numbers differ (a null record always differs).
    bool operator!=(const QuestionInfo* other) const;

    // seq -1, questionCount 0, the rest empty.
    void clear();

    int seq = -1;                     // "seq", -1 for none
    QString category;                 // "category": "SINGLE", "COMPOUND"
    int questionCount = 0;            // "questionCount"
    QList<KtQuestion> questionInfos;  // "questionInfos"
};

// The answer to one question.
struct KTVOCORE_EXPORT AnswerResult {
    AnswerResult();
    ~AnswerResult();
    AnswerResult(const AnswerResult& other);
    AnswerResult& operator=(const AnswerResult& other);

    void clear();
    // No question: index is -1, whatever the options hold.
    bool isEmpty() const;

    int index = -1;                // "index", -1 for none
    QList<QString> resultOptions;  // "resultOptions"
    bool correct = false;          // "correct"
};

// The answer to a whole quiz, as the save and submit requests send it.
struct KTVOCORE_EXPORT AnswerInfo {
    AnswerInfo();
    ~AnswerInfo();
    AnswerInfo(const AnswerInfo& other);
    AnswerInfo(AnswerInfo&& other) noexcept;
    AnswerInfo& operator=(const AnswerInfo& other);
    AnswerInfo& operator=(AnswerInfo&& other) noexcept;

    void clear();

    int seq = -1;                 // quiz sequence number; requests refuse a negative one
    bool submitted = false;       // set by the answer panel on submit
    QList<AnswerResult> results;  // "saveResults" or "submitResults"
};

// The result of one submitted question.
struct KTVOCORE_EXPORT AnswerProofResult {
    AnswerProofResult();
    ~AnswerProofResult();
    AnswerProofResult(const AnswerProofResult& other);
    AnswerProofResult(AnswerProofResult&& other) noexcept;
    AnswerProofResult& operator=(const AnswerProofResult& other);
    AnswerProofResult& operator=(AnswerProofResult&& other) noexcept;

    void clear();

    KtQuestion question;           // index, type, options, normOptions
    QStringList savedOptions;      // "savedOptions"
    QStringList submittedOptions;  // "submittedOptions"
    bool correct = false;          // "correct"
    int awardCoin = 0;             // "awardCoin"
};

// Payload of the submit acknowledgement.
struct KTVOCORE_EXPORT ProofResult {
    ProofResult();
    ~ProofResult();
    ProofResult(const ProofResult& other);
    ProofResult(ProofResult&& other) noexcept;
    ProofResult& operator=(const ProofResult& other);
    ProofResult& operator=(ProofResult&& other) noexcept;

    void clear();

    QList<AnswerProofResult> questionProofResults;  // "questionProofResults"
};

// The running quiz of the lesson.
struct KTVOCORE_EXPORT CurrentQuestionInfo {
    CurrentQuestionInfo();
    ~CurrentQuestionInfo();
    CurrentQuestionInfo(const CurrentQuestionInfo& other);
    CurrentQuestionInfo& operator=(const CurrentQuestionInfo& other);

    // questionSeq -1, category empty, the flags false, the lists empty.
    void clear();
    // Takes `seq` unless it is -1 or already the current one.
    void setQuestionSeq(int seq);
    // Marks the quiz submitted and copies "correct" and "awardCoin" of each
    // received result into the kept results of the same question number.
    void updateProofResult(ProofResult proof);
    // Takes seq, category and questions; flags and answer lists stay.
    void updateQuestionInfo(QuestionInfo info);

    int questionSeq = -1;                   // -1 for none
    QString category;                       // "category"
    bool questionEnded = false;             // "questionEnded"
    bool questionPublished = false;         // "questionPublished"
    bool questionSubmitted = false;         // "questionSubmitted"
    QList<KtQuestion> questions;            // "questionInfos"
    QList<AnswerResult> answers;            // own answers kept by the answer tool
    QList<AnswerProofResult> proofResults;  // results of the own submitted answers
};

// Statistics of one question.
struct KTVOCORE_EXPORT QuestionStatisticsResult {
    QuestionStatisticsResult();
    ~QuestionStatisticsResult();
    QuestionStatisticsResult(const QuestionStatisticsResult& other);
    QuestionStatisticsResult& operator=(const QuestionStatisticsResult& other);

    // completeStuCount -1, correctRate 0, question cleared, map emptied.
    void clear();

    int completeStuCount = -1;      // "completeStuCount", -1 when not given
    int correctRate = 0;            // "correctRate"
    KtQuestion question;            // index, type, options, normOptions
    QMap<QString, int> optionStat;  // "questionOptionStat"
};

// Statistics of one quiz.
struct KTVOCORE_EXPORT QuestionStatistics {
    QuestionStatistics();
    ~QuestionStatistics();
    QuestionStatistics(const QuestionStatistics& other);
    QuestionStatistics(QuestionStatistics&& other) noexcept;
    QuestionStatistics& operator=(const QuestionStatistics& other);
    QuestionStatistics& operator=(QuestionStatistics&& other) noexcept;

    void clear();

    int stuCount = 0;                                     // "stuCount"
    int averCorrectRate = 0;                              // "averCorrectRate"
    int activeSubmitStuCount = 0;                         // "activeSubmitStuCount"
    int activeSubmitRate = 0;                             // "activeSubmitRate"
    QList<QuestionStatisticsResult> questionStatResults;  // "questionStatResults"
    // The "seq" of the submission event they came with; -1 in a reply, which
    // answers a request of its own question.
    int seq = -1;
};

// Payload of the statistics event and acknowledgement.
struct KTVOCORE_EXPORT QuestionStatisticsList {
    QuestionStatisticsList();
    ~QuestionStatisticsList();
    QuestionStatisticsList(const QuestionStatisticsList& other);
    QuestionStatisticsList(QuestionStatisticsList&& other) noexcept;
    QuestionStatisticsList& operator=(const QuestionStatisticsList& other);
    QuestionStatisticsList& operator=(QuestionStatisticsList&& other) noexcept;

    QList<QuestionStatistics> questionStats;  // "questionStat"
};

// Where a student's answer card is shown.
struct KTVOCORE_EXPORT AnswerPosition {
    AnswerPosition();
    ~AnswerPosition();
    AnswerPosition(const AnswerPosition& other);
    AnswerPosition& operator=(const AnswerPosition& other);

    QString name;    // "position"
    int x = 0;       // "x"
    int y = 0;       // "y"
    int width = 0;   // "width"
    int height = 0;  // "height"
};

// A student's answer summary.
struct KTVOCORE_EXPORT StudentAnswerInfo {
    StudentAnswerInfo();
    ~StudentAnswerInfo();
    StudentAnswerInfo(const StudentAnswerInfo& other);
    StudentAnswerInfo& operator=(const StudentAnswerInfo& other);

    // Texts emptied, the three numbers 0 (duration too), list emptied.
    void clear();

    QString userId;                     // "userId"
    QString username;                   // "username"
    int duration = 1;                   // "duration"
    int submitQuestionCount = 0;        // "submitQuestionCount"
    int individualCorrectRate = 0;      // "individualCorrectRate"
    QList<AnswerResult> submitResults;  // "submitResults"
};

// One student of a result page.
struct KTVOCORE_EXPORT StudentAnswerDetail {
    StudentAnswerDetail();
    ~StudentAnswerDetail();
    StudentAnswerDetail(const StudentAnswerDetail& other);
    StudentAnswerDetail& operator=(const StudentAnswerDetail& other);

    void clear();

    bool correct = false;          // "correct"
    bool online = false;           // "online"
    bool onRtVoice = false;        // "onRTVoice"
    AnswerPosition position;       // "position"
    StudentAnswerInfo answer;      // the answer summary
    QList<QString> resultOptions;  // "resultOptions"
};

// One page of quiz results.
struct KTVOCORE_EXPORT QuestionResultPage {
    QuestionResultPage();
    ~QuestionResultPage();
    QuestionResultPage(const QuestionResultPage& other);
    QuestionResultPage(QuestionResultPage&& other) noexcept;
    QuestionResultPage& operator=(const QuestionResultPage& other);
    QuestionResultPage& operator=(QuestionResultPage&& other) noexcept;

    // currPageNum -1 (a fresh page has 0), totalPage 0, statistics cleared.
    void clear();

    int currPageNum = 0;                        // "currPageNum"
    int totalPage = 0;                          // "totalPage"
    QuestionStatistics statistics;              // statistics of the quiz
    QList<StudentAnswerDetail> studentResults;  // "questionStuResults"
};

// The answer state kept for the quiz windows.
struct KTVOCORE_EXPORT StudentAnswerStaticInfo {
    StudentAnswerStaticInfo();
    ~StudentAnswerStaticInfo();
    StudentAnswerStaticInfo(const StudentAnswerStaticInfo& other);
    StudentAnswerStaticInfo& operator=(const StudentAnswerStaticInfo& other);

    // Defaults for everything up to questionId; the two answer texts stay.
    void clear();

    bool orxQuestion = false;        // running quiz is a courseware question
    bool toolQuestion = true;        // running quiz comes from the answer tool
    bool orxQuestionClosed = false;  // "teaherOrxQuestionClose" for questionId
    int answerStage = 1;             // results and group ranks are taken below 3
    int spareNumber = 0;
    QString questionId;       // courseware question on show
    QString rightAnswerText;  // wrong-answer view: the right answer
    QString ownAnswerText;    // wrong-answer view: the own answer
};

// The last submitted answer, for the wrong-answer view.
struct KTVOCORE_EXPORT wrongAnswerInfo {
    wrongAnswerInfo();
    ~wrongAnswerInfo();
    wrongAnswerInfo(const wrongAnswerInfo& other);
    wrongAnswerInfo(wrongAnswerInfo&& other) noexcept;
    wrongAnswerInfo& operator=(const wrongAnswerInfo& other);
    wrongAnswerInfo& operator=(wrongAnswerInfo&& other) noexcept;

    // Empties the two lists; questionSeq and reservedText stay.
    void clear();

    int questionSeq = 0;
    QString reservedText;
    QList<QString> normOptions;       // of the started question
    QList<QString> submittedOptions;  // what the student submitted
};

// Payload of the competitive-answer events and acknowledgements.
struct KTVOCORE_EXPORT CompetitiveAnswerInfo {
    CompetitiveAnswerInfo();
    ~CompetitiveAnswerInfo();
    CompetitiveAnswerInfo(const CompetitiveAnswerInfo& other);
    CompetitiveAnswerInfo& operator=(const CompetitiveAnswerInfo& other);

    QString status;               // "status"
    QString userId;               // "userId" of the winner
    QString version;              // "version"
    QString name;                 // "name" of the winner
    bool competeSuccess = false;  // "competeSuccess"
    qint64 remainTime = 0;        // "remainTime"
    qint64 totalTime = 0;         // "totalTime"
    qint64 readyTime = 0;         // "readyTime"
};

// One ranked group.
struct KTVOCORE_EXPORT GroupAnswerRankInfo {
    GroupAnswerRankInfo();
    ~GroupAnswerRankInfo();
    GroupAnswerRankInfo(const GroupAnswerRankInfo& other);
    GroupAnswerRankInfo& operator=(const GroupAnswerRankInfo& other);

    // Empties the two texts; the numbers stay.
    void clear();

    bool myGroup = false;
    int coinCount = 0;  // "coinCount"
    int rankNo = 0;     // "rankNo"
    int percent = 0;    // "percent"
    int groupSeq = 0;   // "groupSeq"
    QString reservedText;
    QString groupName;  // "groupName"
};

// One member of the own group.
struct KTVOCORE_EXPORT SelfGroupAnswerRankInfo {
    SelfGroupAnswerRankInfo();
    ~SelfGroupAnswerRankInfo();
    SelfGroupAnswerRankInfo(const SelfGroupAnswerRankInfo& other);
    SelfGroupAnswerRankInfo& operator=(const SelfGroupAnswerRankInfo& other);

    bool isSelf = false;  // the logged-in user
    int coinCount = 0;    // "coinCount"
    QString userId;       // "userId"
    QString userName;     // "userName"
    QString userAvatar;   // "userAvatar"
};

// Payload of the group answer-rank event of small classes.
struct KTVOCORE_EXPORT AnswerRankInfo {
    AnswerRankInfo();
    ~AnswerRankInfo();
    AnswerRankInfo(const AnswerRankInfo& other);
    AnswerRankInfo(AnswerRankInfo&& other) noexcept;
    AnswerRankInfo& operator=(const AnswerRankInfo& other);
    AnswerRankInfo& operator=(AnswerRankInfo&& other) noexcept;

    bool myGroupFullCoinAcquired = false;             // "myGroupFullCoinAcquired"
    int rankGroupsCount = 0;                          // "rankGroupsCount"
    int rankGroupsCount2 = 0;                         // "rankGroupsCount" again
    QString questionId;                               // "questionId"
    QList<GroupAnswerRankInfo> rankGroups;            // "rankGroups"
    QList<SelfGroupAnswerRankInfo> myUserGroupRanks;  // "myUserGroupRanks"
};

// Payload of the end-question event.
struct KTVOCORE_EXPORT CommonQuestionAck {
    CommonQuestionAck();

    int questionSeq = -1;  // -1 for none
};

Q_DECLARE_METATYPE(KtQuestion)
Q_DECLARE_METATYPE(QuestionInfo)
Q_DECLARE_METATYPE(AnswerResult)
Q_DECLARE_METATYPE(AnswerInfo)
Q_DECLARE_METATYPE(AnswerProofResult)
Q_DECLARE_METATYPE(ProofResult)
Q_DECLARE_METATYPE(CurrentQuestionInfo)
Q_DECLARE_METATYPE(QuestionStatisticsResult)
Q_DECLARE_METATYPE(QuestionStatistics)
Q_DECLARE_METATYPE(QuestionStatisticsList)
Q_DECLARE_METATYPE(AnswerPosition)
Q_DECLARE_METATYPE(StudentAnswerInfo)
Q_DECLARE_METATYPE(StudentAnswerDetail)
Q_DECLARE_METATYPE(QuestionResultPage)
Q_DECLARE_METATYPE(StudentAnswerStaticInfo)
Q_DECLARE_METATYPE(wrongAnswerInfo)
Q_DECLARE_METATYPE(CompetitiveAnswerInfo)
Q_DECLARE_METATYPE(CompetitiveAnswerInfo*)
Q_DECLARE_METATYPE(GroupAnswerRankInfo)
Q_DECLARE_METATYPE(SelfGroupAnswerRankInfo)
Q_DECLARE_METATYPE(AnswerRankInfo)
Q_DECLARE_METATYPE(CommonQuestionAck)
