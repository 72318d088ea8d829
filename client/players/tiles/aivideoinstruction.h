#pragma once

#include "records/ktuserinfo.h"

#include <QString>
#include <QtGlobal>

// One AI-lesson media instruction for a tile: whose recorded video, where it
// is ("liveVideoUrl") and how far the lesson is into it ("liveProgress", ms).
struct AiVideoInstruction {
    QString userId;
    QString role;
    QString roleName;
    QString liveVideoUrl;
    qint64 liveProgress = 0;

    AiVideoInstruction() = default;
    // The instruction as the AI-media handlers fill it into a user record.
    AiVideoInstruction(const KtUserInfo& user)  // NOLINT: a user record is an instruction
        : AiVideoInstruction(user, user.liveVideoUrl, user.liveProgress) {}
    AiVideoInstruction(const KtUserInfo& user, const QString& url, qint64 progress)
        : userId(user.userId),
          role(user.role),
          roleName(user.roleName),
          liveVideoUrl(url),
          liveProgress(progress) {}
};
