#pragma once

#include <QWidget>

class CIncreaseDecreaseButton;
class CSwitchButton;
class FormCompoundQuestion;
class FormSingleQuestion;
class QPushButton;
class QStackedLayout;

// The teacher's window for setting a question: a single question or a
// compound one of numbered sub-questions, the correct options marked, then
// started. The start is stored as the session's running question and sent to
// the classroom server; the server's sequence number hands over to the answer
// result window through the request hub. In a recorded-lesson room nothing is
// sent: the study-room window times the question (sigStartAnswer). Made,
// placed and closed by CAnswerMachineManager; deletes itself on close.
// Main thread.
class FormQuestionSetting : public QWidget {
    Q_OBJECT

public:
    explicit FormQuestionSetting(QWidget* parent = nullptr);
    ~FormQuestionSetting() override;

    // Shows the compound page (true) or the single one, both pages reset and
    // the start button disabled.
    void setMode(bool compound);
    // Page 0: the single page, then the compound one; page 1 the other way
    // round; any other value resets nothing.
    void resetPages(const int& page);

    QPushButton* startButton() const { return m_startButton; }
    CSwitchButton* kindSwitch() const { return m_kindSwitch; }
    CIncreaseDecreaseButton* stepper() const { return m_stepper; }
    FormSingleQuestion* singlePage() const { return m_singlePage; }
    FormCompoundQuestion* compoundPage() const { return m_compoundPage; }
    QPushButton* closeButton() const { return m_closeButton; }
    // 0 the single page, 1 the compound page, -1 without a page stack.
    int currentPage() const;

signals:
    // Recorded-lesson room only: the teacher started a question.
    void sigStartAnswer();

public slots:
    void updateAnswerButton(bool enable);
    // The start action.
    void gotoAnswerResult();
    // The question has its sequence number: hand over to the result window.
    void showAnswerResult(int seq);

private:
    QWidget* buildHeadRow(QWidget* panel);
    QWidget* buildKindRow(QWidget* panel);

    QPushButton* m_startButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    // Not built in a recorded-lesson room.
    CSwitchButton* m_kindSwitch = nullptr;
    CIncreaseDecreaseButton* m_stepper = nullptr;
    QStackedLayout* m_pages = nullptr;
    FormSingleQuestion* m_singlePage = nullptr;
    FormCompoundQuestion* m_compoundPage = nullptr;
};
