/*
 * Keeps the SDK's items on the render thread and runs each frame through them in place. The render
 * thread calls build once, then applies queued changes before render, and ends with tearDown. A
 * set-up or bundle that fails in build leaves the context not ready, and render then passes frames
 * through untouched. Item handles are ints with -1 for none, and m_items is the list given to the
 * SDK.
 */
#include "namacontext.h"

#include "faceunitystate.h"
#include "offscreengl.h"

#include "beautysdk.h"

#include <QDebug>
#include <QFile>

namespace FaceUnity {

namespace {

const char kFaceModelBundle[] = "resources/faceunity/assets/ai_face_processor_pc.bundle";
const char kBeautificationBundle[] = "resources/faceunity/assets/face_beautification.bundle";
const char kSdkLog[] = "logs/faceunity.log";
constexpr int kSdkLogBytes = 1048576000;
constexpr int kSdkLogLevel = 4;
constexpr int kRenderFlags = 0x1F0;

// The whole file, or empty when it cannot be read or holds nothing.
QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

QByteArray readFixedBundle(const char* path) {
    qInfo() << "the path is :" << path;
    return readWhole(QString::fromLatin1(path));
}

// Once per process: the context, then the SDK on it.
bool setUpSdk() {
    if (g_fuSetupDone) return true;
    // A failed attempt is not repeated: without a context the SDK stays off for the rest of the
    // process.
    if (g_fuSetupTried) return false;
    g_fuSetupTried = true;
    if (!initOpenGL()) return false;
    fuOpenFileLog(kSdkLog, kSdkLogBytes, 1);
    fuSetLogLevel(kSdkLogLevel);
    fuSetup();
    qInfo() << "fuGetVersion:" << fuGetVersion();
    g_fuSetupDone = true;
    return true;
}

}  // namespace

CNamaContext::CNamaContext() = default;

void CNamaContext::build(const RenderStartSettings& start) {
    if (!setUpSdk()) return;

    QByteArray model = readFixedBundle(kFaceModelBundle);
    if (model.isEmpty()) {
        qWarning() << "Error:fail load face processor model:" << kFaceModelBundle;
        return;
    }
    fuLoadAIModelFromPackage(model.data(), model.size(), FU_AITYPE_FACEPROCESSOR);
    model.clear();

    QByteArray beauty = readFixedBundle(kBeautificationBundle);
    if (beauty.isEmpty()) {
        qWarning() << "load face beautification data failed:" << kBeautificationBundle;
        return;
    }
    m_beautyItem = fuCreateItemFromPackage(beauty.data(), beauty.size());
    qInfo() << "load face beautification data:" << m_beautyItem;
    m_items.push_back(m_beautyItem);
    beauty.clear();

    // Has to follow the item's creation, as applyBeautyParam ignores everything while m_beautyItem
    // is negative.
    for (const BeautyParam& p : start.beautyParams) applyBeautyParam(p);
    if (!start.stickerBundlePath.isEmpty()) loadSticker(start.stickerBundlePath);
    if (!start.backgroundBundlePath.isEmpty()) setBackground(start.backgroundBundlePath);

    fuSetMaxFaces(1);
    // Set last, so each early return above leaves render switched off.
    m_ready = true;
}

void CNamaContext::applyBeautyParam(const BeautyParam& param) {
    if (m_beautyItem < 0) return;
    const QByteArray name = param.name.toUtf8();
    // The temporary UTF-8 copy of the text lives until the full expression ends, so its pointer is
    // valid during the call.
    if (param.bStrParam)
        fuItemSetParams(m_beautyItem, name.constData(), param.strParam.toUtf8().constData());
    else
        fuItemSetParamd(m_beautyItem, name.constData(), param.curValue);
}

void CNamaContext::loadSticker(const QString& bundlePath) {
    // The old sticker goes first, so an empty path removes it, and an unreadable file leaves no
    // sticker rather than the previous one.
    if (m_stickerItem >= 0) {
        fuDestroyItem(m_stickerItem);
        m_stickerItem = -1;
    }
    if (!bundlePath.isEmpty()) {
        QByteArray bytes = readWhole(bundlePath);
        if (!bytes.isEmpty()) {
            m_stickerItem = fuCreateItemFromPackage(bytes.data(), bytes.size());
            qInfo() << "load sticker bundle data success:" << bundlePath;
        } else {
            qWarning() << "load sticker bundle data failed:" << bundlePath;
        }
    }
    // Runs whether or not a sticker was loaded, because m_items may still hold the destroyed
    // handle.
    rebuildItems();
}

// The SDK's own background is not loaded in this system: the segmentation
// plug-in draws the backgrounds the client offers.
void CNamaContext::setBackground(const QString&) {}

void CNamaContext::rebuildItems() {
    m_items.clear();
    m_items.push_back(m_beautyItem);
    if (m_stickerItem >= 0) m_items.push_back(m_stickerItem);
    if (m_backgroundItem >= 0) m_items.push_back(m_backgroundItem);
}

void CNamaContext::render(FrameSlot& slot, int format) {
    if (!g_fuSetupDone || !m_ready || !slot.data || slot.width <= 0 || slot.height <= 0) return;
    // The same buffer is input and output, which makes the processing in place. m_frameId counts
    // rendered frames only, as skipped ones return above.
    fuRenderItemsEx2(format, slot.data, format, slot.data, slot.width, slot.height,
                     static_cast<int>(m_frameId), m_items.data(), static_cast<int>(m_items.size()),
                     kRenderFlags, nullptr);
    ++m_frameId;
}

// Ends the context's use: m_ready and the handles are not reset, so nothing may render afterwards;
// run deletes it next.
void CNamaContext::tearDown() {
    // An SDK that was never set up on this thread has nothing to tear down.
    if (g_fuSetupDone) {
        fuDestroyLibData();
        fuDestroyAllItems();
        fuReleaseAIModel(FU_AITYPE_FACEPROCESSOR);
        fuOnDeviceLost();
    }
    m_items.clear();
}

}  // namespace FaceUnity
