#pragma once

// FFmpeg filter graphs for video and audio. The filter lists only help the
// user pick a name; what is stored is the options text.
#include "configpagebase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTextEdit;

class AVFilterConfigPage : public ConfigPageBase {
    Q_OBJECT
public:
    explicit AVFilterConfigPage(QWidget* parent = nullptr);
    QString name() const override;
    void applyToUi() override;

protected:
    void applyFromUi() override;

private slots:
    void videoFilterChanged(const QString& name);
    void audioFilterChanged(const QString& name);

private:
    struct Group {
        QString name;
        QCheckBox* enable;
        QComboBox* filters;
        QLabel* description;
        QTextEdit* options;
    };
    Group mVideo;
    Group mAudio;
};
