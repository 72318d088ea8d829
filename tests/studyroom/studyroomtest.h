#pragma once

// What the self-study room suites share (here and in the classroom's handler
// suites): the manager's preparation state, the manager back at a fresh
// process's state, and the self-study requests the scripted Socket.IO server
// received.
#include "cstudyroommanager.h"
#include "session/ktvocore.h"
#include "sioevents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <string>
#include <vector>

class CStudyRoomManagerTestAccess {
public:
    static PrepareStudyRoomInfo prepareInfo() {
        return CStudyRoomManager::instance()->m_prepareInfo;
    }
    static StartStudyRoomInfo startInfo() { return CStudyRoomManager::instance()->m_startInfo; }
    // What a reset keeps goes too.
    static void fresh() {
        CStudyRoomManager* manager = CStudyRoomManager::instance();
        manager->reset();
        manager->m_checkInfo.clear();
        manager->setStudyRoomBasicInfo(QString());
    }
};

namespace StudyRoomTest {

// The chosen tasks: free self-study always, micro lectures and a paper as asked.
inline void choose(bool microLectures, bool paper) {
    CheckStudyRoomInfo& check = CStudyRoomManager::instance()->m_checkInfo;
    check.clear();
    check.needMicroLesson = microLectures;
    check.needExam = paper;
}

// A room as the server reports it, with its free-study part.
inline CurrentStudyRoomInfo reportedRoom(int id, const char* status, const char* uiStatus) {
    CurrentStudyRoomInfo room;
    room.studyRoomId = id;
    room.status = QString::fromLatin1(status);
    room.uiStatus = QString::fromLatin1(uiStatus);
    room.selfStudy.exist = true;
    return room;
}

// The self-study requests ("studyroom_…", "microlesson_…") among the server's
// records from `from` on, each as its name and its first argument in compact
// JSON with sorted keys.
template <typename Records>
std::vector<std::string> studyRequests(const Records& records, size_t from = 0) {
    std::vector<std::string> out;
    for (const KtVoTest::SioEvent& event : KtVoTest::sioEvents(records, from)) {
        const QJsonArray array = event.array();
        const QString name = array.at(0).toString();
        if (!name.startsWith(QLatin1String("studyroom_")) &&
            !name.startsWith(QLatin1String("microlesson_")))
            continue;
        const QJsonObject body = array.at(1).toObject();
        out.push_back((name + QLatin1Char(' ') +
                       QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)))
                          .toStdString());
    }
    return out;
}

}  // namespace StudyRoomTest
