/*
 * Gives the study-room records their reset, copy-in and test operations. Some clear() methods
 * assign a fresh object, while others reset field by field and must be extended by hand when a
 * member is added. Clearing the room passes the reset down to its lesson, exam and free-study
 * parts. The update() methods work from a by-value argument, and the video state tests all build
 * on MicroLecture::isValid(), so a video is reported as deleted or invalid just when it first
 * counts as valid.
 */
#include "records/studyroomrecords.h"

// ---- MicroLessonInfo
MicroLessonInfo::MicroLessonInfo() = default;

// ---- SelfStudyInfo
SelfStudyInfo::SelfStudyInfo() = default;

// ---- StudyRoomExamInfo
StudyRoomExamInfo::StudyRoomExamInfo() = default;
// The copy and move members are memberwise, so a new field that can copy and move itself needs no
// change here.
StudyRoomExamInfo::~StudyRoomExamInfo() = default;
StudyRoomExamInfo::StudyRoomExamInfo(const StudyRoomExamInfo& other) = default;
// Being noexcept lets containers such as std::vector move records when they grow instead of
// copying them.
StudyRoomExamInfo::StudyRoomExamInfo(StudyRoomExamInfo&& other) noexcept = default;
StudyRoomExamInfo& StudyRoomExamInfo::operator=(const StudyRoomExamInfo& other) = default;
StudyRoomExamInfo& StudyRoomExamInfo::operator=(StudyRoomExamInfo&& other) noexcept = default;

// ---- CurrentStudyRoomInfo
CurrentStudyRoomInfo::CurrentStudyRoomInfo() = default;
CurrentStudyRoomInfo::~CurrentStudyRoomInfo() = default;
CurrentStudyRoomInfo::CurrentStudyRoomInfo(const CurrentStudyRoomInfo& other) = default;
// A move copies the plain ints, so the source keeps its studyRoomId and still passes isValid();
// clear or reassign it before using it again.
CurrentStudyRoomInfo::CurrentStudyRoomInfo(CurrentStudyRoomInfo&& other) noexcept = default;
CurrentStudyRoomInfo& CurrentStudyRoomInfo::operator=(const CurrentStudyRoomInfo& other) = default;
CurrentStudyRoomInfo& CurrentStudyRoomInfo::operator=(CurrentStudyRoomInfo&& other) noexcept =
    default;

// ---- CheckStudyRoomInfo
CheckStudyRoomInfo::CheckStudyRoomInfo() = default;

// ---- PrepareStudyRoomInfo
PrepareStudyRoomInfo::PrepareStudyRoomInfo() = default;

// ---- StartStudyRoomInfo
StartStudyRoomInfo::StartStudyRoomInfo() = default;

// ---- StartStudyRoomAck
StartStudyRoomAck::StartStudyRoomAck() = default;

// ---- MicroLessonReadyInfo
MicroLessonReadyInfo::MicroLessonReadyInfo() = default;

// ---- StudyRoomModuleStatusInfo
StudyRoomModuleStatusInfo::StudyRoomModuleStatusInfo() = default;
StudyRoomModuleStatusInfo::~StudyRoomModuleStatusInfo() = default;
StudyRoomModuleStatusInfo::StudyRoomModuleStatusInfo(const StudyRoomModuleStatusInfo& other) =
    default;
StudyRoomModuleStatusInfo::StudyRoomModuleStatusInfo(StudyRoomModuleStatusInfo&& other) noexcept =
    default;
StudyRoomModuleStatusInfo& StudyRoomModuleStatusInfo::operator=(
    const StudyRoomModuleStatusInfo& other) = default;
StudyRoomModuleStatusInfo& StudyRoomModuleStatusInfo::operator=(
    StudyRoomModuleStatusInfo&& other) noexcept = default;

// ---- StartStudyMicroUserVideo
StartStudyMicroUserVideo::StartStudyMicroUserVideo() = default;
StartStudyMicroUserVideo::~StartStudyMicroUserVideo() = default;
StartStudyMicroUserVideo::StartStudyMicroUserVideo(const StartStudyMicroUserVideo& other) = default;
StartStudyMicroUserVideo::StartStudyMicroUserVideo(StartStudyMicroUserVideo&& other) noexcept =
    default;
StartStudyMicroUserVideo& StartStudyMicroUserVideo::operator=(
    const StartStudyMicroUserVideo& other) = default;
StartStudyMicroUserVideo& StartStudyMicroUserVideo::operator=(
    StartStudyMicroUserVideo&& other) noexcept = default;

// ---- MicroLecture
MicroLecture::MicroLecture() = default;
MicroLecture::~MicroLecture() = default;
// With a copy pair and a destructor declared but no move pair, moving a MicroLecture falls back to
// copying it.
MicroLecture::MicroLecture(const MicroLecture& other) = default;
MicroLecture& MicroLecture::operator=(const MicroLecture& other) = default;

// ---- StudyRoomVideoInfo
StudyRoomVideoInfo::StudyRoomVideoInfo() = default;
StudyRoomVideoInfo::~StudyRoomVideoInfo() = default;
StudyRoomVideoInfo::StudyRoomVideoInfo(const StudyRoomVideoInfo& other) = default;
StudyRoomVideoInfo::StudyRoomVideoInfo(StudyRoomVideoInfo&& other) noexcept = default;
StudyRoomVideoInfo& StudyRoomVideoInfo::operator=(const StudyRoomVideoInfo& other) = default;
StudyRoomVideoInfo& StudyRoomVideoInfo::operator=(StudyRoomVideoInfo&& other) noexcept = default;
// ---- operations

void MicroLessonInfo::clear() {
    *this = MicroLessonInfo();
}

// Derives the flag from the id: 12 gives exist true, while 0 or -1 is stored as given with exist
// false.
void MicroLessonInfo::update(int id) {
    this->id = id;
    exist = id > 0;
}

// Copies the flag as it stands instead of deriving it, so a source with exist false and id 12
// stays that way.
void MicroLessonInfo::update(MicroLessonInfo other) {
    exist = other.exist;
    id = other.id;
}

void SelfStudyInfo::clear() {
    *this = SelfStudyInfo();
}

void SelfStudyInfo::update(SelfStudyInfo other) {
    exist = other.exist;
    id = other.id;
}

// Also forgets the locally chosen paper, not just the server's members.
void StudyRoomExamInfo::clear() {
    exist = false;
    id = -1;
    examStatus.clear();
    examUIStatus.clear();
    studentStatus.clear();
    paperId = -1;
    paperName.clear();
    paperType.clear();
    paperValue = 0;
}

// Both values are needed: paperId 7 with paperValue 0 does not count as a choice.
bool StudyRoomExamInfo::isPaperSelect() const {
    return paperId > 0 && paperValue > 0;
}

// After this isPaperSelect() is false even when paperValue is copied as 100, because clear() has
// set paperId to -1 and the id is not copied back.
void StudyRoomExamInfo::update(StudyRoomExamInfo other) {
    // `other` is our own copy, so updating from ourselves is safe.
    clear();
    exist = other.exist;
    id = other.id;
    examStatus = other.examStatus;
    examUIStatus = other.examUIStatus;
    studentStatus = other.studentStatus;
    paperValue = other.paperValue;
}

// The nested clear() calls are needed for a full reset; without them an old lesson or exam would
// survive under a room id of -1.
void CurrentStudyRoomInfo::clear() {
    studyRoomId = -1;
    status.clear();
    uiStatus.clear();
    microLesson.clear();
    studyRoomExam.clear();
    selfStudy.clear();
}

// Tests the id alone; the status texts and the parts may still be empty.
bool CurrentStudyRoomInfo::isValid() const {
    return studyRoomId > 0;
}

// The result is not all false: useFreeStudy returns to true.
void CheckStudyRoomInfo::clear() {
    *this = CheckStudyRoomInfo();
}

// Free study counts as ready again, while the lesson and the exam go back to not ready.
void PrepareStudyRoomInfo::clear() {
    *this = PrepareStudyRoomInfo();
}

void StartStudyRoomInfo::clear() {
    *this = StartStudyRoomInfo();
}

// The two flags return to true, so a reused record is not taken for deleted or invalid once it
// gets a new URL.
void MicroLecture::clear() {
    videoId = -1;
    videoName.clear();
    videoUrl.clear();
    videoDuration = 0;
    videoImage.clear();
    videoExist = true;
    videoValid = true;
}

// A cleared record has id -1, which passes the id test; its empty URL is what makes it invalid.
bool MicroLecture::isValid() const {
    return videoId != 0 && !videoUrl.isEmpty();
}

bool MicroLecture::isUseful() const {
    return isValid() && videoExist && videoValid;
}

// Without the isValid() test, a record with no URL and videoExist false would be reported as
// deleted.
bool MicroLecture::isVideoDelete() const {
    return isValid() && !videoExist;
}

// Can be true together with isVideoDelete() when both flags are false, so the order in which a
// caller tests them decides which state it shows.
bool MicroLecture::isVideoInvalid() const {
    return isValid() && !videoValid;
}

// Names, URLs and flags are ignored, so two cleared records compare equal through their shared id
// of -1.
bool MicroLecture::operator==(MicroLecture other) const {
    return videoId == other.videoId;
}

// The null test comes first and short-circuits, so a null pointer is never dereferenced.
bool MicroLecture::operator==(const MicroLecture* other) const {
    return other && videoId == other->videoId;
}
