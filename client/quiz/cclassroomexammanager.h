#pragma once

#include "records/examrecords.h"

#include <QPointer>
#include <QRect>

class CExamSettingMenu;
class FormClassroomExam;
class FormCorrectingPanel;
class FormExamCorrecting;
class QWidget;
template <typename T>
class CLimitMovePosWidget;
template <typename T>
class CToolControlWidget;

// The one owner of the classroom exam's floating windows: the exam window
// (setting and records pages), the menu of the exam button once an exam has
// ended, and the two correcting windows of a fill-in-blank question. The
// classroom window, its tool panel and the self-study task setting decide
// when and where (areas in global coordinates); the manager makes each window
// on first use as a tool window of the caller, centres it, keeps it in its
// limit while dragged, hands it the data and forgets it when it is closed.
// An operation on a window that does not exist does nothing. Main thread.
class CClassroomExamManager {
public:
    template <typename T>
    using Window = CToolControlWidget<CLimitMovePosWidget<T>>;

    static CClassroomExamManager* instance();
    virtual ~CClassroomExamManager();

    void showClassroomExam(const ExamSettingInfo& exams, const QRect& globalArea, QWidget* parent);
    // The lesson's exam records, as the record acknowledgement brings them.
    void updateExamData(const ExamRecordInfo& records);
    void closeClassroomExam();
    void raiseClassroomExam();

    // The menu stands just above this button rectangle (global).
    void showExamSettingMenu(const QRect& buttonRect);
    void closeExamSettingMenu();
    bool isCursorOnExamSettingMenu() const;
    bool isExamSettingMenuOpen() const { return !m_examSettingMenu.isNull(); }

    void showExamCorrecting(const BlankAnswerInfo& info, const QRect& area, QWidget* parent);
    void updateExamCorrecting(const ExamCorrectInfo& info);
    void closeExamCorrecting();
    bool isExamCorrectingOpen() const { return !m_examCorrectingWindow.isNull(); }

    void showCorrectingPanel(const UserAnswerInfo& info, const QRect& area, QWidget* parent);
    void closeCorrectingPanel();
    bool isCorrectingPanelOpen() const { return !m_correctingPanel.isNull(); }

    // The windows as they stand; null when absent.
    FormClassroomExam* classroomExam() const;
    CExamSettingMenu* examSettingMenu() const;
    FormExamCorrecting* examCorrecting() const;
    FormCorrectingPanel* correctingPanel() const;

private:
    CClassroomExamManager() = default;
    CClassroomExamManager(const CClassroomExamManager&) = delete;
    CClassroomExamManager& operator=(const CClassroomExamManager&) = delete;

    QPointer<Window<FormClassroomExam>> m_classroomExamWindow;
    QPointer<CExamSettingMenu> m_examSettingMenu;
    QPointer<Window<FormExamCorrecting>> m_examCorrectingWindow;
    QPointer<Window<FormCorrectingPanel>> m_correctingPanel;
};
