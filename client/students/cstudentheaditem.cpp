#include "cstudentheaditem.h"

#include "standincalls.h"

namespace {
constexpr const char* kStudentHeadItemClass = "CStudentHeadItem";
}

CStudentHeadItem::CStudentHeadItem(const QString& userId, QWidget* parent) : QWidget(parent) {
    setObjectName(userId);
}

void CStudentHeadItem::onHeadIconAnimation() {
    StandinCalls::stub(kStudentHeadItemClass, "onHeadIconAnimation", objectName());
}

void CStudentHeadItem::onPraiseIconAnimation() {
    StandinCalls::stub(kStudentHeadItemClass, "onPraiseIconAnimation", objectName());
}
