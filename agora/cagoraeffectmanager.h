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

private:
    Q_DISABLE_COPY(CAgoraEffectManager)

    agora::rtc::IRtcEngine* m_pRtcEngine = nullptr;
    QMap<int, QString> m_mapEffects;
    int m_nLastSoundId = 0;
};
