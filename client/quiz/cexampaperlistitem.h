#pragma once

#include "records/examrecords.h"

#include <QPushButton>

class CElidedRadioButton;
class QLabel;

// One paper of the exam setting's list: its title beside a radio button, the
// number of questions and the total points, and a flag for a paper that was
// deleted or withdrawn. Only an available paper can be checked; a click on
// another asks for a toast with the reason. Main thread.
class CExamPaperListItem : public QPushButton {
    Q_OBJECT

public:
    enum PaperState { Selectable = 0, Deleted = 1, Withdrawn = 2 };

    CExamPaperListItem(const ExamContent& paper, QWidget* parent = nullptr);
    ~CExamPaperListItem() override;

    // The row's and the radio button's checked state, neither signalling.
    void setPaperChecked(bool checked);
    QString paperTitle() const;

    int paperState() const { return m_paperState; }
    CElidedRadioButton* checkButton() const { return m_checkButton; }
    QLabel* flagLabel() const { return m_flagLabel; }
    QLabel* questionLabel() const { return m_questionLabel; }
    QLabel* scoreLabel() const { return m_scoreLabel; }

signals:
    void sigPaperSelected(bool checked);
    void sigShowToast(QString text);

private:
    void onRowClicked(bool checked);
    void onCheckClicked(bool checked);
    void askForStateToast();

    CElidedRadioButton* m_checkButton = nullptr;
    QLabel* m_flagLabel = nullptr;
    int m_paperState = Selectable;
    QLabel* m_questionLabel = nullptr;
    QLabel* m_scoreLabel = nullptr;
};
