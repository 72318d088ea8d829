#include "records/coursewarerecords.h"

#include <limits>

// ---- CourseWareForTeacher
CourseWareForTeacher::CourseWareForTeacher() = default;
CourseWareForTeacher::~CourseWareForTeacher() = default;
CourseWareForTeacher::CourseWareForTeacher(const CourseWareForTeacher& other) = default;
CourseWareForTeacher& CourseWareForTeacher::operator=(const CourseWareForTeacher& other) = default;

// ---- CourseWareVideo
CourseWareVideo::CourseWareVideo() = default;
CourseWareVideo::~CourseWareVideo() = default;
CourseWareVideo::CourseWareVideo(const CourseWareVideo& other) = default;
CourseWareVideo& CourseWareVideo::operator=(const CourseWareVideo& other) = default;

// ---- OrxInfo
OrxInfo::OrxInfo() = default;
OrxInfo::~OrxInfo() = default;
OrxInfo::OrxInfo(const OrxInfo& other) = default;
OrxInfo& OrxInfo::operator=(const OrxInfo& other) = default;

// ---- OrxSyncInfo
OrxSyncInfo::OrxSyncInfo() = default;
OrxSyncInfo::~OrxSyncInfo() = default;
OrxSyncInfo::OrxSyncInfo(const OrxSyncInfo& other) = default;
OrxSyncInfo::OrxSyncInfo(OrxSyncInfo&& other) noexcept = default;
OrxSyncInfo& OrxSyncInfo::operator=(const OrxSyncInfo& other) = default;
OrxSyncInfo& OrxSyncInfo::operator=(OrxSyncInfo&& other) noexcept = default;

// ---- CourseWareInfo
CourseWareInfo::CourseWareInfo() = default;
CourseWareInfo::~CourseWareInfo() = default;
CourseWareInfo::CourseWareInfo(const CourseWareInfo& other) = default;
CourseWareInfo::CourseWareInfo(CourseWareInfo&& other) noexcept = default;
CourseWareInfo& CourseWareInfo::operator=(const CourseWareInfo& other) = default;
CourseWareInfo& CourseWareInfo::operator=(CourseWareInfo&& other) noexcept = default;

// ---- MediaInfo
MediaInfo::MediaInfo() = default;
MediaInfo::~MediaInfo() = default;
MediaInfo::MediaInfo(const MediaInfo& other) = default;
MediaInfo::MediaInfo(MediaInfo&& other) noexcept = default;
MediaInfo& MediaInfo::operator=(const MediaInfo& other) = default;
MediaInfo& MediaInfo::operator=(MediaInfo&& other) noexcept = default;

// ---- LittleBlackBoard
LittleBlackBoard::LittleBlackBoard() = default;

// ---- ScreenshotImageInfo
ScreenshotImageInfo::ScreenshotImageInfo() = default;
ScreenshotImageInfo::~ScreenshotImageInfo() = default;
ScreenshotImageInfo::ScreenshotImageInfo(const ScreenshotImageInfo& other) = default;
ScreenshotImageInfo::ScreenshotImageInfo(ScreenshotImageInfo&& other) noexcept = default;
ScreenshotImageInfo& ScreenshotImageInfo::operator=(const ScreenshotImageInfo& other) = default;
ScreenshotImageInfo& ScreenshotImageInfo::operator=(ScreenshotImageInfo&& other) noexcept = default;
// ---- operations

void CourseWareForTeacher::clear() {
    current = false;
    spareFlag = false;
    page = 0;
    pageTotal = 0;
    id.clear();
    tessonId.clear();
    name.clear();
    lesHash.clear();
    docContent.clear();
}

void CourseWareVideo::clear() {
    deleted = false;
    mediaKind = 0;
    status = 0;
    id = 0;
    fileName.clear();
    lessonId.clear();
    videoFile.clear();
    videoFileFormat.clear();
}

void OrxInfo::clear() {
    page = 0;
    pageNo = 0;
    stuCoursewareId = 0;
    coursewareHfiveId = 0;
    content.clear();
    name.clear();
    rawJson.clear();
}

void CourseWareInfo::clear() {
    whiteboardType = 0;
    pageNo = 0;
    documents.clear();
    beforeClassDoc.clear();
    afterClassDoc.clear();
    videos.clear();
    orxInfo.clear();
    resourcesLoaded = false;
    resourceQueryPending = false;
    pageSwitchPending = false;
    answerReady = false;
    pendingQuestionType.clear();
    questionTypePending = false;
}

qint64 MediaInfo::getMediaProgressMs() const {
    if (mediaProgressMillis > 0) return mediaProgressMillis;
    // The seconds come from the server; saturate rather than overflow.
    constexpr qint64 kMax = std::numeric_limits<qint64>::max() / 1000;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min() / 1000;
    if (mediaProgress > kMax) return std::numeric_limits<qint64>::max();
    if (mediaProgress < kMin) return std::numeric_limits<qint64>::min();
    return mediaProgress * 1000;
}
