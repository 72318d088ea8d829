/*
 * Keeps the tutor items twice, in a layout for display and in a list of guarded pointers for
 * lookup. The constructor's closing stretch must stay last, since addItem() inserts just before
 * it.
 */
#include "cswitchtotutorlistitem.h"

#include "cswitchtotutoritem.h"

#include <QHBoxLayout>

CSwitchToTutorListItem::CSwitchToTutorListItem(QWidget* parent) : QWidget(parent) {
    m_rowLayout = new QHBoxLayout(this);
    m_rowLayout->setContentsMargins(33, 0, 33, 0);
    m_rowLayout->setSpacing(12);
    m_rowLayout->addStretch();
}

CSwitchToTutorListItem::~CSwitchToTutorListItem() = default;

void CSwitchToTutorListItem::addItem(CSwitchToTutorItem* item) {
    if (!item) return;
    // Before the closing stretch, after the items already there.
    m_rowLayout->insertWidget(m_rowLayout->count() - 1, item);
    m_items.append(item);
}

int CSwitchToTutorListItem::count() const {
    return m_items.size();
}

CSwitchToTutorItem* CSwitchToTutorListItem::itemAt(int index) const {
    if (index < 0 || index >= m_items.size()) return nullptr;
    return m_items.at(index).data();
}

void CSwitchToTutorListItem::setCapacity(int capacity) {
    m_capacity = capacity;
}

bool CSwitchToTutorListItem::isFull() const {
    // Deleted items still count, as their null pointers stay in the list.
    return count() >= m_capacity;
}

void CSwitchToTutorListItem::insertLeadingStretch() {
    // Matching stretches on both sides centre the items.
    m_rowLayout->insertStretch(0);
}
