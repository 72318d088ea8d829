#include "cclasssortlistwidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kClassSortListWidgetClass = "CClassSortListWidget";
}

CClassSortListWidget::CClassSortListWidget(QWidget* parent) : QWidget(parent) {}

bool CClassSortListWidget::updateRankInfo(const RankInfo& rank, int tab) {
    StandinCalls::stub(kClassSortListWidgetClass, "updateRankInfo", rank.rankUsers.size(), tab);
    m_rank = rank;
    return !rank.rankUsers.isEmpty();
}
void CClassSortListWidget::setRankPageState(int state) {
    StandinCalls::stub(kClassSortListWidgetClass, "setRankPageState", state);
}
void CClassSortListWidget::resetTab() {
    StandinCalls::stub(kClassSortListWidgetClass, "resetTab");
}
void CClassSortListWidget::updateTheme() {
    StandinCalls::stub(kClassSortListWidgetClass, "updateTheme");
}
