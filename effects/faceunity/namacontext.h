#pragma once

// The SDK state of the render thread: set-up, the face model, the beauty item,
// the current sticker and the list of items each frame is rendered with.
// Made, used and destroyed on the render thread only.

#include "faceunityparams.h"

#include <QList>
#include <QString>

#include <vector>

namespace FaceUnity {

struct FrameSlot;

// What the context starts from, copied from the parameters record on the main
// thread before the render thread starts: the render thread never reads it.
struct RenderStartSettings {
    QList<BeautyParam> beautyParams;  // in key order
    QString stickerBundlePath;        // "" = no sticker
    QString backgroundBundlePath;     // the SDK's own background, modes other than 0 and 1
};

class CNamaContext {
public:
    CNamaContext();

    // Sets the SDK up (once per process) and loads the bundles; not ready
    // when any of it fails.
    void build(const RenderStartSettings& start);
    void applyBeautyParam(const BeautyParam& param);
    void loadSticker(const QString& bundlePath);
    void setBackground(const QString& bundlePath);
    // With g_frameMutex held.
    void render(FrameSlot& slot, int format);
    void tearDown();

    bool isReady() const { return m_ready; }

private:
    void rebuildItems();

    bool m_ready = false;
    int m_beautyItem = -1;
    int m_stickerItem = -1;
    int m_backgroundItem = -1;  // kept for the SDK's own background; stays -1
    unsigned int m_frameId = 0;
    std::vector<int> m_items;
};

}  // namespace FaceUnity
