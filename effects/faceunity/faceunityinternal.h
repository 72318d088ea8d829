#pragma once

// Not a public header: the pieces of the parameters record and the render
// thread that tests reach without the process-wide state.

#include "faceunity_global.h"
#include "faceunityparams.h"

class QThread;

namespace FaceUnity {
namespace Internal {

// "faceunityparams.json" in the per-user configuration folder.
KTVOFACEUNITY_EXPORT QString faceUnityParamsFilePath();

// Fills `record` as the first getFaceUnityParams does: built-in rows, the
// asset folders under the current directory, then the file at `filePath`.
KTVOFACEUNITY_EXPORT void buildFaceUnityParams(FaceUnityParams& record, const QString& filePath);

// Writes `record` to `filePath` as saveFaceUnityParams does; false when
// nothing could be written.
KTVOFACEUNITY_EXPORT bool writeFaceUnityParams(const FaceUnityParams& record, const QString& filePath);

// The render thread of the process, or null.
KTVOFACEUNITY_EXPORT QThread* renderThreadForTests();

}  // namespace Internal
}  // namespace FaceUnity
