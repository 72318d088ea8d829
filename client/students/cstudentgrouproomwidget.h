#pragma once

#include "cgrouproomstudentiteminfo.h"

#include <QList>
#include <QWidget>

class CStudentSeatListWidget;

// The classroom's group room panel: the theme's picture behind the room's
// seats, three to a line. The group room manager hands it the seats; the
// classroom shows, hides and themes it. Main thread only.
class CStudentGroupRoomWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStudentGroupRoomWidget(QWidget* parent = nullptr);
    ~CStudentGroupRoomWidget() override;

    // From the top.
    void setSeatList(const QList<CGroupRoomStudentItemInfo>& seats);
    // Where the list stands.
    void updateSeatList(const QList<CGroupRoomStudentItemInfo>& seats);
    void updateTheme();

    QWidget* backgroundWidget() const { return m_bgImageWidget; }
    CStudentSeatListWidget* seatList() const { return m_seatList; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();

    QWidget* m_bgImageWidget = nullptr;
    CStudentSeatListWidget* m_seatList = nullptr;
};
