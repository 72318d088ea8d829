#pragma once

#include "records/studyroomrecords.h"

#include <QRect>
#include <QString>

class QWidget;

// Stand-in of the self-study room manager until the study room area replaces
// it: keeps the room record its appliers set and answers the status queries
// from it; the windows it would show are only logged. Main thread.
class CStudyRoomManager {
public:
    static CStudyRoomManager* instance();

    // Forgets the room and what was prepared.
    void reset();
    void applyStudyRoomInfo(const CurrentStudyRoomInfo& info);
    void applyStudyRoomStart(const StartStudyRoomAck& ack);
    void setStudyExamId(int id);
    int studyExamId() const { return m_studyExamId; }
    void setStudyExamReady(bool ready, int id);
    bool isStudyExamReady() const { return m_studyExamReady; }
    // The core's in-self-study-exam flag.
    bool isInSelfStudyRoomExam() const;
    void setInSelfStudyRoomExam(bool in);
    void clearPrepareInfo(bool all);
    void setMicroLectureReady(bool ready, int id);
    bool isMicroLectureReady() const { return m_microLectureReady; }
    void reopenStudyRoomUI(int id);
    // The text of the last basic-info answer: the room's exam title
    // ("studyExamTitle"), which the micro-lecture player shows.
    void setStudyRoomBasicInfo(const QString& text);
    QString studyRoomBasicInfo() const { return m_basicInfo; }
    // The micro lesson of the current room (-1 when there is none), read by
    // the micro-lecture player. The setter stands in for the appliers of the
    // start answers until the study room area keeps the room itself.
    int currentMicroLessonId() const { return m_current.microLesson.id; }
    void setCurrentMicroLessonId(int id);

    int currentStudyRoomId() const { return m_current.studyRoomId; }
    bool hasCurrentStudyRoom() const { return m_current.isValid(); }
    CurrentStudyRoomInfo currentStudyRoomInfo() const { return m_current; }
    StartStudyRoomAck lastStart() const { return m_start; }
    // Status "START" (users on stage are then muted), "CLOSE"; UI state
    // "UI_OPEN", "UI_END".
    bool isStudyRoomStarted() const;
    bool isStudyRoomClosed() const;
    bool isStudyRoomUIOpen() const;
    bool isStudyRoomUIEnded() const;

    // The menu would sit beside this button rectangle (global).
    void showStudySettingMenu(const QRect& buttonRect);
    void showStudyTaskSetting(const QRect& area, QWidget* parent);
    void closeStudyTaskSetting();
    void showMicroLectureSetting(const QRect& area, QWidget* parent);
    void closeMicroLectureSetting();

private:
    CurrentStudyRoomInfo m_current;
    StartStudyRoomAck m_start;
    int m_studyExamId = -1;
    bool m_studyExamReady = false;
    bool m_microLectureReady = false;
    QString m_basicInfo;
};
