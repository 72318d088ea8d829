/*
 * Declares a settings page that loads its widgets from the shared configuration and stores them
 * back on request.
 */
#pragma once

// Demuxer options: probing, buffering and extra "key=value" pairs.
#include "configpagebase.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class AVFormatConfigPage : public ConfigPageBase {
    Q_OBJECT
public:
    explicit AVFormatConfigPage(QWidget* parent = nullptr);
    QString name() const override;
    void applyToUi() override;

protected:
    void applyFromUi() override;

private:
    // All five are created in the constructor and owned by the page.
    QCheckBox* mpOn;
    QCheckBox* mpDirect;
    QSpinBox* mpProbeSize;
    QSpinBox* mpAnalyzeDuration;
    QLineEdit* mpExtra;
};
