#pragma once

// Shared pieces of the AI-lesson player tests: a scripted back end with a
// journal that outlives it, the manager reset between cases, a loopback
// tracker, and a longer clip for the seek rules.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cktvoinnerplayer.h"
#include "httpservice.h"
#include "ktvotest.h"

namespace PlayersAiTest {

// Runs the event loop until done() holds or the scaled ceiling passes.
inline bool waitFor(const std::function<bool()>& done, int ceilingMs = 10000) {
    return KtVoTest::waitFor(done, ceilingMs);
}

struct Call {
    QString what;  // "play(url)", "seek(70000)", "getState", "destroyed"
    std::thread::id thread;
};

class Journal {
public:
    void add(const QString& what);
    std::vector<Call> calls() const;
    // Calls other than getState, in order.
    QStringList commands() const;
    int count(const QString& what) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

// A back end whose state the test sets; every call lands in the journal.
class ScriptedInnerPlayer : public CKtVoInnerPlayer {
public:
    explicit ScriptedInnerPlayer(std::shared_ptr<Journal> journal, int state = 1);
    ~ScriptedInnerPlayer() override;

    void play(QString url) override;
    void pause() override;
    void stop() override;
    void seek(qint64 ms) override;
    void setMute(bool mute) override;
    int getState() override;
    void setPlayerVisible(bool visible) override;
    void updateView() override;
    void resizePlayer(int w, int h) override;
    void setPlayerGeometry(int x, int y, int w, int h) override;

    std::atomic<int> state;
    std::shared_ptr<Journal> journal;
};

// Players made while it lives get scripted back ends in `initialState`; the
// last one made is kept.
class ScriptedBackEnds {
public:
    explicit ScriptedBackEnds(int initialState = 1);
    ~ScriptedBackEnds();
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    ScriptedInnerPlayer* last = nullptr;
    std::vector<ScriptedInnerPlayer*> made;
    std::atomic<int> initialState;
};

// The manager is new in every case and gone after it.
void resetManager();

// Tracking events sent to a loopback service.
class Tracker {
public:
    Tracker();
    ~Tracker();
    bool ok() const { return m_ok; }
    // Sends what is queued and returns the events with that id: their
    // parameters (an empty id gives them all).
    QList<QJsonObject> events(const QString& eventId);

private:
    KtVoTest::HttpService m_service;
    bool m_ok = false;
};

// A 30 s mpeg4 clip, 160x90 at 5 fps, made in the test's folder.
std::string longMp4();

}  // namespace PlayersAiTest
