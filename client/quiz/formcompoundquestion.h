#pragma once

#include "records/quizrecords.h"

#include <QList>
#include <QWidget>

class MultipleChoiceItem;
class QListWidget;

// The compound-question page of the question setting: 2 to 10 numbered
// sub-questions in a list, each a MultipleChoiceItem row. Main thread.
class FormCompoundQuestion : public QWidget {
    Q_OBJECT

public:
    explicit FormCompoundQuestion(QWidget* parent = nullptr);
    ~FormCompoundQuestion() override;

    // Back to two sub-questions with choices A to D, none marked.
    void reset();
    // One question per row in list order, also rows without a mark.
    QList<KtQuestion> questionInfos() const;

    int itemNum() const { return m_itemNum; }
    QListWidget* listWidget() const { return m_listWidget; }
    // The rows in list order.
    QList<MultipleChoiceItem*> rows() const;

signals:
    void sigCorrectAnswerSet(bool set = true);

public slots:
    // One sub-question more (add) or less, within 2 to 10.
    void changeItemNum(bool add);
    void checkCorrectAnswerSet();

private:
    void addItems(int count);
    void addItem(int index);
    void removeLastItem();
    MultipleChoiceItem* row(int i) const;

    QListWidget* m_listWidget = nullptr;
    int m_itemNum = 0;
};
