#include "forward/csocketforwardemitter.h"

#include "core/csocketcontrol.h"

#include <chrono>

namespace {
// A wake-up cannot be lost, so this only bounds how long an idle worker sleeps.
constexpr auto kIdleWait = std::chrono::seconds(5);
}  // namespace

CSocketForwardEmitter* CSocketForwardEmitter::instance() {
    static CSocketForwardEmitter emitter;
    return &emitter;
}

CSocketForwardEmitter::CSocketForwardEmitter() {
    // The facade must outlive the forwarder (statics end in reverse order) and
    // is best made by the thread that made the forwarder, the main thread.
    CSocketControl::instance();
}

CSocketForwardEmitter::~CSocketForwardEmitter() {
    stop();
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_whiteBoardMsgList.clear();
}

void CSocketForwardEmitter::add(const QString& event, const QString& data, const QString& tag) {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_whiteBoardMsgList.push_back(WhiteBoardMsgRow{event, data, tag});
    }
    m_condition.notify_all();
}

void CSocketForwardEmitter::start() {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (m_running.load()) return;
    // A worker stopped from its own thread was not joined then.
    if (m_thread.joinable()) m_thread.join();
    m_running = true;
    m_thread = std::thread([this] { run(); });
}

void CSocketForwardEmitter::stop() {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (!m_running.load()) return;
    {
        // Under the queue lock, so the worker cannot miss the change between
        // its test and its wait.
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        m_running = false;
    }
    m_condition.notify_all();
    if (m_thread.get_id() == std::this_thread::get_id()) return;  // never join ourselves
    if (m_thread.joinable()) m_thread.join();
}

bool CSocketForwardEmitter::is_running() {
    return m_running.load();
}

void CSocketForwardEmitter::run() {
    for (;;) {
        std::deque<WhiteBoardMsgRow> pass;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_condition.wait_for(lock, kIdleWait, [this] {
                return !m_running.load() || !m_whiteBoardMsgList.empty();
            });
            if (!m_running.load()) return;  // queued rows wait for the next start
            // Taken out whole: add() never waits for the sends below.
            pass.swap(m_whiteBoardMsgList);
        }
        for (const WhiteBoardMsgRow& row : pass)
            CSocketControl::instance()->whiteboardDataNoCallback(row.event, row.data, row.tag);
    }
}
