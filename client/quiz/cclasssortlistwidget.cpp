#include "cclasssortlistwidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kClass = "CClassSortListWidget";
}

CClassSortListWidget::CClassSortListWidget(QWidget* parent) : QWidget(parent) {}

bool CClassSortListWidget::updateRankInfo(const RankInfo& rank, int tab) {
    StandinCalls::stub(kClass, "updateRankInfo", rank.rankUsers.size(), tab);
    m_rank = rank;
    return !rank.rankUsers.isEmpty();
}
void CClassSortListWidget::setRankPageState(int state) {
    StandinCalls::stub(kClass, "setRankPageState", state);
}
void CClassSortListWidget::resetTab() {
    StandinCalls::stub(kClass, "resetTab");
}
void CClassSortListWidget::updateTheme() {
    StandinCalls::stub(kClass, "updateTheme");
}
