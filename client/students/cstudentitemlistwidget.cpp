/*
 * Turns a click on a seat into a bubble placed at that point. Each seat item's click signal
 * carries a user id and a position; the id is looked up in m_infos, and the matching record goes
 * to the one arrow widget that every seat shares. New seat lists and scroll values are passed on
 * to the base list.
 */
#include "cstudentitemlistwidget.h"

#include "cdrillroomarrowwidget.h"
#include "session/ktvocore.h"

#include <QScrollBar>

CStudentItemListWidget::CStudentItemListWidget(QWidget* parent)
    : CIconStyleListWidget(parent) {
    GroupRoom::styleListBar(verticalScrollBar(), true);
    if (QScrollBar* bar = verticalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this,
                &CStudentItemListWidget::onVerticalScrollBarValueChanged);
    }
    m_arrowWidget = new CDrillRoomArrowWidget(this, false, QStringLiteral("#000000"),
                                              QStringLiteral("#FFFFFF"), 4);
}

CStudentItemListWidget::~CStudentItemListWidget() = default;

void CStudentItemListWidget::updateScrollBarStyle() {
    GroupRoom::styleListBar(verticalScrollBar());
}

void CStudentItemListWidget::onVerticalScrollBarValueChanged(int value) {
    CIconStyleListWidget::onVerticalScrollBarValueChanged(value);
}

void CStudentItemListWidget::updateInfoList(const QList<CGroupRoomStudentItemInfo>& infos) {
    setInfoListAt(infos, scrollPosition());
}

QStringList CStudentItemListWidget::getSeatedUserIds() const {
    QStringList ids;
    for (const CGroupRoomStudentItemInfo& seat : m_infos)
        if (seat.occupied && seat.user) ids << seat.user->userId;
    return ids;
}

// Must run once per item: connect() does not merge duplicates, so a second call would handle each
// click twice.
void CStudentItemListWidget::initItemWidget(CGroupRoomStudentItemEx* item) {
    if (item)
        connect(item, &CGroupRoomStudentItemEx::sigClickedGroupRoomStudentItem, this,
                &CStudentItemListWidget::onClickedGroupRoomStudentItem);
}

// An id that no occupied seat holds any more opens nothing.
void CStudentItemListWidget::onClickedGroupRoomStudentItem(const QString& userId, QPoint pos) {
    for (const CGroupRoomStudentItemInfo& seat : m_infos) {
        if (seat.user && seat.occupied && seat.user->userId == userId) {
            showArrowWidget(seat.user, pos);
            return;
        }
    }
}

void CStudentItemListWidget::showArrowWidget(KtUserInfo* user, QPoint pos) {
    if (!m_arrowWidget || !user) return;
    m_arrowWidget->adjustSize();
    const int width = m_arrowWidget->width();
    const int height = m_arrowWidget->height();
    // Shifted before y is derived, so the bubble's bottom edge and its arrow point both use the
    // lowered position.
    pos.ry() += 10;
    int x = pos.x() - width / 2;
    if (auto* main = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow())) {
        QRect area(main->mapToGlobal(QPoint(0, 0)), main->size());
        // With the window's left edge at 0 and a width of 1000, right() is 999 and becomes 979; a
        // 200 px bubble clicked at 950 then moves from x 850 to 779.
        area.setRight(area.right() - 20);
        // Kept inside the window's right edge only, and only where the
        // window leaves room for the whole bubble.
        if (area.right() < x + width && area.right() - width > 0) x = area.right() - width;
    }
    const int y = pos.y() - height;
    m_arrowWidget->user = *user;
    m_arrowWidget->updateButtons();
    m_arrowWidget->setArrowPoint(pos);
    m_arrowWidget->move(x, y);
    m_arrowWidget->activateWindow();
    m_arrowWidget->show();
}
