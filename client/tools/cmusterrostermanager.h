#pragma once

#include <QRect>

class QWidget;

// Stand-in of the roll call (muster roster) manager until the teacher tools
// area replaces it: logs each request, opens nothing.
class CMusterRosterManager {
public:
    static CMusterRosterManager* instance();

    void showMusterRoster(const QRect& area, QWidget* parent);
    void closeMusterRoster();
};
