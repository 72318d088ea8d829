#pragma once

// The stage suites' seam: a connected window of a role in a lesson state, the
// stage users it is handed, and what the scripted server received of the
// stage, microphone, camera and praise requests.
#include "classroomtest.h"

#include "ccameradisplaywidget.h"
#include "core/csocketcontrol.h"
#include "session/ktvocore.h"

#include <rapidjson/document.h>

#include <set>
#include <string>
#include <vector>

namespace ClassroomTest {

class StageFixture : public ClassroomFixture {
protected:
    // A connected window whose lesson is in `progress` (a teacher holds the
    // class "IN_LESSON", a tutor before and after it).
    CAulinMainWindow* stageWindow(Role role, const QString& progress = QStringLiteral("IN_LESSON"),
                                  Lesson lesson = Lesson::Small) {
        beforeWindow = [progress] {
            CKtVoCore::instance()->m_courseInfo.progress = progress;
            CKtVoCore::instance()->m_courseInfo.realmStage = QStringLiteral("LESSON_STARTED");
        };
        CAulinMainWindow* w = makeWindow(role, lesson, true, true);
        beforeWindow = nullptr;
        return w;
    }

public:
    static KtUserInfo user(const char* id, const char* position, int x = 0, int y = 0,
                           float left = 0, float top = 0, float width = 0, float height = 0) {
        KtUserInfo u;
        u.userId = QString::fromLatin1(id);
        u.name = u.userId;
        u.role = QStringLiteral("STUDENT");
        u.online = true;
        u.position = QString::fromLatin1(position);
        u.x = x;
        u.y = y;
        u.scaleLeft = left;
        u.scaleTop = top;
        u.scaleWidth = width;
        u.scaleHeight = height;
        return u;
    }

protected:
    QStringList tileIds() const {
        QStringList ids;
        for (CCameraDisplayWidget* t : window()->studentCameras()) ids.append(t->userId());
        return ids;
    }
    QList<int> tileKinds() const {
        QList<int> kinds;
        for (CCameraDisplayWidget* t : window()->studentCameras()) kinds.append(t->positionKind());
        return kinds;
    }

    // The stage requests the server received from `from` on, each as
    // "<event> <user ids>", after a last request has made sure that every
    // earlier one arrived.
    std::vector<std::string> stageRequests(size_t from) {
        CSocketControl::instance()->wallUsers(-1);
        EXPECT_TRUE(waitServerEvent("wall_users#1.15.0", from));
        static const std::set<std::string> kStage = {
            "on_user_video", "off_user_video", "on_user_mic", "off_user_mic", "on_table",
            "off_table",     "on_wall",        "off_wall",    "move_position", "praise"};
        std::vector<std::string> out;
        const auto all = syncedRecords();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].ev() != "event" || !kStage.count(all[i].str("name"))) continue;
            out.push_back(all[i].str("name") + " " + ids(all[i].get("args")));
        }
        return out;
    }

    // The first argument of the last such request, or null.
    const rapidjson::Value* lastBody(const std::string& name, size_t from) {
        m_records = syncedRecords();
        const rapidjson::Value* body = nullptr;
        for (size_t i = from; i < m_records.size(); ++i) {
            if (m_records[i].ev() != "event" || m_records[i].str("name") != name) continue;
            const rapidjson::Value* args = m_records[i].get("args");
            if (args && args->IsArray() && !args->Empty()) body = &(*args)[0];
        }
        return body;
    }

private:
    static std::string ids(const rapidjson::Value* args) {
        if (!args || !args->IsArray() || args->Empty() || !(*args)[0].IsObject()) return "";
        const rapidjson::Value& body = (*args)[0];
        std::string out;
        for (const char* key : {"userIds", "praiseUserIds"}) {
            if (!body.HasMember(key) || !body[key].IsArray()) continue;
            for (const auto& v : body[key].GetArray())
                if (v.IsString()) out += (out.empty() ? "" : ",") + std::string(v.GetString());
        }
        if (body.HasMember("userId") && body["userId"].IsString()) out = body["userId"].GetString();
        if (out.empty() && body.HasMember("groupSeq") && body["groupSeq"].IsInt())
            out = "group " + std::to_string(body["groupSeq"].GetInt());
        return out;
    }

    std::vector<KtVoSioTest::Record> m_records;
};

}  // namespace ClassroomTest
