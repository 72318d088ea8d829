#include "cmusterrostermanager.h"

#include "standincalls.h"

CMusterRosterManager* CMusterRosterManager::instance() {
    static CMusterRosterManager manager;
    return &manager;
}

void CMusterRosterManager::showMusterRoster(const QRect& area, QWidget* parent) {
    StandinCalls::stub("CMusterRosterManager", "showMusterRoster", area, parent);
}

void CMusterRosterManager::closeMusterRoster() {
    StandinCalls::stub("CMusterRosterManager", "closeMusterRoster");
}
