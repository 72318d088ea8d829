#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The engine's cameras: lists them, selects one by name or id (the chosen
// name is kept in the per-user settings), switches the local camera on and
// off and runs the camera test. Main thread only.
class KTVOAGORA_INTERNAL_EXPORT CAgoraCameraManager {
public:
    CAgoraCameraManager();
    ~CAgoraCameraManager();

    bool Init(agora::rtc::IRtcEngine* engine);
    void Release();

    QStringList GetDeviceList();
    // The saved camera name; the engine is not asked.
    QString GetCurCameraName();
    bool SetCurDevice(QString name);
    bool SetMute(bool mute);
    bool IsMute();
    void RestoreSavedCamera();

private:
    CAgoraCameraManager(const CAgoraCameraManager&) = delete;
    CAgoraCameraManager& operator=(const CAgoraCameraManager&) = delete;

    agora::rtc::AVideoDeviceManager* m_pDeviceManager = nullptr;
    agora::rtc::IRtcEngine* m_pRtcEngine = nullptr;
    bool m_bTestingOn = false;
    bool m_bMute = false;
};
