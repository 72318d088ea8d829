#pragma once

#include "cproclassdetection.h"

#include <QString>
#include <QWidget>

class CDeviceDetectButton;
class QAbstractButton;
class QButtonGroup;

// The device check window's left column: the six checks as exclusive
// buttons, turned into check types when clicked. In the automatic check the
// buttons take no clicks, but the highlight still follows the running check.
class CDeviceDetectButtonGroup : public QWidget {
    Q_OBJECT

public:
    CDeviceDetectButtonGroup(bool bAutoDetect, QWidget* parent = nullptr);
    ~CDeviceDetectButtonGroup() override;

    // Both ignore types outside 0-5.
    void selectButton(DetectionType dType);
    void setButtonResultIcon(DetectionType dType, const QString& path);

signals:
    void sigDeviceBtClicked(DetectionType dType);

public slots:
    void onButtonClicked(QAbstractButton* button);

private:
    CDeviceDetectButton* button(DetectionType dType) const;

    friend struct DeviceDetectWidgetTestAccess;

    bool m_bAutoDetect;
    QButtonGroup* m_buttonGroup = nullptr;
    CDeviceDetectButton* m_btPerformance = nullptr;
    CDeviceDetectButton* m_btMic = nullptr;
    CDeviceDetectButton* m_btSpeaker = nullptr;
    CDeviceDetectButton* m_btCamera = nullptr;
    CDeviceDetectButton* m_btTablet = nullptr;
    CDeviceDetectButton* m_btNetwork = nullptr;
};
