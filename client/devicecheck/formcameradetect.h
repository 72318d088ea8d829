#pragma once

#include "records/ktglobal.h"
#include "toasttype.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QWidget>

class CCommonComboBox;
class CImageWidget;
class QShowEvent;
class QTimer;
struct DetectPagesTestAccess;

// The device detect dialog's camera page: the list of cameras, and a preview
// that is either the bridge's camera test rendered into a native window over
// the preview area, or, for a broadcaster in a lesson, the own channel
// frames. It ends the streaming companion "yyanchor", which holds the
// camera, unless one of its own cameras is in use. Main thread only.
class FormCameraDetect : public QWidget {
    Q_OBJECT

public:
    explicit FormCameraDetect(QWidget* parent = nullptr);
    ~FormCameraDetect() override;

    // From device id to name; reports 0x40 or 0x80, never switches.
    void setDeviceList(const QMap<QString, QString>& devices);

public slots:
    void startDetect(bool bInClass);
    void stopDetect();

signals:
    void deviceChanged(KtGlobal::MediaType type, QString id);
    void sigToastWidgetVisible(ToastType type, bool visible);
    void sigDetectResult(int result);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onCurrentIndexChanged(int index);
    void onSwitchTimeout();
    void onImageRender(uint uid, QImage image);

private:
    friend struct DetectPagesTestAccess;

    void selectCurrentDevice();
    void selectCameraContaining(const QString& text);
    void scheduleCameraSwitch(const QString& id);
    void releaseSwitchTimer();
    void startNativePreview();
    // Ends the companion when it runs, logged.
    void endCompanion(const char* before);

    CCommonComboBox* m_deviceCombo = nullptr;
    CImageWidget* m_captureWidget = nullptr;
    QTimer* m_switchTimer = nullptr;
    QWidget* m_videoWindow = nullptr;
    QString m_pendingCameraId;
};
