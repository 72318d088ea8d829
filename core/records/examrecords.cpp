#include "records/examrecords.h"

// ---- ClassroomExamInfo
ClassroomExamInfo::ClassroomExamInfo() = default;
ClassroomExamInfo::~ClassroomExamInfo() = default;
ClassroomExamInfo::ClassroomExamInfo(const ClassroomExamInfo& other) = default;
ClassroomExamInfo::ClassroomExamInfo(ClassroomExamInfo&& other) noexcept = default;
ClassroomExamInfo& ClassroomExamInfo::operator=(const ClassroomExamInfo& other) = default;
ClassroomExamInfo& ClassroomExamInfo::operator=(ClassroomExamInfo&& other) noexcept = default;

void ClassroomExamInfo::clear() {
    status = -1;
    onReOpen = false;
    examId = -1;
    examTemplateId = -1;
    examTypeId.clear();
    examTypeName.clear();
    selectedTypeName.clear();
    durationSeconds = 0;
}

// ---- ExamContent
ExamContent::ExamContent() = default;
ExamContent::~ExamContent() = default;
ExamContent::ExamContent(const ExamContent& other) = default;
ExamContent& ExamContent::operator=(const ExamContent& other) = default;

// ---- ExamType
ExamType::ExamType() = default;
ExamType::~ExamType() = default;
ExamType::ExamType(const ExamType& other) = default;
ExamType& ExamType::operator=(const ExamType& other) = default;

// ---- ExamSettingInfo
ExamSettingInfo::ExamSettingInfo() = default;
ExamSettingInfo::~ExamSettingInfo() = default;
ExamSettingInfo::ExamSettingInfo(const ExamSettingInfo& other) = default;
ExamSettingInfo::ExamSettingInfo(ExamSettingInfo&& other) noexcept = default;
ExamSettingInfo& ExamSettingInfo::operator=(const ExamSettingInfo& other) = default;
ExamSettingInfo& ExamSettingInfo::operator=(ExamSettingInfo&& other) noexcept = default;

// ---- LssueExamInfo
LssueExamInfo::LssueExamInfo() = default;
LssueExamInfo::~LssueExamInfo() = default;
LssueExamInfo::LssueExamInfo(const LssueExamInfo& other) = default;
LssueExamInfo& LssueExamInfo::operator=(const LssueExamInfo& other) = default;

// ---- ExamRecord
ExamRecord::ExamRecord() = default;
ExamRecord::~ExamRecord() = default;
ExamRecord::ExamRecord(const ExamRecord& other) = default;
ExamRecord& ExamRecord::operator=(const ExamRecord& other) = default;

// ---- ExamRecordInfo
ExamRecordInfo::ExamRecordInfo() = default;
ExamRecordInfo::~ExamRecordInfo() = default;
ExamRecordInfo::ExamRecordInfo(const ExamRecordInfo& other) = default;
ExamRecordInfo::ExamRecordInfo(ExamRecordInfo&& other) noexcept = default;
ExamRecordInfo& ExamRecordInfo::operator=(const ExamRecordInfo& other) = default;
ExamRecordInfo& ExamRecordInfo::operator=(ExamRecordInfo&& other) noexcept = default;

// ---- ExamCommittedInfo
ExamCommittedInfo::ExamCommittedInfo() = default;
ExamCommittedInfo::~ExamCommittedInfo() = default;
ExamCommittedInfo::ExamCommittedInfo(const ExamCommittedInfo& other) = default;
ExamCommittedInfo::ExamCommittedInfo(ExamCommittedInfo&& other) noexcept = default;
ExamCommittedInfo& ExamCommittedInfo::operator=(const ExamCommittedInfo& other) = default;
ExamCommittedInfo& ExamCommittedInfo::operator=(ExamCommittedInfo&& other) noexcept = default;

void ExamCommittedInfo::clear() {
    examId = -1;
    examTemplateId = -1;
    userIds.clear();
}

// ---- ExamCorrectingData
ExamCorrectingData::ExamCorrectingData() = default;
ExamCorrectingData::~ExamCorrectingData() = default;
ExamCorrectingData::ExamCorrectingData(const ExamCorrectingData& other) = default;
ExamCorrectingData::ExamCorrectingData(ExamCorrectingData&& other) noexcept = default;
ExamCorrectingData& ExamCorrectingData::operator=(const ExamCorrectingData& other) = default;
ExamCorrectingData& ExamCorrectingData::operator=(ExamCorrectingData&& other) noexcept = default;

void ExamCorrectingData::clear() {
    userId.clear();
    userName.clear();
    timeCost = 0;
    timerCountRaw.clear();
    rightCount = 0;
    wrongCount = 0;
    partRightCount = 0;
    reviewed = false;
}

// ---- ExamCorrectInfo
ExamCorrectInfo::ExamCorrectInfo() = default;
ExamCorrectInfo::~ExamCorrectInfo() = default;
ExamCorrectInfo::ExamCorrectInfo(const ExamCorrectInfo& other) = default;
ExamCorrectInfo::ExamCorrectInfo(ExamCorrectInfo&& other) noexcept = default;
ExamCorrectInfo& ExamCorrectInfo::operator=(const ExamCorrectInfo& other) = default;
ExamCorrectInfo& ExamCorrectInfo::operator=(ExamCorrectInfo&& other) noexcept = default;

void ExamCorrectInfo::clear() {
    questionId.clear();
    total = 0;
    curPageSize = 0;
    rows.clear();
}

// ---- ExamAnswerInfo
ExamAnswerInfo::ExamAnswerInfo() = default;
ExamAnswerInfo::~ExamAnswerInfo() = default;
ExamAnswerInfo::ExamAnswerInfo(const ExamAnswerInfo& other) = default;
ExamAnswerInfo::ExamAnswerInfo(ExamAnswerInfo&& other) noexcept = default;
ExamAnswerInfo& ExamAnswerInfo::operator=(const ExamAnswerInfo& other) = default;
ExamAnswerInfo& ExamAnswerInfo::operator=(ExamAnswerInfo&& other) noexcept = default;

void ExamAnswerInfo::clear() {
    answer.clear();
    rightAnswer.clear();
    correctionResult.clear();
}

// ---- UserAnswerInfo
UserAnswerInfo::UserAnswerInfo() = default;
UserAnswerInfo::~UserAnswerInfo() = default;
UserAnswerInfo::UserAnswerInfo(const UserAnswerInfo& other) = default;
UserAnswerInfo::UserAnswerInfo(UserAnswerInfo&& other) noexcept = default;
UserAnswerInfo& UserAnswerInfo::operator=(const UserAnswerInfo& other) = default;
UserAnswerInfo& UserAnswerInfo::operator=(UserAnswerInfo&& other) noexcept = default;

void UserAnswerInfo::clear() {
    answers.clear();
}

// ---- BlankAnswerInfo
BlankAnswerInfo::BlankAnswerInfo() = default;
BlankAnswerInfo::~BlankAnswerInfo() = default;
BlankAnswerInfo::BlankAnswerInfo(const BlankAnswerInfo& other) = default;
BlankAnswerInfo::BlankAnswerInfo(BlankAnswerInfo&& other) noexcept = default;
BlankAnswerInfo& BlankAnswerInfo::operator=(const BlankAnswerInfo& other) = default;
BlankAnswerInfo& BlankAnswerInfo::operator=(BlankAnswerInfo&& other) noexcept = default;

void BlankAnswerInfo::clear() {
    questionId.clear();
    questionEnd = false;
    title.clear();
    submitCount = 0;
    reviewedCount = 0;
    allUserCount = 0;
}

// ---- CurrentBlankCorrectInfo
CurrentBlankCorrectInfo::CurrentBlankCorrectInfo() = default;
CurrentBlankCorrectInfo::~CurrentBlankCorrectInfo() = default;
CurrentBlankCorrectInfo::CurrentBlankCorrectInfo(const CurrentBlankCorrectInfo& other) = default;
CurrentBlankCorrectInfo::CurrentBlankCorrectInfo(CurrentBlankCorrectInfo&& other) noexcept =
    default;
CurrentBlankCorrectInfo& CurrentBlankCorrectInfo::operator=(const CurrentBlankCorrectInfo& other) =
    default;
CurrentBlankCorrectInfo& CurrentBlankCorrectInfo::operator=(
    CurrentBlankCorrectInfo&& other) noexcept = default;

void CurrentBlankCorrectInfo::clear() {
    questionId.clear();
    questionEnd = false;
    reviewed = false;
    userId.clear();
    userName.clear();
    rightCount = 0;
    wrongCount = 0;
    partRightCount = 0;
}

void CurrentBlankCorrectInfo::setCurrentUser(const QString& userId, const QString& userName,
                                             bool reviewed, int rightCount, int wrongCount,
                                             int partRightCount) {
    this->userId = userId;
    this->userName = userName;
    this->reviewed = reviewed;
    this->rightCount = rightCount;
    this->wrongCount = wrongCount;
    this->partRightCount = partRightCount;
}

void CurrentBlankCorrectInfo::updateQuestionBasic(const QString& questionId, bool questionEnd) {
    this->questionId = questionId;
    this->questionEnd = questionEnd;
}

// ---- StuCorrectInfo
StuCorrectInfo::StuCorrectInfo() = default;
StuCorrectInfo::~StuCorrectInfo() = default;
StuCorrectInfo::StuCorrectInfo(const StuCorrectInfo& other) = default;
StuCorrectInfo::StuCorrectInfo(StuCorrectInfo&& other) noexcept = default;
StuCorrectInfo& StuCorrectInfo::operator=(const StuCorrectInfo& other) = default;
StuCorrectInfo& StuCorrectInfo::operator=(StuCorrectInfo&& other) noexcept = default;

void StuCorrectInfo::clear() {
    firstText.clear();
    secondText.clear();
    textList.clear();
}
