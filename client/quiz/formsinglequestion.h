#pragma once

#include "records/quizrecords.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QPushButton;

// The single-question page of the question setting: 2 to 8 options, five to a
// row, then the remove and add buttons; the teacher marks the correct ones.
// Main thread.
class FormSingleQuestion : public QWidget {
    Q_OBJECT

public:
    explicit FormSingleQuestion(QWidget* parent = nullptr);
    ~FormSingleQuestion() override;

    // Back to options A to D, none marked.
    void reset();
    // The one question (index 1) while an option is marked; empty otherwise.
    QList<KtQuestion> questionInfos() const;

    const QList<QPushButton*>& optionButtons() const { return m_optionButtons; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QGridLayout* grid() const { return m_grid; }

signals:
    void sigCorrectAnswerSet(bool set = true);

public slots:
    void checkCorrectAnswerSet();
    void addOption();
    void removeOption();

private:
    void appendOption();
    void deleteOption(QPushButton* button);
    // Enables the two buttons by the count and puts them after the last option.
    void updateToolButtons();

    QList<QPushButton*> m_optionButtons;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QGridLayout* m_grid = nullptr;
};
