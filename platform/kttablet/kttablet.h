#pragma once

// The Hanvon tablet library's two entries; the client resolves them by name.
#if defined(KTVO_KTTABLET_BUILDING)
#define KTVO_KTTABLET_API __attribute__((visibility("default")))
#else
#define KTVO_KTTABLET_API
#endif

extern "C" {
// 0: the tablet is open. Takes the open code.
KTVO_KTTABLET_API int KTOpen(const char* code);
// Takes the close code; 0: closed.
KTVO_KTTABLET_API int KTClose(const char* code);
using KTOpenFunc = int (*)(const char*);
using KTCloseFunc = int (*)(const char*);
}
