#pragma once

// The face-effects SDK that the beauty library drives on its render thread:
// set-up, the face tracking model, items made from bundle bytes with numeric
// and text parameters, in-place rendering of RGBA and I420 buffers, tear-down.
//
// Our Linux stand-in (beautysdk_linux.cpp) reads bundles of our own format
// (make_bundle.py, beautysdk_testing.h) and draws a few simple filters on the
// CPU. Like the SDK it replaces, it wants every call on one thread that has an
// OpenGL context current; set-up, item creation and rendering refuse without.

#if defined(KTBEAUTYSDK_LIBRARY)
#define KTBEAUTYSDK_API __attribute__((visibility("default")))
#else
#define KTBEAUTYSDK_API
#endif

// Buffer formats of fuRenderItemsEx2.
#define FU_FORMAT_RGBA_BUFFER 4
#define FU_FORMAT_I420_BUFFER 13

// Model type of the face tracking model.
#define FU_AITYPE_FACEPROCESSOR 1024

#ifdef __cplusplus
extern "C" {
#endif

// Log file of the SDK, written up to maxBytes (one file: maxFiles is taken as
// given). 1 when open.
KTBEAUTYSDK_API int fuOpenFileLog(const char* path, int maxBytes, int maxFiles);
// 0 trace, 1 debug, 2 info, 3 warning, 4 error, 5 critical, 6 off.
KTBEAUTYSDK_API int fuSetLogLevel(int level);
// Once per process, before any item is created. 1 when the SDK is ready.
KTBEAUTYSDK_API int fuSetup(void);
KTBEAUTYSDK_API const char* fuGetVersion(void);

// The face tracking model from bundle bytes; 1 when loaded.
KTBEAUTYSDK_API int fuLoadAIModelFromPackage(void* data, int size, int type);
KTBEAUTYSDK_API int fuReleaseAIModel(int type);

// An item from bundle bytes: a handle > 0, or -1 when the bytes make no item.
KTBEAUTYSDK_API int fuCreateItemFromPackage(void* data, int size);
KTBEAUTYSDK_API int fuDestroyItem(int item);
// Item parameters, names and texts in UTF-8; 1 when the item exists.
KTBEAUTYSDK_API int fuItemSetParamd(int item, const char* name, double value);
KTBEAUTYSDK_API int fuItemSetParams(int item, const char* name, const char* value);
KTBEAUTYSDK_API int fuSetMaxFaces(int maxFaces);

// Renders the items, in list order, from the input buffer into the output
// buffer (the same buffer renders in place). Both formats must match.
// 1 when rendered; 0 leaves the output untouched.
KTBEAUTYSDK_API int fuRenderItemsEx2(int outFormat, void* outPtr, int inFormat, void* inPtr,
                                     int width, int height, int frameId, int* items,
                                     int itemCount, int flags, void* itemMasks);

// Tear-down: library data, every item, and the lost device.
KTBEAUTYSDK_API void fuDestroyLibData(void);
KTBEAUTYSDK_API void fuDestroyAllItems(void);
KTBEAUTYSDK_API void fuOnDeviceLost(void);

#ifdef __cplusplus
}
#endif
