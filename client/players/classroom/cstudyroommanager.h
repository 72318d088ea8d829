#pragma once

#include <QString>

// The study room's state the players read: the current micro lesson and the
// room's exam title. The study room writes it as its answers arrive.
class CStudyRoomManager {
public:
    static CStudyRoomManager* instance();

    // -1 when there is none.
    int currentMicroLessonId() const { return m_microLessonId; }
    void setCurrentMicroLessonId(int id) { m_microLessonId = id; }
    // The room's exam title ("studyExamTitle") of the last basic-info answer.
    QString studyRoomBasicInfo() const { return m_examTitle; }
    void setStudyRoomBasicInfo(const QString& examTitle) { m_examTitle = examTitle; }

private:
    CStudyRoomManager() = default;
    int m_microLessonId = -1;
    QString m_examTitle;
};
