#pragma once

// The first settings tab: preview, forced frame rate, buffering, time-out,
// OpenGL, EGL and log level. No control writes before Apply.
#include "configpagebase.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

class MiscPage : public ConfigPageBase {
    Q_OBJECT
public:
    explicit MiscPage(QWidget* parent = nullptr);
    QString name() const override;

    void applyToUi() override;

protected:
    void applyFromUi() override;

private:
    QCheckBox* mpPreviewEnabled;
    QSpinBox* mpPreviewWidth;
    QSpinBox* mpPreviewHeight;
    QSpinBox* mpNotifyInterval;
    QDoubleSpinBox* mpFps;
    QSpinBox* mpBuffer;
    QDoubleSpinBox* mpTimeout;
    QCheckBox* mpTimeoutAbort;
    QComboBox* mpOpenGLType;
    QComboBox* mpANGLEPlatform;
    QCheckBox* mpEGL;
    QComboBox* mpLogLevel;
};
