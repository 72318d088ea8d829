#pragma once

// The user fragment shader and its intermediate frame buffer.
#include "configpagebase.h"

class QCheckBox;
class QTextEdit;

class ShaderPage : public ConfigPageBase {
public:
    explicit ShaderPage(QWidget* parent = nullptr);
    QString name() const override;
    void applyToUi() override;

protected:
    void applyFromUi() override;

private:
    QCheckBox* mpEnable;
    QCheckBox* mpFBO;
    QTextEdit* mpHeader;
    QTextEdit* mpSample;
    QTextEdit* mpPP;
};
