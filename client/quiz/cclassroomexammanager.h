#pragma once

#include "records/examrecords.h"

#include <QRect>

class QWidget;

// Stand-in of the classroom exam's window manager until the quizzes area
// replaces it: logs each request and keeps only which windows would be open.
// Main thread.
class CClassroomExamManager {
public:
    static CClassroomExamManager* instance();

    void showClassroomExam(const ExamSettingInfo& exams, const QRect& globalArea, QWidget* parent);
    void closeClassroomExam();
    void updateExamData(const ClassroomExamInfo& exam);
    // The lesson's exam records, as the record acknowledgement brings them.
    void updateExamData(const ExamRecordInfo& records);
    void showExamCorrecting(const BlankAnswerInfo& info, const QRect& area, QWidget* parent);
    void closeExamCorrecting();
    bool isExamCorrectingOpen() const { return m_correctingOpen; }
    void updateExamCorrecting(const ExamCorrectInfo& info);
    void showCorrectingPanel(const UserAnswerInfo& info, const QRect& area, QWidget* parent);
    void closeCorrectingPanel();
    bool isCorrectingPanelOpen() const { return m_panelOpen; }
    // The menu would sit just above this button rectangle (global).
    void showExamSettingMenu(const QRect& buttonRect);

private:
    bool m_correctingOpen = false;
    bool m_panelOpen = false;
};
