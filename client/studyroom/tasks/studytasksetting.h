#pragma once

#include <QLabel>
#include <QPushButton>
#include <QVector>
#include <QWidget>

#include "records/studyroomrecords.h"

namespace KtVoCore {
class Request;
class Response;
}  // namespace KtVoCore

class CIconButton;
class QCheckBox;

// The tasks a self-study room can hold.
enum TaskType { TASK_SELF_STUDY = 0, TASK_MICRO_LECTURE = 1, TASK_MORE_EXERCISE = 2 };
Q_DECLARE_METATYPE(TaskType)

// The fixed mark in place of the check box of the always-chosen task.
class CCheckedLabel : public QLabel {
    Q_OBJECT

public:
    explicit CCheckedLabel(QWidget* parent = nullptr);
};

// One task row of the study-task setting: its box, cover, name, tip and the
// button that opens the task's own setting.
class CStudyTaskChoice : public QPushButton {
    Q_OBJECT

public:
    explicit CStudyTaskChoice(QWidget* parent = nullptr);

    void setType(int type);
    int type() const { return m_type; }
    void setChoosable(bool choosable);
    void setCheckBoxChecked(bool checked);
    // The choice's own state, and the box's where it can be checked.
    void setChecked(bool checked);
    void setName(const QString& name);
    void setTip(const QString& tip);
    void setSelectText(const QString& text);
    void setTipSelected(bool selected);
    void setCoverEnabled(bool enabled);
    void setNameEnabled(bool enabled);
    void setTipEnabled(bool enabled);

    QCheckBox* checkBox() const { return m_checkBox; }
    CCheckedLabel* fixedMark() const { return m_fixedMark; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* tipLabel() const { return m_tipLabel; }
    CIconButton* selectButton() const { return m_selectButton; }

signals:
    void sigChoiceChecked(TaskType type, bool checked);
    void sigSelectBtnClicked(TaskType type);

private:
    void initUI();
    void onClicked(bool checked);

    int m_type = -1;
    CCheckedLabel* m_fixedMark = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QLabel* m_coverLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
    CIconButton* m_selectButton = nullptr;
};

// The teacher's task-mode window of a self-study room: the three tasks, the
// start button, and the preparation steps the manager asks of it (snapshots,
// the lectures' announcement, the paper's issue). Rebuilt, and so refreshed,
// each time it is shown. Main thread.
class CStudyTaskSetting : public QWidget {
    Q_OBJECT

public:
    explicit CStudyTaskSetting(QWidget* parent = nullptr);
    ~CStudyTaskSetting() override;

    void refreshChoices();
    static int usefulMicroLectureCount(const QVector<MicroLecture>& lectures);
    // In seconds; a sum past the int range stays at its top.
    static int usefulMicroLectureDuration(const QVector<MicroLecture>& lectures);

    QPushButton* startButton() const { return m_startButton; }
    CStudyTaskChoice* choice(TaskType type) const;

public slots:
    void onChoiceChecked(TaskType type, bool checked);
    void onSelectButtonClicked(TaskType type);
    void onPrepareMicroLecture();
    void onPrepareSelfStudyExam();
    void onSaveMicroLectureSnapshotRequestFinished(const KtVoCore::Request& request,
                                                   const KtVoCore::Response& response);
    void onSaveExamPaperSnapshotRequestFinished(const KtVoCore::Request& request,
                                                const KtVoCore::Response& response);

private:
    void initUI();
    void requestMicroLectureSnapshot();
    void issueExamPaper();

    QPushButton* m_startButton = nullptr;
    CStudyTaskChoice* m_selfStudyChoice = nullptr;
    CStudyTaskChoice* m_microLectureChoice = nullptr;
    CStudyTaskChoice* m_moreExerciseChoice = nullptr;
};
