#pragma once

#include "ktstore.h"
#include "syncrequestresult.h"
#include "trackevent.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// The sending half of tracking: fills the fields every event shares, queues
// the event and posts the queue to the tracker from a thread of its own. An
// event the server did not take is posted once more, then dropped.
class Emitter {
public:
    // postingDisabled other than 0 keeps every event queued. The three limits
    // are kept for the deployment; every cycle posts the whole queue.
    Emitter(const std::string& endpoint, int postingDisabled, int batchLimit, int limit2, int limit3,
            KtStore* store = &KtStore::instance());
    virtual ~Emitter();
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    virtual void start();
    // Ends the sender after the cycle in progress; queued events stay.
    virtual void stop();
    virtual void addWithParams(TrackEvent& event, const QMap<QString, QString>& params);
    virtual void add(TrackEvent& event);
    // Posts what is queued now, then stops the sender.
    virtual void flush();
    // Queued first; the sender starts a cycle at once.
    void addImmediately(TrackEvent& event);
    bool isRunning() const;

    const std::string& deviceId() const { return m_deviceId; }
    const std::string& sessionId() const { return m_sessionId; }
    const std::string& hardwareAddress() const { return m_hardwareAddress; }
    // Cycles the sender finished since it was created.
    int completedCycles() const;
    // Test seam: the sender's waits when the queue was empty and after a post.
    void setCycleWaits(int idleMs, int afterPostMs);

    // The device id in the command's output: what follows the first "UUID",
    // without blanks and line ends, at most 199 characters; empty without one.
    static std::string machineUuidFromOutput(const QByteArray& output);

private:
    void run();
    void fillCommonFields(TrackEvent& event);
    void postEvents(const QList<TrackEventNode>& copies, QList<SyncRequestResult>& results);
    void wakeSender();
    static std::string readMachineUuid();

    std::atomic<int> m_counter{1};
    std::string m_endpoint;
    std::string m_deviceId;
    std::string m_sessionId;
    std::string m_hardwareAddress;
    std::string m_osName;
    std::string m_osVersion;
    int m_postingDisabled = 0;
    int m_batchLimit = 0;
    int m_limit2 = 0;
    int m_limit3 = 0;
    KtStore* m_store = nullptr;
    std::atomic<int> m_idleWaitMs{5000};
    std::atomic<int> m_afterPostWaitMs{2000};

    std::thread m_sender;
    std::condition_variable m_wake;
    std::condition_variable m_cycleDone;
    std::mutex m_lifecycleMutex;  // one start or stop at a time
    mutable std::mutex m_flushMutex;  // guards the cycle counts below
    std::mutex m_waitMutex;   // guards m_wakePending
    mutable std::mutex m_stateMutex;
    bool m_running = false;   // under m_stateMutex
    bool m_wakePending = false;
    int m_cyclesBegun = 0;
    int m_cyclesDone = 0;
    bool m_senderEnded = true;
};
