#pragma once

#include "records/ktglobal.h"
#include "toasttype.h"

#include <QWidget>
#include <cstdint>

class CToastWidget;
class FormCameraDetect;
class FormMicrophoneDetect;
class FormNetworkDetect;
class FormSpeakerDetect;
class FormTabletDetect;
class QPushButton;
class QShowEvent;
struct DetectPagesTestAccess;

// The older device check: one fixed dialog with every check side by side
// (network, microphone and speaker on the left, camera and, but for a
// student, the pen tablet on the right). It judges nothing itself: it starts
// the pages, keeps their device lists in step with the media bridge, shows
// the bubbles they ask for and reports their verdicts as tracking events.
// Its opener deletes it on sigCloseDeviceDetect. Main thread only.
class FormDeviceDetect : public QWidget {
    Q_OBJECT

public:
    FormDeviceDetect(bool inClassroom, QWidget* parent = nullptr);
    ~FormDeviceDetect() override;

    // Once, after the dialog is shown: the engine, the lists, then the checks.
    void startDetect();

signals:
    void sigStartDetectNetwork();
    void sigStartDetectMicrophone(bool bInClass);
    void sigStartDetectCamera(bool bInClass);
    // Every test is already stopped; the dialog stays until the opener deletes it.
    void sigCloseDeviceDetect();

public slots:
    void onToastWidgetVisible(ToastType type, bool visible);
    void getDeviceInfo(KtGlobal::MediaType type);
    void onDetectReulst(int flag);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onDeviceStateChanged(KtGlobal::MediaType type);
    void redetect();
    void onDetectDone();

private:
    friend struct DetectPagesTestAccess;

    void initUi();
    void initConnections();
    void initDetectEngine();
    void startPageDetect();
    void stopDetect();

    FormNetworkDetect* m_networkDetect = nullptr;
    FormMicrophoneDetect* m_microphoneDetect = nullptr;
    FormSpeakerDetect* m_speakerDetect = nullptr;
    FormCameraDetect* m_cameraDetect = nullptr;
    FormTabletDetect* m_tabletDetect = nullptr;
    CToastWidget* m_toastWidget = nullptr;
    std::uint32_t m_detectFlags = 0;
    bool m_inClass = false;
    bool m_failReportPending = true;

    QPushButton* m_closeButton = nullptr;
    QPushButton* m_redetectButton = nullptr;
    QPushButton* m_detectedButton = nullptr;
};
