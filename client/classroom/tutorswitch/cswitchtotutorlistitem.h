#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class CSwitchToTutorItem;
class QHBoxLayout;

// One row of the lecturer's waiting list: up to its capacity of tutor
// items, side by side from the left margin (centred with a leading stretch).
class CSwitchToTutorListItem : public QWidget {
    Q_OBJECT

public:
    explicit CSwitchToTutorListItem(QWidget* parent = nullptr);
    ~CSwitchToTutorListItem() override;

    void addItem(CSwitchToTutorItem* item);
    int count() const;
    // Null outside 0 .. count() - 1 or when the item is gone.
    CSwitchToTutorItem* itemAt(int index) const;
    void setCapacity(int capacity);
    int capacity() const { return m_capacity; }
    bool isFull() const;
    void insertLeadingStretch();

private:
    QHBoxLayout* m_rowLayout = nullptr;
    int m_capacity = 3;
    QList<QPointer<CSwitchToTutorItem>> m_items;
};
