#pragma once

#include "ktvoagora_global.h"
#include "rtcsdk.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The engine's cameras: lists them, selects one by name or id (the chosen
// name is kept in the per-user settings and selected again at every engine
// set-up), switches the local camera on and off and runs the camera test in a
// native window. Camera names match exactly. Main thread only.
class KTVOAGORA_INTERNAL_EXPORT CAgoraCameraManager {
public:
    CAgoraCameraManager();
    ~CAgoraCameraManager();

    bool Init(agora::rtc::IRtcEngine* engine);
    void Release();

    // Camera names, the current camera first.
    QStringList GetDeviceList();
    // Id to name.
    QMap<QString, QString> GetDevicesMap();
    QString GetCurDeviceId();
    // The saved camera name; the engine is not asked.
    QString GetCurCameraName();
    bool SetCurDevice(QString name);
    bool SetCurDeviceWithId(const QString& id);
    bool SetMute(bool mute);
    bool IsMute();
    int StartCameraTest(void* view);
    int StopCameraTest();
    void RestoreSavedCamera();

private:
    CAgoraCameraManager(const CAgoraCameraManager&) = delete;
    CAgoraCameraManager& operator=(const CAgoraCameraManager&) = delete;

    agora::rtc::IVideoDeviceManager* deviceManager() const;
    // The first camera whose name (byId false) or id (byId true) is `wanted`
    // is selected and its name saved, whatever the engine answers.
    bool select(const QString& wanted, bool byId);

    agora::rtc::AVideoDeviceManager* m_pDeviceManager = nullptr;
    agora::rtc::IRtcEngine* m_pRtcEngine = nullptr;
    bool m_bTestingOn = false;
    bool m_bMute = false;
};
