#pragma once

// The thread that does all SDK work. Producers hand frames to it through the
// module's frame slot; settings changes queue here and are applied before the
// next frame.

#include "faceunityparams.h"
#include "namacontext.h"

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>

namespace FaceUnity {

class CRenderThread : public QThread {
public:
    explicit CRenderThread(const RenderStartSettings& start);
    ~CRenderThread() override;

    // Any thread; each takes g_settingsMutex briefly.
    void addBeautyParam(const BeautyParam& param);
    void setStickerPath(const QString& path);
    void setBackgroundPath(const QString& path);

protected:
    void run() override;

private:
    void applyPendingChanges(CNamaContext& context);
    void finish();

    std::atomic<bool> m_paramsChanged{false};
    std::atomic<bool> m_stickerChanged{false};
    std::atomic<bool> m_backgroundChanged{false};
    QList<BeautyParam> m_pendingParams;  // in arrival order
    QString m_stickerBundlePath;
    QString m_backgroundBundlePath;
    const RenderStartSettings m_start;
};

}  // namespace FaceUnity
