#include "cstudentheaditem.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CStudentHeadItem";
}

CStudentHeadItem::CStudentHeadItem(const QString& userId, QWidget* parent) : QWidget(parent) {
    setObjectName(userId);
}

void CStudentHeadItem::onHeadIconAnimation() {
    StandinCalls::stub(kClass, "onHeadIconAnimation", objectName());
}

void CStudentHeadItem::onPraiseIconAnimation() {
    StandinCalls::stub(kClass, "onPraiseIconAnimation", objectName());
}
