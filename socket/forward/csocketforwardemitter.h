#pragma once

#include "ktvosocket_global.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// One queued whiteboard message of a web page.
struct WhiteBoardMsgRow {
    QString event;  // as a rule "whiteboard_data"
    QString data;   // JSON text of an array: the event's arguments
    QString tag;    // passed on unchanged
};

// Sends the whiteboard messages of web pages from a worker thread of its own,
// in arrival order and without acknowledgement, so that a page's thread never
// waits for the socket. Rows added while the worker is stopped stay queued and
// go out after the next start.
class KTVOSOCKET_EXPORT CSocketForwardEmitter {
public:
    static CSocketForwardEmitter* instance();
    ~CSocketForwardEmitter();
    CSocketForwardEmitter(const CSocketForwardEmitter&) = delete;
    CSocketForwardEmitter& operator=(const CSocketForwardEmitter&) = delete;

    // Queues a row and wakes the worker. Any thread; never waits for a send.
    void add(const QString& event, const QString& data, const QString& tag);
    // Starts the worker unless it runs.
    void start();
    // Stops the worker and waits for it; returns at once when it is waiting.
    // Does nothing when it is not running.
    void stop();
    bool is_running();

private:
    CSocketForwardEmitter();
    void run();

    std::thread m_thread;
    std::condition_variable m_condition;  // waited on with m_queueMutex
    std::mutex m_stateMutex;              // serialises start and stop
    std::mutex m_queueMutex;              // guards m_whiteBoardMsgList
    std::atomic<bool> m_running{false};
    std::deque<WhiteBoardMsgRow> m_whiteBoardMsgList;
};
