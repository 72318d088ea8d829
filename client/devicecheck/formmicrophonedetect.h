#pragma once

#include "loadingstate.h"
#include "records/ktglobal.h"
#include "toasttype.h"

#include <QMap>
#include <QString>
#include <QWidget>

class CCommonComboBox;
class CCommonLabel;
class CLoadingLabel;
class CVolumeWidget;
class QLabel;
class QTimer;
struct DetectPagesTestAccess;

// The device detect dialog's microphone page: the list of microphones, the
// input volume, the live level as bars, and the microphone test, which
// passes at the first own volume indication of the media bridge and fails
// after 10 s without one. Main thread only.
class FormMicrophoneDetect : public QWidget {
    Q_OBJECT

public:
    explicit FormMicrophoneDetect(QWidget* parent = nullptr);
    ~FormMicrophoneDetect() override;

    // From device id to name; a refill emits nothing.
    void setDeviceList(const QMap<QString, QString>& devices);

public slots:
    // bInClass: opened from a classroom; the first start's flag decides the
    // time-out of every later one.
    void startDetect(bool bInClass);
    void stopDetect();

signals:
    void deviceChanged(KtGlobal::MediaType type, QString id);
    void updateLoadingState(LoadingState state);
    void sigToastWidgetVisible(ToastType type, bool visible);
    void sigUpdateVolume(int volume);
    void sigDetectResult(int result);
    void sigUpdateMicVolume(int volume);

private slots:
    void onAudioVolumeIndication(uint userId, int nVolume, bool bSelf);
    void onDetectTimeout();
    void onLoadingState(LoadingState state);

private:
    friend struct DetectPagesTestAccess;

    void setTitle(const QString& text);
    void selectCurrentDevice();
    void armTimeout(bool bInClass);

    CLoadingLabel* m_loadingLabel = nullptr;
    CCommonLabel* m_tipLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    CCommonComboBox* m_deviceCombo = nullptr;
    CVolumeWidget* m_volumeWidget = nullptr;
    bool m_detecting = false;
    QTimer* m_timeoutTimer = nullptr;
    bool m_timeoutInClass = false;
};
