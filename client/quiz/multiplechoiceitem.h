#pragma once

#include "records/quizrecords.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

// One numbered sub-question of the compound page: 2 to 8 choices, then the
// delete and add buttons. Main thread.
class MultipleChoiceItem : public QWidget {
    Q_OBJECT

public:
    // Numbered index + 1.
    explicit MultipleChoiceItem(int index, QWidget* parent = nullptr);
    ~MultipleChoiceItem() override;

    void setChoiceChecked(int index, bool on);
    int choiceCount() const { return m_choiceButtons.size(); }
    bool hasCorrectAnswer() const;
    // Options, marked options and type of this row; the index is the caller's.
    void fillQuestion(KtQuestion& question) const;
    int number() const { return m_number; }

    const QList<QPushButton*>& choiceButtons() const { return m_choiceButtons; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }

signals:
    // A choice was clicked.
    void sigCheckAnswerSet();
    // A choice was added or removed.
    void sigItemChoiceNumChanged();

public slots:
    void addChoice();
    // Without force a row keeps at least two choices.
    void removeLastChoice(bool force = false);

private:
    void updateToolButtons();

    int m_number = 0;
    QList<QPushButton*> m_choiceButtons;
    QHBoxLayout* m_choiceLayout = nullptr;
    QLabel* m_indexLabel = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_addButton = nullptr;
};
