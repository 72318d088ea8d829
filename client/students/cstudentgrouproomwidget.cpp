#include "cstudentgrouproomwidget.h"

#include "standincalls.h"

CStudentGroupRoomWidget::CStudentGroupRoomWidget(QWidget* parent) : QWidget(parent) {}

void CStudentGroupRoomWidget::updateTheme() {
    StandinCalls::stub("CStudentGroupRoomWidget", "updateTheme");
}
