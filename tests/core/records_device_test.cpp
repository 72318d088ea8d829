#include <gtest/gtest.h>

#include "records/devicerecords.h"
#include "records_domain_util.h"

using RecordsDomainTest::checkCases;
using RecordsDomainTest::exactLayout;
using RecordsDomainTest::Expect;
using RecordsDomainTest::m;

TEST(DeviceRecords, MembersFollowTheTable) {
    EXPECT_TRUE(exactLayout<DeviceInfo>(m<QString>(&DeviceInfo::currentId),
                                        m<QString>(&DeviceInfo::currentName),
                                        m<QMap<QString, QString>>(&DeviceInfo::devices)));
    EXPECT_TRUE(exactLayout<DeviceName>(m<QString>(&DeviceName::cameraName),
                                        m<QString>(&DeviceName::microphoneName),
                                        m<QString>(&DeviceName::speakerName)));
    EXPECT_TRUE(exactLayout<DeviceRequire>(
        m<bool>(&DeviceRequire::openWorkOrder),
        m<QMap<QString, QMap<QString, QString>>>(&DeviceRequire::checkItems)));
    EXPECT_TRUE(exactLayout<AgoraStaticInfo>(
        m<qint64>(&AgoraStaticInfo::audioStartMs), m<qint64>(&AgoraStaticInfo::audioSuccessMs),
        m<qint64>(&AgoraStaticInfo::videoStartMs), m<qint64>(&AgoraStaticInfo::videoSuccessMs)));
    EXPECT_TRUE(exactLayout<TrackInfo>(
        m<int>(&TrackInfo::eventCount), m<qint64>(&TrackInfo::lastRtcEventMs),
        m<qint64>(&TrackInfo::socketConnectStartMs), m<qint64>(&TrackInfo::socketConnectedMs),
        m<QMap<uint, AgoraStaticInfo>>(&TrackInfo::streamTimes)));
    EXPECT_TRUE(
        exactLayout<AiTips>(m<QString>(&AiTips::handsUpTip), m<QString>(&AiTips::switchThemeTip)));
    EXPECT_TRUE(exactLayout<CommonQuestion>(
        m<int>(&CommonQuestion::id), m<QString>(&CommonQuestion::title),
        m<QString>(&CommonQuestion::content), m<QString>(&CommonQuestion::img)));
    EXPECT_TRUE(exactLayout<ConfirmCategoryInfo>(m<int>(&ConfirmCategoryInfo::id),
                                                 m<QString>(&ConfirmCategoryInfo::name)));
    EXPECT_TRUE(exactLayout<WorkOrderChatInfo>(m<int>(&WorkOrderChatInfo::ticketId),
                                               m<QString>(&WorkOrderChatInfo::groupId),
                                               m<int>(&WorkOrderChatInfo::state)));
    EXPECT_TRUE(exactLayout<GetTicketInfo>(
        m<WorkOrderChatInfo>(&GetTicketInfo::chatInfo), m<QString>(&GetTicketInfo::userName),
        m<int>(&GetTicketInfo::categoryId), m<QString>(&GetTicketInfo::categoryName),
        m<QString>(&GetTicketInfo::description), m<qint64>(&GetTicketInfo::createdAt)));
    EXPECT_TRUE(exactLayout<UnconfirmTicketInfo>(m<int>(&UnconfirmTicketInfo::ticketId),
                                                 m<QString>(&UnconfirmTicketInfo::lessonUid),
                                                 m<QString>(&UnconfirmTicketInfo::categoryName),
                                                 m<QString>(&UnconfirmTicketInfo::resultName),
                                                 m<QString>(&UnconfirmTicketInfo::createTime)));
    EXPECT_TRUE(exactLayout<PatternData>(m<QString>(&PatternData::pattern),
                                         m<QString>(&PatternData::patternTip)));
    EXPECT_TRUE(exactLayout<ChatEmotion>(
        m<int>(&ChatEmotion::id), m<int>(&ChatEmotion::seriesId), m<QString>(&ChatEmotion::content),
        m<QString>(&ChatEmotion::previewContent), m<QString>(&ChatEmotion::alt)));
    EXPECT_TRUE(exactLayout<ChatEmotionInfo>(m<int>(&ChatEmotionInfo::seriesId),
                                             m<QString>(&ChatEmotionInfo::name)));
    EXPECT_TRUE(
        exactLayout<OssInfo>(m<QString>(&OssInfo::reservedText), m<QString>(&OssInfo::accessKeyId),
                             m<QString>(&OssInfo::accessKeySecret), m<QString>(&OssInfo::endpoint),
                             m<QString>(&OssInfo::bucket), m<QString>(&OssInfo::fileName),
                             m<QString>(&OssInfo::securityToken), m<QString>(&OssInfo::videoId),
                             m<QString>(&OssInfo::accelerateEndpoint)));
}

// Three ids start at 0 but are cleared to -1; the emoticon goes back to 0.
TEST(DeviceRecords, ClearResetsIdsToTheirClearedValue) {
    checkCases({
        {"CommonQuestion",
         [] {
             CommonQuestion r;
             r.id = 12;
             r.title = "t";
             r.content = "c";
             r.img = "i";
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, id, -1), KTVO_EXPECT_MEMBER(r, title, ""),
                 KTVO_EXPECT_MEMBER(r, content, ""), KTVO_EXPECT_MEMBER(r, img, "")};
         }},
        {"fresh CommonQuestion",
         [] {
             CommonQuestion r;
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, id, -1)};
         }},
        {"ConfirmCategoryInfo",
         [] {
             ConfirmCategoryInfo r;
             r.id = 4;
             r.name = "n";
             r.clear();
             return std::vector<Expect>{KTVO_EXPECT_MEMBER(r, id, -1),
                                        KTVO_EXPECT_MEMBER(r, name, "")};
         }},
        {"UnconfirmTicketInfo",
         [] {
             UnconfirmTicketInfo r;
             r.ticketId = 99;
             r.lessonUid = "l";
             r.categoryName = "c";
             r.resultName = "r";
             r.createTime = "2024-01-01";
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, ticketId, -1), KTVO_EXPECT_MEMBER(r, lessonUid, ""),
                 KTVO_EXPECT_MEMBER(r, categoryName, ""), KTVO_EXPECT_MEMBER(r, resultName, ""),
                 KTVO_EXPECT_MEMBER(r, createTime, "")};
         }},
        {"ChatEmotion",
         [] {
             ChatEmotion r;
             r.id = 3;
             r.seriesId = 2;
             r.content = "c";
             r.previewContent = "p";
             r.alt = "[smile]";
             r.clear();
             return std::vector<Expect>{
                 KTVO_EXPECT_MEMBER(r, id, 0),       KTVO_EXPECT_MEMBER(r, seriesId, 0),
                 KTVO_EXPECT_MEMBER(r, content, ""), KTVO_EXPECT_MEMBER(r, previewContent, ""),
                 KTVO_EXPECT_MEMBER(r, alt, ""),     KTVO_EXPECT_MEMBER(r, isValid(), false)};
         }},
    });
}

TEST(DeviceRecords, PatternIsEmptyUnlessBothTextsAreSet) {
    struct Row {
        const char* pattern;
        const char* tip;
        bool empty;
    } rows[] = {
        {"", "", true},
        {"^\\d+$", "", true},
        {"", "digits only", true},
        {"^\\d+$", "digits", false},
    };
    for (const Row& row : rows) {
        PatternData p;
        p.pattern = row.pattern;
        p.patternTip = row.tip;
        EXPECT_EQ(p.isEmpty(), row.empty) << "'" << row.pattern << "' / '" << row.tip << "'";
    }
}

TEST(DeviceRecords, EmotionIsValidWithBothIdsAboveZeroAndContent) {
    struct Row {
        int id;
        int seriesId;
        const char* content;
        bool valid;
    } rows[] = {
        {1, 1, "img", true},   {0, 1, "img", false}, {1, 0, "img", false}, {-1, 1, "img", false},
        {1, -4, "img", false}, {1, 1, "", false},    {0, 0, "", false},
    };
    for (const Row& row : rows) {
        ChatEmotion e;
        e.id = row.id;
        e.seriesId = row.seriesId;
        e.content = row.content;
        e.previewContent = "preview";  // a preview alone is not enough
        EXPECT_EQ(e.isValid(), row.valid) << row.id << "/" << row.seriesId << "/" << row.content;
    }
}
