#pragma once

// Export macro of the media player stand-in library: the player factory and
// the test-control functions are its only exported names.
#if defined(KTVO_MEDIAPLAYERSDK_BUILDING)
#define KTVO_MEDIAPLAYERSDK_API __attribute__((visibility("default")))
#else
#define KTVO_MEDIAPLAYERSDK_API
#endif
