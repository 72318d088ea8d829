#pragma once

// Interface between the beauty library and the segmentation plug-in. The
// beauty library calls these through the virtual table, so the slot order is
// part of the contract between the two libraries: never reorder.
#include <QImage>
#include <QString>

class IKtHumanSegPlugin {
public:
    virtual ~IKtHumanSegPlugin() = default;
    virtual bool init() = 0;
    virtual void setMode(int mode) = 0;
    virtual void setBackground(const QString& path) = 0;
    virtual void setValue(double value) = 0;
    // rgba: height rows of width packed R,G,B,A pixels; read, never written.
    virtual bool process(QImage& out, uchar* rgba, int width, int height) = 0;
    virtual void release() = 0;
};

// Exported by plain name from the plug-in library.
using CreateKtHumanSegPluginFn = IKtHumanSegPlugin* (*)();
