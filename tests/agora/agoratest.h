#pragma once

// Shared pieces of the media bridge's tests: a recorder of every facade
// signal (the text of each one received on the main thread and the thread
// that emitted it), the engine stand-in's journal as texts, bounded waits
// that run the main event loop, and a fixture that leaves the bridge and the
// core as a fresh process would have them.
#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <ostream>

#include "cagoramediamanager.h"
#include "cktagoracontrol.h"
#include "rtcsdk.h"
#include "rtcsdk_testcontrol.h"

// The manager's insides that the tests look at.
// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

struct AgoraManagerTestAccess {
    static CAgoraMediaManager& manager() { return *CAgoraMediaManager::instance(); }
    static uint uid() { return manager().m_uid; }
    static void setUid(uint uid) { manager().m_uid = uid; }
    static bool rejoining() { return manager().m_bRejoining; }
    static RtcRoomInfo room() { return manager().m_roomInfo; }
    static QString appId() { return manager().m_strAppId; }
    static bool previewSelf() { return manager().m_videoFrameObserver.m_bPreviewSelf; }
    static bool mirror() { return manager().m_videoFrameObserver.m_bMirror; }
    static bool anySpecialisedManager() {
        CAgoraMediaManager& m = manager();
        return m.m_pCameraManager || m.m_pPlaybackManager || m.m_pRecordingManager ||
               m.m_pMixingManager || m.m_pEffectManager;
    }
    static bool allSpecialisedManagers() {
        CAgoraMediaManager& m = manager();
        return m.m_pCameraManager && m.m_pPlaybackManager && m.m_pRecordingManager &&
               m.m_pMixingManager && m.m_pEffectManager;
    }
    // The device, mixing and effect managers (null without an engine).
    static CAgoraAudioManager* playback() { return manager().m_pPlaybackManager; }
    static CAgoraAudioManager* recording() { return manager().m_pRecordingManager; }
    static CAgoraCameraManager* camera() { return manager().m_pCameraManager; }
    static CAgoraMixingManager* mixing() { return manager().m_pMixingManager; }
    static CAgoraEffectManager* effects() { return manager().m_pEffectManager; }
    static int muteMicVolume() { return manager().m_nMuteMicVolume; }
    static void setMuteMicVolume(int volume) { manager().m_nMuteMicVolume = volume; }
    static void setBroadcaster(bool on) { manager().m_bIsBroadCastRole = on; }
    static const void* handler() {
        return static_cast<agora::rtc::IRtcEngineEventHandler*>(&manager().m_eventHandler);
    }
    static const void* videoObserver() { return &manager().m_videoFrameObserver; }
    static const void* audioObserver() { return &manager().m_audioFrameObserver; }
};

namespace AgoraTest {

int scaled(int ms);
// Runs the main event loop until done() holds or the ceiling passes.
bool waitFor(const std::function<bool()>& done, int ceilingMs = 5000);
// Runs the main event loop until nothing queued is left.
void drainEvents();

// The pthread name of the calling thread.
QString threadName();
bool onMainThread();

// Every facade signal, as "name(arg,arg)" texts in the order they reached
// the main thread, and the thread that emitted each one.
class SignalLog : public QObject {
public:
    SignalLog();

    QStringList texts() const;
    // The texts of the named signals only.
    QStringList texts(const QStringList& names) const;
    QStringList emitters() const;  // thread names, in emission order
    bool allReceivedOnMainThread() const { return m_offMain == 0; }
    bool waitForText(const QString& text, int ceilingMs = 5000) const;
    void clear();

private:
    template <typename... Args>
    void watch(void (CKtAgoraControl::*signal)(Args...), const char* name);
    void received(const QString& text);

    // A standard mutex: the race checker sees it when the render threads
    // emit while the test reads.
    mutable std::mutex m_mutex;
    QStringList m_texts;
    QStringList m_emitters;
    int m_offMain = 0;
};

// The calls into the engine (not its callbacks) as "name(arg,arg)" texts,
// without the interface queries every helper object makes.
QStringList engineCalls();
// Calls with one of these names only.
QStringList engineCalls(const QStringList& names);
// How the stand-in writes a pointer argument.
QString pointerText(const void* p);

// A fresh stand-in, the core with its built-in settings, a teacher login and
// a session time stamp; the bridge without an engine and out of the channel.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    static CKtAgoraControl* facade() { return CKtAgoraControl::instance(); }
    static CAgoraMediaManager& manager() { return AgoraManagerTestAccess::manager(); }
    static RtcRoomInfo room(int roomId, int uid, const QString& token = QStringLiteral("token-1"));

    // Sets up an engine and joins a room, waiting for the join event.
    void joinAndWait(const RtcRoomInfo& r);
    // Waits until the engine's journal holds n entries of the name.
    bool waitForCall(const std::string& name, size_t n = 1, int ceilingMs = 5000);
    static size_t callCount(const std::string& name);

    // Every facade signal of the test; it outlives the engine's threads, which
    // TearDown ends first.
    SignalLog recorded;

    static constexpr const char* kStamp = "20210901_080000";
    static constexpr const char* kAppId = "0123456789abcdef0123456789abcdef";
};

}  // namespace AgoraTest
