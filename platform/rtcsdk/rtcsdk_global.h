#pragma once

// Export macro of the RTC engine stand-in library: the engine factory and the
// test-control functions are its only exported names.
#if defined(KTVO_RTCSDK_BUILDING)
#define KTVO_RTCSDK_API __attribute__((visibility("default")))
#else
#define KTVO_RTCSDK_API
#endif
