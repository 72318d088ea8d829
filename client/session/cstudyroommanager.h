#pragma once

#include "records/studyroomrecords.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QWidget;

// The one holder of a self-study room's state: the tasks the teacher chose,
// their preparation in a fixed order before the start request, the room as
// the server reports it and whether this student is in a micro lesson or the
// exam. It does not listen to signalling: the classroom window's handlers
// apply what the server answers. Main thread only.
class CStudyRoomManager : public QObject {
    Q_OBJECT

public:
    static CStudyRoomManager* instance();

    // The task-mode windows live in a library above this one (they reach the
    // exam windows and the home area); it hands the manager these makers.
    struct TaskWindowMakers {
        // Each makes its window over `parent`.
        std::function<QWidget*(QWidget* parent)> studyTaskSetting;
        std::function<QWidget*(QWidget* parent)> studySettingMenu;
        std::function<QWidget*(QWidget* parent)> microLectureSetting;
        // Sets a task window's drag limit (global) without moving it.
        std::function<void(QWidget* window, const QRect& limit)> setDragLimit;
        // Called before every show of the micro-lecture setting.
        std::function<void(QWidget* window)> microLectureShown;
    };
    // Without makers a show logs one line and opens nothing.
    static void setTaskWindowMakers(TaskWindowMakers makers);

    // Forgets the room, its preparation and the chosen micro lectures; the
    // chosen tasks and the basic-info text stay.
    void reset();
    // The core's flags.
    void setInSelfStudyRoom(bool in);
    // While set, issuing a paper issues the self-study room's paper.
    void setInSelfStudyRoomExam(bool in);
    bool isInSelfStudyRoomExam() const;

    void setStudentInMicroLesson(bool in) { m_studentInMicroLesson = in; }
    bool isStudentInMicroLesson() const { return m_studentInMicroLesson; }
    void setStudentInExam(bool in) { m_studentInExam = in; }
    bool isStudentInExam() const { return m_studentInExam; }

    // The start acknowledgement or event, and the room reported on
    // connecting; null leaves the room cleared.
    void applyStudyRoomStart(const StartStudyRoomAck* ack);
    void applyStudyRoomInfo(const CurrentStudyRoomInfo* info);
    // Each changes the room only when the id is the current one.
    void closeStudyRoom(int studyRoomId);
    void reopenStudyRoomUI(int studyRoomId);
    void endStudyRoomUI(int studyRoomId);

    bool hasCurrentStudyRoom() const { return m_currentRoom.isValid(); }
    // Status "START" (users on stage are then muted), "CLOSE"; UI status
    // "UI_OPEN", "UI_END"; any case, and only with an id other than -1.
    bool isStudyRoomStarted() const;
    bool isStudyRoomClosed() const;
    bool isStudyRoomUIOpen() const;
    bool isStudyRoomUIEnded() const;
    int currentStudyRoomId() const { return m_currentRoom.studyRoomId; }
    CurrentStudyRoomInfo currentStudyRoomInfo() const { return m_currentRoom; }
    // Read by the micro-lecture player; -1 when there is none.
    int currentMicroLessonId() const { return m_currentRoom.microLesson.id; }

    void setStudyExamId(int id) { m_studyExamId = id; }
    int studyExamId() const { return m_studyExamId; }
    // The text of the last basic-info answer: the room's exam title
    // ("studyExamTitle"), which the micro-lecture player shows.
    void setStudyRoomBasicInfo(const QString& text) { m_basicInfo = text; }
    QString studyRoomBasicInfo() const { return m_basicInfo; }
    StudyRoomExamInfo studyExamInfo() const { return m_currentRoom.studyRoomExam; }
    // The paper the exam setting picked: typeText is kept as the paper's
    // type, typeCode ("ZI_XI_CE") is what the issue sends.
    void setStudyExamPaper(const QString& typeText, const QString& typeCode, int durationSeconds,
                           int templateId);
    void clearStudyTasks();

    // Prepares the next chosen task, or sends the start once all are ready.
    void tryStartStudyRoom();
    void clearPrepareInfo(bool alsoStartInfo);
    void setMicroLectureReady(bool ready, int microLessonId);
    void setStudyExamReady(bool ready, int examId);

    // The task-mode windows: the study-task setting and the micro-lecture
    // setting are tool windows over `parent`, centred in `area` (global)
    // when made and kept to the limit below while dragged.
    void showStudyTaskSetting(const QRect& area, QWidget* parent);
    void closeStudyTaskSetting();
    // The menu sits beside this button rectangle (global).
    void showStudySettingMenu(const QRect& buttonRect);
    void closeStudySettingMenu();
    bool isCursorInStudySettingMenu() const;
    bool isStudySettingMenuOpen() const { return !m_settingMenu.isNull(); }
    void showMicroLectureSetting(const QRect& area, QWidget* parent);
    void closeMicroLectureSetting();
    QWidget* studyTaskSetting() const { return m_taskSetting.data(); }
    QWidget* studySettingMenu() const { return m_settingMenu.data(); }
    QWidget* microLectureSetting() const { return m_microLectureSetting.data(); }

    // Where a task window of `size` opens in `area`, and how far it may be
    // dragged; where the menu of `menuSize` goes beside the button.
    static QPoint taskWindowTopLeft(const QRect& area, const QSize& size);
    static QRect taskWindowLimit(const QRect& area, const QSize& size);
    static QPoint settingMenuTopLeft(const QRect& buttonRect, const QSize& menuSize);

signals:
    void sigPrepareMicroLecture();
    void sigPrepareSelfStudyExam();

private:
    CStudyRoomManager() = default;
    Q_DISABLE_COPY(CStudyRoomManager)

    friend class CStudyRoomManagerTestAccess;

    int m_studyExamId = 0;
    QString m_basicInfo;

public:
    // The setting windows, the exam setting and the classroom window write
    // the chosen tasks and the room directly.
    CheckStudyRoomInfo m_checkInfo;

private:
    PrepareStudyRoomInfo m_prepareInfo;
    StartStudyRoomInfo m_startInfo;

public:
    CurrentStudyRoomInfo m_currentRoom;

private:
    bool m_studentInMicroLesson = false;
    bool m_studentInExam = false;
    QPointer<QWidget> m_taskSetting;
    QPointer<QWidget> m_settingMenu;
    QPointer<QWidget> m_microLectureSetting;
};
