#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk.h"

#include <QMap>
#include <QObject>
#include <QString>

// Plays short sound files as sound effects, with a running sound id per file.
// Main thread only.
class KTVOAGORA_INTERNAL_EXPORT CAgoraEffectManager : public QObject {
public:
    CAgoraEffectManager();
    ~CAgoraEffectManager() override;

    bool Init(agora::rtc::IRtcEngine* engine);
    // Stops every effect of the engine it holds.
    void Release();

    // Stops an earlier play of the same file first; each play takes the next
    // sound id (from 1), also when it fails.
    bool PlayEffect(const QString& path, int loopCount, bool publish);
    // The file's first entry is stopped and forgotten.
    bool StopEffect(const QString& path);
    bool StopAllEffects();

private:
    Q_DISABLE_COPY(CAgoraEffectManager)

    agora::rtc::IRtcEngine* m_pRtcEngine = nullptr;
    QMap<int, QString> m_mapEffects;
    int m_nLastSoundId = 0;
};
