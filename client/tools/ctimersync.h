#pragma once

// What a synchronised timer window sends: each action goes to the class
// through the classroom server. Held (and deleted) by the window; no state.
class CTimerSync {
public:
    // Also stores the seconds as the manager's duration.
    void timerBegin(int seconds);
    void timerPause(int seconds);
    void timerContinue(int seconds);
    void timerClose();
};
