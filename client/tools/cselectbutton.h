#pragma once

#include "records/rankrecords.h"

#include <QPushButton>

class QLabel;

// One row of the red-packet subject chooser: the subject's display text on
// the left, its student count + "人" on the right, lit when selected.
class CSelectButton : public QPushButton {
    Q_OBJECT

public:
    explicit CSelectButton(const RedPacketsSubject& subject, QWidget* parent = nullptr);
    ~CSelectButton() override;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    RedPacketsSubject subject() const { return m_subject; }

    QLabel* textLabel() const { return m_textLabel; }
    QLabel* countLabel() const { return m_countLabel; }

private:
    RedPacketsSubject m_subject;
    QLabel* m_textLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    bool m_selected = false;
};
