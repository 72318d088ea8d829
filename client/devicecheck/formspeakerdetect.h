#pragma once

#include "records/ktglobal.h"
#include "toasttype.h"

#include <QMap>
#include <QString>
#include <QWidget>

class CCommonComboBox;
struct DetectPagesTestAccess;

// The device detect dialog's speaker page: the list of speakers, the
// playback volume, and a click-to-test tip that plays the test sound while
// it is active. The user judges by ear: no result is reported. Main thread
// only.
class FormSpeakerDetect : public QWidget {
    Q_OBJECT

public:
    explicit FormSpeakerDetect(QWidget* parent = nullptr);
    ~FormSpeakerDetect() override;

    // From device id to name; a refill emits nothing.
    void setDeviceList(const QMap<QString, QString>& devices);

public slots:
    void startDetect();
    // The tip goes back to its icon before the sound is stopped.
    void stopDetect();

signals:
    void deviceChanged(KtGlobal::MediaType type, QString id);
    void sigToastWidgetVisible(ToastType type, bool visible);
    void sigUpdateSpeakerVolume(int nVolume);
    void sigStopDetect();

private:
    friend struct DetectPagesTestAccess;

    void selectCurrentDevice();

    CCommonComboBox* m_deviceCombo = nullptr;
};
