#pragma once

// The longest time this thread's event loop went without running a 20 ms
// timer, from start() on: how long a window stopped answering.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace KtVoTest {

class LoopGap {
public:
    LoopGap() {
        QObject::connect(&m_tick, &QTimer::timeout, [this] { note(); });
    }
    void start() {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_tick.start(20);
    }
    // The longest gap so far, the one still running included.
    qint64 longest() const {
        return m_tick.isActive() ? std::max(m_longest, m_clock.elapsed() - m_last) : m_longest;
    }
    qint64 elapsed() const { return m_clock.elapsed(); }
    void stop() {
        note();
        m_tick.stop();
    }

private:
    void note() {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

}  // namespace KtVoTest
