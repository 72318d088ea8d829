#pragma once

// Module-wide state of the beauty library, one set per process. Locks and
// wait conditions are the standard library's, which the race checker sees.

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>

class IKtHumanSegPlugin;
class QOffscreenSurface;

namespace FaceUnity {

class CRenderThread;

// The one frame handed between the producer and the render thread.
struct FrameSlot {
    unsigned char* data = nullptr;  // malloc'd
    int size = 0;
    int width = 0;
    int height = 0;
    int kind = 0;  // kFrameRgba or kFrameI420
};

constexpr int kFrameI420 = 0;
constexpr int kFrameRgba = 1;

extern CRenderThread* g_renderThread;  // main thread only
extern std::atomic<IKtHumanSegPlugin*> g_humanSegPlugin;
extern FrameSlot g_frameSlot;       // under g_frameMutex
// The locks and wait conditions are never destroyed: a render thread the
// client did not release may still wait on them while the process exits.
extern std::mutex& g_frameMutex;  // held by the render thread for a whole pass
extern std::condition_variable& g_frameReadyCond;
extern std::condition_variable& g_frameDoneCond;
extern std::atomic<bool> g_framePending;
extern std::atomic<bool> g_stopRender;  // never cleared
extern std::mutex& g_settingsMutex;     // taken inside g_frameMutex, never around it
extern bool g_fuSetupDone;              // render threads only, one after another
extern bool g_fuSetupTried;

// A render thread has been started and has not left its loop: the capture
// thread reads this instead of touching the thread object Release deletes.
extern std::atomic<bool> g_renderRunning;
// Under g_frameMutex: the serial of the frame in the slot and of the last one
// a pass has seen, so a producer takes back only its own frame.
extern quint64 g_frameSerial;
extern quint64 g_doneSerial;
// The record's backgroundMode for the capture thread, kept by the build and
// by changeVirtualBackgroundMode.
extern std::atomic<int> g_backgroundModeCopy;
// The render thread's drawing surface, made on the main thread by Create.
extern QOffscreenSurface* g_offscreenSurface;

}  // namespace FaceUnity
