/*
 * Runs the calling thread's Qt events in short rounds until a condition holds or a deadline
 * passes, and builds the fixed-length wait on the same loop.
 */
#include "sessionpump.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <thread>

namespace KtVoSocketTest {

bool pumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Checked before the deadline, so even a zero timeout runs the events once and can
        // succeed.
        if (cond()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void pumpFor(std::chrono::milliseconds duration) {
    pumpUntil([] { return false; }, duration);
}

}  // namespace KtVoSocketTest
