#pragma once

#include "records/examrecords.h"

#include <QWidget>

class CIconButton;
class FormExamRecord;
class FormExamSetting;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedLayout;

// The teacher's classroom exam window: a header, the tabs "Exam Setting" and
// "Exam Record" and their two pages. While a self-study room's exam is set
// (asked when the window is built) it shows the setting page only, with a
// back button to the room's task setting in place of the title, the close
// button and the tabs. The exam manager places it and hands it the server's
// data; it deletes itself when closed. Main thread.
class FormClassroomExam : public QWidget {
    Q_OBJECT

public:
    explicit FormClassroomExam(QWidget* parent = nullptr);
    ~FormClassroomExam() override;

    // Every show: types and papers to the setting page; in a self-study
    // exam the page is usable only while the room's exam has not started.
    void setExamSettingInfo(const ExamSettingInfo& info);
    void updateExamRecords(const ExamRecordInfo& records);

    bool isSelfStudy() const { return m_selfStudy; }
    const ExamSettingInfo& examSettingInfo() const { return m_examSettingInfo; }
    QStackedLayout* pages() const { return m_pages; }
    QButtonGroup* tabGroup() const { return m_tabGroup; }
    QPushButton* examSettingButton() const { return m_examSettingButton; }
    QPushButton* examRecordButton() const { return m_examRecordButton; }
    FormExamSetting* examSetting() const { return m_examSetting; }
    FormExamRecord* examRecord() const { return m_examRecord; }
    CIconButton* backButton() const { return m_backButton; }
    QLabel* headLabel() const { return m_headLabel; }
    QPushButton* closeButton() const { return m_closeButton; }

private:
    QLayout* buildHeader(QWidget* main);
    QLayout* buildTabs(QWidget* main);
    void onTabClicked(int id);
    void onBackClicked();

    QStackedLayout* m_pages = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    QPushButton* m_examSettingButton = nullptr;
    QPushButton* m_examRecordButton = nullptr;
    FormExamSetting* m_examSetting = nullptr;
    FormExamRecord* m_examRecord = nullptr;
    ExamSettingInfo m_examSettingInfo;
    CIconButton* m_backButton = nullptr;
    QLabel* m_headLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    const bool m_selfStudy;
};
