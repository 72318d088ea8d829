#include <gtest/gtest.h>

#include "records/coursewarerecords.h"
#include "records_domain_util.h"

#include <limits>

using RecordsDomainTest::checkCases;
using RecordsDomainTest::exactLayout;
using RecordsDomainTest::Expect;
using RecordsDomainTest::m;

namespace {

CourseWareForTeacher document(const QString& hash) {
    CourseWareForTeacher d;
    d.current = true;
    d.page = 3;
    d.pageTotal = 8;
    d.docType = 1;
    d.currentTime = 1700000000123;
    d.id = "d1";
    d.tessonId = "l1";
    d.name = "a.PDF";
    d.lesHash = hash;
    d.docContent = "p1,p2";
    d.rawJson = "{\"id\":\"d1\"}";
    d.spareFlag = true;
    return d;
}

CourseWareVideo video() {
    CourseWareVideo v;
    v.deleted = true;
    v.mediaKind = 3;
    v.status = 2;
    v.id = 44;
    v.fileName = "v.mp4";
    v.lessonId = "l1";
    v.videoFile = "http://127.0.0.1/v.mp4";
    v.videoFileFormat = "mp4";
    v.rawJson = "{\n    \"id\": 44\n}";
    return v;
}

OrxInfo orx() {
    OrxInfo o;
    o.page = 4;
    o.pageNo = 12;
    o.stuCoursewareId = 5;
    o.coursewareHfiveId = 6;
    o.content = "c";
    o.name = "n";
    o.rawJson = "{}";
    return o;
}

}  // namespace

TEST(CoursewareRecords, MembersFollowTheTable) {
    EXPECT_TRUE(exactLayout<CourseWareForTeacher>(
        m<bool>(&CourseWareForTeacher::current), m<int>(&CourseWareForTeacher::page),
        m<int>(&CourseWareForTeacher::pageTotal), m<int>(&CourseWareForTeacher::docType),
        m<qint64>(&CourseWareForTeacher::currentTime), m<QString>(&CourseWareForTeacher::id),
        m<QString>(&CourseWareForTeacher::tessonId), m<QString>(&CourseWareForTeacher::name),
        m<QString>(&CourseWareForTeacher::lesHash), m<QString>(&CourseWareForTeacher::docContent),
        m<QString>(&CourseWareForTeacher::rawJson), m<bool>(&CourseWareForTeacher::spareFlag)));
    EXPECT_TRUE(exactLayout<CourseWareVideo>(
        m<bool>(&CourseWareVideo::deleted), m<int>(&CourseWareVideo::mediaKind),
        m<int>(&CourseWareVideo::status), m<int>(&CourseWareVideo::id),
        m<QString>(&CourseWareVideo::fileName), m<QString>(&CourseWareVideo::lessonId),
        m<QString>(&CourseWareVideo::videoFile), m<QString>(&CourseWareVideo::videoFileFormat),
        m<QString>(&CourseWareVideo::rawJson)));
    EXPECT_TRUE(exactLayout<OrxInfo>(
        m<int>(&OrxInfo::page), m<int>(&OrxInfo::pageNo), m<int>(&OrxInfo::stuCoursewareId),
        m<int>(&OrxInfo::coursewareHfiveId), m<QString>(&OrxInfo::content),
        m<QString>(&OrxInfo::name), m<QString>(&OrxInfo::rawJson)));
    EXPECT_TRUE(exactLayout<OrxSyncInfo>(m<OrxInfo>(&OrxSyncInfo::orxInfo),
                                         m<QString>(&OrxSyncInfo::orxUrl)));
    EXPECT_TRUE(exactLayout<CourseWareInfo>(
        m<int>(&CourseWareInfo::whiteboardType), m<int>(&CourseWareInfo::pageNo),
        m<QList<CourseWareForTeacher>>(&CourseWareInfo::documents),
        m<CourseWareForTeacher>(&CourseWareInfo::beforeClassDoc),
        m<CourseWareForTeacher>(&CourseWareInfo::afterClassDoc),
        m<QList<CourseWareVideo>>(&CourseWareInfo::videos), m<OrxInfo>(&CourseWareInfo::orxInfo),
        m<QString>(&CourseWareInfo::orxUrl), m<bool>(&CourseWareInfo::resourcesLoaded),
        m<bool>(&CourseWareInfo::resourceQueryPending), m<bool>(&CourseWareInfo::pageSwitchPending),
        m<bool>(&CourseWareInfo::answerReady), m<QString>(&CourseWareInfo::orxAnswerData),
        m<QString>(&CourseWareInfo::pendingQuestionType),
        m<bool>(&CourseWareInfo::questionTypePending)));
    EXPECT_TRUE(exactLayout<MediaInfo>(
        m<QString>(&MediaInfo::mediaId), m<QString>(&MediaInfo::mediaUrl),
        m<QString>(&MediaInfo::mediaName), m<double>(&MediaInfo::left), m<double>(&MediaInfo::top),
        m<double>(&MediaInfo::width), m<double>(&MediaInfo::height),
        m<bool>(&MediaInfo::fullScreen), m<bool>(&MediaInfo::paused),
        m<qint64>(&MediaInfo::mediaProgress), m<qint64>(&MediaInfo::mediaProgressMillis),
        m<int>(&MediaInfo::spareNumber)));
    EXPECT_TRUE(exactLayout<LittleBlackBoard>(m<int>(&LittleBlackBoard::seq),
                                              m<int>(&LittleBlackBoard::pageNum),
                                              m<bool>(&LittleBlackBoard::opened)));
    EXPECT_TRUE(exactLayout<ScreenshotImageInfo>(
        m<QString>(&ScreenshotImageInfo::imageId), m<QString>(&ScreenshotImageInfo::localPath),
        m<QString>(&ScreenshotImageInfo::imageUrl), m<int>(&ScreenshotImageInfo::width),
        m<int>(&ScreenshotImageInfo::height)));
}

TEST(CoursewareRecords, ClearResetsWhatItsRuleSaysAndKeepsTheRest) {
    checkCases({
        // Pages fall to 0, below a fresh document's 1; type, time and JSON stay.
        {"CourseWareForTeacher",
         [] {
             CourseWareForTeacher r = document("h1");
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, current, false),
                 KTVO_EXPECT_MEMBER(r, page, 0),
                 KTVO_EXPECT_MEMBER(r, pageTotal, 0),
                 KTVO_EXPECT_MEMBER(r, docType, 1),
                 KTVO_EXPECT_MEMBER(r, currentTime, Q_INT64_C(1700000000123)),
                 KTVO_EXPECT_MEMBER(r, id, ""),
                 KTVO_EXPECT_MEMBER(r, tessonId, ""),
                 KTVO_EXPECT_MEMBER(r, name, ""),
                 KTVO_EXPECT_MEMBER(r, lesHash, ""),
                 KTVO_EXPECT_MEMBER(r, docContent, ""),
                 KTVO_EXPECT_MEMBER(r, rawJson, "{\"id\":\"d1\"}"),
                 KTVO_EXPECT_MEMBER(r, spareFlag, false)};
         }},
        {"CourseWareVideo",
         [] {
             CourseWareVideo r = video();
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, deleted, false),
                                        KTVO_EXPECT_MEMBER(r, mediaKind, 0),
                                        KTVO_EXPECT_MEMBER(r, status, 0),
                                        KTVO_EXPECT_MEMBER(r, id, 0),
                                        KTVO_EXPECT_MEMBER(r, fileName, ""),
                                        KTVO_EXPECT_MEMBER(r, lessonId, ""),
                                        KTVO_EXPECT_MEMBER(r, videoFile, ""),
                                        KTVO_EXPECT_MEMBER(r, videoFileFormat, ""),
                                        KTVO_EXPECT_MEMBER(r, rawJson, "{\n    \"id\": 44\n}")};
         }},
        // page and pageNo fall to 0, below a fresh record's 1.
        {"OrxInfo",
         [] {
             OrxInfo r = orx();
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, page, 0),
                                        KTVO_EXPECT_MEMBER(r, pageNo, 0),
                                        KTVO_EXPECT_MEMBER(r, stuCoursewareId, 0),
                                        KTVO_EXPECT_MEMBER(r, coursewareHfiveId, 0),
                                        KTVO_EXPECT_MEMBER(r, content, ""),
                                        KTVO_EXPECT_MEMBER(r, name, ""),
                                        KTVO_EXPECT_MEMBER(r, rawJson, "")};
         }},
        // The address and the answer data survive leaving a lesson.
        {"CourseWareInfo",
         [] {
             CourseWareInfo r;
             r.whiteboardType = 2;
             r.pageNo = 4;
             r.documents = {document("h1"), document("h2")};
             r.beforeClassDoc = document("before");
             r.afterClassDoc = document("after");
             r.videos = {video()};
             r.orxInfo = orx();
             r.orxUrl = "http://127.0.0.1/orx";
             r.resourcesLoaded = r.resourceQueryPending = r.pageSwitchPending = true;
             r.answerReady = r.questionTypePending = true;
             r.orxAnswerData = "{\"a\":1}";
             r.pendingQuestionType = "BLANK";
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, whiteboardType, 0), KTVO_EXPECT_MEMBER(r, pageNo, 0),
                 KTVO_EXPECT_MEMBER(r, documents.size(), 0),
                 // The two documents are cleared by their own rule.
                 KTVO_EXPECT_MEMBER(r, beforeClassDoc.lesHash, ""),
                 KTVO_EXPECT_MEMBER(r, beforeClassDoc.page, 0),
                 KTVO_EXPECT_MEMBER(r, beforeClassDoc.rawJson, "{\"id\":\"d1\"}"),
                 KTVO_EXPECT_MEMBER(r, afterClassDoc.lesHash, ""),
                 KTVO_EXPECT_MEMBER(r, afterClassDoc.current, false),
                 KTVO_EXPECT_MEMBER(r, videos.size(), 0), KTVO_EXPECT_MEMBER(r, orxInfo.page, 0),
                 KTVO_EXPECT_MEMBER(r, orxInfo.rawJson, ""),
                 KTVO_EXPECT_MEMBER(r, orxUrl, "http://127.0.0.1/orx"),
                 KTVO_EXPECT_MEMBER(r, resourcesLoaded, false),
                 KTVO_EXPECT_MEMBER(r, resourceQueryPending, false),
                 KTVO_EXPECT_MEMBER(r, pageSwitchPending, false),
                 KTVO_EXPECT_MEMBER(r, answerReady, false),
                 KTVO_EXPECT_MEMBER(r, orxAnswerData, "{\"a\":1}"),
                 KTVO_EXPECT_MEMBER(r, pendingQuestionType, ""),
                 KTVO_EXPECT_MEMBER(r, questionTypePending, false)};
         }},
    });
}

TEST(CoursewareRecords, MediaProgressPrefersMillisecondsAboveZero) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    struct Row {
        const char* name;
        qint64 seconds;
        qint64 millis;
        qint64 expected;
    } rows[] = {
        {"seconds only", 12, 0, 12000},
        {"milliseconds win", 12, 5, 5},
        {"milliseconds win over no seconds", 0, 1500, 1500},
        {"negative milliseconds fall back", 12, -40, 12000},
        {"negative seconds stay negative", -3, 0, -3000},
        {"nothing", 0, 0, 0},
        // Beyond 32 bits: computed in 64 bits.
        {"long video", 3000000, 0, Q_INT64_C(3000000000)},
        {"large milliseconds", 1, Q_INT64_C(5000000000), Q_INT64_C(5000000000)},
        // Server numbers too large for milliseconds saturate instead of overflowing.
        {"seconds overflow", kMax / 1000 + 1, 0, kMax},
        {"largest seconds", kMax / 1000, 0, kMax / 1000 * 1000},
        {"negative seconds overflow", kMin, -1, kMin},
    };
    for (const Row& row : rows) {
        MediaInfo media;
        media.mediaProgress = row.seconds;
        media.mediaProgressMillis = row.millis;
        EXPECT_EQ(media.getMediaProgressMs(), row.expected) << row.name;
    }
}
