#pragma once

// Waits of the signalling tests. The tests run on the main thread, which owns
// CKtVoCore: the session hands its results to this thread's event loop, so
// every wait for them runs that loop.

#include <chrono>
#include <functional>

namespace KtVoSocketTest {

// Runs the main thread's events until `cond` holds (true) or `timeout` passed.
bool pumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds timeout);
// Runs them for `duration`: for a check that nothing more arrives.
void pumpFor(std::chrono::milliseconds duration);

}  // namespace KtVoSocketTest
