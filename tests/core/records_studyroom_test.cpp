#include <gtest/gtest.h>

#include "records/studyroomrecords.h"
#include "records_domain_util.h"

using RecordsDomainTest::checkCases;
using RecordsDomainTest::exactLayout;
using RecordsDomainTest::Expect;
using RecordsDomainTest::m;

namespace {

StudyRoomExamInfo examWithPaper() {
    StudyRoomExamInfo e;
    e.exist = true;
    e.id = 12;
    e.examStatus = "START";
    e.examUIStatus = "SHOW";
    e.studentStatus = "ANSWERING";
    e.paperId = 301;
    e.paperName = "Paper";
    e.paperType = "UNIT";
    e.paperValue = 20;
    return e;
}

MicroLecture lecture(int id, const QString& url, bool exist, bool valid) {
    MicroLecture l;
    l.videoId = id;
    l.videoUrl = url;
    l.videoExist = exist;
    l.videoValid = valid;
    return l;
}

}  // namespace

TEST(StudyRoomRecords, MembersFollowTheTable) {
    EXPECT_TRUE(exactLayout<CurrentStudyRoomInfo>(
        m<int>(&CurrentStudyRoomInfo::studyRoomId), m<QString>(&CurrentStudyRoomInfo::status),
        m<QString>(&CurrentStudyRoomInfo::uiStatus),
        m<MicroLessonInfo>(&CurrentStudyRoomInfo::microLesson),
        m<StudyRoomExamInfo>(&CurrentStudyRoomInfo::studyRoomExam),
        m<SelfStudyInfo>(&CurrentStudyRoomInfo::selfStudy)));
    EXPECT_TRUE(exactLayout<MicroLessonInfo>(m<bool>(&MicroLessonInfo::exist),
                                             m<int>(&MicroLessonInfo::id)));
    EXPECT_TRUE(
        exactLayout<SelfStudyInfo>(m<bool>(&SelfStudyInfo::exist), m<int>(&SelfStudyInfo::id)));
    EXPECT_TRUE(exactLayout<StudyRoomExamInfo>(
        m<bool>(&StudyRoomExamInfo::exist), m<int>(&StudyRoomExamInfo::id),
        m<QString>(&StudyRoomExamInfo::examStatus), m<QString>(&StudyRoomExamInfo::examUIStatus),
        m<QString>(&StudyRoomExamInfo::studentStatus), m<int>(&StudyRoomExamInfo::paperId),
        m<QString>(&StudyRoomExamInfo::paperName), m<QString>(&StudyRoomExamInfo::paperType),
        m<int>(&StudyRoomExamInfo::paperValue)));
    EXPECT_TRUE(exactLayout<CheckStudyRoomInfo>(m<bool>(&CheckStudyRoomInfo::useFreeStudy),
                                                m<bool>(&CheckStudyRoomInfo::needMicroLesson),
                                                m<bool>(&CheckStudyRoomInfo::needExam)));
    EXPECT_TRUE(exactLayout<PrepareStudyRoomInfo>(m<bool>(&PrepareStudyRoomInfo::freeStudyReady),
                                                  m<bool>(&PrepareStudyRoomInfo::microLessonReady),
                                                  m<bool>(&PrepareStudyRoomInfo::examReady)));
    EXPECT_TRUE(exactLayout<StartStudyRoomInfo>(
        m<bool>(&StartStudyRoomInfo::useFreeStudy), m<int>(&StartStudyRoomInfo::microLessonId),
        m<bool>(&StartStudyRoomInfo::isMicroLessonReady), m<int>(&StartStudyRoomInfo::doorExamId),
        m<bool>(&StartStudyRoomInfo::isDoorExamReady)));
    EXPECT_TRUE(exactLayout<StartStudyRoomAck>(m<int>(&StartStudyRoomAck::studyRoomId),
                                               m<int>(&StartStudyRoomAck::microLessonId),
                                               m<int>(&StartStudyRoomAck::studyExamId)));
    EXPECT_TRUE(exactLayout<MicroLessonReadyInfo>(m<int>(&MicroLessonReadyInfo::microLessonId)));
    EXPECT_TRUE(
        exactLayout<StudyRoomModuleStatusInfo>(m<QString>(&StudyRoomModuleStatusInfo::userId),
                                               m<QString>(&StudyRoomModuleStatusInfo::mode),
                                               m<QString>(&StudyRoomModuleStatusInfo::status)));
    EXPECT_TRUE(exactLayout<StartStudyMicroUserVideo>(
        m<QString>(&StartStudyMicroUserVideo::videoId),
        m<QString>(&StartStudyMicroUserVideo::videoName),
        m<QString>(&StartStudyMicroUserVideo::videoUrl),
        m<int>(&StartStudyMicroUserVideo::videoDuration),
        m<QString>(&StartStudyMicroUserVideo::videoImage),
        m<QString>(&StartStudyMicroUserVideo::userId),
        m<int>(&StartStudyMicroUserVideo::curViewTime), m<int>(&StartStudyMicroUserVideo::accTime),
        m<bool>(&StartStudyMicroUserVideo::viewCompleted)));
    EXPECT_TRUE(exactLayout<MicroLecture>(
        m<int>(&MicroLecture::videoId), m<QString>(&MicroLecture::videoName),
        m<QString>(&MicroLecture::videoUrl), m<int>(&MicroLecture::videoDuration),
        m<QString>(&MicroLecture::videoImage), m<bool>(&MicroLecture::videoExist),
        m<bool>(&MicroLecture::videoValid)));
    EXPECT_TRUE(exactLayout<StudyRoomVideoInfo>(
        m<QString>(&StudyRoomVideoInfo::id), m<QString>(&StudyRoomVideoInfo::playUrl),
        m<QString>(&StudyRoomVideoInfo::thumbnailImage), m<QString>(&StudyRoomVideoInfo::localText),
        m<int>(&StudyRoomVideoInfo::liveRecordUploadStatus),
        m<int>(&StudyRoomVideoInfo::durationSeconds)));
}

// The resets that go back to non-zero values (-1 ids, true flags).
TEST(StudyRoomRecords, ClearRestoresTheNoneValues) {
    checkCases({
        {"CurrentStudyRoomInfo",
         [] {
             CurrentStudyRoomInfo r;
             r.studyRoomId = 5;
             r.status = "STUDYING";
             r.uiStatus = "SHOW";
             r.microLesson.update(7);
             r.studyRoomExam = examWithPaper();
             r.selfStudy.exist = true;
             r.selfStudy.id = 9;
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, studyRoomId, -1),
                                        KTVO_EXPECT_MEMBER(r, status, ""),
                                        KTVO_EXPECT_MEMBER(r, uiStatus, ""),
                                        KTVO_EXPECT_MEMBER(r, microLesson.exist, false),
                                        KTVO_EXPECT_MEMBER(r, microLesson.id, -1),
                                        KTVO_EXPECT_MEMBER(r, studyRoomExam.exist, false),
                                        KTVO_EXPECT_MEMBER(r, studyRoomExam.id, -1),
                                        KTVO_EXPECT_MEMBER(r, studyRoomExam.examStatus, ""),
                                        KTVO_EXPECT_MEMBER(r, studyRoomExam.paperId, -1),
                                        KTVO_EXPECT_MEMBER(r, studyRoomExam.paperName, ""),
                                        KTVO_EXPECT_MEMBER(r, studyRoomExam.paperValue, 0),
                                        KTVO_EXPECT_MEMBER(r, selfStudy.exist, false),
                                        KTVO_EXPECT_MEMBER(r, selfStudy.id, -1)};
         }},
        {"CheckStudyRoomInfo",
         [] {
             CheckStudyRoomInfo r;
             r.useFreeStudy = false;
             r.needMicroLesson = r.needExam = true;
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, useFreeStudy, true),
                                        KTVO_EXPECT_MEMBER(r, needMicroLesson, false),
                                        KTVO_EXPECT_MEMBER(r, needExam, false)};
         }},
        {"PrepareStudyRoomInfo",
         [] {
             PrepareStudyRoomInfo r;
             r.freeStudyReady = false;
             r.microLessonReady = r.examReady = true;
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, freeStudyReady, true),
                                        KTVO_EXPECT_MEMBER(r, microLessonReady, false),
                                        KTVO_EXPECT_MEMBER(r, examReady, false)};
         }},
        {"StartStudyRoomInfo",
         [] {
             StartStudyRoomInfo r;
             r.useFreeStudy = false;
             r.microLessonId = 3;
             r.isMicroLessonReady = true;
             r.doorExamId = 4;
             r.isDoorExamReady = true;
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, useFreeStudy, true),
                                        KTVO_EXPECT_MEMBER(r, microLessonId, -1),
                                        KTVO_EXPECT_MEMBER(r, isMicroLessonReady, false),
                                        KTVO_EXPECT_MEMBER(r, doorExamId, -1),
                                        KTVO_EXPECT_MEMBER(r, isDoorExamReady, false)};
         }},
        {"MicroLecture",
         [] {
             MicroLecture r = lecture(8, "http://127.0.0.1/v.mp4", false, false);
             r.videoName = "v";
             r.videoDuration = 60;
             r.videoImage = "i";
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, videoId, -1),     KTVO_EXPECT_MEMBER(r, videoName, ""),
                 KTVO_EXPECT_MEMBER(r, videoUrl, ""),    KTVO_EXPECT_MEMBER(r, videoDuration, 0),
                 KTVO_EXPECT_MEMBER(r, videoImage, ""),  KTVO_EXPECT_MEMBER(r, videoExist, true),
                 KTVO_EXPECT_MEMBER(r, videoValid, true)};
         }},
    });
}

TEST(StudyRoomRecords, MicroLessonUpdateByIdSetsExistOnlyAboveZero) {
    struct Row {
        int id;
        bool exist;
    } rows[] = {{7, true}, {1, true}, {0, false}, {-1, false}, {-5, false}};
    for (const Row& row : rows) {
        MicroLessonInfo info;
        info.exist = !row.exist;  // the old flag must not survive
        info.update(row.id);
        EXPECT_EQ(info.id, row.id);
        EXPECT_EQ(info.exist, row.exist) << "id " << row.id;
    }

    // From another record both members are taken as they are, even when
    // they disagree with the id rule.
    MicroLessonInfo other;
    other.exist = true;
    other.id = 0;
    MicroLessonInfo info;
    info.update(other);
    EXPECT_TRUE(info.exist);
    EXPECT_EQ(info.id, 0);

    SelfStudyInfo study;
    SelfStudyInfo otherStudy;
    otherStudy.exist = true;
    otherStudy.id = -3;
    study.update(otherStudy);
    EXPECT_TRUE(study.exist);
    EXPECT_EQ(study.id, -3);
}

TEST(StudyRoomRecords, PaperIsSelectedOnlyWithIdAndValueAboveZero) {
    struct Row {
        int paperId;
        int paperValue;
        bool selected;
    } rows[] = {{1, 1, true},    {301, 20, true}, {0, 20, false},
                {301, 0, false}, {-1, 20, false}, {301, -2, false}};
    for (const Row& row : rows) {
        StudyRoomExamInfo e;
        e.paperId = row.paperId;
        e.paperValue = row.paperValue;
        EXPECT_EQ(e.isPaperSelect(), row.selected) << row.paperId << "/" << row.paperValue;
    }
}

// The server's exam state replaces ours; the paper chosen on the client is
// dropped, so the choice has to be made again.
TEST(StudyRoomRecords, ExamUpdateTakesTheServerStateAndDropsTheChosenPaper) {
    checkCases({
        {"update from a record with a chosen paper",
         [] {
             StudyRoomExamInfo r;
             r.paperId = 5;
             r.paperName = "Mine";
             r.paperType = "MINE";
             r.paperValue = 3;
             const StudyRoomExamInfo server = examWithPaper();
             r.update(server);
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, exist, true),
                                        KTVO_EXPECT_MEMBER(r, id, 12),
                                        KTVO_EXPECT_MEMBER(r, examStatus, "START"),
                                        KTVO_EXPECT_MEMBER(r, examUIStatus, "SHOW"),
                                        KTVO_EXPECT_MEMBER(r, studentStatus, "ANSWERING"),
                                        KTVO_EXPECT_MEMBER(r, paperId, -1),
                                        KTVO_EXPECT_MEMBER(r, paperName, ""),
                                        KTVO_EXPECT_MEMBER(r, paperType, ""),
                                        KTVO_EXPECT_MEMBER(r, paperValue, 20),
                                        KTVO_EXPECT_MEMBER(r, isPaperSelect(), false)};
         }},
        {"update from itself",
         [] {
             StudyRoomExamInfo r = examWithPaper();
             r.update(r);
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, id, 12), KTVO_EXPECT_MEMBER(r, examStatus, "START"),
                 KTVO_EXPECT_MEMBER(r, paperId, -1), KTVO_EXPECT_MEMBER(r, paperValue, 20)};
         }},
    });
}

TEST(StudyRoomRecords, RoomIsValidOnlyWithAnIdAboveZero) {
    for (int id : {-1, 0}) {
        CurrentStudyRoomInfo room;
        room.studyRoomId = id;
        EXPECT_FALSE(room.isValid()) << id;
    }
    CurrentStudyRoomInfo room;
    room.studyRoomId = 1;
    EXPECT_TRUE(room.isValid());
}

TEST(StudyRoomRecords, MicroLecturePredicatesNeedAValidLectureFirst) {
    const QString url = "http://127.0.0.1/v.mp4";
    struct Row {
        const char* name;
        MicroLecture lecture;
        bool valid, useful, deleted, invalid;
    } rows[] = {
        // Not valid: neither deleted nor invalid, whatever the flags say.
        {"default", MicroLecture(), false, false, false, false},
        {"id 0", lecture(0, url, false, false), false, false, false, false},
        {"no url", lecture(5, "", false, false), false, false, false, false},
        // -1 is "none" elsewhere, but only 0 makes a lecture invalid.
        {"id -1 with url", lecture(-1, url, true, true), true, true, false, false},
        {"usable", lecture(5, url, true, true), true, true, false, false},
        {"deleted", lecture(5, url, false, true), true, false, true, false},
        {"invalid", lecture(5, url, true, false), true, false, false, true},
        {"deleted and invalid", lecture(5, url, false, false), true, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.lecture.isValid(), row.valid);
        EXPECT_EQ(row.lecture.isUseful(), row.useful);
        EXPECT_EQ(row.lecture.isVideoDelete(), row.deleted);
        EXPECT_EQ(row.lecture.isVideoInvalid(), row.invalid);
    }
}

TEST(StudyRoomRecords, MicroLecturesAreEqualByVideoIdAlone) {
    const MicroLecture a = lecture(5, "http://127.0.0.1/a.mp4", true, true);
    const MicroLecture sameId = lecture(5, "", false, false);
    const MicroLecture other = lecture(6, "http://127.0.0.1/a.mp4", true, true);
    EXPECT_TRUE(a == sameId);
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(a == &sameId);
    EXPECT_FALSE(a == &other);
    EXPECT_FALSE(a == static_cast<const MicroLecture*>(nullptr));
}
