#pragma once

#include "cgrouproomstudentitem.h"
#include "iconstylelistwidget.h"

#include <QPoint>
#include <QStringList>

class CDrillRoomArrowWidget;

// The seat grid of the teacher's group room window: one 80 x 80 frame per
// seat; a click on a seated student opens the seat bubble above it.
class CStudentItemListWidget
    : public CIconStyleListWidget<CGroupRoomStudentItemEx, CGroupRoomStudentItemInfo> {
    Q_OBJECT

public:
    explicit CStudentItemListWidget(QWidget* parent = nullptr);
    ~CStudentItemListWidget() override;

    // Replaces the seats where the list stands.
    void updateInfoList(const QList<CGroupRoomStudentItemInfo>& infos);
    // The users of the occupied seats, in seat order.
    QStringList getSeatedUserIds() const;
    void initItemWidget(CGroupRoomStudentItemEx* item) override;
    void showArrowWidget(KtUserInfo* user, QPoint pos);
    void updateScrollBarStyle();

    CDrillRoomArrowWidget* arrowWidget() const { return m_arrowWidget; }

public slots:
    void onVerticalScrollBarValueChanged(int value) override;
    void onClickedGroupRoomStudentItem(const QString& userId, QPoint pos);

private:
    CDrillRoomArrowWidget* m_arrowWidget = nullptr;
};
