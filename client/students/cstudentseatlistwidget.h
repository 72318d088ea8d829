#pragma once

#include "cgrouproomstudentitem.h"
#include "iconstylelistwidget.h"

class CElidedLabel;

// A seat of the classroom's group room panel: the seat's head over a seat
// picture, the student's or the seat's name below.
class CStudentSeatListItem : public QWidget {
    Q_OBJECT

public:
    explicit CStudentSeatListItem(QWidget* parent = nullptr);
    ~CStudentSeatListItem() override;

    void setItemInfo(const CGroupRoomStudentItemInfo& info);
    void updateTheme();

    const CGroupRoomStudentItemInfo& info() const { return m_info; }
    CGroupRoomStudentItem* headItem() const { return m_headItem; }
    QWidget* seatPicture() const { return m_bgImageWidget; }
    CElidedLabel* seatLabel() const { return m_seatNameLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initUI();
    void initStyle();
    void placeParts();

    CGroupRoomStudentItemInfo m_info;
    CGroupRoomStudentItem* m_headItem = nullptr;
    QWidget* m_bgImageWidget = nullptr;
    CElidedLabel* m_seatNameLabel = nullptr;
};

// The seats of the classroom's group room panel, three to a line; clicks
// on them are not handled.
class CStudentSeatListWidget
    : public CIconStyleListWidget<CStudentSeatListItem, CGroupRoomStudentItemInfo> {
    Q_OBJECT

public:
    explicit CStudentSeatListWidget(QWidget* parent = nullptr);
    ~CStudentSeatListWidget() override;

    // Replaces the seats where the list stands.
    void updateInfoList(const QList<CGroupRoomStudentItemInfo>& infos);
    void updateTheme();
    void updateScrollBarStyle();

public slots:
    void onVerticalScrollBarValueChanged(int value) override;
};
