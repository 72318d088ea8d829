#pragma once

// Test control of our Hanvon tablet library, resolved by name from the
// loaded library (the client loads it at run time). Tests only.
#include "kttablet.h"

extern "C" {
// What KTOpen answers (KtTabletCodes::kNoDevice until set), and how long it
// takes first. A held KTOpen waits until released.
KTVO_KTTABLET_API void KTTest_setOpen(int result, int delayMs);
KTVO_KTTABLET_API void KTTest_hold(bool hold);
// KTOpen calls that have begun / ended, KTClose calls.
KTVO_KTTABLET_API int KTTest_openCalls();
KTVO_KTTABLET_API int KTTest_openEnded();
KTVO_KTTABLET_API int KTTest_closeCalls();
// The code of the last KTOpen or KTClose call, into `out` (zero-terminated).
KTVO_KTTABLET_API void KTTest_lastOpenCode(char* out, int size);
KTVO_KTTABLET_API void KTTest_lastCloseCode(char* out, int size);
KTVO_KTTABLET_API void KTTest_setCloseResult(int result);
// Default answers, counters cleared, any held KTOpen released.
KTVO_KTTABLET_API void KTTest_reset();
}
