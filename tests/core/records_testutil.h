/*
 * Fills a KtUserInfo with recognisable values and compares two of them member by member, so that a
 * test can prove a copy or an assignment complete. Both functions list the members by hand: one
 * added to KtUserInfo has to go into both, or a copy that loses it goes unseen. Failures are
 * reported at the lines here, not at the call in the test.
 */
#pragma once

#include <gtest/gtest.h>

#include "records/ktuserinfo.h"

#include <QString>

namespace RecordsTest {

// Gives every member of the user a value different from its default,
// derived from n so two filled users differ everywhere.
inline void fillUser(KtUserInfo& u, int n) {
    const QString t = QString::number(n);
    // The flags do not depend on n, so a test that needs two users to differ in one of them sets
    // it after this call.
    u.online = true;
    u.onMic = false;
    u.onVideo = false;
    u.onChat = true;
    u.onTable = true;
    u.onRtVoice = true;
    u.handsUp = true;
    u.robot = true;
    // The bases lie 100 apart, so for n from 0 to 99 no two of these members share a value and a
    // mixed-up copy shows: n = 3 gives 103, 203, 303 and so on.
    u.coinCount = 100 + n;
    u.thumbUp = 200 + n;
    u.groupSeq = 300 + n;
    u.x = 400 + n;
    u.y = 500 + n;
    u.teacherRealmGroupSeq = 600 + n;
    u.tutorRealmGroupSeq = 700 + n;
    u.scaleLeft = 0.25f + n;
    u.scaleTop = 0.5f + n;
    u.scaleWidth = 0.75f + n;
    u.scaleHeight = 1.25f + n;
    u.deviceState.audio = false;
    u.deviceState.video = false;
    u.deviceState.network = false;
    u.position = "wall" + t;
    u.userId = "user" + t;
    u.name = "name" + t;
    u.role = "STUDENT" + t;
    u.roleName = "roleName" + t;
    u.avatar = "avatar" + t;
    u.groupName = "group" + t;
    u.clientRoleText = "client" + t;
    u.tutorId = "tutor" + t;
    u.sessionId = "session" + t;
    u.teacherRealmGroupName = "trg" + t;
    u.tutorRealmGroupName = "urg" + t;
    u.ua = "ua" + t;
    u.occupyStatus = "occupy" + t;
    // Wider than 32 bits, so a copy through a 32-bit int would lose the high part and leave only
    // n. The cast comes first because shifting a plain int by 40 is undefined.
    u.spareNumber = (qint64(1) << 40) + n;
    u.praiseCountMap = "{\"thumbUp\":" + t + "}";
    u.liveVideoUrl = "http://127.0.0.1/live" + t + ".mp4";
    u.liveProgress = (qint64(1) << 33) + n;
}

// Compares all members of two users (operator== compares the id only).
inline void expectSameMembers(const KtUserInfo& a, const KtUserInfo& b) {
    // EXPECT rather than ASSERT lets one run report every member that differs.
    EXPECT_EQ(a.online, b.online);
    EXPECT_EQ(a.onMic, b.onMic);
    EXPECT_EQ(a.onVideo, b.onVideo);
    EXPECT_EQ(a.onChat, b.onChat);
    EXPECT_EQ(a.onTable, b.onTable);
    EXPECT_EQ(a.onRtVoice, b.onRtVoice);
    EXPECT_EQ(a.handsUp, b.handsUp);
    EXPECT_EQ(a.robot, b.robot);
    EXPECT_EQ(a.coinCount, b.coinCount);
    EXPECT_EQ(a.thumbUp, b.thumbUp);
    EXPECT_EQ(a.groupSeq, b.groupSeq);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.teacherRealmGroupSeq, b.teacherRealmGroupSeq);
    EXPECT_EQ(a.tutorRealmGroupSeq, b.tutorRealmGroupSeq);
    EXPECT_EQ(a.scaleLeft, b.scaleLeft);
    EXPECT_EQ(a.scaleTop, b.scaleTop);
    EXPECT_EQ(a.scaleWidth, b.scaleWidth);
    EXPECT_EQ(a.scaleHeight, b.scaleHeight);
    EXPECT_EQ(a.deviceState.audio, b.deviceState.audio);
    EXPECT_EQ(a.deviceState.video, b.deviceState.video);
    EXPECT_EQ(a.deviceState.network, b.deviceState.network);
    EXPECT_EQ(a.position, b.position);
    // Case counts here, unlike in operator==: "u1" and "U1" are a failure.
    EXPECT_EQ(a.userId, b.userId);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.role, b.role);
    EXPECT_EQ(a.roleName, b.roleName);
    EXPECT_EQ(a.avatar, b.avatar);
    EXPECT_EQ(a.groupName, b.groupName);
    EXPECT_EQ(a.clientRoleText, b.clientRoleText);
    EXPECT_EQ(a.tutorId, b.tutorId);
    EXPECT_EQ(a.sessionId, b.sessionId);
    EXPECT_EQ(a.teacherRealmGroupName, b.teacherRealmGroupName);
    EXPECT_EQ(a.tutorRealmGroupName, b.tutorRealmGroupName);
    EXPECT_EQ(a.ua, b.ua);
    EXPECT_EQ(a.occupyStatus, b.occupyStatus);
    EXPECT_EQ(a.spareNumber, b.spareNumber);
    EXPECT_EQ(a.praiseCountMap, b.praiseCountMap);
    EXPECT_EQ(a.liveVideoUrl, b.liveVideoUrl);
    EXPECT_EQ(a.liveProgress, b.liveProgress);
}

}  // namespace RecordsTest
