#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A column caption with two tiny stacked arrows for ascending and descending
// order. At most one arrow is checked; the caption is bright while an order
// is chosen. Main thread only.
class CSortIndicatorLabel : public QWidget {
    Q_OBJECT

public:
    explicit CSortIndicatorLabel(QWidget* parent = nullptr);
    ~CSortIndicatorLabel() override;

    void setText(const QString& text);
    // Whether an order is chosen.
    bool isActive() const;
    // Sets the caption and both arrows without a signal; callers pass false
    // to clear the order.
    void setActive(bool active);

    QLabel* textLabel() const { return m_textLabel; }
    QPushButton* ascendButton() const { return m_ascendButton; }
    QPushButton* descendButton() const { return m_descendButton; }

signals:
    // true for a newly chosen up arrow or an unchecked down arrow; read
    // isActive to tell whether any order is chosen.
    void sigAscendOrder(bool ascend);

private:
    QLabel* m_textLabel = nullptr;
    QPushButton* m_ascendButton = nullptr;
    QPushButton* m_descendButton = nullptr;
};
