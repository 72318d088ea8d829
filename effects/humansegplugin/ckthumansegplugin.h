#pragma once

// The segmentation plug-in: finds the engine beside the program, hands it the
// model folder and the settings, and turns camera frames into engine frames
// and back. All objects share the module's one engine.
#include "ikthumansegplugin.h"

class CKtHumanSegPlugin final : public IKtHumanSegPlugin {
public:
    // Connects to the engine at once when it and the models are there.
    CKtHumanSegPlugin();
    ~CKtHumanSegPlugin() override;

    bool init() override;
    void setMode(int mode) override;
    void setBackground(const QString& path) override;
    void setValue(double value) override;
    bool process(QImage& out, uchar* rgba, int width, int height) override;
    void release() override;
};
