#pragma once

#include "records/rankrecords.h"

#include <QRect>

class QWidget;

// Stand-in of the class timer's manager until the teacher tools area
// replaces it: logs each request, opens nothing.
class CTimerManager {
public:
    static CTimerManager* instance();

    void showTimer(const QRect& area, QWidget* parent);
    void closeTimer();
    void lowerTimer();
    void restoreTimer(TimerInfo* info, const QRect& area, QWidget* window);
    void onTimerComplete();
    void onTimerPauseAck(int seconds);
    void onTimerContinueAck(int seconds);
};
