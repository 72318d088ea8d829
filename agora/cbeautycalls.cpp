#include "cbeautycalls.h"

#include "faceunity.h"

namespace {

QString currentBackgroundName() {
    const FaceUnity::FaceUnityParams* params = FaceUnity::getFaceUnityParams();
    return params ? params->curBackgroundName : QString();
}

}  // namespace

BeautyCalls BeautyCalls::library() {
    return {FaceUnity::Create,
            FaceUnity::RenderYUV420Data,
            FaceUnity::RenderRGBAData,
            FaceUnity::RenderVirtualBackgroundRGBAData,
            FaceUnity::isSelfDevelopedVirtualBackground,
            currentBackgroundName};
}

BeautyCalls& beautyCalls() {
    static BeautyCalls calls = BeautyCalls::library();
    return calls;
}
