#pragma once

#include <functional>

// The system's notices that it goes to sleep and that it woke up, as power
// broadcast events. Main thread only.
namespace KtVoPlatform {
namespace Power {

// The power broadcast event codes the listeners receive.
constexpr int kSuspend = 4;           // the system is about to sleep
constexpr int kResumeAutomatic = 18;  // the system woke up

using Listener = std::function<void(int event)>;

// Adds a listener and returns its id (above 0). The first listener connects
// the system's notices (logind's PrepareForSleep on the system bus, where
// there is one).
int addListener(Listener listener);
void removeListener(int id);

// Whether the system's notices are connected.
bool systemNoticesConnected();

// The hook: hands `event` to every listener as if the system had sent it.
// Listeners added or removed meanwhile take effect from the next notice.
void deliver(int event);

// Test seam (power_fake.cpp): false keeps the system's notices away, so a test
// hears only what it delivers itself. Nothing sets it in the client.
void setSystemNoticesEnabled(bool enabled);
bool systemNoticesEnabled();

}  // namespace Power
}  // namespace KtVoPlatform
