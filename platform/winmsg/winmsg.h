#pragma once

// Registered window messages within the process, the shape a tablet driver
// talks to its client in: a name gets a message id, a hidden window of a
// class receives what is posted to that class, on the thread that made it.
#include <cstdint>
#include <functional>
#include <string>

namespace WinMsg {

// A stable non-zero id per name.
unsigned registerWindowMessage(const std::string& name);

using WindowProc = std::function<void(unsigned message, intptr_t lParam)>;

// Makes the hidden window of `className` on the calling thread (one per
// class; false when the class already has one).
bool createWindow(const std::string& className, WindowProc proc);
// Serves the calling thread's windows until quit() is called for a class it
// made. The window is gone when it returns.
void runMessageLoop(const std::string& className);
// Asks the loop serving `className` to end (kept if it has not begun yet).
void quit(const std::string& className);
// Queues (message, lParam) for the window of `className`; false when none.
bool postMessage(const std::string& className, unsigned message, intptr_t lParam);

}  // namespace WinMsg
