#pragma once

#include <QWidget>

// Stand-in of the side panel's group-room list until the students area
// replaces it.
class CStudentGroupRoomWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStudentGroupRoomWidget(QWidget* parent = nullptr);
    void updateTheme();
};
