#pragma once

#include "cquiztabpanel.h"
#include "records/quizrecords.h"

#include <QList>
#include <QPointer>

class CKtMessageBox;
class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;

// The student's answer panel near the bottom of the classroom: one round
// button per option of the shown question, paging through a compound set,
// submitting (also by itself when the teacher ends the question) and
// folding into the answer bar by its tab. The choices live in the session's
// running question too, so a panel closed and shown again within a question
// shows them again. Made, placed and closed by the answer tool manager;
// closing deletes it. Main thread only.
class CAnswerPanel : public CQuizTabPanel {
    Q_OBJECT

public:
    explicit CAnswerPanel(QWidget* parent = nullptr);
    ~CAnswerPanel() override;

    // Shows question `index` (0 means 1) of the running question, starting
    // from the choices kept in the session.
    void showQuestion(int index);
    // Sends the choices as a draft; nothing without a choice.
    void saveDraft();

    // For tests: the panel's own answers.
    const QList<AnswerResult>& answers() const { return m_answers; }

public slots:
    void submitAnswer();
    void onEndQuestion(int seq);

private:
    void initUI();
    void initStyle();
    void refreshQuestion(int index) override;
    void updateNavigation();
    void updateSubmitEnabled();
    void onChoiceClicked(QAbstractButton* button);
    void recordChoice(const QString& option, bool checked);
    void onSubmitConfirmed();
    void sendSubmission(bool needProofResult);
    void recordSubmittedAnswers();
    void recordSavedAnswers();
    void storeAnswers();
    AnswerResult answerFor(int index) const;
    bool hasAnyAnswer() const;

    QHBoxLayout* m_choiceLayout = nullptr;
    QButtonGroup* m_choiceGroup = nullptr;
    QPushButton* m_submitButton = nullptr;
    QList<AnswerResult> m_answers;
    // The category the choice buttons were last made for.
    QString m_choiceCategory;
    // The question whose faults were logged, once for the panel.
    int m_checkedSeq = -1;
    QPointer<CKtMessageBox> m_confirmBox;
};
